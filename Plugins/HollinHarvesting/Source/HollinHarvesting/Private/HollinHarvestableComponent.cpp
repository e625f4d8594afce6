/*
 * Makes an actor harvestable: it holds health and the depleted flag, changes them on the authority
 * and replicates them to clients. A hit, a gather or a direct call changes State, sends multicasts
 * for the visible part and ends in a health broadcast and a net update. Depletion may start a
 * respawn timer or remove the owner. Clients draw a depletion from the multicast, or from the
 * replicated state if the multicast fails to come in time, and bShownDepleted keeps the two from
 * showing it twice. Saved state is loaded only after play has begun, since BeginPlay resets State.
 */
#include "HollinHarvestableComponent.h"

#include "Components/PrimitiveComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "HollinHarvestLibrary.h"
#include "HollinHarvestPreset.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestSubsystem.h"
#include "HollinHarvesterComponent.h"
#include "HollinInventoryBridge.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

namespace
{
	const FVector DefaultHitDirection(1.0f, 0.0f, 0.0f);
	// How long a hit this machine showed ahead of the authority suppresses the authority's echo of it.
	constexpr double PredictedEchoSeconds = 1.0;
	// A client shows a replicated depletion itself when its reliable multicast has not come by then.
	constexpr float DepletedVisualFallbackSeconds = 0.3f;
}

UHollinHarvestableComponent::UHollinHarvestableComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = false;
	bReplicates = true;
	Settings.DisplayName = NSLOCTEXT("HollinHarvesting", "DefaultHarvestableName", "Resource");
}

void UHollinHarvestableComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UHollinHarvestableComponent, State);
	DOREPLIFETIME(UHollinHarvestableComponent, Preset);
}

// A preset replaces Settings as a whole; single fields are not merged.
const FHollinHarvestDefinition& UHollinHarvestableComponent::GetDefinitionInForce() const
{
	return Preset ? Preset->Definition : Settings;
}

FHollinHarvestDefinition UHollinHarvestableComponent::GetHarvestDefinition() const
{
	return GetDefinitionInForce();
}

bool UHollinHarvestableComponent::HasAuthority() const
{
	const AActor* Owner = GetOwner();
	return Owner && Owner->HasAuthority();
}

// Respawn times are compared between machines, so the game state's synchronised clock is used.
// Local world time is only a stand-by while there is no game state.
float UHollinHarvestableComponent::GetServerTime() const
{
	const UWorld* World = GetWorld();
	if (!World)
	{
		return 0.0f;
	}
	const AGameStateBase* GameState = World->GetGameState();
	return GameState ? GameState->GetServerWorldTimeSeconds() : World->GetTimeSeconds();
}

void UHollinHarvestableComponent::ForceOwnerNetUpdate() const
{
	if (AActor* Owner = GetOwner())
	{
		Owner->ForceNetUpdate();
	}
}

void UHollinHarvestableComponent::ClearTimer(FTimerHandle& Handle) const
{
	if (const UWorld* World = GetWorld())
	{
		World->GetTimerManager().ClearTimer(Handle);
	}
}

void UHollinHarvestableComponent::BeginPlay()
{
	Super::BeginPlay();
	ResolveTargetComponent();
	CacheOriginalTransform();
	RandomStream.Initialize(FMath::Rand());
	if (UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this))
	{
		Subsystem->RegisterHarvestable(this);
	}

	if (!HasAuthority())
	{
		// Until replication arrives a client shows a whole target.
		if (!bStateReceived)
		{
			State.Health = GetMaxHealth();
		}
		else if (State.bDepleted)
		{
			// OnRep_State leaves the display alone when the state arrives before play begins, so
			// it is caught up here.
			ApplyDepletedState(true, false, DefaultHitDirection, nullptr);
		}
		return;
	}

	AActor* Owner = GetOwner();
	// One update a second is enough for an owner that rarely changes, because each change made
	// here calls ForceOwnerNetUpdate.
	if (bAutoEnableReplication && GetNetMode() != NM_Standalone && !Owner->GetIsReplicated())
	{
		Owner->SetReplicates(true);
		Owner->NetUpdateFrequency = 1.0f;
	}
	// The authority starts whole; saved state has to be applied after this line or it would be
	// lost.
	State = FHollinHarvestableRepState();
	State.Health = GetMaxHealth();

	// Data handed directly to this component goes before a record waiting in the subsystem, which
	// is then not taken.
	if (bHasPendingSaveData)
	{
		bHasPendingSaveData = false;
		LoadSaveData(PendingSaveData);
		return;
	}
	ApplyPendingRecord();
}

void UHollinHarvestableComponent::ApplyPendingRecord()
{
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this);
	FHollinHarvestableSaveData Data;
	if (Subsystem && Subsystem->TakePendingSaveData(GetSaveKey(), Data))
	{
		LoadSaveData(Data);
	}
}

void UHollinHarvestableComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// The record is taken while the respawn timer still runs, so that the time left goes with it.
	if (UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this))
	{
		// State is kept only when the level is removed from the world, as in streaming, where the
		// target may return. An owner that was destroyed leaves no record.
		Subsystem->UnregisterHarvestable(this, EndPlayReason == EEndPlayReason::RemovedFromWorld && HasAuthority());
	}
	ClearTimer(RespawnTimerHandle);
	ClearTimer(HealthResetTimerHandle);
	ClearTimer(DepletedVisualTimerHandle);
	Super::EndPlay(EndPlayReason);
}

// Applies one tool hit and returns its damage. Zero means that nothing changed; Result then names
// a refusal by the tool check, and stays Ok if the target was depleted, authority was missing or
// the tool did no damage. The damage is not cut to the health left, so a hit of 30 on 10 health
// returns 30.
float UHollinHarvestableComponent::ApplyHarvestHit(const FHollinHarvestTool& Tool, AActor* Harvester, FVector HitLocation,
	TArray<FHollinHarvestItemAmount>& OutYields, EHollinHarvestToolCheck& Result)
{
	OutYields.Reset();
	Result = EHollinHarvestToolCheck::Ok;
	if (!HasAuthority() || State.bDepleted)
	{
		return 0.0f;
	}
	const FHollinHarvestDefinition& Definition = GetDefinitionInForce();
	Result = UHollinHarvestLibrary::CheckTool(Definition, Tool);
	if (Result != EHollinHarvestToolCheck::Ok)
	{
		return 0.0f;
	}
	const float Damage = UHollinHarvestLibrary::ComputeDamage(Definition, Tool);
	// Written as a negation so that a NaN is turned away as well.
	if (!(Damage > 0.0f))
	{
		return 0.0f;
	}
	State.Health = FMath::Max(State.Health - Damage, 0.0f);
	const bool bDepletes = State.Health <= 0.0f;
	// The hit that empties the target rolls once with Both, so no second roll follows on
	// depletion.
	UHollinHarvestLibrary::RollYieldsInto(Definition.Yields, bDepletes ? EHollinHarvestYieldTiming::Both : EHollinHarvestYieldTiming::PerHit,
		RandomStream, OutYields);
	const FVector Direction = GetHitDirection(Harvester, DefaultHitDirection);
	// Sent before the depletion, so that listeners on the authority see the finishing hit first
	// and the depletion after it.
	MulticastHit(HitLocation, Direction, Harvester, Damage, State.Health);
	if (bDepletes)
	{
		DepleteInternal(Harvester, Direction);
	}
	else
	{
		UpdateHealthResetTimer();
	}
	BroadcastHealthChanged();
	ForceOwnerNetUpdate();
	return Damage;
}

EHollinHarvestToolCheck UHollinHarvestableComponent::CheckTool(const FHollinHarvestTool& Tool) const
{
	return UHollinHarvestLibrary::CheckTool(GetDefinitionInForce(), Tool);
}

// Shared by hits, Deplete and SetHealth. Callers make sure of authority and of a target not yet
// depleted, and they send the health broadcast and net update afterwards.
void UHollinHarvestableComponent::DepleteInternal(AActor* Harvester, const FVector& Direction)
{
	State.bDepleted = true;
	State.Health = 0.0f;
	// Zero tells clients that no respawn is due, see GetRespawnTimeRemaining.
	State.RespawnServerTime = 0.0f;
	const FHollinHarvestDefinition& Definition = GetDefinitionInForce();
	const bool bDestroys = Definition.DepletedBehavior == EHollinHarvestDepletedBehavior::Destroy;
	UWorld* World = GetWorld();
	if (World)
	{
		ClearTimer(HealthResetTimerHandle);
		ClearTimer(RespawnTimerHandle);
		if (!bDestroys && Definition.RespawnSeconds > 0.0f && UHollinHarvestSettings::Get()->Features.bRegrowth)
		{
			World->GetTimerManager().SetTimer(RespawnTimerHandle, this, &UHollinHarvestableComponent::Respawn, Definition.RespawnSeconds, false);
			// Clients get a point in time instead of a countdown: 60 s at server time 200 is sent
			// as 260, and each works out the rest itself.
			State.RespawnServerTime = Definition.RespawnSeconds + GetServerTime();
		}
	}
	MulticastDepleted(Direction, Harvester);
	if (bDestroys && World)
	{
		// Destruction waits for the next tick because the callers still use this component and
		// broadcast after returning from here. The weak pointer covers a component that goes away
		// before then.
		const TWeakObjectPtr<UHollinHarvestableComponent> WeakThis(this);
		World->GetTimerManager().SetTimerForNextTick([WeakThis]()
			{
				if (UHollinHarvestableComponent* Harvestable = WeakThis.Get())
				{
					Harvestable->DestroyOwnerIfStillHere();
				}
			});
	}
}

void UHollinHarvestableComponent::DestroyOwnerIfStillHere()
{
	if (AActor* Owner = GetOwner(); Owner && !Owner->IsPendingKillPending())
	{
		Owner->Destroy();
	}
}

// Empties the target without rolling yields; Gather grants its items before calling this.
void UHollinHarvestableComponent::Deplete(AActor* Harvester)
{
	if (!HasAuthority() || State.bDepleted)
	{
		return;
	}
	State.Health = 0.0f;
	DepleteInternal(Harvester, GetHitDirection(Harvester, DefaultHitDirection));
	BroadcastHealthChanged();
	ForceOwnerNetUpdate();
}

void UHollinHarvestableComponent::Respawn()
{
	if (!HasAuthority())
	{
		return;
	}
	ClearTimer(RespawnTimerHandle);
	ClearTimer(HealthResetTimerHandle);
	const bool bWasDepleted = State.bDepleted;
	State = FHollinHarvestableRepState();
	State.Health = GetMaxHealth();
	// The visuals are also restored if only the display is still depleted while the state is not.
	if (bWasDepleted || bShownDepleted)
	{
		ApplyDepletedState(false, true, DefaultHitDirection, nullptr);
	}
	BroadcastHealthChanged();
	ForceOwnerNetUpdate();
}

void UHollinHarvestableComponent::UpdateHealthResetTimer()
{
	UWorld* World = GetWorld();
	if (!World || !HasAuthority())
	{
		return;
	}
	const float ResetSeconds = GetDefinitionInForce().HealthResetSeconds;
	// Setting the timer on the same handle replaces the running one, so every hit starts the wait
	// again and health returns only after an undisturbed spell.
	if (ResetSeconds > 0.0f && !State.bDepleted && State.Health < GetMaxHealth())
	{
		World->GetTimerManager().SetTimer(HealthResetTimerHandle, this, &UHollinHarvestableComponent::ResetHealth, ResetSeconds, false);
	}
	else
	{
		World->GetTimerManager().ClearTimer(HealthResetTimerHandle);
	}
}

void UHollinHarvestableComponent::ResetHealth()
{
	if (!HasAuthority() || State.bDepleted || !(State.Health < GetMaxHealth()))
	{
		return;
	}
	State.Health = GetMaxHealth();
	BroadcastHealthChanged();
	ForceOwnerNetUpdate();
}

// Above zero the target is set to that health, reviving it if needed; zero or less depletes it
// without yields. NaN is refused because it would fail both comparisons with zero and the maximum.
void UHollinHarvestableComponent::SetHealth(float NewHealth)
{
	if (!HasAuthority() || FMath::IsNaN(NewHealth))
	{
		return;
	}
	if (NewHealth > 0.0f)
	{
		if (State.bDepleted)
		{
			Respawn();
		}
		// Respawn has just filled the health, so this has to come after it: 40 on a depleted
		// target of 100 passes through 100 and ends at 40. Larger values are capped at the
		// maximum.
		State.Health = FMath::Min(GetMaxHealth(), NewHealth);
		UpdateHealthResetTimer();
	}
	else
	{
		if (State.bDepleted)
		{
			return;
		}
		State.Health = 0.0f;
		DepleteInternal(nullptr, DefaultHitDirection);
	}
	BroadcastHealthChanged();
	ForceOwnerNetUpdate();
}

// Null goes back to Settings. A live target is refilled to the new maximum, while a depleted one
// stays depleted and keeps its running respawn timer.
void UHollinHarvestableComponent::SetPreset(UHollinHarvestPreset* NewPreset)
{
	if (!HasAuthority())
	{
		return;
	}
	Preset = NewPreset;
	if (!State.bDepleted)
	{
		State.Health = GetMaxHealth();
		BroadcastHealthChanged();
	}
	ForceOwnerNetUpdate();
}

// Takes everything at once: one roll with Both, the grant, then depletion. It refuses targets
// whose method is not Gather and does nothing while gathering is switched off.
bool UHollinHarvestableComponent::Gather(AActor* Gatherer)
{
	const FHollinHarvestDefinition& Definition = GetDefinitionInForce();
	if (!HasAuthority() || Definition.Method != EHollinHarvestMethod::Gather || State.bDepleted
		|| !UHollinHarvestSettings::Get()->Features.bGathering)
	{
		return false;
	}
	TArray<FHollinHarvestItemAmount> Items;
	UHollinHarvestLibrary::RollYieldsInto(Definition.Yields, EHollinHarvestYieldTiming::Both, RandomStream, Items);
	GrantGatheredItems(Gatherer, Items);
	Deplete(Gatherer);
	return true;
}

void UHollinHarvestableComponent::GrantGatheredItems(AActor* Gatherer, const TArray<FHollinHarvestItemAmount>& Items) const
{
	// The gatherer's own harvester reports what it grants to its player; any other gatherer only gets the items.
	if (UHollinHarvesterComponent* Harvester = Gatherer ? Gatherer->FindComponentByClass<UHollinHarvesterComponent>() : nullptr)
	{
		Harvester->GrantItems(Items);
		return;
	}
	for (const FHollinHarvestItemAmount& Item : Items)
	{
		int32 Added = 0;
		HollinInventoryBridge::AddItemById(Gatherer, Item.ItemId, Item.Count, Added);
	}
}

FText UHollinHarvestableComponent::GetDisplayName() const
{
	return GetDefinitionInForce().DisplayName;
}

FText UHollinHarvestableComponent::GetGatherPrompt() const
{
	const FHollinHarvestDefinition& Definition = GetDefinitionInForce();
	const FText Action = Definition.GatherAction.IsEmpty() ? NSLOCTEXT("HollinHarvesting", "GatherDefault", "Gather") : Definition.GatherAction;
	return FText::Format(NSLOCTEXT("HollinHarvesting", "GatherPrompt", "{0} {1}"), Action, Definition.DisplayName);
}

bool UHollinHarvestableComponent::HollinGetInteraction(APawn* Interactor, FText& Prompt)
{
	// The same conditions as in Gather except for authority, so that a client can show the prompt
	// too.
	if (GetDefinitionInForce().Method != EHollinHarvestMethod::Gather || State.bDepleted
		|| !UHollinHarvestSettings::Get()->Features.bGathering)
	{
		return false;
	}
	Prompt = GetGatherPrompt();
	return true;
}

void UHollinHarvestableComponent::HollinInteract(APawn* Interactor)
{
	// Takes effect only on the authority, as Gather checks for it.
	Gather(Interactor);
}

float UHollinHarvestableComponent::GetMaxHealth() const
{
	return GetDefinitionInForce().GetMaxHealth();
}

float UHollinHarvestableComponent::GetHealthPercent() const
{
	return FMath::Clamp(State.Health / GetMaxHealth(), 0.0f, 1.0f);
}

bool UHollinHarvestableComponent::IsDamagedOrDepleted() const
{
	// The small tolerance keeps rounding errors in the health from counting as damage and filling
	// saves with whole targets.
	return State.bDepleted || State.Health < GetMaxHealth() - 0.001f;
}

void UHollinHarvestableComponent::BroadcastHealthChanged()
{
	OnHealthChanged.Broadcast(this, State.Health, GetMaxHealth());
}

// Gives the level direction from harvester to target: from (0, 0) to (300, 400) it is (0.6, 0.8,
// 0). Height is ignored, and the fallback serves when either actor is missing or both stand on the
// same spot.
FVector UHollinHarvestableComponent::GetHitDirection(const AActor* Harvester, const FVector& Fallback) const
{
	const AActor* Owner = GetOwner();
	if (!Owner || !Harvester)
	{
		return Fallback;
	}
	const USceneComponent* Target = GetTargetMesh();
	if (!Target)
	{
		Target = Owner->GetRootComponent();
	}
	const FVector TargetLocation = Target ? Target->GetComponentLocation() : FVector::ZeroVector;
	const USceneComponent* HarvesterRoot = Harvester->GetRootComponent();
	const FVector HarvesterLocation = HarvesterRoot ? HarvesterRoot->GetComponentLocation() : FVector::ZeroVector;
	const float Dx = TargetLocation.X - HarvesterLocation.X;
	const float Dy = TargetLocation.Y - HarvesterLocation.Y;
	if (FMath::Abs(Dx) > 0.0001f || FMath::Abs(Dy) > 0.0001f)
	{
		// The tolerance applies to the squared length; 1e-8 is the square of the 0.0001 tested
		// above, so a direction that passed does not come back as zero.
		return FVector(Dx, Dy, 0.0f).GetSafeNormal2D(1e-8f);
	}
	return Fallback;
}

USceneComponent* UHollinHarvestableComponent::GetTargetMesh() const
{
	// The cached component is looked up again once it has become invalid.
	if (bTargetResolved && IsValid(TargetComponent))
	{
		return TargetComponent;
	}
	return ResolveTargetComponent();
}

// Finds the component that stands for the target: the one named in MeshComponentName, then a root
// that is a primitive, then the first static mesh, and last the bare root. A name that matches
// nothing falls through to the other choices.
USceneComponent* UHollinHarvestableComponent::ResolveTargetComponent() const
{
	TargetComponent = nullptr;
	bTargetResolved = false;
	const AActor* Owner = GetOwner();
	if (!Owner)
	{
		return nullptr;
	}
	if (!MeshComponentName.IsNone())
	{
		TArray<USceneComponent*> SceneComponents;
		Owner->GetComponents(SceneComponents);
		for (USceneComponent* Candidate : SceneComponents)
		{
			if (Candidate->GetFName() == MeshComponentName)
			{
				TargetComponent = Candidate;
				break;
			}
		}
	}
	if (!TargetComponent)
	{
		USceneComponent* Root = Owner->GetRootComponent();
		if (Cast<UPrimitiveComponent>(Root))
		{
			TargetComponent = Root;
		}
		else if (UStaticMeshComponent* FirstMesh = Owner->FindComponentByClass<UStaticMeshComponent>())
		{
			TargetComponent = FirstMesh;
		}
		else
		{
			TargetComponent = Root;
		}
	}
	bTargetResolved = TargetComponent != nullptr;
	return TargetComponent;
}

float UHollinHarvestableComponent::GetRespawnTimeRemaining() const
{
	if (!State.bDepleted)
	{
		return 0.0f;
	}
	const UWorld* World = GetWorld();
	// The authority asks its own timer, which is exact; clients work from the replicated point in
	// time. An inactive timer gives zero, meaning that no respawn is coming.
	if (World && HasAuthority())
	{
		const FTimerManager& Timers = World->GetTimerManager();
		return Timers.IsTimerActive(RespawnTimerHandle) ? FMath::Max(Timers.GetTimerRemaining(RespawnTimerHandle), 0.0f) : 0.0f;
	}
	if (State.RespawnServerTime > 0.0f)
	{
		return World ? FMath::Max(State.RespawnServerTime - GetServerTime(), 0.0f) : State.RespawnServerTime;
	}
	return 0.0f;
}

FHollinHarvestableSaveData UHollinHarvestableComponent::GetSaveData() const
{
	FHollinHarvestableSaveData Data;
	Data.bDepleted = State.bDepleted;
	Data.Health = State.Health;
	Data.RespawnSecondsRemaining = State.bDepleted ? GetRespawnTimeRemaining() : 0.0f;
	return Data;
}

FString UHollinHarvestableComponent::GetSaveKey() const
{
	// A set SaveId replaces the computed key. It has to be unique, since records are stored by key
	// and a second target with the same id would overwrite the first.
	return SaveId.IsNone() ? HollinHarvestSaveKey(this) : SaveId.ToString();
}

void UHollinHarvestableComponent::LoadSaveData(const FHollinHarvestableSaveData& Data)
{
	if (!HasAuthority())
	{
		return;
	}
	// BeginPlay resets State, so data that comes earlier is held back and loaded from there.
	if (!HasBegunPlay())
	{
		PendingSaveData = Data;
		bHasPendingSaveData = true;
		return;
	}
	ClearTimer(RespawnTimerHandle);
	ClearTimer(HealthResetTimerHandle);
	State.RespawnServerTime = 0.0f;
	if (Data.bDepleted)
	{
		State.bDepleted = true;
		State.Health = 0.0f;
		// Unlike in DepleteInternal, the owner goes at once, and nothing below may touch this
		// component, hence the return.
		if (GetDefinitionInForce().DepletedBehavior == EHollinHarvestDepletedBehavior::Destroy)
		{
			ApplyDepletedState(true, false, DefaultHitDirection, nullptr);
			GetOwner()->Destroy();
			return;
		}
		// With no seconds left in the record the target stays depleted and gets no timer.
		if (UWorld* World = GetWorld(); World && Data.RespawnSecondsRemaining > 0.0f)
		{
			World->GetTimerManager().SetTimer(RespawnTimerHandle, this, &UHollinHarvestableComponent::Respawn,
				Data.RespawnSecondsRemaining, false);
			State.RespawnServerTime = Data.RespawnSecondsRemaining + GetServerTime();
		}
		ApplyDepletedState(true, false, DefaultHitDirection, nullptr);
	}
	else
	{
		State.bDepleted = false;
		// A record that is not depleted but has no health means full health. A value above the
		// present maximum is cut, so 150 loads as 100 when the maximum has dropped to 100.
		State.Health = Data.Health > 0.0f ? FMath::Min(GetMaxHealth(), Data.Health) : GetMaxHealth();
		ApplyDepletedState(false, false, DefaultHitDirection, nullptr);
		UpdateHealthResetTimer();
	}
	BroadcastHealthChanged();
	ForceOwnerNetUpdate();
}

void UHollinHarvestableComponent::OnRep_State(const FHollinHarvestableRepState& OldState)
{
	bStateReceived = true;
	if (!HasBegunPlay())
	{
		return;
	}
	if (FMath::Abs(OldState.Health - State.Health) > 1e-8f || OldState.bDepleted != State.bDepleted)
	{
		BroadcastHealthChanged();
	}
	if (!State.bDepleted)
	{
		// A target that is whole again must not be shown depleted by a fallback timer still
		// running.
		ClearTimer(DepletedVisualTimerHandle);
		if (bShownDepleted)
		{
			ApplyDepletedState(false, true, DefaultHitDirection, nullptr);
		}
		return;
	}
	UWorld* World = GetWorld();
	// A running timer is left alone; restarting it on each update would push the fallback further
	// and further away.
	if (bShownDepleted || !World || World->GetTimerManager().IsTimerActive(DepletedVisualTimerHandle))
	{
		return;
	}
	World->GetTimerManager().SetTimer(DepletedVisualTimerHandle, this, &UHollinHarvestableComponent::ShowDepletedIfStillPending,
		DepletedVisualFallbackSeconds, false);
}

void UHollinHarvestableComponent::ShowDepletedIfStillPending()
{
	// The target may have respawned or the multicast may have arrived during the wait, so both are
	// tested again.
	if (State.bDepleted && !bShownDepleted)
	{
		ApplyDepletedState(true, false, DefaultHitDirection, nullptr);
	}
}

// Shows the depletion on the authority too, since DepleteInternal leaves the display to this call.
// It also cancels the fallback timer.
void UHollinHarvestableComponent::MulticastDepleted_Implementation(FVector_NetQuantizeNormal Direction, AActor* Harvester)
{
	ClearTimer(DepletedVisualTimerHandle);
	if (!bShownDepleted)
	{
		ApplyDepletedState(true, true, Direction, Harvester);
	}
}

void UHollinHarvestableComponent::MulticastHit_Implementation(FVector_NetQuantize Location, FVector_NetQuantizeNormal Direction,
	AActor* Harvester, float Damage, float HealthAfter)
{
	const UWorld* World = GetWorld();
	const double Now = World ? World->GetRealTimeSeconds() : 0.0;
	// This machine has already played the hit for its own harvester, so the echo within one second
	// is not played again. Real time is used, which pausing and time dilation do not affect.
	if (Harvester && Harvester == PredictedHarvester.Get() && PredictedHitTime >= 0.0 && Now - PredictedHitTime < PredictedEchoSeconds)
	{
		// Cleared after one match, so that one shown hit swallows one echo and the next is played.
		PredictedHitTime = -1.0;
	}
	else
	{
		PlayHitFeedback(Location, Direction, Harvester, false);
	}
	// Sent for predicted hits as well, since only the feedback was shown ahead and listeners still
	// need the damage and health.
	OnHit.Broadcast(this, Harvester, Damage, HealthAfter);
}
