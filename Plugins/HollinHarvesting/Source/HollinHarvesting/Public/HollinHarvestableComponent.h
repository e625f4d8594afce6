#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Engine/NetSerialization.h"
#include "Engine/TimerHandle.h"
#include "HollinHarvestDefinition.h"
#include "HollinHarvestMotion.h"
#include "HollinHarvestSaveTypes.h"
#include "HollinHarvestTypes.h"
#include "Math/RandomStream.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "HollinHarvestableComponent.generated.h"

class AActor;
class APawn;
class UHollinHarvestPreset;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UHollinHarvestableComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FHollinHarvestableHitSignature, UHollinHarvestableComponent*, Harvestable,
	AActor*, Harvester, float, Damage, float, HealthAfter);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FHollinHarvestableDepletedSignature, UHollinHarvestableComponent*, Harvestable,
	AActor*, Harvester);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FHollinHarvestableRespawnedSignature, UHollinHarvestableComponent*, Harvestable);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FHollinHarvestableHealthSignature, UHollinHarvestableComponent*, Harvestable,
	float, Health, float, MaxHealth);

/** The authoritative state of a harvest target, as it reaches every client. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestableRepState
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	float Health = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	bool bDepleted = false;

	// Server world time of the respawn; 0 when none is pending.
	UPROPERTY(BlueprintReadOnly, Category = "Harvest")
	float RespawnServerTime = 0.0f;
};

/** A component whose visibility and collision a depleted target took over. */
struct FHollinHiddenComponentRecord
{
	TWeakObjectPtr<USceneComponent> Component;
	bool bWasVisible = true;
	ECollisionEnabled::Type Collision = ECollisionEnabled::NoCollision;
};

/**
 * Makes its actor a harvest target: health, tool rules and yields from a harvest definition, hits and gathering on
 * the authority, depletion and respawn, mirrored to clients through one replicated state and two multicasts.
 */
UCLASS(ClassGroup = (Harvesting), BlueprintType, meta = (BlueprintSpawnableComponent))
class HOLLINHARVESTING_API UHollinHarvestableComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UHollinHarvestableComponent();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// Authority only. The damage the tool does (even beyond the remaining health), and the items it rolled, which
	// the caller grants.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest")
	float ApplyHarvestHit(const FHollinHarvestTool& Tool, AActor* Harvester, FVector HitLocation,
		TArray<FHollinHarvestItemAmount>& OutYields, EHollinHarvestToolCheck& Result);

	UFUNCTION(BlueprintPure, Category = "Harvest")
	EHollinHarvestToolCheck CheckTool(const FHollinHarvestTool& Tool) const;

	// Authority only: depletes without yields.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest")
	void Deplete(AActor* Harvester);

	// Authority only: gives every yield to the gatherer and depletes. True when it gathered.
	UFUNCTION(BlueprintCallable, Category = "Harvest")
	bool Gather(AActor* Gatherer);

	UFUNCTION(BlueprintPure, Category = "Harvest")
	FText GetDisplayName() const;

	// "<verb> <name>", the verb "Gather" unless the definition names one.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	FText GetGatherPrompt() const;

	// The preset's definition when there is a preset, else Settings.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	FHollinHarvestDefinition GetHarvestDefinition() const;
	const FHollinHarvestDefinition& GetDefinitionInForce() const;

	UFUNCTION(BlueprintPure, Category = "Harvest")
	float GetHealth() const { return State.Health; }

	UFUNCTION(BlueprintPure, Category = "Harvest")
	float GetHealthPercent() const;

	UFUNCTION(BlueprintPure, Category = "Harvest")
	float GetMaxHealth() const;

	UFUNCTION(BlueprintPure, Category = "Harvest")
	float GetRespawnTimeRemaining() const;

	UFUNCTION(BlueprintPure, Category = "Harvest|Save")
	FHollinHarvestableSaveData GetSaveData() const;

	// SaveId when set, else the key built from level, actor and component names.
	UFUNCTION(BlueprintPure, Category = "Harvest|Save")
	FString GetSaveKey() const;

	// The scene component that is animated and hidden.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	USceneComponent* GetTargetMesh() const;

	// True while depleted; other systems ask for it by name.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	bool IsDepleted() const { return State.bDepleted; }

	// For interaction systems that take over the gather key: whether there is something to gather, and its prompt.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Interaction")
	bool HollinGetInteraction(APawn* Interactor, FText& Prompt);

	UFUNCTION(BlueprintCallable, Category = "Harvest|Interaction")
	void HollinInteract(APawn* Interactor);

	// Authority only; no effects or animations. Before begin-play the data waits for it.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest|Save")
	void LoadSaveData(const FHollinHarvestableSaveData& Data);

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest")
	void Respawn();

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest")
	void SetHealth(float NewHealth);

	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Harvest")
	void SetPreset(UHollinHarvestPreset* NewPreset);

	// Health below full by more than 0.001, or depleted: state worth saving.
	bool IsDamagedOrDepleted() const;

	// Shared with the harvester's server path, which performs the steps of ApplyHarvestHit itself.
	void DepleteInternal(AActor* Harvester, const FVector& Direction);
	void BroadcastHealthChanged();
	// Horizontal, from the harvester toward the target; Fallback when that has no length.
	FVector GetHitDirection(const AActor* Harvester, const FVector& Fallback) const;
	void UpdateHealthResetTimer();

	// Shows the depleted or the respawned look, once per change, then fires OnDepleted or OnRespawned.
	void ApplyDepletedState(bool bDepleted, bool bPlayEffects, const FVector& Direction, AActor* Harvester);
	// Sound, effect and wobble of a hit; a predicted hit is not shown again when the authority's echo arrives.
	void PlayHitFeedback(const FVector& Location, const FVector& Direction, AActor* Harvester, bool bPredicted);

	// Used instead of Settings when set.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Replicated, Category = "Harvest")
	UHollinHarvestPreset* Preset = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest")
	FHollinHarvestDefinition Settings;

	// The owner's scene component to animate and hide; none picks the root or the first static mesh.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest")
	FName MeshComponentName;

	// Explicit save key; none uses the built key.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Save")
	FName SaveId;

	// Turns on the owner's replication at begin-play of a networked game.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, AdvancedDisplay, Category = "Harvest")
	bool bAutoEnableReplication = true;

	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvestableHitSignature OnHit;

	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvestableDepletedSignature OnDepleted;

	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvestableRespawnedSignature OnRespawned;

	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvestableHealthSignature OnHealthChanged;

protected:
	UFUNCTION(NetMulticast, Reliable)
	void MulticastDepleted(FVector_NetQuantizeNormal Direction, AActor* Harvester);
	virtual void MulticastDepleted_Implementation(FVector_NetQuantizeNormal Direction, AActor* Harvester);

	UFUNCTION(NetMulticast, Unreliable)
	void MulticastHit(FVector_NetQuantize Location, FVector_NetQuantizeNormal Direction, AActor* Harvester, float Damage,
		float HealthAfter);
	virtual void MulticastHit_Implementation(FVector_NetQuantize Location, FVector_NetQuantizeNormal Direction, AActor* Harvester,
		float Damage, float HealthAfter);

	UFUNCTION()
	void OnRep_State(const FHollinHarvestableRepState& OldState);

	UPROPERTY(ReplicatedUsing = OnRep_State)
	FHollinHarvestableRepState State;

private:
	bool HasAuthority() const;
	float GetServerTime() const;
	void ForceOwnerNetUpdate() const;
	void ClearTimer(FTimerHandle& Handle) const;
	USceneComponent* ResolveTargetComponent() const;
	void ApplyPendingRecord();
	void ResetHealth();
	void ShowDepletedIfStillPending();
	void DestroyOwnerIfStillHere();
	void GrantGatheredItems(AActor* Gatherer, const TArray<FHollinHarvestItemAmount>& Items) const;

	// Visuals.
	bool CanShowEffects() const;
	void CacheOriginalTransform();
	FTransform GetMotionBaseTransform() const;
	void RestoreOriginalTransform();
	void EnableMotion();
	void HideTargetComponents();
	void HideRecordedComponents();
	void RestoreHiddenComponents();
	void SetStumpVisible(bool bVisible);
	void StopMotion();
	void ShowDepletedLook(bool bPlayEffects, const FVector& Direction);
	void ShowRespawnedLook(bool bPlayEffects);

	UPROPERTY(Transient)
	mutable USceneComponent* TargetComponent = nullptr;

	UPROPERTY(Transient)
	UStaticMesh* OriginalMesh = nullptr;

	UPROPERTY(Transient)
	UStaticMeshComponent* StumpComponent = nullptr;

	// Kept for content cooking; not read at run time.
	UPROPERTY()
	TArray<FSoftObjectPath> CookDependencies;

	FRandomStream RandomStream;
	FTimerHandle RespawnTimerHandle;
	FTimerHandle HealthResetTimerHandle;
	FTimerHandle DepletedVisualTimerHandle;
	FHollinHarvestableSaveData PendingSaveData;
	bool bHasPendingSaveData = false;
	TWeakObjectPtr<AActor> PredictedHarvester;
	double PredictedHitTime = -1.0;
	bool bStateReceived = false;
	mutable bool bTargetResolved = false;
	bool bShownDepleted = false;

	FHollinHarvestMotionState MotionState;
	FTransform RestRelativeTransform;
	FVector MotionPivot = FVector::ZeroVector;
	float SinkDepth = 50.0f;
	bool bTransformCached = false;
	TArray<FHollinHiddenComponentRecord> HiddenComponents;
	bool bTargetHidden = false;
	bool bMadeMovable = false;
};
