#include "HollinHarvesterComponent.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "HollinHarvestFoliageManager.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestSubsystem.h"
#include "HollinHarvestableComponent.h"
#include "HollinInventoryBridge.h"

// The authority's side of a harvester: every hit request is checked for rate and reach before it touches a target.
// Comparisons are written so that a location that is not a number fails them.
namespace
{
	// Requests may come a little faster than swings, for the jitter of the network.
	constexpr float RateTolerance = 0.75f;
	// Slack of the reach test beyond the harvester's own range and trace radius.
	constexpr float ReachSlack = 150.0f;
	// How far the hit may lie outside the hit component's bounds, or beyond an instance's scaled mesh sphere.
	constexpr float BoundsSlack = 200.0f;
	// An instance scaled below this on every axis is hidden, wherever it stood.
	constexpr float HiddenScale = 0.0001f;
}

void UHollinHarvesterComponent::ServerHarvest_Implementation(const FHollinHarvestRequest& Request)
{
	ProcessHarvestRequest(Request);
}

void UHollinHarvesterComponent::ProcessHarvestRequest(const FHollinHarvestRequest& Request)
{
	const UWorld* World = GetWorld();
	AActor* Owner = GetOwner();
	UPrimitiveComponent* HitComponent = Request.HitComponent;
	if (!World || !Owner || !IsValid(HitComponent) || HitComponent->IsBeingDestroyed() || HitComponent->GetWorld() != World)
	{
		return;
	}
	const AActor* TargetActor = HitComponent->GetOwner();
	if (TargetActor && TargetActor->IsPendingKillPending())
	{
		return;
	}
	if (!PassesRateLimit() || !IsWithinReach(Request))
	{
		return;
	}
	// An instanced mesh with an instance index is an instance target, else the mesh's actor is the target.
	UInstancedStaticMeshComponent* InstancedMesh = Request.InstanceIndex != -1 ? Cast<UInstancedStaticMeshComponent>(HitComponent) : nullptr;
	AHollinHarvestFoliageManager* Manager = InstancedMesh ? FindInstanceManager(Request, InstancedMesh) : nullptr;
	UHollinHarvestableComponent* Harvestable = InstancedMesh ? nullptr : FindActorTarget(Request);
	if (!Manager && !Harvestable)
	{
		return;
	}
	// From here the request counts for the rate limit, whatever comes of it.
	LastServerHarvestTime = GetGameTime();

	const FHollinHarvestTool Tool = GetCurrentTool();
	TArray<FHollinHarvestItemAmount> Yields;
	EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::Ok;
	const float Damage = Manager
		? Manager->ApplyHarvestHit(InstancedMesh, Request.InstanceIndex, Tool, Owner, Request.HitLocation, Yields, Result)
		: Harvestable->ApplyHarvestHit(Tool, Owner, Request.HitLocation, Yields, Result);
	if (Result != EHollinHarvestToolCheck::Ok)
	{
		ReportWrongTool(Request);
		return;
	}
	if (!(Damage > 0.0f))
	{
		return;
	}
	GrantItems(Yields);
	WearInventoryTool();
	ReportHit(Request, Damage);
}

bool UHollinHarvesterComponent::PassesRateLimit() const
{
	return GetGameTime() - LastServerHarvestTime >= (double)(RateTolerance * SwingInterval);
}

bool UHollinHarvesterComponent::IsWithinReach(const FHollinHarvestRequest& Request) const
{
	const APawn* Pawn = GetHarvesterPawn();
	const FVector Reference = Pawn ? Pawn->GetPawnViewLocation() : GetOwner()->GetActorLocation();
	const float Reach = TraceRadius + HarvestRange + ReachSlack;
	return FVector::DistSquared(Request.HitLocation, Reference) <= Reach * Reach;
}

AHollinHarvestFoliageManager* UHollinHarvesterComponent::FindInstanceManager(const FHollinHarvestRequest& Request,
	UInstancedStaticMeshComponent* InstancedMesh) const
{
	FTransform Instance;
	const UStaticMesh* Mesh = InstancedMesh->GetStaticMesh();
	if (!InstancedMesh->GetInstanceTransform(Request.InstanceIndex, Instance, true) || !Mesh)
	{
		return nullptr;
	}
	const float LargestScale = Instance.GetScale3D().GetAbsMax();
	const float Radius = LargestScale * Mesh->GetBounds().SphereRadius;
	// Fetched before the distance counts, so that even a refused instance hit leaves the world with a manager.
	UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(this);
	AHollinHarvestFoliageManager* Manager = Subsystem ? Subsystem->GetOrSpawnFoliageManager() : nullptr;
	if (LargestScale > HiddenScale)
	{
		const float MaxDistance = Radius + BoundsSlack;
		if (!(FVector::DistSquared(Request.HitLocation, Instance.GetLocation()) <= MaxDistance * MaxDistance))
		{
			return nullptr;
		}
	}
	return Manager;
}

UHollinHarvestableComponent* UHollinHarvesterComponent::FindActorTarget(const FHollinHarvestRequest& Request) const
{
	UHollinHarvestableComponent* Harvestable = FindHarvestableForComponent(Request.HitComponent);
	if (!Harvestable)
	{
		return nullptr;
	}
	const FBox Bounds = Request.HitComponent->Bounds.GetBox();
	return Bounds.ComputeSquaredDistanceToPoint(Request.HitLocation) <= BoundsSlack * BoundsSlack ? Harvestable : nullptr;
}

bool UHollinHarvesterComponent::HasRemoteOwner() const
{
	// Without a connection a reply to the owner would run here, on the authority, and report everything twice.
	const AActor* Owner = GetOwner();
	return Owner && Owner->GetNetConnection() != nullptr;
}

void UHollinHarvesterComponent::ReportWrongTool(const FHollinHarvestRequest& Request)
{
	const FHollinHarvestDefinition* Definition = FindRequestDefinition(Request);
	const FName RequiredTag = Definition ? Definition->RequiredToolTag : NAME_None;
	const int32 RequiredTier = Definition ? Definition->MinToolTier : 0;
	if (IsOwnerLocallyControlled())
	{
		PlayWrongToolFeedback(Request, RequiredTag, RequiredTier);
	}
	else if (HasRemoteOwner())
	{
		ClientWrongTool(Request, RequiredTag, RequiredTier);
	}
}

void UHollinHarvesterComponent::ReportHit(const FHollinHarvestRequest& Request, float Damage)
{
	AActor* Target = Request.HitComponent->GetOwner();
	OnHarvestHit.Broadcast(Target, Damage);
	// The owning client shook its camera already when it predicted the hit.
	if (IsOwnerLocallyControlled())
	{
		PlayHitCameraShake(FindRequestDefinition(Request));
	}
	else if (HasRemoteOwner())
	{
		ClientHarvestHit(Target, Damage);
	}
}

void UHollinHarvesterComponent::WearInventoryTool()
{
	if (!bUseInventoryTool || !bDamageInventoryTool || !UHollinHarvestSettings::Get()->Features.bToolWear)
	{
		return;
	}
	UFunction* Function = nullptr;
	if (UObject* Inventory = HollinInventoryBridge::FindFunctionOwner(GetOwner(), FName(TEXT("DamageActiveItem")), Function))
	{
		FHollinBridgeArgument Amount;
		Amount.ParameterName = FName(TEXT("Amount"));
		Amount.Kind = EHollinBridgeValueKind::Float;
		Amount.FloatValue = 1.0f;
		HollinInventoryBridge::CallFunction(Inventory, Function, MakeArrayView(&Amount, 1), nullptr);
	}
	CachedToolTime = -1.0;
}

void UHollinHarvesterComponent::GrantItems(const TArray<FHollinHarvestItemAmount>& Items)
{
	AActor* Owner = GetOwner();
	const bool bLocal = IsOwnerLocallyControlled();
	const bool bRemote = !bLocal && HasRemoteOwner();
	for (const FHollinHarvestItemAmount& Item : Items)
	{
		int32 Received = 0;
		if (!HollinInventoryBridge::AddItemById(Owner, Item.ItemId, Item.Count, Received))
		{
			Received = 0;
		}
		OnItemsHarvested.Broadcast(Item.ItemId, Item.Count, Received);
		if (bLocal)
		{
			OnLocalItemsHarvested.Broadcast(Item.ItemId, Item.Count);
		}
		else if (bRemote)
		{
			ClientItemsHarvested(Item.ItemId, Item.Count);
		}
	}
}

void UHollinHarvesterComponent::ClientWrongTool_Implementation(const FHollinHarvestRequest& Request, FName RequiredTag, int32 RequiredTier)
{
	PlayWrongToolFeedback(Request, RequiredTag, RequiredTier);
}

void UHollinHarvesterComponent::ClientItemsHarvested_Implementation(FName ItemId, int32 Count)
{
	OnLocalItemsHarvested.Broadcast(ItemId, Count);
}

void UHollinHarvesterComponent::ClientHarvestHit_Implementation(AActor* Target, float Damage)
{
	OnHarvestHit.Broadcast(Target, Damage);
}
