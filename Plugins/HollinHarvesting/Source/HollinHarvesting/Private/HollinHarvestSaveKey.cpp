/*
 * Builds a text key for a component from the names of its level, owning actor and itself, leaving
 * out the editor's play prefix.
 */
#include "HollinHarvestSaveTypes.h"

#include "Components/ActorComponent.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

namespace
{
	// Play-in-editor names its level packages "UEDPIE_<instance>_<map>"; the key must not depend on it.
	FString RemovePlayInEditorPrefix(const FString& PackageShortName)
	{
		static const FString Prefix(TEXT("UEDPIE_"));
		if (!PackageShortName.StartsWith(Prefix, ESearchCase::CaseSensitive))
		{
			return PackageShortName;
		}
		int32 Index = Prefix.Len();
		while (Index < PackageShortName.Len() && FChar::IsDigit(PackageShortName[Index]))
		{
			++Index;
		}
		// Both the digits and the underscore after them are required: "UEDPIE_0_Forest" becomes
		// "Forest", while "UEDPIE_Forest" stays whole.
		if (Index == Prefix.Len() || Index >= PackageShortName.Len() || PackageShortName[Index] != TEXT('_'))
		{
			return PackageShortName;
		}
		return PackageShortName.Mid(Index + 1);
	}
}

// A null component or one without an owner gets an empty key, which callers must not treat as
// unique. Renaming the map, actor or component changes the key.
FString HollinHarvestSaveKey(const UActorComponent* Component)
{
	const AActor* Owner = Component ? Component->GetOwner() : nullptr;
	if (!Owner)
	{
		return FString();
	}
	const ULevel* Level = Owner->GetLevel();
	const FString LevelName = Level ? RemovePlayInEditorPrefix(FPackageName::GetShortName(Level->GetOutermost()->GetName())) : FString();
	return FString::Printf(TEXT("%s:%s.%s"), *LevelName, *Owner->GetName(), *Component->GetName());
}
