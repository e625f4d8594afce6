#pragma once

#include "CoreMinimal.h"
#include "Async/Future.h"
#include "GameFramework/Actor.h"
#include "TessaryChunkData.h"
#include "TessaryChunkState.h"
#include "TessaryTerrainTypes.h"
#include "TessaryScatterList.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "TessaryTerrain.generated.h"

class APawn;
class UHierarchicalInstancedStaticMeshComponent;
class UMaterialInterface;
class UPostProcessComponent;
class UProceduralMeshComponent;
class UStaticMesh;
class UTessaryTerrainProfile;
enum class ERGBFormat : int8;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTessaryChunkSignature, FIntPoint, Chunk);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTessaryWorldSignature);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTessaryScatterActorSignature, AActor*, Actor, FIntVector, ScatterKey);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTessaryScatterKeySignature, FIntVector, ScatterKey);

/** A scatter actor this machine spawned in place of an instance. */
struct FTessaryScatterActorSlot
{
	TWeakObjectPtr<AActor> Actor;
};

/** The actor that owns a generated world: it streams chunks around its viewers and rebuilds them on a new seed. */
UCLASS()
class TESSARYTERRAIN_API ATessaryTerrain : public AActor
{
	GENERATED_BODY()

public:
	ATessaryTerrain();

	virtual void PostInitProperties() override;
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

	/** Read when the water is built, at start of play and at every regeneration. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Water")
	bool bShowWater = true;

	/** Overrides the profile's water material. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Materials")
	UMaterialInterface* WaterMaterial = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tessary|Water")
	UProceduralMeshComponent* Water = nullptr;

	/** Tints the view while the first camera is below sea level. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Water")
	bool bUnderwaterEffect = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Water")
	FLinearColor UnderwaterTint = FLinearColor(0.32f, 0.62f, 0.78f, 1.0f);

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tessary|Water")
	UPostProcessComponent* Underwater = nullptr;

	/** Characters over a chunk without collision wait, without movement, until its collision is in. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Streaming")
	bool bHoldPawnsUntilGroundReady = true;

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

	/** The ground around this machine's pawns is in; once per world. */
	UPROPERTY(BlueprintAssignable, Category = "Tessary|Events")
	FTessaryWorldSignature OnWorldReady;

	/** The edit list changed. */
	UPROPERTY(BlueprintAssignable, Category = "Tessary|Events")
	FTessaryWorldSignature OnTerrainEdited;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Scatter")
	int32 MaxScatterActorSpawnsPerUpdate = 8;

	UPROPERTY(BlueprintAssignable, Category = "Tessary|Events")
	FTessaryScatterActorSignature OnScatterActorSpawned;

	UPROPERTY(BlueprintAssignable, Category = "Tessary|Events")
	FTessaryScatterKeySignature OnScatterRemoved;

	/** Changed on authority only. */
	UPROPERTY(VisibleInstanceOnly, BlueprintReadOnly, ReplicatedUsing = OnRep_Edits, Category = "Tessary|Edits")
	TArray<FTessaryTerrainEdit> Edits;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Edits")
	int32 MaxEdits = 4096;

	/** Keys of the instances within Radius (3-D) of WorldLocation, nearest first; a negative RuleIndex means all rules. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	TArray<FIntVector> FindScatterNear(FVector WorldLocation, float Radius, int32 RuleIndex) const;

	/** Appends the edit as given, in terrain-local values; refused without authority, for a full list or a
	 * non-finite number. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Edits")
	bool AddEdit(const FTessaryTerrainEdit& Edit);

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Edits")
	void ClearEdits();

	/** An edit at a world location; a stroke close to the last one with the same settings grows that one. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Edits")
	bool EditTerrain(FVector WorldLocation, float Radius, float Strength, ETessaryEditMode Mode, bool bClearScatter);

	/** Heightmap and colour map of the 16 chunks around the actor, into the saved folder's "Tessary". */
	UFUNCTION()
	void ExportAroundActor();

	/** 8-bit colours of the ground with edits over a square of Size around Center. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Export")
	bool ExportColorMap(FString FilePath, FVector Center, float Size, int32 Resolution) const;

	/** 16-bit heights of the ground with edits over a square of Size around Center, stretched over the full range. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Export")
	bool ExportHeightmap(FString FilePath, FVector Center, float Size, int32 Resolution, FTessaryHeightmapInfo& OutInfo) const;

	/** A point near Near where the ground is above the beach and no steeper than MaxSlopeDegrees. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Queries")
	bool FindSpawnPoint(FVector Near, float MaxRadius, float MaxSlopeDegrees, FVector& OutLocation) const;

	/** The dominant biome's name, or none. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Queries")
	FName GetBiomeAt(FVector WorldLocation) const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Queries")
	FIntPoint GetChunkAt(FVector WorldLocation) const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Queries")
	void GetClimateAt(FVector WorldLocation, float& Temperature, float& Moisture) const;

	/** World Z of the ground with the applied edits, valid also where no chunk is loaded. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Queries")
	float GetHeightAt(FVector WorldLocation) const;

	/** Instances of loaded chunks drawn hidden. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	int32 GetHiddenInstanceCount() const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Streaming")
	int32 GetLoadedChunkCount() const { return Chunks.Num(); }

	UFUNCTION(BlueprintPure, Category = "Tessary|Queries")
	FVector GetNormalAt(FVector WorldLocation) const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	TArray<FIntVector> GetRemovedScatter() const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	int32 GetRemovedScatterCount() const;

	/** The local scatter actor of the key, else the host's actor of the key, else null. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	AActor* GetScatterActor(FIntVector ScatterKey) const;

	/** Spawned scatter actors, also those already gone. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	int32 GetScatterActorCount() const;

	/** The live scatter actors this machine spawned. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	TArray<AActor*> GetScatterActors() const;

	/** The key of a hit scatter actor or instance. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	bool GetScatterKeyFromHit(const FHitResult& Hit, FIntVector& OutScatterKey) const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	bool GetScatterKeyOfActor(const AActor* Actor, FIntVector& OutScatterKey) const;

	/** The rule's mesh, or for an actor rule without one the first static mesh of its actor class. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	UStaticMesh* GetScatterMesh(int32 RuleIndex) const;

	/** World transform of the instance as it was placed, also while it is hidden. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	bool GetScatterTransform(FIntVector ScatterKey, FTransform& OutTransform) const;

	/** Seed, edits and removed scatter: what a save slot keeps. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Save")
	FTessaryTerrainSaveData GetSaveData() const;

	/** World Z of the sea surface. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Queries")
	float GetSeaLevel() const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Materials")
	UMaterialInterface* GetTerrainMaterialInUse() const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Materials")
	UMaterialInterface* GetWaterMaterialInUse() const;

	/** False also for keys of chunks that are not loaded. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	bool IsScatterInstanceVisible(FIntVector ScatterKey) const;

	UFUNCTION(BlueprintPure, Category = "Tessary|Scatter")
	bool IsScatterRemoved(FIntVector ScatterKey) const;

	UFUNCTION(BlueprintPure, Category = "Tessary|World")
	bool IsWorldReady() const { return bWorldReady; }

	/** False without authority, for a missing slot or one that holds something else. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Save")
	bool LoadFromSlot(FString SlotName, int32 UserIndex);

	/** Replaces seed, edits and removed scatter and rebuilds the world. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Save")
	void LoadSaveData(const FTessaryTerrainSaveData& Data);

	/** A new random seed in 0..32767. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void RandomizeSeed();

	/** Rebuilds this machine's copy of the world. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|World")
	void Regenerate();

	/** Removes the instance for good on every machine; false when it already is removed. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Scatter")
	bool RemoveScatter(FIntVector ScatterKey);

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Scatter")
	bool RemoveScatterFromHit(const FHitResult& Hit);

	/** Works on any machine: a client saves its copy of the replicated world. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|Save")
	bool SaveToSlot(FString SlotName, int32 UserIndex);

	/** The seed for what a player typed: the number itself when it is one, else a hash of the text. */
	UFUNCTION(BlueprintPure, Category = "Tessary|Terrain")
	static int32 SeedFromText(FString Text);

	/** With authority a different seed also starts a world without edits or removed scatter. */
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

	/** Spawns the actor of an actor rule's loaded instance, whatever the rule's mode; the existing one when it lives. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Scatter")
	AActor* SpawnScatterActor(FIntVector ScatterKey);

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Scatter")
	AActor* SpawnScatterActorFromHit(const FHitResult& Hit);

	/** Adds a key to the removed set (and on authority to the replicated list), hides it and tells listeners. */
	void AddRemovedScatter(const FIntVector& Key);

	/** Makes the replicated removed list hold exactly RemovedKeys; the host calls it after replacing them. */
	void RebuildRemovedList();

	/** Applies the hidden flags of actor-rule instances again. */
	void RefreshScatterVisibility();

	/** Removed, replaced by a live local actor, or an actor on the host. */
	bool ShouldHideScatter(const FIntVector& Key) const;

	/** Draws an instance at zero scale or at its placement again. */
	void SetScatterInstanceHidden(FTessaryChunkState& Chunk, int32 Rule, int32 Instance, bool bHidden);

	/** The loaded chunk holding a key's instance and the instance's index there. */
	bool FindScatterSlot(const FIntVector& Key, FIntPoint& OutChunk, int32& OutInstance) const;

	/** Client side of both replicated scatter lists. */
	void HandleReplicatedScatter(const FTessaryScatterEntry& Entry, bool bRemovedList, bool bRemoved);

	/** Despawns actors that are no longer needed and spawns the nearest wanted ones. */
	void UpdateScatterActors();

	AActor* SpawnScatterActorAt(const FIntVector& Key, const FTransform& WorldTransform);

	/** Destroys the local actor of a key without removing the key; the instance shows again unless hidden otherwise. */
	void DespawnScatterActor(const FIntVector& Key);

	/** 1 or 0 from a parameterless bool function of the object, -1 when it has none of that form. */
	static int32 CallBoolFunctionByName(UObject* Object, FName FunctionName);

	/** 3-D distance to the nearest point; the largest float without points. */
	static float NearestDistance(const TArray<FVector>& Points, const FVector& Point);

	/** Scatter actors spawned by this machine. */
	TMap<FIntVector, FTessaryScatterActorSlot> ScatterActors;

	/** On clients, keys that are actors on the server, with the time each was last seen. */
	TMap<FIntVector, double> RemoteActorKeys;

	/** Seconds accumulated towards the next scatter update. */
	float ScatterUpdateTimer = 0.0f;

	/** Hidden flags of actor-rule instances must be applied again. */
	bool bScatterVisibilityDirty = false;

private:
	/** Rule index to the mesh found on that rule's actor class. */
	UPROPERTY(Transient)
	TMap<int32, UStaticMesh*> ActorMeshes;

public:
	/** Latest edit version that touched each chunk. */
	TMap<FIntPoint, int32> ChunkEditVersions;

	/** Raised each time edit areas are stamped on chunks. */
	int32 EditVersion = 0;

	/** Number of Edits already applied. */
	int32 AppliedEditCount = 0;

	/** Edits taken from the edit volumes of this machine's world. */
	TArray<FTessaryTerrainEdit> VolumeEdits;

	/** VolumeEdits followed by Edits: what builds and queries apply. */
	TArray<FTessaryTerrainEdit> AppliedEdits;

	/** AppliedEdits becomes VolumeEdits followed by Edits. */
	void RefreshAppliedEdits();

	/** Stamps a new edit version on every chunk the edit can reach, loaded or not. */
	void MarkEditDirty(const FTessaryTerrainEdit& Edit);

	/** The applied edits that can reach a chunk, in applied order: what its build applies. */
	TArray<FTessaryTerrainEdit> EditsForChunk(const FIntPoint& Key) const;

	/** Refills VolumeEdits from the world's edit volumes, moving those that follow the ground onto it. */
	void GatherVolumeEdits();

	/** Characters stopped over ground that has no collision yet. */
	TSet<TWeakObjectPtr<APawn>> HeldPawns;

	TSet<FIntVector> RemovedKeys;

	/** Reverse of the spawned scatter actors. */
	TMap<TWeakObjectPtr<AActor>, FIntVector> ActorKeys;

	/** While set, a destroyed scatter actor does not remove its scatter. */
	bool bSuppressRemovalOnDestroy = false;

private:
	/** Removed scatter keys, host to clients. */
	UPROPERTY(Replicated)
	FTessaryScatterList ReplicatedRemoved;

	/** Keys that are actors of replicated classes on the host. */
	UPROPERTY(Replicated)
	FTessaryScatterList ReplicatedActors;

private:
	UPROPERTY()
	UMaterialInterface* DefaultTerrainMaterial = nullptr;

	UPROPERTY()
	UMaterialInterface* DefaultWaterMaterial = nullptr;

public:
	TMap<FIntPoint, FTessaryChunkState> Chunks;

	/** Builds in flight, at most one per chunk. */
	TMap<FIntPoint, TFuture<FTessaryChunkDataPtr>> PendingBuilds;

	/** Unloaded chunk meshes: hidden, without sections, kept for reuse. */
	TArray<UProceduralMeshComponent*> MeshPool;

	/** Raised by start of play and every regeneration; builds started under another value are dropped. */
	int32 Generation = 0;

	/** Generation at which each pending build started. */
	TMap<FIntPoint, int32> PendingGenerations;

	bool bWorldReady = false;

protected:
	UFUNCTION()
	void OnRep_Edits();

	UFUNCTION()
	void OnRep_World();

	/** A spawned scatter actor was destroyed: by anything but the terrain it removes its key for good. */
	UFUNCTION()
	void HandleScatterActorDestroyed(AActor* DestroyedActor);

private:
	/** Profile when set, else DefaultProfile. */
	const UTessaryTerrainProfile* GetProfileInUse() const;

	/** The actor's location, or the origin without a root component: where terrain-local coordinates start. */
	FVector GetTerrainOrigin() const;

	void LoadDefaultMaterials();
	void RegenerateInternal(bool bKeepActors);

	/** A new world on authority starts without edits and without removed scatter. */
	void ResetEditsAndRemovedScatter();

	/** Writes square raw pixels as a PNG file, making its folder; false when encoding or writing fails. */
	static bool SavePngFile(const FString& FilePath, const void* Pixels, int64 Size, int32 Side, ERGBFormat Format, int32 BitDepth);

	int32 MaxLodForResolution() const;
	void ComputeWantedChunks(const TArray<FVector>& Cameras, const TArray<FVector>& Pawns,
		TMap<FIntPoint, FTessaryWantedChunk>& Wanted) const;
	void UnloadUnwantedChunks(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted);
	void UploadFinishedBuilds(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted);
	void StartBuilds(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted);
	bool IsChunkUpToDate(const FIntPoint& Key, const FTessaryWantedChunk& Want) const;
	int32 GetChunkEditVersion(const FIntPoint& Key) const;
	void WaitForPendingBuilds();

	UProceduralMeshComponent* AcquireChunkMesh();
	void ApplyChunkResult(const FTessaryChunkData& Data);
	void ApplyChunkScatter(FTessaryChunkState& Record, const FTessaryChunkData& Data);
	void ReleaseChunkScatter(FTessaryChunkState& Record);
	void ClearChunks(bool bKeepActors);
	void BuildChunksBlocking(const TArray<FVector>& Locations, int32 Radius, bool bCollision);

	void BuildWater();
	void MoveWater(const FVector& ViewLocation);
	void UpdateUnderwater(const TArray<FVector>& Cameras);
	void UpdateHeldPawns();
	void UpdateWorldReady(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted, const TArray<FVector>& Pawns);

	/** An instance's world transform: its cached placement on the chunk mesh, else the component's unhidden one. */
	bool GetInstanceWorldTransform(const FTessaryChunkState& Chunk, int32 Rule, int32 Instance, FTransform& OutTransform) const;

	/** The scatter update every 0.1 s, else the hidden flags when they changed. */
	void TickScatter(float DeltaSeconds);

	/** Despawns the scatter actors, or with bKeepActors only those gone or removed; forgets the host's actors. */
	void ReleaseScatterActors(bool bKeepActors);

	/** Both replicated scatter lists report their items to this terrain. */
	void BindScatterLists();

	/** Hides or shows a key's loaded instance as ShouldHideScatter says. */
	void ApplyScatterVisibility(const FIntVector& Key);

	/** Relevant pawns of a scatter actor (or a class default): every player's when it replicates, else local ones. */
	const TArray<FVector>& RelevantPawns(const AActor* Actor, const TArray<FVector>& AllPawns, const TArray<FVector>& LocalPawns) const;

	/** On clients: the keys of the host's actors present here, each with the time it was last seen. */
	void RefreshRemoteActorKeys(double Now);

	/** Despawns the actors that are gone or that neither their mode nor their own answer keeps. */
	void DespawnUnneededScatterActors(const TArray<FVector>& AllPawns, const TArray<FVector>& LocalPawns);

	/** Whether the mode, the interface or the keep function retains a live scatter actor. */
	bool ShouldKeepScatterActor(const FIntVector& Key, AActor* Actor, const TArray<FVector>& AllPawns, const TArray<FVector>& LocalPawns) const;

	/** Every chunk mesh created since the last clear, pooled ones included. */
	UPROPERTY(Transient)
	TArray<UProceduralMeshComponent*> AllMeshes;

	/** Every live scatter instance component. */
	UPROPERTY(Transient)
	TArray<UHierarchicalInstancedStaticMeshComponent*> AllInstances;

	UPROPERTY(Transient)
	UTessaryTerrainProfile* DefaultProfile = nullptr;
};
