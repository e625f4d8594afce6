#pragma once

#include "CoreMinimal.h"
#include "Engine/NetSerialization.h"
#include "Engine/TimerHandle.h"
#include "GameFramework/Actor.h"
#include "TessaryScatterActor.h"
#include "TessaryExampleChoppable.generated.h"

class ATessaryTerrain;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;

/**
 * A tree or rock that stands in for a scattered instance near the players. It takes a number of hits, then falls
 * over (a tree) or sinks and shrinks (a rock) and is destroyed, which removes the instance for good. Only the host
 * counts hits; every machine animates from the replicated hit count and fall direction.
 */
UCLASS(Config = Engine)
class TESSARYTERRAIN_API ATessaryExampleChoppable : public AActor, public ITessaryScatterActor
{
	GENERATED_BODY()

public:
	ATessaryExampleChoppable();

	virtual void BeginPlay() override;
	virtual void Tick(float DeltaSeconds) override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	virtual bool ShouldStayActor_Implementation() const override;
	virtual void OnTessaryScatterSpawned_Implementation(ATessaryTerrain* Terrain, FIntVector ScatterKey) override;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tessary|Choppable")
	USceneComponent* Root = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Tessary|Choppable")
	UStaticMeshComponent* Mesh = nullptr;

	/** Hits that fell the object. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Choppable")
	int32 HitsNeeded = 4;

	/** Falls over like a tree; otherwise sinks and shrinks like a rock. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|Choppable")
	bool bFallsOver = true;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Choppable")
	bool bBlocksPlayers = false;

	/** Look like the instance it stands for: take the mesh of the scatter rule that spawned it. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tessary|Choppable")
	bool bUseScatterMesh = true;

	/** One hit, on the host; true only for the felling hit. */
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Tessary|Choppable")
	bool Chop(AActor* ByWhom);

	UFUNCTION(BlueprintPure, Category = "Tessary|Choppable")
	int32 GetHitsTaken() const { return HitsTaken; }

	UFUNCTION(BlueprintPure, Category = "Tessary|Choppable")
	bool IsFelled() const { return HitsTaken >= HitsNeeded; }

protected:
	UPROPERTY(ReplicatedUsing = OnRep_HitsTaken)
	int32 HitsTaken = 0;

	/** Horizontal, away from the last chopper. */
	UPROPERTY(Replicated)
	FVector_NetQuantizeNormal FallDirection = FVector_NetQuantizeNormal(1.0f, 0.0f, 0.0f);

	/** The mesh taken from the terrain, so that clients show it too. */
	UPROPERTY(ReplicatedUsing = OnRep_ScatterMesh)
	UStaticMesh* ScatterMesh = nullptr;

	UFUNCTION()
	void OnRep_HitsTaken();

	UFUNCTION()
	void OnRep_ScatterMesh();

	/** The hit count the animation last reacted to. */
	int32 LastHits = 0;

	/** Seconds since the last hit that did not fell; negative when not shaking. */
	float ShakeTime = -1.0f;

	/** Seconds since the felling hit; negative while standing. */
	float FallTime = -1.0f;

	FTimerHandle FallTimerHandle;

private:
	void StartVisuals();
	void ApplyPawnResponse();
	FVector GetHingeAxis() const;
	void AnimateFall(const FVector& Axis);
	void AnimateShake(const FVector& Axis);
	void FinishFelling();
};
