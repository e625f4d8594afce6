/*
 * Stores save objects as one file per slot and reads them back. Saving turns the object into
 * tagged bytes and writes them; loading reverses both steps. Each slot operation checks the name
 * before building a path from it.
 */
#include "GameFramework/SaveGame.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/TaggedObjectBytes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// A slot names one file directly inside the SaveGames folder.
	bool IsValidSlotName(const FString& SlotName)
	{
		// Separators and double dots could lead out of the folder, and a colon has its own meaning
		// in Windows paths. Slot1 passes, a/b does not.
		return !SlotName.IsEmpty() && !SlotName.Contains(TEXT("/")) && !SlotName.Contains(TEXT("\\"))
			&& !SlotName.Contains(TEXT("..")) && !SlotName.Contains(TEXT(":"));
	}

	FString SlotFilename(const FString& SlotName)
	{
		// The slash operator binds tighter than plus, so the extension joins the file name
		// directly: Slot1 ends as SaveGames/Slot1.sav.
		return FPaths::ProjectSavedDir() / TEXT("SaveGames") / SlotName + TEXT(".sav");
	}
}

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	UClass* Class = SaveGameClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Bytes;
	// Serializing into memory comes first, so a failure here leaves an existing save file
	// untouched.
	if (!SaveGameObject || !IsValidSlotName(SlotName) || !FTaggedObjectBytes::Save(SaveGameObject, Bytes, true))
	{
		return false;
	}
	const FString Filename = SlotFilename(SlotName);
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Filename), true);
	return FFileHelper::SaveArrayToFile(Bytes, *Filename);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Bytes;
	if (!IsValidSlotName(SlotName) || !FFileHelper::LoadFileToArray(Bytes, *SlotFilename(SlotName)))
	{
		return nullptr;
	}
	// Gives null when the bytes do not yield a USaveGame.
	return Cast<USaveGame>(FTaggedObjectBytes::Load(Bytes, SlotFilename(SlotName), USaveGame::StaticClass(), true));
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	return IsValidSlotName(SlotName) && FPaths::FileExists(SlotFilename(SlotName));
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	// The true flag requires the file to exist, so deleting an empty slot reports false.
	return IsValidSlotName(SlotName) && IFileManager::Get().Delete(*SlotFilename(SlotName), true);
}
