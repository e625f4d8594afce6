#pragma once

#include "CoreMinimal.h"
#include "Async/Future.h"
#include "GameFramework/Actor.h"
#include "TessaryChunkData.h"
#include "TessaryChunkState.h"
#include "TessaryTerrain.generated.h"

class UHierarchicalInstancedStaticMeshComponent;
class UMaterialInterface;
class UPostProcessComponent;
class UProceduralMeshComponent;
class UTessaryTerrainProfile;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTessaryChunkSignature, FIntPoint, Chunk);

/** The actor that owns a generated world: it streams chunks around its viewers and rebuilds them on a new seed. */
UCLASS()
class TESSARYTERRAIN_API ATessaryTerrain : public AActor
{
	GENERATED_BODY()

public:
	ATessaryTerrain();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Tick(float DeltaSeconds) override;
	virtual bool ShouldTickIfViewportsOnly() const override { return false; }
	virtual void OnConstruction(const FTransform& Transform) override;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, ReplicatedUsing = OnRep_World, Category = "Tessary|World")
	int32 Seed = 1337;

	/** Null means DefaultProfile. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, ReplicatedUsing = OnRep_World, Category = "Tessary|World")
	UTessaryTerrainProfile* Profile = nullptr;

	/** Overrides the profile's terrain material. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Materials")
	UMaterialInterface* Material = nullptr;

	/** Overrides the profile's water material. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Materials")
	UMaterialInterface* WaterMaterial = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tessary|Water")
	UProceduralMeshComponent* Water = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tessary|Water")
	UPostProcessComponent* Underwater = nullptr;

	/** Side of a chunk in world units; must be above 0. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Streaming")
	float ChunkSize = 12800.0f;

	/** Quads per chunk side at detail level 0. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Streaming")
	int32 ChunkResolution = 64;

	/** Radius of the view disc in chunks. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Streaming")
	int32 ViewDistance = 10;

	/** Half-width in chunks of the collision square around each pawn and each player start. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Streaming")
	int32 CollisionDistance = 2;

	/** Rings per detail level; below 1 every chunk is built at level 0. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Streaming")
	int32 LodStep = 3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Streaming")
	int32 MaxChunkUploadsPerFrame = 3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Streaming")
	int32 MaxPendingBuilds = 8;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Preview")
	bool bPreviewInEditor = true;

	/** Half-width in chunks of the editor preview square. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Preview")
	int32 PreviewDistance = 4;

	/** A chunk was applied on this machine. */
	UPROPERTY(BlueprintAssignable, Category = "Tessary|Events")
	FTessaryChunkSignature OnChunkReady;

	UFUNCTION(BlueprintPure, Category = "Tessary|Streaming")
	int32 GetLoadedChunkCount() const { return Chunks.Num(); }

	UFUNCTION(BlueprintPure, Category = "Tessary|Materials")
	UMaterialInterface* GetTerrainMaterialInUse() const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Materials")
	UMaterialInterface* GetWaterMaterialInUse() const;

	UFUNCTION(BlueprintPure, Category = "Tessary|World")
	bool IsWorldReady() const { return bWorldReady; }

	/** A new random seed in 0..32767. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void RandomizeSeed();

	/** Rebuilds this machine's copy of the world. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void Regenerate();

	/** The seed for what a player typed: the number itself when it is one, else a hash of the text. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Terrain")
	static int32 SeedFromText(FString Text);

	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void SetSeed(int32 NewSeed);

	/** A null profile keeps the current one. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|World")
	void SetSeedAndProfile(int32 NewSeed, UTessaryTerrainProfile* NewProfile);

	/** Local only; null returns to the profile's material or the default one. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|Materials")
	void SetTerrainMaterial(UMaterialInterface* NewMaterial);

	/** Local only; null returns to the profile's material or the default one. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|Materials")
	void SetWaterMaterial(UMaterialInterface* NewMaterial);

	/** Raised by start of play and every regeneration; builds started under another value are dropped. */
	int32 Generation = 0;

	bool bWorldReady = false;

	TMap<FIntPoint, FTessaryChunkState> Chunks;

	/** Builds in flight, at most one per chunk. */
	TMap<FIntPoint, TFuture<FTessaryChunkDataPtr>> PendingBuilds;

protected:
	UFUNCTION()
	void OnRep_World();

private:
	/** Profile when set, else DefaultProfile. */
	const UTessaryTerrainProfile* GetProfileInUse() const;

	void LoadDefaultMaterials();
	void RegenerateInternal(bool bKeepActors);

	FIntPoint ChunkKeyAt(const FVector& WorldLocation) const;
	int32 MaxLodForResolution() const;
	void ComputeWantedChunks(const TArray<FVector>& Cameras, const TArray<FVector>& Pawns,
		TMap<FIntPoint, FTessaryWantedChunk>& Wanted) const;
	void UnloadUnwantedChunks(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted);
	void UploadFinishedBuilds(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted);
	void StartBuilds(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted);
	bool IsChunkUpToDate(const FIntPoint& Key, const FTessaryWantedChunk& Want) const;
	void WaitForPendingBuilds();

	UProceduralMeshComponent* AcquireChunkMesh();
	void ApplyChunkResult(const FTessaryChunkData& Data);
	void ApplyChunkScatter(FTessaryChunkState& Record, const FTessaryChunkData& Data);
	void ReleaseChunkScatter(FTessaryChunkState& Record);
	void ClearChunks(bool bKeepActors);
	void BuildChunksBlocking(const TArray<FVector>& Locations, int32 Radius, bool bCollision);

	UPROPERTY()
	UMaterialInterface* DefaultTerrainMaterial = nullptr;

	UPROPERTY()
	UMaterialInterface* DefaultWaterMaterial = nullptr;

	TMap<FIntPoint, int32> PendingGenerations;

	/** Unloaded chunk meshes: hidden, without sections, kept for reuse. */
	TArray<UProceduralMeshComponent*> MeshPool;

	/** Every chunk mesh created since the last clear, pooled ones included. */
	UPROPERTY(Transient)
	TArray<UProceduralMeshComponent*> AllMeshes;

	/** Every live scatter instance component. */
	UPROPERTY(Transient)
	TArray<UHierarchicalInstancedStaticMeshComponent*> AllInstances;

	UPROPERTY(Transient)
	UTessaryTerrainProfile* DefaultProfile = nullptr;
};
