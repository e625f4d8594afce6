#include "HollinTestTypes.h"

AHollinTestTarget::AHollinTestTarget()
{
	Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
	SetRootComponent(Mesh);
	Harvestable = CreateDefaultSubobject<UHollinHarvestableComponent>(TEXT("Harvestable"));
	bReplicates = true;
}

int32 UHollinTestInventory::AddItemById(FName ItemId, int32 Count)
{
	// With 1000 left, a request for 1200 accepts 1000 and the next accepts 0; a negative count
	// also gives 0, so Capacity never grows.
	const int32 Accepted = FMath::Clamp(Count, 0, Capacity);
	Capacity -= Accepted;
	// An item refused in full still gets an entry, with a count of 0.
	Items.FindOrAdd(ItemId) += Accepted;
	return Accepted;
}

int32 UHollinTestOddInventory::AddItemById(FName Item, int32 Amount)
{
	++Calls;
	LastItem = Item;
	LastAmount = Amount;
	return Reply;
}

void UHollinTestOddInventory::AddItemByIdOut(FName ItemId, int32 Count, int32& Added)
{
	++Calls;
	// One less than asked, so the answer cannot be mistaken for the request echoed back.
	Added = Count - 1;
}

void UHollinTestOddInventory::AddItemByIdSilent(FName ItemId, int32 Count)
{
	++Calls;
}

int32 UHollinTestOddInventory::AddItemByIdMistyped(int32 ItemId, int32 Count)
{
	++Calls;
	return Count;
}

FName UHollinTestOddInventory::GetActiveItemStat(FName Stat)
{
	++Calls;
	return Stat;
}

TArray<FName> UHollinTestOddInventory::GetActiveItemTags()
{
	++Calls;
	return Tags;
}

bool UHollinTestOddInventory::ApplyItemEffects(FName ItemId, const TMap<FName, float>& Effects)
{
	++Calls;
	LastEffects = Effects;
	return Effects.Num() > 0;
}

void UHollinTestListener::Listen(UHollinHarvestableComponent* Harvestable)
{
	// Dynamic delegates bind by function name, so the handlers must remain UFUNCTIONs.
	Harvestable->OnHit.AddDynamic(this, &UHollinTestListener::HandleHit);
	Harvestable->OnDepleted.AddDynamic(this, &UHollinTestListener::HandleDepleted);
	Harvestable->OnRespawned.AddDynamic(this, &UHollinTestListener::HandleRespawned);
	Harvestable->OnHealthChanged.AddDynamic(this, &UHollinTestListener::HandleHealthChanged);
}

void UHollinTestListener::HandleHit(UHollinHarvestableComponent* Harvestable, AActor* Harvester, float Damage, float HealthAfter)
{
	++Hits;
	LastDamage = Damage;
}

void UHollinTestListener::HandleDepleted(UHollinHarvestableComponent* Harvestable, AActor* Harvester)
{
	++Depleted;
}

void UHollinTestListener::HandleRespawned(UHollinHarvestableComponent* Harvestable)
{
	++Respawned;
}

void UHollinTestListener::HandleHealthChanged(UHollinHarvestableComponent* Harvestable, float Health, float MaxHealth)
{
	++HealthChanged;
	LastHealth = Health;
	LastMaxHealth = MaxHealth;
}
