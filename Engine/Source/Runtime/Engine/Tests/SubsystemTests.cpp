/*
 * Runs a whole game engine in-process to check how long subsystems live, what map travel does,
 * what a local player is given at login, and where players start. The first three tests own a
 * fixture that makes its engine the global one, starts it in the default map and then advances
 * only when Tick is called, so each result belongs to a known frame. Subsystem lifetimes are read
 * from static counters in the test subsystem classes. The last test uses a plain test world
 * instead and calls its game mode directly.
 */
#include <gtest/gtest.h>

#include "Camera/PlayerCameraManager.h"
#include "CoreGlobals.h"
#include "EngineTestWorld.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Components/SceneComponent.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "CountingGameMode.h"
#include "Engine/Canvas.h"
#include "Engine/GameViewportClient.h"
#include "TestSubsystems.h"
#include "UObject/Package.h"

namespace
{
	// A game engine as the launcher makes it, ticked by hand.
	class FTestGameEngine
	{
	public:
		FTestGameEngine()
		{
			FTestWorld::EnsureClassesBuilt();
			Engine = NewObject<UGameEngine>(GetTransientPackage());
			Engine->AddToRoot();
			GEngine = Engine;
			Engine->Init();
			Engine->Start();
		}
		~FTestGameEngine()
		{
			// A test may call Shutdown itself to look at what it leaves behind; GEngine is null
			// afterwards, which keeps the destructor from shutting down a second time.
			if (GEngine)
			{
				Shutdown();
			}
		}
		void Shutdown()
		{
			// The order matters: PreExit runs while the root set still keeps the engine alive, and
			// the collection comes last because a rooted engine would survive it.
			Engine->PreExit();
			Engine->RemoveFromRoot();
			GEngine = nullptr;
			CollectGarbage();
		}
		void Tick(float DeltaSeconds)
		{
			Engine->Tick(DeltaSeconds, false);
			// The test drives the frames itself, so it also advances the global frame counter,
			// once per tick.
			++GFrameCounter;
		}
		UWorld* World() const { return Engine->GetGameWorld(); }

		UGameEngine* Engine = nullptr;
	};
}

TEST(GameInstance, SubsystemsAreMadeBeforeTheFirstMapAndKeptAcrossLevelChanges)
{
	// The counters are static and keep whatever earlier tests in the process left in them, so they
	// are zeroed before the engine starts.
	UTestGameInstanceSubsystem::Initialized = 0;
	UTestGameInstanceSubsystem::Deinitialized = 0;
	UTestWorldSubsystem::Initialized = 0;
	UTestWorldSubsystem::Deinitialized = 0;
	{
		FTestGameEngine Game;
		UGameInstance* GameInstance = Game.Engine->GameInstance;
		UTestGameInstanceSubsystem* Subsystem = GameInstance->GetSubsystem<UTestGameInstanceSubsystem>();
		ASSERT_NE(Subsystem, nullptr);
		EXPECT_EQ(Subsystem->GetGameInstance(), GameInstance);
		EXPECT_EQ(GameInstance->GetSubsystem<URefusingGameInstanceSubsystem>(), nullptr);
		EXPECT_EQ(UTestGameInstanceSubsystem::Initialized, 1);

		UWorld* FirstWorld = Game.World();
		ASSERT_NE(FirstWorld, nullptr);
		// The raw pointer may dangle after travel; the weak one can still be asked whether the old
		// world was collected.
		const TWeakObjectPtr<UWorld> FirstWorldAlive(FirstWorld);
		EXPECT_TRUE(FirstWorld->HasBegunPlay());
		UTestWorldSubsystem* FirstWorldSubsystem = FirstWorld->GetSubsystem<UTestWorldSubsystem>();
		ASSERT_NE(FirstWorldSubsystem, nullptr);
		EXPECT_EQ(FirstWorldSubsystem->GetWorld(), FirstWorld);

		// Travel happens at the frame boundary, not in the call.
		UGameplayStatics::OpenLevel(FirstWorld, FName(*UEngine::GetDefaultMapName()));
		EXPECT_EQ(Game.World(), FirstWorld);
		Game.Tick(0.1f);
		UWorld* SecondWorld = Game.World();
		ASSERT_NE(SecondWorld, nullptr);
		EXPECT_FALSE(FirstWorldAlive.IsValid());
		EXPECT_TRUE(SecondWorld->HasBegunPlay());
		EXPECT_EQ(GameInstance->GetSubsystem<UTestGameInstanceSubsystem>(), Subsystem);
		EXPECT_EQ(UTestGameInstanceSubsystem::Initialized, 1);
		EXPECT_EQ(UTestGameInstanceSubsystem::Deinitialized, 0);
		// One world subsystem was made for each of the two maps and the first has gone with its
		// world, while the game instance's subsystem is still the same object.
		EXPECT_EQ(UTestWorldSubsystem::Initialized, 2);
		EXPECT_EQ(UTestWorldSubsystem::Deinitialized, 1);
		EXPECT_EQ(SecondWorld->GetSubsystem<UTestWorldSubsystem>()->GetWorld(), SecondWorld);

		// An unknown map changes nothing.
		UGameplayStatics::OpenLevel(SecondWorld, FName(TEXT("/Game/Maps/DoesNotExist")));
		Game.Tick(0.1f);
		EXPECT_EQ(Game.World(), SecondWorld);

		// Shut down by hand so that the final counts can be checked: the second world's subsystem
		// brings the world count to 2.
		Game.Shutdown();
		EXPECT_EQ(UTestGameInstanceSubsystem::Deinitialized, 1);
		EXPECT_EQ(UTestWorldSubsystem::Deinitialized, 2);
	}
}

TEST(GameInstance, TheStartMapLogsInTheLocalPlayerWithPawnHUDAndCamera)
{
	FTestGameEngine Game;
	UWorld* World = Game.World();
	ASSERT_NE(World, nullptr);
	ASSERT_NE(World->GetAuthGameMode(), nullptr);
	EXPECT_NE(World->GetGameState(), nullptr);

	APlayerController* Player = World->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 0), Player);
	EXPECT_TRUE(Player->IsLocalController());
	EXPECT_NE(Player->GetLocalPlayer(), nullptr);
	EXPECT_NE(Player->GetHUD(), nullptr);
	EXPECT_NE(Player->PlayerCameraManager, nullptr);
	APawn* Pawn = Player->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetController(), Player);
	EXPECT_TRUE(Pawn->IsLocallyControlled());
	EXPECT_NE(Pawn->InputComponent, nullptr);

	// The camera follows the pawn's eyes.
	USceneComponent* Root = NewObject<USceneComponent>(Pawn, FName(TEXT("Root")));
	// An actor's location is that of its root component, so the root has to be in place before the
	// pawn is moved.
	Pawn->SetRootComponent(Root);
	Root->RegisterComponent();
	Pawn->SetActorLocation(FVector(100.0f, 0.0f, 0.0f));
	Game.Tick(0.1f);
	// The pawn stands at height 0, so the expected height of the camera is the eye height alone.
	EXPECT_EQ(Player->PlayerCameraManager->GetCameraLocation(), FVector(100.0f, 0.0f, Pawn->BaseEyeHeight));
}

TEST(GameInstance, TheMapOptionsPickTheGameModeAndItsHUDDrawsEveryFrame)
{
	FTestGameEngine Game;
	// The options name the game mode class by its path, overriding the default for this one map
	// load.
	UGameplayStatics::OpenLevel(Game.World(), FName(*UEngine::GetDefaultMapName()), true, TEXT("game=/Script/EngineTests.CountingGameMode"));
	Game.Tick(0.1f);
	UWorld* World = Game.World();
	ASSERT_TRUE(World->GetAuthGameMode()->IsA<ACountingGameMode>());
	ACountingHUD* HUD = World->GetFirstPlayerController()->GetHUD<ACountingHUD>();
	ASSERT_NE(HUD, nullptr);
	// The frame that opened the map drew it already.
	EXPECT_EQ(HUD->Draws, 1);
	Game.Tick(0.1f);
	Game.Tick(0.1f);
	// One draw in the frame that opened the map plus two more ticks.
	EXPECT_EQ(HUD->Draws, 3);
	EXPECT_EQ(HUD->ClipSize, FVector2D(1280.0f, 720.0f));

	const TArray<FCanvasDrawElement>& DrawList = Game.Engine->GetWorldContexts()[0]->GameViewport->GetCanvas()->GetDrawList();
	// Three frames were drawn but one element is left, so the list holds the latest frame and does
	// not pile up.
	ASSERT_EQ(DrawList.Num(), 1);
	EXPECT_EQ(DrawList[0].Position, FVector2D(10.0f, 20.0f));
	EXPECT_EQ(DrawList[0].Size, FVector2D(30.0f, 40.0f));
	EXPECT_EQ(DrawList[0].Color, FLinearColor(FColor(255, 0, 0)));
}

TEST(GameInstance, PlayersStartAtAPlayerStartWhenThereIsOne)
{
	FTestWorld World;
	AGameModeBase* GameMode = World->GetAuthGameMode();
	FString Error;
	APlayerController* Player = GameMode->Login(nullptr, FString(), FString(), Error);
	GameMode->PostLogin(Player);
	// With no player start in the world, the world settings actor serves as the fallback.
	EXPECT_EQ(GameMode->FindPlayerStart(Player), static_cast<AActor*>(World->GetWorldSettings()));

	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("Start"));
	const FVector StartLocation(300.0f, 200.0f, 100.0f);
	const FRotator StartRotation(10.0f, 45.0f, 0.0f);
	APlayerStart* Start = World->SpawnActor<APlayerStart>(StartLocation, StartRotation, Params);
	Start->PlayerStartTag = FName(TEXT("Red"));
	EXPECT_EQ(GameMode->FindPlayerStart(Player, TEXT("Red")), Start);
	// No start carries this tag, so the search falls back to the one that exists.
	EXPECT_EQ(GameMode->FindPlayerStart(Player, TEXT("Blue")), Start);

	APawn* OldPawn = Player->GetPawn();
	// The old pawn is released first, so the restart has to supply a different one.
	Player->UnPossess();
	EXPECT_EQ(OldPawn->GetController(), nullptr);
	GameMode->RestartPlayer(Player);
	ASSERT_NE(Player->GetPawn(), nullptr);
	EXPECT_NE(Player->GetPawn(), OldPawn);
	// The start's rotation was pitch 10, yaw 45; only the yaw reaches the control rotation, so the
	// player does not begin looking up.
	EXPECT_TRUE(Player->GetControlRotation().Equals(FRotator(0.0f, 45.0f, 0.0f), 1.e-3f));
}
