/*
 * Builds the actors the harvesting tests act on and records what happens to them. The pawn and the
 * blocks assemble their components in constructors, so server and client copies start out alike.
 * The inventory answers questions about the tool from plain fields and notes items and wear; the
 * listener, once Listen has hooked it to a harvester, turns events into counters, lists and last
 * values for tests to compare.
 */
#include "HollinHarvesterTestTypes.h"

AHollinTestHarvesterPawn::AHollinTestHarvesterPawn()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetRootComponent(Root);
	Harvester = CreateDefaultSubobject<UHollinHarvesterComponent>(TEXT("Harvester"));
	bReplicates = true;
}

AHollinTestBlockTarget::AHollinTestBlockTarget()
{
	Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
	// These are half sizes: 50 cm to either side makes a 100 cm cube.
	Box->InitBoxExtent(FVector(50.0f, 50.0f, 50.0f));
	Box->SetCollisionResponseToAllChannels(ECR_Block);
	SetRootComponent(Box);
	Harvestable = CreateDefaultSubobject<UHollinHarvestableComponent>(TEXT("Harvestable"));
	bReplicates = true;
}

AHollinTestRockTarget::AHollinTestRockTarget()
{
	// The base constructor has run by now, so Harvestable exists.
	Harvestable->Settings.RequiredToolTag = FName(TEXT("Tool.Pickaxe"));
	Harvestable->Settings.MinToolTier = 2;
}

AHollinTestBushTarget::AHollinTestBushTarget()
{
	Harvestable->Settings.Method = EHollinHarvestMethod::Gather;
	// Assigned, not added: the component starts from the class defaults' copy, which has the yield already.
	FHollinHarvestYield Berries;
	Berries.ItemId = FName(TEXT("Berry"));
	Berries.MinCount = 3;
	Berries.MaxCount = 3;
	Harvestable->Settings.Yields = {Berries};
}

int32 UHollinTestToolInventory::AddItemById(FName ItemId, int32 Count)
{
	// Takes what still fits, and nothing for a negative count. With room for 3, 2 wood leave room
	// for 1, so 5 berries add 1.
	const int32 Accepted = FMath::Clamp(Count, 0, Capacity);
	Capacity -= Accepted;
	Items.FindOrAdd(ItemId) += Accepted;
	return Accepted;
}

TArray<FName> UHollinTestToolInventory::GetActiveItemTags()
{
	return Tags;
}

float UHollinTestToolInventory::GetActiveItemStat(FName Stat)
{
	const float* Value = Stats.Find(Stat);
	// A stat that was not set reads as 0.
	return Value ? *Value : 0.0f;
}

void UHollinTestToolInventory::DamageActiveItem(float Amount)
{
	// One entry a call, so the length tells how often the tool was worn.
	Wear.Add(Amount);
}

void UHollinTestHarvesterListener::Listen(UHollinHarvesterComponent* Harvester)
{
	// Dynamic delegates bind by reflected name, so the handlers must stay UFUNCTIONs.
	Harvester->OnSwing.AddDynamic(this, &UHollinTestHarvesterListener::HandleSwing);
	Harvester->OnHarvestHit.AddDynamic(this, &UHollinTestHarvesterListener::HandleHit);
	Harvester->OnItemsHarvested.AddDynamic(this, &UHollinTestHarvesterListener::HandleItems);
	Harvester->OnLocalItemsHarvested.AddDynamic(this, &UHollinTestHarvesterListener::HandleLocalItems);
	Harvester->OnWrongTool.AddDynamic(this, &UHollinTestHarvesterListener::HandleWrongTool);
	Harvester->OnFocusChanged.AddDynamic(this, &UHollinTestHarvesterListener::HandleFocus);
}

void UHollinTestHarvesterListener::HandleSwing()
{
	++Swings;
}

void UHollinTestHarvesterListener::HandleHit(AActor* Target, float Damage)
{
	++Hits;
	LastHitTarget = Target;
	LastDamage = Damage;
}

void UHollinTestHarvesterListener::HandleItems(FName ItemId, int32 Count, int32 Received)
{
	Items.Add({ItemId, Count, Received});
}

void UHollinTestHarvesterListener::HandleLocalItems(FName ItemId, int32 Count)
{
	// This event carries no received count; the 0 lets both lists share one struct.
	LocalItems.Add({ItemId, Count, 0});
}

void UHollinTestHarvesterListener::HandleWrongTool(FName RequiredTag, int32 RequiredTier)
{
	++WrongTools;
	LastRequiredTag = RequiredTag;
	LastRequiredTier = RequiredTier;
}

void UHollinTestHarvesterListener::HandleFocus(FHollinHarvestTargetInfo Target)
{
	++FocusChanges;
	LastFocus = Target;
}
