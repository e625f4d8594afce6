#include "HollinHarvesterComponent.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "HollinHarvestSettings.h"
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
	// How far the hit may lie outside the hit component's bounds.
	constexpr float BoundsSlackSquared = 200.0f * 200.0f;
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
	UHollinHarvestableComponent* Harvestable = FindRequestTarget(Request);
	if (!Harvestable)
	{
		return;
	}
	// From here the request counts for the rate limit, whatever comes of it.
	LastServerHarvestTime = GetGameTime();

	TArray<FHollinHarvestItemAmount> Yields;
	EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::Ok;
	const float Damage = Harvestable->ApplyHarvestHit(GetCurrentTool(), Owner, Request.HitLocation, Yields, Result);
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

UHollinHarvestableComponent* UHollinHarvesterComponent::FindRequestTarget(const FHollinHarvestRequest& Request) const
{
	// An instance is applied through the foliage manager alone; without one it cannot be harvested.
	if (Cast<UInstancedStaticMeshComponent>(Request.HitComponent) && Request.InstanceIndex != -1)
	{
		return nullptr;
	}
	UHollinHarvestableComponent* Harvestable = FindHarvestableForComponent(Request.HitComponent);
	if (!Harvestable)
	{
		return nullptr;
	}
	const FBox Bounds = Request.HitComponent->Bounds.GetBox();
	return Bounds.ComputeSquaredDistanceToPoint(Request.HitLocation) <= BoundsSlackSquared ? Harvestable : nullptr;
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
	else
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
	else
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
		else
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
