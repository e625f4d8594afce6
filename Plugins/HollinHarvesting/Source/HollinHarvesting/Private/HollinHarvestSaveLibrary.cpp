// The library's save functions: the world's harvest state as data and in save slots.
#include "HollinHarvestLibrary.h"

#include "Engine/World.h"
#include "HollinHarvestSaveGame.h"
#include "HollinHarvestSubsystem.h"
#include "Kismet/GameplayStatics.h"

namespace
{
	// The subsystem of an authority's world, which alone may write and read the world's slots.
	UHollinHarvestSubsystem* GetAuthoritySubsystem(UObject* WorldContextObject)
	{
		UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(WorldContextObject);
		const UWorld* World = Subsystem ? Subsystem->GetWorld() : nullptr;
		// On a client this gives null, which makes both slot functions return false; standalone
		// games and servers of either kind pass.
		return World && World->GetNetMode() != NM_Client ? Subsystem : nullptr;
	}
}

// Has no authority check, unlike the slot functions. Without a subsystem the result is default
// data, which the caller can't tell from a failure.
FHollinHarvestWorldSaveData UHollinHarvestLibrary::GetHarvestSaveData(UObject* WorldContextObject)
{
	const UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(WorldContextObject);
	return Subsystem ? Subsystem->GatherWorldSaveData() : FHollinHarvestWorldSaveData();
}

void UHollinHarvestLibrary::LoadHarvestSaveData(UObject* WorldContextObject, const FHollinHarvestWorldSaveData& Data)
{
	// Without a subsystem the data is dropped silently, as there is no result to report it.
	if (UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(WorldContextObject))
	{
		Subsystem->ApplyWorldSaveData(Data);
	}
}

bool UHollinHarvestLibrary::SaveHarvestStateToSlot(UObject* WorldContextObject, const FString& SlotName, int32 UserIndex)
{
	const UHollinHarvestSubsystem* Subsystem = GetAuthoritySubsystem(WorldContextObject);
	// Checked before anything is gathered, so a refused save costs little and leaves an existing
	// slot as it was.
	if (!Subsystem || SlotName.IsEmpty())
	{
		return false;
	}
	UHollinHarvestSaveGame* SaveGame = Cast<UHollinHarvestSaveGame>(UGameplayStatics::CreateSaveGameObject(UHollinHarvestSaveGame::StaticClass()));
	if (!SaveGame)
	{
		return false;
	}
	SaveGame->Data = Subsystem->GatherWorldSaveData();
	// The result is that of the write itself, so true means the slot was written.
	return UGameplayStatics::SaveGameToSlot(SaveGame, SlotName, UserIndex);
}

bool UHollinHarvestLibrary::LoadHarvestStateFromSlot(UObject* WorldContextObject, const FString& SlotName, int32 UserIndex)
{
	UHollinHarvestSubsystem* Subsystem = GetAuthoritySubsystem(WorldContextObject);
	// The slot is looked up first, so a slot that doesn't exist yet is an ordinary false and no
	// load is tried.
	if (!Subsystem || SlotName.IsEmpty() || !UGameplayStatics::DoesSaveGameExist(SlotName, UserIndex))
	{
		return false;
	}
	const UHollinHarvestSaveGame* SaveGame = Cast<UHollinHarvestSaveGame>(UGameplayStatics::LoadGameFromSlot(SlotName, UserIndex));
	// Null when loading fails or the slot holds another save class; the world's state is then left
	// untouched.
	if (!SaveGame)
	{
		return false;
	}
	Subsystem->ApplyWorldSaveData(SaveGame->Data);
	// True means the data was read and handed over; applying it reports nothing back.
	return true;
}
