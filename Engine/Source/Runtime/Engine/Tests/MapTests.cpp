/*
 * Tests loading text maps into a world, the errors for malformed maps, map name lookup and travel
 * between maps in a running engine. Most tests write map files into a temporary content folder
 * mounted at Mount, load them and look up the spawned actors by name in the current level. The
 * failure tests capture stderr and look for the file and line in the message. The travel test
 * builds its own engine and must tear it down in order.
 */
#include <gtest/gtest.h>

#include "ContentTestFolder.h"
#include "ContentTestTypes.h"
#include "Engine/GameEngine.h"
#include "Engine/MapAsset.h"
#include "EngineTestWorld.h"
#include "EngineUtils.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/Package.h"

using Maps = FContentTestFolder;

namespace
{
	// Lists the actors of the given class or of a subclass, in iteration order.
	TArray<FString> ActorNamesOf(UWorld* World, UClass* Class)
	{
		TArray<FString> Names;
		for (TActorIterator<AActor> It(World, Class); It; ++It)
		{
			Names.Add(It->GetName());
		}
		return Names;
	}
}

TEST_F(Maps, LoadSpawnsTheListedActorsWithTheirNamesPlacesAndValues)
{
	WriteFile(TEXT("Sub.umap.txt"), TEXT(
		"[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=FromSub\nHealth=1\n"));
	// The text covers a comment line, world settings, a blank line, a full transform, plain
	// values, an array built with "+" lines and a dotted key that reaches into a component. The
	// sub-level is listed ahead of the actors.
	WriteFile(TEXT("Arena.umap.txt"), FString(TEXT(
		"; two actors and a sub-level\n"
		"[WorldSettings]\n"
		"DefaultGameMode=/Script/Engine.GameModeBase\n"
		"KillZ=-500\n"
		"+SubLevels=")) + Mount + TEXT("Sub\n"
		"\n"
		"[Actor]\n"
		"Class=/Script/EngineTests.MapTestActor\n"
		"Name=Guard_7\n"
		"Location=(X=100,Y=-50,Z=20)\n"
		"Rotation=(Pitch=0,Yaw=90,Roll=0)\n"
		"Scale=(X=2,Y=2,Z=2)\n"
		"Health=35\n"
		"Team=Red\n"
		"+Waypoints=4\n"
		"+Waypoints=9\n"
		"Sphere.SphereRadius=75\n"
		"[Actor]\n"
		"Class=/Script/Engine.PlayerStart\n"
		"Name=Start\n"));

	FTestWorld World(EWorldType::Game, false);
	ASSERT_TRUE(FMapAsset::LoadInto(World.Get(), Mount + TEXT("Arena")));
	const TArray<FString> Names = ActorNamesOf(World.Get(), AMapTestActor::StaticClass());
	ASSERT_EQ(Names.Num(), 2);
	// The main map's actor comes before the sub-level's, although the sub-level is named earlier
	// in the file.
	EXPECT_EQ(Utf8(Names[0]), "Guard_7");
	EXPECT_EQ(Utf8(Names[1]), "FromSub");

	AMapTestActor* Guard = FindObject<AMapTestActor>(World->GetCurrentLevel(), TEXT("Guard_7"));
	ASSERT_NE(Guard, nullptr);
	EXPECT_EQ(Guard->Health, 35);
	EXPECT_EQ(Guard->Team, FName(TEXT("Red")));
	ASSERT_EQ(Guard->Waypoints.Num(), 2);
	// Each "+Waypoints" line appends, so 4 has index 0 and 9 has index 1.
	EXPECT_EQ(Guard->Waypoints[1], 9);
	// The unscaled radius is the value from the file; the actor's scale of 2 would make the scaled
	// one 150.
	EXPECT_EQ(Guard->Sphere->GetUnscaledSphereRadius(), 75.0f);
	EXPECT_EQ(Guard->GetActorLocation(), FVector(100.0f, -50.0f, 20.0f));
	// Compared with a tolerance because the angle may pick up rounding when the rotation is
	// converted.
	EXPECT_NEAR(Guard->GetActorRotation().Yaw, 90.0f, 1e-3f);
	EXPECT_EQ(Guard->GetActorScale3D(), FVector(2.0f));
	EXPECT_NE(FindObject<APlayerStart>(World->GetCurrentLevel(), TEXT("Start")), nullptr);
	EXPECT_EQ(World->GetWorldSettings()->KillZ, -500.0f);
	EXPECT_EQ(World->GetWorldSettings()->DefaultGameMode.Get(), AGameModeBase::StaticClass());
}

TEST_F(Maps, AMalformedMapLoadsNothingAndNamesTheLine)
{
	struct FCase
	{
		const TCHAR* Text;
		const char* Where;
	};
	const FCase Cases[] = {
		{ TEXT("Health=3\n"), ":1:" },
		{ TEXT("[Actor]\nName=A\nClass=/Script/EngineTests.MapTestActor\n"), ":1:" },
		{ TEXT("[Actor]\nClass=/Script/Engine.NoSuchActor\nName=A\n"), ":2:" },
		{ TEXT("[Actor]\nClass=/Script/Engine.Actor\nName=A\n[Actor]\nClass=/Script/Engine.Actor\nName=A\n"), ":6:" },
		{ TEXT("[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=A\nHealth=lots\n"), ":4:" },
		{ TEXT("[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=A\nNoSuchKey=1\n"), ":4:" },
		{ TEXT("[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=A\nNoComponent.X=1\n"), ":4:" },
		{ TEXT("[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=A\nLocation=(X=1,Y=\n"), ":4:" },
		{ TEXT("[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=A\njust text\n"), ":4:" },
		{ TEXT("[WorldSettings]\n+SubLevels=/NoMount/Maps/Missing\n"), ":2:" },
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		// A file name of its own per case ties the message to that case.
		const FString Name = FString::Printf(TEXT("Bad%d"), Index++);
		WriteFile(Name + TEXT(".umap.txt"), Case.Text);
		FTestWorld World(EWorldType::Game, false);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(FMapAsset::LoadInto(World.Get(), Mount + Name)) << Utf8(Name);
		const std::string Message = testing::internal::GetCapturedStderr();
		// For the duplicate name, the case at index 3, this looks for "Bad3.umap.txt:6:".
		EXPECT_NE(Message.find(Utf8(Name) + ".umap.txt" + Case.Where), std::string::npos) << Message;
		World.Tick(0.1f);
		EXPECT_EQ(ActorNamesOf(World.Get(), AMapTestActor::StaticClass()).Num(), 0) << Utf8(Name);
	}

	// A map that includes itself through another fails instead of recursing.
	WriteFile(TEXT("LoopA.umap.txt"), FString(TEXT("[WorldSettings]\n+SubLevels=")) + Mount + TEXT("LoopB\n"));
	// LoopA leads to LoopB and back to LoopA, so the loader has to notice a map that is still
	// being loaded.
	WriteFile(TEXT("LoopB.umap.txt"), FString(TEXT("[WorldSettings]\n+SubLevels=")) + Mount + TEXT("LoopA\n"));
	FTestWorld World(EWorldType::Game, false);
	testing::internal::CaptureStderr();
	EXPECT_FALSE(FMapAsset::LoadInto(World.Get(), Mount + TEXT("LoopA")));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("includes itself"), std::string::npos);
	EXPECT_FALSE(FMapAsset::LoadInto(World.Get(), Mount + TEXT("Missing")));
}

TEST(MapNames, ShortNamesResolveUnderTheGameContent)
{
	// A full path comes back unchanged, and a short name is completed when such a map exists. An
	// unknown short name is returned as given, which leaves the failure to the later load.
	EXPECT_EQ(Utf8(FMapAsset::ResolveMapName(TEXT("/Game/Maps/X"))), "/Game/Maps/X");
	EXPECT_EQ(Utf8(FMapAsset::ResolveMapName(TEXT("EngineSmoke"))), "/Game/Maps/EngineSmoke");
	EXPECT_EQ(Utf8(FMapAsset::ResolveMapName(TEXT("NoSuchMapAnywhere"))), "NoSuchMapAnywhere");
}

TEST_F(Maps, TheGameStartsInTheDefaultMapAndOpenLevelTravelsAtTheFrameBoundary)
{
	WriteFile(TEXT("Travel.umap.txt"), TEXT(
		"[Actor]\nClass=/Script/EngineTests.MapTestActor\nName=Traveller\n"
		"[Actor]\nClass=/Script/Engine.PlayerStart\nName=Start\nLocation=(X=500,Y=0,Z=0)\n"));
	// No FTestWorld is constructed here, so the classes are built explicitly before the first
	// object is created.
	FTestWorld::EnsureClassesBuilt();
	UGameEngine* Engine = NewObject<UGameEngine>(GetTransientPackage());
	// Rooting keeps the engine alive through garbage collections until it is released at the end
	// of the test.
	Engine->AddToRoot();
	GEngine = Engine;
	Engine->Init();
	// The project's own default map needs the game's plugins; this test starts in the engine's smoke map.
	Engine->GameDefaultMap = TEXT("/Game/Maps/EngineSmoke");
	// The default map has to be replaced before this call, because Start is what opens it.
	Engine->Start();

	UWorld* StartWorld = Engine->GetGameWorld();
	ASSERT_NE(StartWorld, nullptr);
	// PlayerStart_0 serves as the mark of the smoke map in the checks below.
	EXPECT_NE(FindObject<APlayerStart>(StartWorld->GetCurrentLevel(), TEXT("PlayerStart_0")), nullptr);

	UGameplayStatics::OpenLevel(StartWorld, FName(*(Mount + TEXT("Travel"))));
	// OpenLevel just notes the request, so the current world is unchanged until the engine ticks.
	EXPECT_EQ(FindObject<AMapTestActor>(StartWorld->GetCurrentLevel(), TEXT("Traveller")), nullptr);
	Engine->Tick(0.1f, false);
	// Travel replaces the world, so the pointer has to be fetched again and StartWorld must not be
	// used after the tick.
	UWorld* TravelWorld = Engine->GetGameWorld();
	ASSERT_NE(TravelWorld, nullptr);
	ASSERT_NE(FindObject<AMapTestActor>(TravelWorld->GetCurrentLevel(), TEXT("Traveller")), nullptr);
	// The old map's start must be gone, which shows that the new map was not merely added to the
	// old world.
	EXPECT_EQ(FindObject<APlayerStart>(TravelWorld->GetCurrentLevel(), TEXT("PlayerStart_0")), nullptr);
	// The new world's game mode gave the local player a pawn and chooses the map's start.
	EXPECT_NE(UGameplayStatics::GetPlayerPawn(TravelWorld, 0), nullptr);
	APlayerStart* Start = FindObject<APlayerStart>(TravelWorld->GetCurrentLevel(), TEXT("Start"));
	ASSERT_NE(Start, nullptr);
	EXPECT_EQ(Start->GetActorLocation().X, 500.0f);
	EXPECT_EQ(TravelWorld->GetAuthGameMode()->FindPlayerStart(UGameplayStatics::GetPlayerController(TravelWorld, 0)), Start);

	// By short name, back to the default map.
	UGameplayStatics::OpenLevel(TravelWorld, FName(TEXT("EngineSmoke")));
	// The short name goes to /Game/Maps/EngineSmoke, and again the change happens in the tick.
	Engine->Tick(0.1f, false);
	EXPECT_NE(FindObject<APlayerStart>(Engine->GetGameWorld()->GetCurrentLevel(), TEXT("PlayerStart_0")), nullptr);

	// Shut the engine down while it is still rooted and reachable through GEngine, then release
	// both references so that the collection can free it.
	Engine->PreExit();
	Engine->RemoveFromRoot();
	GEngine = nullptr;
	CollectGarbage();
}
