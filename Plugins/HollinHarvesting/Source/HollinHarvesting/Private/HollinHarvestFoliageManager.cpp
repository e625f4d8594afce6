/*
 * Keeps the authority's records of damaged and depleted mesh instances and replicates them to
 * clients. An instance without a record counts as untouched and at full health; a hit, a forced
 * depletion or a loaded save adds a record, and healing or respawning removes it. One timer on the
 * authority serves the earliest due time. Multicasts carry hits and depletions as they happen,
 * while the replication callbacks bring a client's visuals in line with the records. Item indices
 * and references must not be kept across a multicast or broadcast, since handlers may change the
 * array.
 */
#include "HollinHarvestFoliageManager.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "HollinHarvestLibrary.h"
#include "HollinHarvestPreset.h"
#include "HollinHarvestSubsystem.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

namespace
{
	// Stands in when there is no harvester, or when it is straight above or below the instance.
	const FVector DefaultHitDirection(1.0f, 0.0f, 0.0f);
	// The timer never fires sooner than this, and an item due this much after it is handled with it.
	constexpr float MinTimerDelay = 0.01f;
	constexpr double DueTolerance = 0.001;
	constexpr float ReconcileSeconds = 1.0f;
}

// A preset replaces the inline settings as a whole; the two are not merged.
const FHollinHarvestDefinition& FHollinHarvestFoliageType::GetDefinition() const
{
	return Preset ? Preset->Definition : Settings;
}

// Runs on the receiving side while the item is still in the array, so its component and index can
// still be read.
void FHollinHarvestFoliageInstance::PreReplicatedRemove(const FHollinHarvestFoliageInstanceArray& InArraySerializer) const
{
	if (InArraySerializer.Owner)
	{
		InArraySerializer.Owner->HandleReplicatedItem(*this, true);
	}
}

void FHollinHarvestFoliageInstance::PostReplicatedAdd(const FHollinHarvestFoliageInstanceArray& InArraySerializer) const
{
	if (InArraySerializer.Owner)
	{
		InArraySerializer.Owner->HandleReplicatedItem(*this, false);
	}
}

// A change can share the add path because ApplyInstanceState returns early when the instance
// already shows the wanted state.
void FHollinHarvestFoliageInstance::PostReplicatedChange(const FHollinHarvestFoliageInstanceArray& InArraySerializer) const
{
	PostReplicatedAdd(InArraySerializer);
}

AHollinHarvestFoliageManager::AHollinHarvestFoliageManager()
{
	bReplicates = true;
	// Clients keep receiving the records whatever their distance from this actor.
	bAlwaysRelevant = true;
	SetReplicateMovement(false);
	NetUpdateFrequency = 10.0f;
	PrimaryActorTick.bCanEverTick = true;
	// Ticking is needed just while proxies move: AcquireProxy switches it on, and Tick switches it
	// off once none are left.
	PrimaryActorTick.bStartWithTickEnabled = false;
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	Root->SetMobility(EComponentMobility::Static);
	SetRootComponent(Root);
	Instances.Owner = this;
}

void AHollinHarvestFoliageManager::PostInitProperties()
{
	Super::PostInitProperties();
	// Property initialisation follows the constructor and may replace what was set there, so the
	// back pointer is set again. The replication callbacks do nothing while it is null.
	Instances.Owner = this;
}

void AHollinHarvestFoliageManager::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AHollinHarvestFoliageManager, Instances);
}

void AHollinHarvestFoliageManager::BeginPlay()
{
	Super::BeginPlay();
	Instances.Owner = this;
	RandomStream.Initialize(FMath::Rand());
	RefreshHarvestTypes();
	if (UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this))
	{
		Subsystem->RegisterFoliageManager(this);
	}
	// The authority shows each change as it makes it. Clients depend on messages that may arrive
	// late or not at all, so they also compare their visuals with the records at intervals.
	if (!HasAuthority())
	{
		GetWorld()->GetTimerManager().SetTimer(ReconcileTimerHandle, this, &AHollinHarvestFoliageManager::ReconcileInstanceVisuals,
			ReconcileSeconds, true);
	}
}

void AHollinHarvestFoliageManager::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UWorld* World = GetWorld())
	{
		World->GetTimerManager().ClearTimer(InstanceTimerHandle);
		World->GetTimerManager().ClearTimer(ReconcileTimerHandle);
	}
	InstanceTimerHandle.Invalidate();
	ReconcileTimerHandle.Invalidate();
	if (UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this))
	{
		Subsystem->UnregisterFoliageManager(this);
	}
	Super::EndPlay(EndPlayReason);
}

// Guards the index range 0 to count - 1 as well as the component, since saved, replicated or
// caller-supplied indices may not fit the mesh at hand.
bool AHollinHarvestFoliageManager::IsValidInstance(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const
{
	return InstancedMesh && !InstancedMesh->IsPendingKill() && InstanceIndex >= 0 && InstanceIndex < InstancedMesh->GetInstanceCount();
}

// The clock for LocalRespawnTime and HealthResetTime, which are compared on the authority.
double AHollinHarvestFoliageManager::GetGameTimeNow() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() : 0.0;
}

// The clock for RespawnServerTime, which clients read too. The game state supplies the server's
// time; until it exists, the local world time is used.
double AHollinHarvestFoliageManager::GetServerTimeNow() const
{
	const UWorld* World = GetWorld();
	if (!World)
	{
		return 0.0;
	}
	const AGameStateBase* GameState = World->GetGameState();
	return GameState ? GameState->GetServerWorldTimeSeconds() : World->GetTimeSeconds();
}

// Builds the mesh lookup used by FindHarvestTypeDefinition, so a change to the HarvestTypes list
// or its meshes has no effect on lookups until this runs again. The first entry for a mesh wins:
// with the same mesh at 0 and 3, index 0 is used.
void AHollinHarvestFoliageManager::RefreshHarvestTypes()
{
	HarvestTypeIndex.Empty();
	for (int32 Index = 0; Index < HarvestTypes.Num(); ++Index)
	{
		UStaticMesh* Mesh = HarvestTypes[Index].Mesh;
		if (Mesh && !HarvestTypeIndex.Contains(Mesh))
		{
			HarvestTypeIndex.Add(Mesh, Index);
		}
	}
}

const FHollinHarvestDefinition* AHollinHarvestFoliageManager::FindHarvestTypeDefinition(const UStaticMesh* Mesh) const
{
	const int32* Index = Mesh ? HarvestTypeIndex.Find(const_cast<UStaticMesh*>(Mesh)) : nullptr;
	// The index is checked again because HarvestTypes may have shrunk since the map was built. The
	// returned pointer leads into that array or its preset, so it must not outlive a change to
	// them.
	return Index && HarvestTypes.IsValidIndex(*Index) ? &HarvestTypes[*Index].GetDefinition() : nullptr;
}

// This manager's own harvest types come before the subsystem's. Null means that the mesh cannot be
// harvested.
const FHollinHarvestDefinition* AHollinHarvestFoliageManager::FindInstanceDefinition(const UInstancedStaticMeshComponent* InstancedMesh) const
{
	if (!InstancedMesh)
	{
		return nullptr;
	}
	if (const FHollinHarvestDefinition* Own = FindHarvestTypeDefinition(InstancedMesh->GetStaticMesh()))
	{
		return Own;
	}
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this);
	return Subsystem ? Subsystem->FindFoliageDefinition(InstancedMesh) : nullptr;
}

// INDEX_NONE is a normal answer: the instance has no record because it has not been damaged or
// depleted.
int32 AHollinHarvestFoliageManager::FindInstanceItem(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const
{
	return Instances.Items.IndexOfByPredicate([InstancedMesh, InstanceIndex](const FHollinHarvestFoliageInstance& Item)
		{ return Item.Component == InstancedMesh && Item.InstanceIndex == InstanceIndex; });
}

// Callers first make sure that no record exists, then fill in the new one and mark it dirty.
// Growing the array can move its items, so references taken earlier are no longer valid.
int32 AHollinHarvestFoliageManager::AddInstanceItem(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex)
{
	FHollinHarvestFoliageInstance& Item = Instances.Items.AddDefaulted_GetRef();
	Item.Component = InstancedMesh;
	Item.InstanceIndex = InstanceIndex;
	return Instances.Items.Num() - 1;
}

// Gives the horizontal direction from the harvester to the instance, so a fall leads away from the
// harvester. With the harvester at (0, 0, 0) and the instance at (300, 400, 50), the height is
// dropped and the result is (0.6, 0.8, 0).
FVector AHollinHarvestFoliageManager::GetInstanceHitDirection(const UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
	const AActor* Harvester) const
{
	FTransform InstanceTransform;
	if (!Harvester || !GetInstanceWorldTransform(InstancedMesh, InstanceIndex, InstanceTransform))
	{
		return DefaultHitDirection;
	}
	const USceneComponent* HarvesterRoot = Harvester->GetRootComponent();
	const FVector HarvesterLocation = HarvesterRoot ? HarvesterRoot->GetComponentLocation() : FVector::ZeroVector;
	const FVector Delta = InstanceTransform.GetLocation() - HarvesterLocation;
	if (FMath::Abs(Delta.X) > 0.0001f || FMath::Abs(Delta.Y) > 0.0001f)
	{
		return FVector(Delta.X, Delta.Y, 0.0f).GetSafeNormal(1e-8f);
	}
	return DefaultHitDirection;
}

float AHollinHarvestFoliageManager::ApplyHarvestHit(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex,
	const FHollinHarvestTool& Tool, AActor* Harvester, FVector HitLocation, TArray<FHollinHarvestItemAmount>& OutYields,
	EHollinHarvestToolCheck& Result)
{
	OutYields.Reset();
	Result = EHollinHarvestToolCheck::Ok;
	// Without authority the definition stays null, so the call ends below with no damage.
	const FHollinHarvestDefinition* Definition = HasAuthority() ? FindInstanceDefinition(InstancedMesh) : nullptr;
	if (!Definition || !IsValidInstance(InstancedMesh, InstanceIndex))
	{
		return 0.0f;
	}
	int32 ItemIndex = FindInstanceItem(InstancedMesh, InstanceIndex);
	// A depleted instance gives 0 damage but leaves Result at Ok, so callers must look at the
	// returned damage to know whether the hit counted.
	if (ItemIndex != INDEX_NONE && Instances.Items[ItemIndex].bDepleted)
	{
		return 0.0f;
	}
	Result = UHollinHarvestLibrary::CheckTool(*Definition, Tool);
	if (Result != EHollinHarvestToolCheck::Ok)
	{
		return 0.0f;
	}
	const float Damage = UHollinHarvestLibrary::ComputeDamage(*Definition, Tool);
	// Written as a negated comparison so that NaN is refused along with zero and negative damage.
	if (!(Damage > 0.0f))
	{
		return 0.0f;
	}
	// The record is added after the tool and damage checks, so a refused hit leaves no trace in
	// the replicated array.
	if (ItemIndex == INDEX_NONE)
	{
		ItemIndex = AddInstanceItem(InstancedMesh, InstanceIndex);
		Instances.Items[ItemIndex].Health = Definition->GetMaxHealth();
	}
	FHollinHarvestFoliageInstance& Item = Instances.Items[ItemIndex];
	Item.Health = FMath::Max(Item.Health - Damage, 0.0f);
	// Copied out because the item may have moved or gone once the multicast returns.
	const float HealthAfter = Item.Health;
	// The blow that brings health to zero rolls with Both, earlier ones with PerHit. At 30 health,
	// a hit of 20 leaves 10 and rolls PerHit; another 20 is clamped to 0 and rolls Both.
	OutYields = UHollinHarvestLibrary::RollYields(Definition->Yields,
		HealthAfter > 0.0f ? EHollinHarvestYieldTiming::PerHit : EHollinHarvestYieldTiming::Both, RandomStream);
	const FVector Direction = GetInstanceHitDirection(InstancedMesh, InstanceIndex, Harvester);
	MulticastInstanceHit(InstancedMesh, InstanceIndex, HitLocation, Direction, Harvester, Damage, HealthAfter);
	// The multicast ran here first and may have moved the items; the index is looked up again.
	ItemIndex = FindInstanceItem(InstancedMesh, InstanceIndex);
	if (ItemIndex != INDEX_NONE && HealthAfter > 0.0f)
	{
		FHollinHarvestFoliageInstance& Damaged = Instances.Items[ItemIndex];
		// Each hit that leaves health restarts the wait. With a reset of 30 seconds, a hit at 100
		// is due at 130, and another at 120 moves that to 150. Zero means that the damage does not
		// heal by itself.
		Damaged.HealthResetTime = Definition->HealthResetSeconds > 0.0f ? GetGameTimeNow() + Definition->HealthResetSeconds : 0.0;
		Instances.MarkItemDirty(Damaged);
		ScheduleInstanceTimer();
	}
	else if (ItemIndex != INDEX_NONE)
	{
		DepleteInstanceInternal(ItemIndex, *Definition, Harvester, Direction);
	}
	// Asks for replication soon instead of waiting for the next regular update.
	ForceNetUpdate();
	return Damage;
}

// Depletes without a tool check or yields. A damaged instance keeps its existing record, and one
// already depleted is left alone so that its respawn wait does not restart.
void AHollinHarvestFoliageManager::DepleteInstance(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex, AActor* Harvester)
{
	const FHollinHarvestDefinition* Definition = HasAuthority() ? FindInstanceDefinition(InstancedMesh) : nullptr;
	if (!Definition || !IsValidInstance(InstancedMesh, InstanceIndex))
	{
		return;
	}
	int32 ItemIndex = FindInstanceItem(InstancedMesh, InstanceIndex);
	if (ItemIndex != INDEX_NONE && Instances.Items[ItemIndex].bDepleted)
	{
		return;
	}
	if (ItemIndex == INDEX_NONE)
	{
		ItemIndex = AddInstanceItem(InstancedMesh, InstanceIndex);
	}
	DepleteInstanceInternal(ItemIndex, *Definition, Harvester, GetInstanceHitDirection(InstancedMesh, InstanceIndex, Harvester));
	ForceNetUpdate();
}

// Finishes every write to the item and copies out its component and index before the multicast,
// whose handlers may remove items or make the array move.
void AHollinHarvestFoliageManager::DepleteInstanceInternal(int32 ItemIndex, const FHollinHarvestDefinition& Definition, AActor* Harvester,
	const FVector& Direction)
{
	if (!Instances.Items.IsValidIndex(ItemIndex))
	{
		return;
	}
	FHollinHarvestFoliageInstance& Item = Instances.Items[ItemIndex];
	Item.Health = 0.0f;
	Item.bDepleted = true;
	// Clearing the old times matters because ScheduleInstanceTimer looks at both: a leftover
	// health reset would wake the timer for nothing.
	Item.HealthResetTime = 0.0;
	Item.LocalRespawnTime = 0.0;
	Item.RespawnServerTime = 0.0f;
	// Instances regrow whatever the project's regrowth switch says; only Destroy keeps them down.
	if (Definition.DepletedBehavior != EHollinHarvestDepletedBehavior::Destroy && Definition.RespawnSeconds > 0.0f)
	{
		// The same wait is kept on two clocks: the local one drives the authority's timer, the
		// server one lets clients work out the time left. A wait of 60 seconds begun at game time
		// 200 ends at 260.
		Item.LocalRespawnTime = GetGameTimeNow() + Definition.RespawnSeconds;
		Item.RespawnServerTime = (float)(GetServerTimeNow() + Definition.RespawnSeconds);
	}
	Instances.MarkItemDirty(Item);
	UInstancedStaticMeshComponent* Component = Item.Component;
	const int32 InstanceIndex = Item.InstanceIndex;
	ScheduleInstanceTimer();
	MulticastInstanceDepleted(Component, InstanceIndex, Direction, Harvester);
}

// Dropping the record is what heals or respawns an instance, since no record means full health. A
// merely damaged instance needs no visual change. Callers re-arm the timer themselves, so that a
// loop over many items does so once.
void AHollinHarvestFoliageManager::RemoveInstanceItem(int32 ItemIndex, bool bPlayEffects)
{
	if (!Instances.Items.IsValidIndex(ItemIndex))
	{
		return;
	}
	UInstancedStaticMeshComponent* Component = Instances.Items[ItemIndex].Component;
	const int32 InstanceIndex = Instances.Items[ItemIndex].InstanceIndex;
	const bool bWasDepleted = Instances.Items[ItemIndex].bDepleted;
	Instances.Items.RemoveAt(ItemIndex);
	// A removal has no item left to mark, so the whole array is marked for clients to learn of it.
	Instances.MarkArrayDirty();
	if (bWasDepleted && Component)
	{
		ApplyInstanceState(Component, InstanceIndex, false, bPlayEffects, DefaultHitDirection, nullptr);
	}
	ForceNetUpdate();
}

// Keeps a single timer for all items, set to the earliest time above 0, as 0 means nothing is due.
// With items due at 15 and 12 and the clock at 10, it is set for 2 seconds. Setting the same
// handle again replaces the earlier timer.
void AHollinHarvestFoliageManager::ScheduleInstanceTimer()
{
	UWorld* World = GetWorld();
	if (!World || !HasAuthority())
	{
		return;
	}
	double Earliest = 0.0;
	for (const FHollinHarvestFoliageInstance& Item : Instances.Items)
	{
		for (const double Due : {Item.LocalRespawnTime, Item.HealthResetTime})
		{
			if (Due > 0.0 && (Earliest <= 0.0 || Due < Earliest))
			{
				Earliest = Due;
			}
		}
	}
	if (Earliest <= 0.0)
	{
		World->GetTimerManager().ClearTimer(InstanceTimerHandle);
		return;
	}
	// SetTimer clears the timer instead of firing when the delay is zero or less, so an overdue
	// item needs this minimum.
	const float Delay = FMath::Max((float)Earliest - (float)GetGameTimeNow(), MinTimerDelay);
	World->GetTimerManager().SetTimer(InstanceTimerHandle, this, &AHollinHarvestFoliageManager::HandleInstanceTimer, Delay, false);
}

void AHollinHarvestFoliageManager::HandleInstanceTimer()
{
	const double Now = GetGameTimeNow();
	for (int32 Index = Instances.Items.Num() - 1; Index >= 0; --Index)
	{
		// Respawn handlers called from RemoveInstanceItem may remove further items, so an index
		// from the start of the loop may lie past the end.
		if (!Instances.Items.IsValidIndex(Index))
		{
			continue;
		}
		const FHollinHarvestFoliageInstance& Item = Instances.Items[Index];
		if (!Item.Component || Item.Component->IsPendingKill())
		{
			// With its component gone there is nothing left to show again, so the record is simply
			// dropped.
			Instances.Items.RemoveAt(Index);
			Instances.MarkArrayDirty();
			continue;
		}
		const double Due = Item.bDepleted ? Item.LocalRespawnTime : Item.HealthResetTime;
		// With the clock at 20, an item due at 20.0005 is handled now, one due at 20.5 is left for
		// the next timer.
		if (Due > 0.0 && Due <= Now + DueTolerance)
		{
			RemoveInstanceItem(Index, true);
		}
	}
	ScheduleInstanceTimer();
}

// Also heals an instance that is damaged but not depleted. One without a record gives INDEX_NONE,
// which RemoveInstanceItem ignores.
void AHollinHarvestFoliageManager::RespawnInstance(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex)
{
	if (!HasAuthority())
	{
		return;
	}
	RemoveInstanceItem(FindInstanceItem(InstancedMesh, InstanceIndex), true);
	ScheduleInstanceTimer();
}

void AHollinHarvestFoliageManager::RespawnAll()
{
	if (!HasAuthority())
	{
		return;
	}
	for (int32 Index = Instances.Items.Num() - 1; Index >= 0; --Index)
	{
		// Without effects, the instances return at full size at once; respawn events are still
		// broadcast for the depleted ones.
		RemoveInstanceItem(Index, false);
	}
	ScheduleInstanceTimer();
}

// Works on clients too, from the replicated records. Zero can mean depleted, not harvestable or an
// invalid index.
float AHollinHarvestFoliageManager::GetInstanceHealth(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const
{
	const FHollinHarvestDefinition* Definition = FindInstanceDefinition(InstancedMesh);
	if (!Definition || !IsValidInstance(InstancedMesh, InstanceIndex))
	{
		return 0.0f;
	}
	const int32 ItemIndex = FindInstanceItem(InstancedMesh, InstanceIndex);
	return ItemIndex == INDEX_NONE ? Definition->GetMaxHealth() : Instances.Items[ItemIndex].Health;
}

// Zero can mean that the instance is not depleted, has no timed respawn or is due now, so this
// alone does not tell whether it is standing.
float AHollinHarvestFoliageManager::GetInstanceRespawnTimeRemaining(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const
{
	const int32 ItemIndex = FindInstanceItem(InstancedMesh, InstanceIndex);
	if (ItemIndex == INDEX_NONE || !Instances.Items[ItemIndex].bDepleted || Instances.Items[ItemIndex].RespawnServerTime <= 0.0f)
	{
		return 0.0f;
	}
	return FMath::Max(Instances.Items[ItemIndex].RespawnServerTime - (float)GetServerTimeNow(), 0.0f);
}

bool AHollinHarvestFoliageManager::IsHarvestableInstance(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const
{
	return IsValidInstance(InstancedMesh, InstanceIndex) && FindInstanceDefinition(InstancedMesh) != nullptr;
}

bool AHollinHarvestFoliageManager::IsInstanceDepleted(UInstancedStaticMeshComponent* InstancedMesh, int32 InstanceIndex) const
{
	const int32 ItemIndex = FindInstanceItem(InstancedMesh, InstanceIndex);
	return ItemIndex != INDEX_NONE && Instances.Items[ItemIndex].bDepleted;
}

void AHollinHarvestFoliageManager::HandleReplicatedItem(const FHollinHarvestFoliageInstance& Item, bool bRemoved)
{
	// The authority has already applied the state itself. A component that does not resolve on
	// this client leaves nothing to show yet.
	if (HasAuthority() || !Item.Component)
	{
		return;
	}
	if (bRemoved)
	{
		// How a client sees a respawn, with its regrow.
		ApplyInstanceState(Item.Component, Item.InstanceIndex, false, true, DefaultHitDirection, nullptr);
	}
	else if (Item.bDepleted)
	{
		// No effects here: the multicast plays them, and a player who joins late should find the
		// instance down, not see it fall.
		ApplyInstanceState(Item.Component, Item.InstanceIndex, true, false, DefaultHitDirection, nullptr);
	}
}
