/*
 * Reads text map files into a world. ParseBlocks turns a file into [WorldSettings] and [Actor]
 * blocks of Key=Value lines, and FMapLoad carries them out: it sets properties, spawns actors and
 * then follows the SubLevels lines into further files. One FMapLoad serves a whole load, nested
 * files included, and remembers what it spawned, so that the entry points can undo a load that
 * fails partway. Parse and import errors go to stderr with file and line.
 */
#include "Engine/MapAsset.h"

#include "Containers/StringConv.h"
#include "Engine/Level.h"
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/AssetRegistry.h"
#include "UObject/NoExportTypes.h"
#include "UObject/PropertyTextImport.h"
#include "UObject/UnrealType.h"

#include <cstdio>

namespace
{
	struct FMapLine
	{
		int32 Number = 0;
		FString Key;
		FString Value;
		// Set for a line written "+Key=Value", which adds an element to an array property instead
		// of replacing the value.
		bool bAppend = false;
	};

	struct FMapBlock
	{
		bool bWorldSettings = false;
		// The line of the block's header, used for errors that concern the block as a whole.
		int32 Number = 0;
		TArray<FMapLine> Lines;
	};

	void ReportMapError(const FString& Filename, int32 Line, const FString& Reason)
	{
		std::fprintf(stderr, "%s:%d: %s\n", TCHAR_TO_UTF8(*Filename), Line, TCHAR_TO_UTF8(*Reason));
	}

	// Stops at the first bad line and returns false. The caller acts on the blocks after the whole
	// file has parsed, so a syntax error leaves the world untouched.
	bool ParseBlocks(const FString& Filename, const FString& Text, TArray<FMapBlock>& OutBlocks)
	{
		TArray<FString> Lines;
		// Empty lines are kept in the array, so that the index plus one is the true line number.
		Text.ParseIntoArray(Lines, TEXT("\n"), false);
		for (int32 Index = 0; Index < Lines.Num(); ++Index)
		{
			const FString Line = Lines[Index].TrimStartAndEnd();
			const int32 Number = Index + 1;
			if (Line.IsEmpty() || Line.StartsWith(TEXT(";")))
			{
				continue;
			}
			if (Line == TEXT("[WorldSettings]") || Line == TEXT("[Actor]"))
			{
				FMapBlock& Block = OutBlocks.AddDefaulted_GetRef();
				Block.bWorldSettings = Line == TEXT("[WorldSettings]");
				Block.Number = Number;
				continue;
			}
			FMapLine Parsed;
			Parsed.Number = Number;
			FString Key;
			// Splits at the first '=', so "Location=(X=1)" gives the key "Location" and the value
			// "(X=1)".
			if (OutBlocks.IsEmpty() || !Line.Split(TEXT("="), &Key, &Parsed.Value))
			{
				ReportMapError(Filename, Number, OutBlocks.IsEmpty() ? TEXT("a value outside [WorldSettings] or [Actor]")
																	  : TEXT("a line without '='"));
				return false;
			}
			Parsed.bAppend = Key.StartsWith(TEXT("+"));
			// "+Tags=A" becomes the key "Tags" with bAppend set.
			Parsed.Key = (Parsed.bAppend ? Key.Mid(1) : Key).TrimStartAndEnd();
			Parsed.Value = Parsed.Value.TrimStartAndEnd();
			OutBlocks.Last().Lines.Add(Parsed);
		}
		return true;
	}

	// The state of one load. After LoadFile returns false the caller must call Undo, because
	// actors and levels made before the error are still in the world.
	class FMapLoad
	{
	public:
		FMapLoad(UWorld* InWorld) : World(InWorld) {}

		// Without settings only the actors load: a level streamed in later leaves the world's settings alone.
		bool LoadFile(const FString& Filename, ULevel* Level, bool bWithSettings)
		{
			// A file that is still being read further up the call chain is refused, which ends any
			// recursion. LoadSubLevel makes the same check earlier in order to report it.
			if (FilesBeingLoaded.Contains(Filename))
			{
				return false;
			}
			FString Text;
			TArray<FMapBlock> Blocks;
			if (!FFileHelper::LoadFileToString(Text, *Filename) || !ParseBlocks(Filename, Text, Blocks))
			{
				return false;
			}
			// From here to the matching Remove there must be no early return, or the name would
			// stay in the list. That is why failures are carried in bLoaded, which also makes the
			// remaining blocks and sub-levels be skipped.
			FilesBeingLoaded.Add(Filename);
			TArray<FMapLine> SubLevels;
			bool bLoaded = true;
			for (const FMapBlock& Block : Blocks)
			{
				if (Block.bWorldSettings)
				{
					// SubLevels lines are just gathered here. With bWithSettings false the block
					// is skipped, and its sub-levels with it.
					bLoaded = bLoaded && (!bWithSettings || LoadWorldSettings(Filename, Block, SubLevels));
				}
				else
				{
					bLoaded = bLoaded && SpawnActor(Filename, Block, Level);
				}
			}
			// Sub-levels follow once this file's own blocks are done. Their settings go to the
			// same world settings object, so if this file sets a value to 1 and a sub-level sets
			// it to 2, the result is 2.
			for (const FMapLine& SubLevel : SubLevels)
			{
				bLoaded = bLoaded && LoadSubLevel(Filename, SubLevel);
			}
			FilesBeingLoaded.Remove(Filename);
			return bLoaded;
		}

		// Takes back the actors and streaming levels of this load, those from nested files
		// included.
		void Undo()
		{
			for (AActor* Actor : Spawned)
			{
				Actor->Destroy();
			}
			Spawned.Empty();
			for (ULevelStreaming* StreamingLevel : StreamingLevels)
			{
				// Unloading first lets the streaming level hide and discard its level before the
				// world forgets it.
				StreamingLevel->SetShouldBeLoaded(false);
				World->RemoveStreamingLevel(StreamingLevel);
			}
			StreamingLevels.Empty();
		}

	private:
		bool LoadSubLevel(const FString& Filename, const FMapLine& Line)
		{
			FString SubFilename;
			if (!FPackageName::DoesPackageExist(Line.Value, &SubFilename) || !SubFilename.EndsWith(FPackageName::GetMapPackageExtension()))
			{
				ReportMapError(Filename, Line.Number, FString::Printf(TEXT("no map '%s'"), *Line.Value));
				return false;
			}
			// Catches loops through several files: if A includes B and B includes A, both are in
			// the list when B's line is read.
			if (FilesBeingLoaded.Contains(SubFilename))
			{
				ReportMapError(Filename, Line.Number, FString::Printf(TEXT("the map '%s' includes itself"), *Line.Value));
				return false;
			}
			// A level object is named by its short package name within the world, so
			// "/Game/East/Room" and "/Game/West/Room" cannot both be loaded.
			if (StaticFindObjectFast(nullptr, World, FName(*FPackageName::GetShortName(Line.Value))))
			{
				ReportMapError(Filename, Line.Number, FString::Printf(TEXT("the level name of '%s' is taken"), *Line.Value));
				return false;
			}
			ULevelStreaming* StreamingLevel = NewObject<ULevelStreaming>(World);
			StreamingLevel->SetWorldAssetByPackageName(FName(*Line.Value));
			World->AddStreamingLevel(StreamingLevel);
			// Recorded before its file is read, so that Undo also removes a sub-level that fails
			// halfway.
			StreamingLevels.Add(StreamingLevel);
			// Loaded empty, then filled here so that the sub-level's settings and sub-levels count too.
			StreamingLevel->SetShouldBeLoaded(true);
			ULevel* Level = StreamingLevel->GetLoadedLevel();
			World->AddToWorld(Level);
			if (!LoadFile(SubFilename, Level, true))
			{
				return false;
			}
			// Asked for last: with the level not yet in the world, this would make
			// UpdateStreamingState read the file by itself, without its settings and sub-levels.
			StreamingLevel->SetShouldBeVisible(true);
			return true;
		}

		// Imports each line as a property of the world's settings object, except SubLevels lines,
		// which are handed back in OutSubLevels. A block holding nothing but SubLevels lines works
		// even when the world has no settings object.
		bool LoadWorldSettings(const FString& Filename, const FMapBlock& Block, TArray<FMapLine>& OutSubLevels)
		{
			AWorldSettings* Settings = World->GetWorldSettings(false, false);
			for (const FMapLine& Line : Block.Lines)
			{
				if (Line.Key.Equals(TEXT("SubLevels"), ESearchCase::IgnoreCase))
				{
					OutSubLevels.Add(Line);
				}
				else if (!Settings || !ImportLine(Filename, Settings, Line))
				{
					return false;
				}
			}
			return true;
		}

		// Spawns one actor in two stages: it is created unfinished, the block's lines are written
		// to it, and FinishSpawning then completes it at the collected transform.
		bool SpawnActor(const FString& Filename, const FMapBlock& Block, ULevel* Level)
		{
			const TArray<FMapLine>& Lines = Block.Lines;
			// Class and Name must be the first two lines in that order, since both are needed to
			// create the actor that later lines act on.
			if (Lines.Num() < 2 || !Lines[0].Key.Equals(TEXT("Class"), ESearchCase::IgnoreCase)
				|| !Lines[1].Key.Equals(TEXT("Name"), ESearchCase::IgnoreCase))
			{
				ReportMapError(Filename, Block.Number, TEXT("an actor starts with Class= and Name="));
				return false;
			}
			UClass* Class = LoadObject<UClass>(nullptr, *Lines[0].Value);
			if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
			{
				ReportMapError(Filename, Lines[0].Number, FString::Printf(TEXT("'%s' is no actor class to spawn"), *Lines[0].Value));
				return false;
			}
			const FName Name(*Lines[1].Value);
			// The name must be unused within this level; the same name in another level does not
			// clash.
			if (Name.IsNone() || StaticFindObjectFast(nullptr, Level, Name))
			{
				ReportMapError(Filename, Lines[1].Number, FString::Printf(TEXT("the name '%s' is not free"), *Lines[1].Value));
				return false;
			}
			FActorSpawnParameters Parameters;
			Parameters.Name = Name;
			Parameters.OverrideLevel = Level;
			Parameters.NameMode = ESpawnActorNameMode::Required_ErrorAndReturnNull;
			// Deferred so that the imported properties are in place before construction finishes.
			Parameters.bDeferConstruction = true;
			Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
			// Loaded with the map: every machine that loads it has this actor under this name.
			Parameters.ObjectFlags |= RF_WasLoaded;
			AActor* Actor = World->SpawnActor(Class, &FTransform::Identity, Parameters);
			if (!Actor)
			{
				ReportMapError(Filename, Lines[1].Number, TEXT("the actor could not be spawned"));
				return false;
			}
			// Added before the lines are imported, so an actor with a bad line is destroyed by
			// Undo.
			Spawned.Add(Actor);
			// Starts as identity, so a block without a Location, Rotation or Scale line keeps
			// zero, no rotation or a scale of one.
			FTransform Transform;
			for (int32 Index = 2; Index < Lines.Num(); ++Index)
			{
				if (!ImportActorLine(Filename, Actor, Lines[Index], Transform))
				{
					return false;
				}
			}
			Actor->FinishSpawning(Transform);
			return true;
		}

		// Location, Rotation and Scale go into Transform and not to the actor, which receives them
		// in FinishSpawning. Other keys are imported as properties of the actor or of one of its
		// components.
		bool ImportActorLine(const FString& Filename, AActor* Actor, const FMapLine& Line, FTransform& Transform)
		{
			FVector Vector;
			FRotator Rotator;
			if (Line.Key.Equals(TEXT("Location"), ESearchCase::IgnoreCase))
			{
				// The comma expression turns the void setter into true, so Transform changes just
				// when the text was read.
				return ImportStruct(Filename, Line, Vector) && (Transform.SetLocation(Vector), true);
			}
			if (Line.Key.Equals(TEXT("Rotation"), ESearchCase::IgnoreCase))
			{
				return ImportStruct(Filename, Line, Rotator) && (Transform.SetRotation(Rotator.Quaternion()), true);
			}
			if (Line.Key.Equals(TEXT("Scale"), ESearchCase::IgnoreCase))
			{
				return ImportStruct(Filename, Line, Vector) && (Transform.SetScale3D(Vector), true);
			}
			// A copy, because FindKeyOwner writes the key to use on the owner it finds into
			// OwnerLine.Key, while errors still quote the key as written in the file.
			FMapLine OwnerLine = Line;
			UObject* Owner = FPropertyTextImport::FindKeyOwner(Actor, Line.Key, OwnerLine.Key);
			if (!Owner)
			{
				ReportMapError(Filename, Line.Number, FString::Printf(TEXT("the actor has no component for '%s'"), *Line.Key));
				return false;
			}
			return ImportLine(Filename, Owner, OwnerLine);
		}

		// Reads a value such as a vector or rotator that is no member of an object. The temporary
		// property sits at offset 0, so the address of OutValue serves as its container.
		template <class TStruct>
		bool ImportStruct(const FString& Filename, const FMapLine& Line, TStruct& OutValue)
		{
			// A holder with one property of the struct's type: the importer works on properties.
			FStructProperty Property(FFieldVariant(), FName(TEXT("Value")), 0, CPF_None, GetCppValueOps<TStruct>(),
				TBaseStructure<TStruct>::Get());
			FString Error;
			if (!FPropertyTextImport::ImportValue(&Property, &OutValue, Line.Value, FPropertyTextImport::EMode::Replace, nullptr, Error))
			{
				ReportMapError(Filename, Line.Number, Error);
				return false;
			}
			return true;
		}

		// Finds the property by name in the object's class and lets the importer write the text
		// into it. Unknown names and unreadable values are reported and fail the load.
		bool ImportLine(const FString& Filename, UObject* Object, const FMapLine& Line)
		{
			const FProperty* Property = Object->GetClass()->FindPropertyByName(FName(*Line.Key));
			if (!Property)
			{
				ReportMapError(Filename, Line.Number, FString::Printf(TEXT("%s has no property '%s'"), *Object->GetClass()->GetName(), *Line.Key));
				return false;
			}
			FString Error;
			const FPropertyTextImport::EMode Mode = Line.bAppend ? FPropertyTextImport::EMode::AppendElement : FPropertyTextImport::EMode::Replace;
			if (!FPropertyTextImport::ImportValue(Property, Object, Line.Value, Mode, Object, Error))
			{
				ReportMapError(Filename, Line.Number, Error);
				return false;
			}
			return true;
		}

		UWorld* World = nullptr;
		// The chain of files now open, from the outermost map to the current sub-level. A finished
		// file is removed, so this is no list of everything loaded.
		TArray<FString> FilesBeingLoaded;
		TArray<AActor*> Spawned;
		TArray<ULevelStreaming*> StreamingLevels;
	};
}

// Turns a short map name into a package name. Empty names and names starting with "/" come back
// unchanged, then /Game/Maps is tried, and after that the content directory is searched. A name
// found nowhere is returned as given, so the caller's own existence check fails on it.
FString FMapAsset::ResolveMapName(const FString& MapName)
{
	if (MapName.StartsWith(TEXT("/")) || MapName.IsEmpty())
	{
		return MapName;
	}
	const FString InMaps = TEXT("/Game/Maps/") + MapName;
	if (FPackageName::DoesPackageExist(InMaps))
	{
		return InMaps;
	}
	TArray<FString> Found;
	const FString ContentDir = FPaths::ProjectContentDir();
	IFileManager::Get().FindFilesRecursive(Found, *ContentDir, *(MapName + FPackageName::GetMapPackageExtension()), true, false);
	if (Found.IsEmpty())
	{
		return MapName;
	}
	// The first match is used. A file Arena in the content folder Levels loses its map extension
	// and becomes "/Game/Levels/Arena".
	FString Relative = Found[0].LeftChop(FPackageName::GetMapPackageExtension().Len());
	// Joining with an empty string ends the directory in a slash; otherwise its last folder would
	// be taken for a file name and dropped from the base.
	FPaths::MakePathRelativeTo(Relative, *(ContentDir / TEXT("")));
	return TEXT("/Game/") + Relative;
}

// Returns false for a package that is missing or is not a map.
bool FMapAsset::LoadInto(UWorld* World, const FString& LongPackageName)
{
	FString Filename;
	return FPackageName::DoesPackageExist(LongPackageName, &Filename) && Filename.EndsWith(FPackageName::GetMapPackageExtension())
		&& LoadFileInto(World, Filename);
}

// Loads into the persistent level with settings and sub-levels. A false result means the spawned
// actors and added sub-levels have been removed again.
bool FMapAsset::LoadFileInto(UWorld* World, const FString& Filename)
{
	if (!World || !World->PersistentLevel)
	{
		return false;
	}
	FMapLoad Load(World);
	if (!Load.LoadFile(Filename, World->PersistentLevel, true))
	{
		Load.Undo();
		return false;
	}
	return true;
}

bool FMapAsset::LoadLevelInto(ULevel* Level, const FString& LongPackageName)
{
	FString Filename;
	if (!Level || !Level->GetWorld() || !FPackageName::DoesPackageExist(LongPackageName, &Filename)
		|| !Filename.EndsWith(FPackageName::GetMapPackageExtension()))
	{
		return false;
	}
	FMapLoad Load(Level->GetWorld());
	// Passes false for settings, so a streamed level brings in its actors and leaves the world's
	// settings alone.
	if (!Load.LoadFile(Filename, Level, false))
	{
		Load.Undo();
		return false;
	}
	return true;
}
