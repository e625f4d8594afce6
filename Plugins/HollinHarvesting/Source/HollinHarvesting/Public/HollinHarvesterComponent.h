#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Engine/TimerHandle.h"
#include "HollinHarvestDefinition.h"
#include "HollinHarvestTypes.h"
#include "HollinHarvesterTypes.h"
#include "InputCoreTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "HollinHarvesterComponent.generated.h"

class AHollinHarvestFoliageManager;
class APawn;
class APlayerController;
class UHollinHarvestSubsystem;
class UHollinHarvestTargetWidget;
class UHollinHarvestableComponent;
class UInputComponent;
class UInstancedStaticMeshComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FHollinHarvesterSwingSignature);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FHollinHarvesterHitSignature, AActor*, Target, float, Damage);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FHollinHarvesterItemsSignature, FName, ItemId, int32, Count, int32, Received);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FHollinHarvesterLocalItemsSignature, FName, ItemId, int32, Count);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FHollinHarvesterWrongToolSignature, FName, RequiredTag, int32, RequiredTier);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FHollinHarvesterFocusSignature, FHollinHarvestTargetInfo, Target);

/**
 * The player's side of harvesting, on a pawn or a player controller. Locally it binds the keys, swings, traces for
 * the target under the view and predicts the feedback of a hit; the authority validates each hit request, applies
 * it, grants the items and reports back to the owning client.
 */
UCLASS(ClassGroup = (Harvesting), BlueprintType, meta = (BlueprintSpawnableComponent))
class HOLLINHARVESTING_API UHollinHarvesterComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UHollinHarvesterComponent();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// One swing; false while the swing interval runs.
	UFUNCTION(BlueprintCallable, Category = "Harvest")
	bool Harvest();

	UFUNCTION(BlueprintCallable, Category = "Harvest")
	void StartHarvesting();

	UFUNCTION(BlueprintCallable, Category = "Harvest")
	void StopHarvesting();

	// Gathers the gatherable target under the view.
	UFUNCTION(BlueprintCallable, Category = "Harvest")
	void GatherFocused();

	UFUNCTION(BlueprintPure, Category = "Harvest")
	bool CanSwing() const;

	UFUNCTION(BlueprintPure, Category = "Harvest")
	float GetSwingCooldownRemaining() const;

	// The active inventory item when there is an inventory to read it from, else the manual tool.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	FHollinHarvestTool GetCurrentTool() const;

	// Tier and damage below 0 count as 0; a client sends the tool on to the server.
	UFUNCTION(BlueprintCallable, Category = "Harvest")
	void SetManualTool(FName NewToolTag, int32 NewToolTier, float NewToolDamage);

	UFUNCTION(BlueprintPure, Category = "Harvest")
	FHollinHarvestTargetInfo GetFocusedTarget() const { return FocusedTarget; }

	// One trace along the view for a harvest target.
	UFUNCTION(BlueprintCallable, Category = "Harvest")
	bool TraceForTarget(FHollinHarvestTargetInfo& OutTarget, FHitResult& OutHit);

	// The owner when it is a pawn, else the pawn of the owning controller.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	APawn* GetHarvesterPawn() const;

	// The controller of a local player who plays the owner; null elsewhere.
	UFUNCTION(BlueprintPure, Category = "Harvest")
	APlayerController* GetLocalPlayerController() const;

	UFUNCTION(BlueprintPure, Category = "Harvest")
	UHollinHarvestTargetWidget* GetTargetWidget() const { return TargetWidget; }

	UFUNCTION(BlueprintPure, Category = "Harvest")
	bool HasInventory() const;

	UFUNCTION(BlueprintPure, Category = "Harvest")
	bool IsHarvestingHeld() const { return bHarvestHeld; }

	// Another interaction system owns the gather key when the pawn or its controller has "HollinHandlesInteraction".
	UFUNCTION(BlueprintPure, Category = "Harvest")
	bool IsInteractionHandledElsewhere() const;

	UFUNCTION(Server, Reliable)
	void ServerHarvest(const FHollinHarvestRequest& Request);
	virtual void ServerHarvest_Implementation(const FHollinHarvestRequest& Request);

	UFUNCTION(Server, Unreliable)
	void ServerSwing();
	virtual void ServerSwing_Implementation();

	UFUNCTION(Server, Reliable)
	void ServerGather(UHollinHarvestableComponent* Target);
	virtual void ServerGather_Implementation(UHollinHarvestableComponent* Target);

	UFUNCTION(Server, Reliable)
	void ServerSetManualTool(FName NewToolTag, int32 NewToolTier, float NewToolDamage);
	virtual void ServerSetManualTool_Implementation(FName NewToolTag, int32 NewToolTier, float NewToolDamage);

	UFUNCTION(NetMulticast, Unreliable)
	void MulticastSwing();
	virtual void MulticastSwing_Implementation();

	UFUNCTION(Client, Reliable)
	void ClientWrongTool(const FHollinHarvestRequest& Request, FName RequiredTag, int32 RequiredTier);
	virtual void ClientWrongTool_Implementation(const FHollinHarvestRequest& Request, FName RequiredTag, int32 RequiredTier);

	UFUNCTION(Client, Reliable)
	void ClientItemsHarvested(FName ItemId, int32 Count);
	virtual void ClientItemsHarvested_Implementation(FName ItemId, int32 Count);

	UFUNCTION(Client, Reliable)
	void ClientHarvestHit(AActor* Target, float Damage);
	virtual void ClientHarvestHit_Implementation(AActor* Target, float Damage);

	// Authority: validates one hit request and applies it; a rejected request is dropped without a reply.
	void ProcessHarvestRequest(const FHollinHarvestRequest& Request);
	// Authority: gives the items to the owner's inventory, in order, and reports each amount.
	void GrantItems(const TArray<FHollinHarvestItemAmount>& Items);

	// The harvestable of the component's actor that owns that component's mesh; the first one when none does.
	UHollinHarvestableComponent* FindHarvestableForComponent(const UPrimitiveComponent* Component) const;
	const FHollinHarvestDefinition* FindRequestDefinition(const FHollinHarvestRequest& Request) const;
	bool IsOwnerLocallyControlled() const;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	float HarvestRange = 250.0f;

	// 0 or less traces a line.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	float TraceRadius = 6.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	TEnumAsByte<ECollisionChannel> TraceChannel = ECC_Visibility;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	float SwingInterval = 0.7f;

	// From the swing to the hit trace; 0 or less hits at once.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	float HitDelay = 0.25f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	bool bRepeatWhileHeld = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Tool")
	bool bUseInventoryTool = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Tool")
	bool bDamageInventoryTool = true;

	// The damage of an inventory item that reports none.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Tool")
	float BareHandsDamage = 5.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Replicated, Category = "Harvest|Tool")
	FName ToolTag;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Replicated, Category = "Harvest|Tool")
	int32 ToolTier = 0;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Replicated, Category = "Harvest|Tool")
	float ToolDamage = 10.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Input")
	bool bBindDefaultKeys = true;

	// An invalid key uses the project's key.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Input")
	FKey HarvestKey;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Input")
	FKey HarvestGamepadKey;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Interface")
	bool bCreateTargetWidget = true;

	// None uses the project's widget class, else the plain target widget.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Interface")
	TSubclassOf<UHollinHarvestTargetWidget> TargetWidgetClass;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Interface")
	int32 WidgetZOrder = 5;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Harvest|Interface")
	bool bShowCrosshair = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Interface")
	EHollinHarvestPickupMessages PickupMessages = EHollinHarvestPickupMessages::Automatic;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	float FocusUpdateInterval = 0.1f;

	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvesterSwingSignature OnSwing;

	// A hit did damage.
	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvesterHitSignature OnHarvestHit;

	// Authority: one item amount was granted; Received is what the inventory took.
	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvesterItemsSignature OnItemsHarvested;

	// Owning machine: one item amount was granted.
	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvesterLocalItemsSignature OnLocalItemsHarvested;

	// Owning machine: the tool check failed.
	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvesterWrongToolSignature OnWrongTool;

	UPROPERTY(BlueprintAssignable, Category = "Harvest")
	FHollinHarvesterFocusSignature OnFocusChanged;

private:
	bool HasOwnerAuthority() const;
	double GetGameTime() const;
	double GetRealTime() const;
	void StoreManualTool(FName NewToolTag, int32 NewToolTier, float NewToolDamage);
	bool GetViewPoint(FVector& OutLocation, FVector& OutDirection, float& OutRange) const;
	bool FillTargetInfo(const FHitResult& Hit, FHollinHarvestTargetInfo& OutTarget);
	bool FillInstanceTargetInfo(UHollinHarvestSubsystem* Subsystem, AHollinHarvestFoliageManager* Manager,
		UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, FHollinHarvestTargetInfo& OutTarget) const;
	AHollinHarvestFoliageManager* FindFoliageManager() const;
	void UpdateFocus();
	void PerformHit();
	void PlayWrongToolFeedback(const FHollinHarvestRequest& Request, FName RequiredTag, int32 RequiredTier);
	void PlayHitCameraShake(const FHollinHarvestDefinition* Definition);
	void HandleGatherKey();
	void SetupLocalPlayer(APlayerController* Controller);
	void TeardownLocalPlayer();
	void BindDefaultKeys(APlayerController* Controller);
	void CreateTargetWidget(APlayerController* Controller);
	UClass* ResolveTargetWidgetClass() const;

	// Request processing.
	bool PassesRateLimit() const;
	bool IsWithinReach(const FHollinHarvestRequest& Request) const;
	UHollinHarvestableComponent* FindActorTarget(const FHollinHarvestRequest& Request) const;
	AHollinHarvestFoliageManager* FindInstanceManager(const FHollinHarvestRequest& Request, UInstancedStaticMeshComponent* InstancedMesh) const;
	void WearInventoryTool();
	// A player on another machine owns the harvester.
	bool HasRemoteOwner() const;
	void ReportWrongTool(const FHollinHarvestRequest& Request);
	void ReportHit(const FHollinHarvestRequest& Request, float Damage);

	UPROPERTY(Transient)
	UHollinHarvestTargetWidget* TargetWidget = nullptr;

	UPROPERTY(Transient)
	UInputComponent* KeyInputComponent = nullptr;

	UPROPERTY(Transient)
	FHollinHarvestTargetInfo FocusedTarget;

	// Kept for content cooking; not read at run time.
	UPROPERTY()
	TArray<FSoftObjectPath> CookDependencies;

	TWeakObjectPtr<APlayerController> LocalController;
	FTimerHandle HitTimerHandle;
	FHollinHarvestTool CachedTool;
	double CachedToolTime = -1.0;
	double LastSwingTime = -1000.0;
	double LastServerHarvestTime = -1000.0;
	float FocusTimer = 0.0f;
	bool bHarvestHeld = false;
};
