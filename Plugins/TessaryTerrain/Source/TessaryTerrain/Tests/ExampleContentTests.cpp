/*
 * Loads the example assets and holds them against the C++ example classes. The menu and preset
 * tests read profiles and class defaults without any world. The other two load the map: one only
 * to learn where the player starts, then counting trees from chunk data built directly for each
 * seed, the other to play it with a logged-in player and count the actors the running terrain has
 * put up. Assets are fetched by path, so a renamed or moved asset shows up as a null pointer.
 */
#include "Examples/TessaryExampleCharacter.h"
#include "Examples/TessaryExampleChoppable.h"
#include "Examples/TessaryExampleHUD.h"
#include "TessaryChunkData.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"

#include "Components/StaticMeshComponent.h"
#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Engine/MapAsset.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "Materials/MaterialInterface.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include <string>

// The example map's content: its character's menus and materials, the choppables the presets stand in for their
// trees and rocks, and trees within reach of where the player starts.

namespace
{
	const TCHAR* const ExampleMap = TEXT("/TessaryTerrain/Examples/Maps/TessaryTerrainExample");

	// The order counts: the character's menu is compared with this list entry by entry, and its
	// first entry is the preset the map starts on.
	const TCHAR* const PresetNames[] = { TEXT("Temperate"), TEXT("Riverlands"), TEXT("Plains"), TEXT("Island"),
		TEXT("Archipelago"), TEXT("Continents"), TEXT("Alpine"), TEXT("Frozen"), TEXT("DesertCanyons") };

	UTessaryTerrainProfile* LoadPreset(const FString& Name)
	{
		// The name goes in twice because an object path is package, dot, object: Temperate gives
		// PF_Tessary_Temperate.PF_Tessary_Temperate. Loading the same path again returns the
		// object already in memory, so the tests can compare presets by pointer.
		return LoadObject<UTessaryTerrainProfile>(nullptr, *FString::Printf(TEXT("/TessaryTerrain/Presets/PF_Tessary_%s.PF_Tessary_%s"), *Name, *Name));
	}

	const ATessaryExampleCharacter* LoadCharacterDefaults()
	{
		// The _C suffix names the class a Blueprint generates, not the Blueprint asset. Its parent
		// is checked before the defaults are read as the example character; a missing or unrelated
		// class gives null.
		UClass* Class = LoadObject<UClass>(nullptr, TEXT("/TessaryTerrain/Examples/BP_TessaryExampleCharacter.BP_TessaryExampleCharacter_C"));
		return Class && Class->IsChildOf(ATessaryExampleCharacter::StaticClass()) ? Class->GetDefaultObject<ATessaryExampleCharacter>() : nullptr;
	}

	std::string NameOf(const UObject* Object)
	{
		// Null gets a name too, so an empty slot fails a comparison with a readable message
		// instead of crashing the test.
		return Object ? TCHAR_TO_UTF8(*Object->GetName()) : "none";
	}

	// Trees of a world within Radius (2-D) of a point, counted from the chunks the builder makes around it.
	int32 CountTreesNear(const UTessaryTerrainProfile& Profile, int32 Seed, const FVector& Point, float Radius)
	{
		constexpr float ChunkSize = 12800.0f;
		const TArray<FTessaryTerrainEdit> NoEdits;
		// Floor, not a cast to int: a point at X = -100 belongs to chunk -1, while truncating
		// would put it in chunk 0.
		const FIntPoint Centre(FMath::FloorToInt(Point.X / ChunkSize), FMath::FloorToInt(Point.Y / ChunkSize));
		int32 Trees = 0;
		// One ring of neighbours is enough as long as Radius is no larger than ChunkSize, since a
		// circle around any point of the centre chunk then stays within the nine.
		for (int32 Y = Centre.Y - 1; Y <= Centre.Y + 1; ++Y)
		{
			for (int32 X = Centre.X - 1; X <= Centre.X + 1; ++X)
			{
				const FTessaryChunkDataPtr Data = BuildChunkData(&Profile, Seed, FIntPoint(X, Y), ChunkSize, 64, 0, false, NoEdits, 0);
				// The emptiness check also guards the index 0 below.
				if (!Data.IsValid() || Data->ScatterTransforms.Num() == 0)
				{
					continue;
				}
				const FVector Corner(X * ChunkSize, Y * ChunkSize, 0.0f);
				// Only the first list is counted, so a profile passed in must have its trees
				// there; whatever the other lists hold is ignored.
				for (const FTransform& Placed : Data->ScatterTransforms[0])
				{
					// Placements are relative to their chunk's corner. In chunk X = 1 a tree at
					// 100 stands at 12900 in the world.
					Trees += FVector::Dist2D(Corner + Placed.GetLocation(), Point) < Radius ? 1 : 0;
				}
			}
		}
		return Trees;
	}
}

TEST(ExampleContent, TheCharacterOffersEveryPresetOnceAndThreeMaterialsBestFirst)
{
	const ATessaryExampleCharacter* Character = LoadCharacterDefaults();
	ASSERT_NE(Character, nullptr);

	TArray<UTessaryTerrainProfile*> Expected;
	for (const TCHAR* Name : PresetNames)
	{
		Expected.Add(LoadPreset(Name));
		ASSERT_NE(Expected.Last(), nullptr) << TCHAR_TO_UTF8(Name);
	}
	// Array equality covers length, order and identity, so a preset that is missing, doubled or
	// swapped fails here.
	EXPECT_EQ(Character->MenuPresets, Expected);
	// The map's terrain starts on the first.
	EXPECT_EQ(Character->MenuPresets[0], LoadPreset(TEXT("Temperate")));

	// Stops the test on a wrong count, because the lines below index all three slots.
	ASSERT_EQ(Character->TerrainMaterials.Num(), 3);
	EXPECT_EQ(NameOf(Character->TerrainMaterials[0]), "MI_Tessary_Terrain");
	EXPECT_EQ(NameOf(Character->TerrainMaterials[1]), "MI_Tessary_TerrainPerformance");
	EXPECT_EQ(NameOf(Character->TerrainMaterials[2]), "M_Tessary_TerrainSimple");
}

TEST(ExampleContent, EveryPresetStandsChoppablesInForItsTreesAndRocks)
{
	for (const TCHAR* Name : PresetNames)
	{
		const UTessaryTerrainProfile* Preset = LoadPreset(Name);
		ASSERT_NE(Preset, nullptr) << TCHAR_TO_UTF8(Name);
		for (const FTessaryScatterRule& Rule : Preset->Scatter)
		{
			const std::string Where = std::string(TCHAR_TO_UTF8(Name)) + " " + TCHAR_TO_UTF8(*Rule.Name.ToString());
			UClass* Class = Rule.ActorClass.Get();
			ASSERT_NE(Class, nullptr) << Where;
			ASSERT_TRUE(Class->IsChildOf(ATessaryExampleChoppable::StaticClass())) << Where;
			const ATessaryExampleChoppable* Choppable = Class->GetDefaultObject<ATessaryExampleChoppable>();
			// The rule's mesh decides which kind it is. Anything but the rock is held to be a
			// tree, so it must fall over and carry the tree mesh.
			const bool bRock = NameOf(Rule.Mesh) == "SM_Tessary_Rock";
			EXPECT_EQ(Choppable->bFallsOver, !bRock) << Where;
			EXPECT_TRUE(Choppable->bUseScatterMesh) << Where;
			// The class needs a mesh of its own even though bUseScatterMesh is on, so this looks
			// at the default object, which no scatter rule has touched.
			ASSERT_NE(Choppable->Mesh->GetStaticMesh(), nullptr) << Where;
			EXPECT_EQ(NameOf(Choppable->Mesh->GetStaticMesh()), bRock ? "SM_Tessary_Rock" : "SM_Tessary_Tree") << Where;
		}
	}
}

TEST(ExampleContent, TreesStandNearWhereThePlayerStartsInTheWorldsTheDemoPlays)
{
	UWorld* Map = UWorld::CreateWorld(EWorldType::Game, FName(ExampleMap));
	ASSERT_TRUE(FMapAsset::LoadInto(Map, ExampleMap));
	TActorIterator<APlayerStart> Start(Map);
	ASSERT_TRUE(Start);
	// Copied out as a value, because the actor goes away with the map's world on the next line.
	const FVector PlayerStart = Start->GetActorLocation();
	Map->DestroyWorld();

	// The start world, and the next preset in the menu with the seeds the demo types.
	struct FWorld
	{
		const TCHAR* Preset;
		int32 Seed;
	};
	const FWorld Worlds[] = {
		{ TEXT("Temperate"), 1337 },
		{ TEXT("Riverlands"), ATessaryTerrain::SeedFromText(TEXT("tallgrass")) },
		{ TEXT("Riverlands"), 12345 },
	};
	// This world never begins play. The terrain is only asked for spawn points, which lets one
	// actor serve all cases by swapping its profile and seed.
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	ATessaryTerrain* Terrain = World->SpawnActor<ATessaryTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
	for (const FWorld& Case : Worlds)
	{
		Terrain->Profile = LoadPreset(Case.Preset);
		Terrain->Seed = Case.Seed;
		ASSERT_NE(Terrain->Profile, nullptr);
		// The character is placed on the first dry, gentle point of its ring search: the start itself.
		FVector Placed;
		ASSERT_TRUE(Terrain->FindSpawnPoint(PlayerStart, 60000.0f, 30.0f, Placed)) << Case.Seed;
		// An exact zero means that the search accepted its very first point. Dist2D ignores
		// height, which may differ between the start and the ground found there.
		EXPECT_EQ(FVector::Dist2D(Placed, PlayerStart), 0.0f) << Case.Seed;
		// Counted around the placed point with the same profile and seed, so the trees belong to
		// the world the search has just looked at.
		EXPECT_GE(CountTreesNear(*Terrain->Profile, Case.Seed, Placed, 2500.0f), 4) << Case.Seed;
	}
	World->DestroyWorld();
	CollectGarbage();
}

TEST(ExampleContent, TheMapPlaysTheExampleCharacterAmongTreesItCanChop)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName(ExampleMap));
	ASSERT_TRUE(FMapAsset::LoadInto(World, ExampleMap));
	// Read from the map's own settings before play begins, so the pawn and HUD checks cover the
	// asset and not what a running game made of it.
	UClass* GameMode = World->GetWorldSettings()->DefaultGameMode.Get();
	ASSERT_NE(GameMode, nullptr);
	const AGameModeBase* Rules = GameMode->GetDefaultObject<AGameModeBase>();
	ASSERT_TRUE(Rules->DefaultPawnClass.Get() && Rules->DefaultPawnClass->IsChildOf(ATessaryExampleCharacter::StaticClass()));
	EXPECT_EQ(Rules->HUDClass.Get(), ATessaryExampleHUD::StaticClass());

	World->SetGameMode(FString());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();
	FString Error;
	// The order matters: Login makes the controller, SetPlayer gives it a local player, and
	// PostLogin starts that player, which spawns the pawn. Before PostLogin there would be no
	// character to look at.
	APlayerController* Player = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	Player->SetPlayer(NewObject<ULocalPlayer>(Player, FName(TEXT("ExampleMapPlayer"))));
	World->GetAuthGameMode()->PostLogin(Player);
	ATessaryExampleCharacter* Character = Cast<ATessaryExampleCharacter>(Player->GetPawn());
	ASSERT_NE(Character, nullptr);
	ASSERT_NE(Character->GetTerrain(), nullptr);
	EXPECT_EQ(Character->GetTerrain()->Profile, Character->MenuPresets[0]);

	// A few scatter updates turn the nearest trees into actors.
	for (int32 Frame = 0; Frame < 20; ++Frame)
	{
		// The world's timers run once per frame number, so the counter has to move on with every
		// tick or they would stand still.
		++GFrameCounter;
		World->Tick(LEVELTICK_All, 1.0f / 30.0f);
	}
	int32 Trees = 0;
	for (AActor* Actor : Character->GetTerrain()->GetScatterActors())
	{
		const ATessaryExampleChoppable* Choppable = Cast<ATessaryExampleChoppable>(Actor);
		// bFallsOver keeps rocks out of the count. The flat distance is taken from the character,
		// so trees uphill or downhill count alike.
		if (Choppable && Choppable->bFallsOver && FVector::Dist2D(Actor->GetActorLocation(), Character->GetActorLocation()) < 4000.0f)
		{
			++Trees;
		}
	}
	EXPECT_GE(Trees, 4);
	World->DestroyWorld();
	CollectGarbage();
}
