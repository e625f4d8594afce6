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
	const int32 Accepted = FMath::Clamp(Count, 0, Capacity);
	Capacity -= Accepted;
	Items.FindOrAdd(ItemId) += Accepted;
	return Accepted;
}

void UHollinTestListener::Listen(UHollinHarvestableComponent* Harvestable)
{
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
