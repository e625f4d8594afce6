#pragma once

#include "CoreMinimal.h"
#include "Engine/NetSerialization.h"
#include "Engine/TimerHandle.h"
#include "GameFramework/Actor.h"
#include "HollinFoliageProxy.h"
#include "HollinHarvestDefinition.h"
#include "HollinHarvestFoliageTypes.h"
#include "HollinHarvestTypes.h"
#include "HollinHarvestWorldSaveData.h"
#include "Math/RandomStream.h"
#include "UObject/SoftObjectPath.h"
#include "HollinHarvestFoliageManager.generated.h"

class UInstancedStaticMeshComponent;
class UStaticMesh;
class UStaticMeshComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FHollinHarvestFoliageHitSignature, UInstancedStaticMeshComponent*, InstancedMesh,
	int32, InstanceIndex, AActor*, Harvester, float, Damage, float, HealthAfter);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FHollinHarvestFoliageDepletedSignature, UInstancedStaticMeshComponent*, InstancedMesh,
	int32, InstanceIndex, AActor*, Harvester);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FHollinHarvestFoliageRespawnedSignature, UInstancedStaticMeshComponent*, InstancedMesh,
	int32, InstanceIndex);

/**
 * Makes the single instances of instanced mesh components harvestable without an actor each. State is kept only
 * for damaged or depleted instances, changed by the authority alone and replicated as deltas; every machine hides
 * depleted instances by scaling them to zero and moves instances through pooled proxy components.
 */
UCLASS(Config = Engine)
class HOLLINHARVESTING_API AHollinHarvestFoliageManager : public AActor
{
	GENERATED_BODY()

public:
	AHollinHarvestFoliageManager();

	virtual void PostInitProperties() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Tick(float DeltaSeconds) override;

	// Authority only. The damage dealt (even beyond the remaining health) and the rolled items, which the caller grants.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest|Foliage")
	float ApplyHarvestHit(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, const FHollinHarvestTool& Tool,
		AActor* Harvester, FVector HitLocation, TArray<FHollinHarvestItemAmount>& OutYields, EHollinHarvestToolCheck& Result);

	// Authority only: depletes without yields.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest|Foliage")
	void DepleteInstance(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester);

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest|Foliage")
	void RespawnInstance(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex);

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest|Foliage")
	void RespawnAll();

	// Must follow every change of HarvestTypes at run time.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Foliage")
	void RefreshHarvestTypes();

	// The definition's maximum for a whole instance; 0 when depleted or not harvestable.
	UFUNCTION(BlueprintPure, Category = "Harvest|Foliage")
	float GetInstanceHealth(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const;

	// Against the server's clock on every machine.
	UFUNCTION(BlueprintPure, Category = "Harvest|Foliage")
	float GetInstanceRespawnTimeRemaining(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const;

	UFUNCTION(BlueprintPure, Category = "Harvest|Foliage")
	bool IsHarvestableInstance(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const;

	UFUNCTION(BlueprintPure, Category = "Harvest|Foliage")
	bool IsInstanceDepleted(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const;

	// The item of the instance, or -1.
	int32 FindInstanceItem(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const;
	// The manager's own entry for the mesh; the first entry per mesh counts.
	const FHollinHarvestDefinition* FindHarvestTypeDefinition(const UStaticMesh* Mesh) const;
	// The own entry, else the world's foliage lookup; null when the instances are not harvestable.
	const FHollinHarvestDefinition* FindInstanceDefinition(const UInstancedStaticMeshComponent* InstancedMesh) const;
	// Horizontal, from the harvester toward the instance; (1, 0, 0) when that has no length.
	FVector GetInstanceHitDirection(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, const AActor* Harvester) const;

	const TArray<FHollinHarvestFoliageInstance>& GetInstanceItems() const { return Instances.Items; }
	const TArray<FHollinFoliageProxy>& GetProxies() const { return Proxies; }

	void DepleteInstanceInternal(int32 ItemIndex, const FHollinHarvestDefinition& Definition, AActor* Harvester, const FVector& Direction);
	// The instance is whole again; a depleted one shows again.
	void RemoveInstanceItem(int32 ItemIndex, bool bPlayEffects);
	// One timer for the earliest respawn or health reset of all items.
	void ScheduleInstanceTimer();
	void HandleInstanceTimer();

	// Save records of the damaged and depleted instances, appended to OutRecords.
	void GetSaveRecords(TArray<FHollinHarvestFoliageSaveRecord>& OutRecords) const;
	// Authority only: replaces the state of every instance of the world by the records.
	void ApplySaveRecords(const TArray<FHollinHarvestFoliageSaveRecord>& Records);

	// Visuals, on every machine.
	void SetInstanceHidden(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, bool bHidden);
	// A hidden instance gives the transform it had before it was hidden.
	bool GetInstanceWorldTransform(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, FTransform& OutTransform) const;
	// Changes the shown state once per change and machine, then fires OnInstanceDepleted or OnInstanceRespawned.
	void ApplyInstanceState(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, bool bDepleted, bool bPlayEffects,
		const FVector& Direction, AActor* Harvester);
	FHollinFoliageProxy* AcquireProxy(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
		const FHollinHarvestDefinition& Definition, bool bWithCollision);
	void ReleaseProxy(int32 ProxyIndex);
	// Sound, effect and wobble of a hit; a predicted hit is not shown again when the authority's echo comes.
	void PlayInstanceHitFeedback(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, const FVector& Location,
		const FVector& Direction, AActor* Harvester, bool bPredicted);
	// Clients: shows what the items say where a multicast or an item change was missed.
	void ReconcileInstanceVisuals();

	// Entries without an own Preset use Settings.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Foliage")
	TArray<FHollinHarvestFoliageType> HarvestTypes;

	// Meshes without an own entry fall back to the project settings' list.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Foliage")
	bool bUseProjectSettingsTypes = true;

	UPROPERTY(BlueprintAssignable, Category = "Harvest|Foliage")
	FHollinHarvestFoliageHitSignature OnInstanceHit;

	UPROPERTY(BlueprintAssignable, Category = "Harvest|Foliage")
	FHollinHarvestFoliageDepletedSignature OnInstanceDepleted;

	UPROPERTY(BlueprintAssignable, Category = "Harvest|Foliage")
	FHollinHarvestFoliageRespawnedSignature OnInstanceRespawned;

protected:
	UFUNCTION(NetMulticast, Unreliable)
	void MulticastInstanceHit(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, FVector_NetQuantize Location,
		FVector_NetQuantizeNormal Direction, AActor* Harvester, float Damage, float HealthAfter);

	UFUNCTION(NetMulticast, Reliable)
	void MulticastInstanceDepleted(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, FVector_NetQuantizeNormal Direction,
		AActor* Harvester);

	virtual void MulticastInstanceDepleted_Implementation(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
		FVector_NetQuantizeNormal Direction, AActor* Harvester);
	virtual void MulticastInstanceHit_Implementation(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
		FVector_NetQuantize Location, FVector_NetQuantizeNormal Direction, AActor* Harvester, float Damage, float HealthAfter);

	UPROPERTY(Replicated)
	FHollinHarvestFoliageInstanceArray Instances;

	TArray<FHollinFoliageProxy> Proxies;

	// Every proxy component made; the reference keeps them alive.
	UPROPERTY(Transient, Export)
	TArray<UStaticMeshComponent*> ProxyComponents;

	// Hidden proxy components ready for reuse.
	TArray<UStaticMeshComponent*> ProxyPool;
	// The component-space transform of each hidden instance before it was hidden.
	TMap<FHollinFoliageInstanceKey, FTransform> SavedInstanceTransforms;
	// Instances shown as depleted on this machine.
	TSet<FHollinFoliageInstanceKey> HiddenInstances;
	// Real time of the last hit this machine showed ahead of the authority.
	TMap<FHollinFoliageInstanceKey, double> PredictedHits;

	TMap<UStaticMesh*, int32> HarvestTypeIndex;
	FRandomStream RandomStream;
	FTimerHandle InstanceTimerHandle;
	FTimerHandle ReconcileTimerHandle;

private:
	friend struct FHollinHarvestFoliageInstance;

	bool IsValidInstance(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const;
	double GetGameTimeNow() const;
	double GetServerTimeNow() const;
	int32 AddInstanceItem(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex);
	bool CanShowEffects() const;
	int32 FindProxy(const FHollinFoliageInstanceKey& Key) const;
	// Replicated items reach the visuals through here.
	void HandleReplicatedItem(const FHollinHarvestFoliageInstance& Item, bool bRemoved);

	// Kept for content cooking; not read at run time.
	UPROPERTY()
	TArray<FSoftObjectPath> CookDependencies;
};
