/*
 * Runs a standalone game around one game instance, one world context and one viewport. Init wires
 * these together, Start loads the first map, and Tick advances the world, performs pending travel,
 * draws the HUDs and collects garbage at intervals. PreExit takes it all down again.
 */
#include "Engine/GameEngine.h"

#include "CoreGlobals.h"
#include "Engine/Canvas.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"

void UGameEngine::Init()
{
	Super::Init();
	// This finds just classes that are already in memory. An unknown name, or a class not derived
	// from UGameInstance, is replaced by UGameInstance below.
	UClass* GameInstanceClass = GameInstanceClassName.IsEmpty()
		? nullptr
		: Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *GameInstanceClassName));
	if (!GameInstanceClass || !GameInstanceClass->IsChildOf(UGameInstance::StaticClass()))
	{
		GameInstanceClass = UGameInstance::StaticClass();
	}
	FWorldContext& Context = CreateNewWorldContext(EWorldType::Game);
	GameInstance = NewObject<UGameInstance>(this, GameInstanceClass);
	GameInstance->InitializeStandalone(&Context);

	UGameViewportClient* Viewport = NewObject<UGameViewportClient>(this);
	Viewport->Init(GameInstance);
	Context.GameViewport = Viewport;
	FString Error;
	if (ULocalPlayer* Player = GameInstance->CreateInitialPlayer(Error))
	{
		Player->ViewportClient = Viewport;
	}
	// Comes last, so that subsystems starting up here find the context, viewport and first player
	// in place.
	GameInstance->Init();
}

void UGameEngine::Start()
{
	if (!GameInstance)
	{
		return;
	}
	const FString URL = GetStartURL(FCommandLine::Get());
	FString Error;
	// No URL on the command line, or one whose map does not exist, leads to the default map.
	if (URL.IsEmpty() || !LoadMap(*GameInstance->GetWorldContext(), URL, Error))
	{
		LoadMap(*GameInstance->GetWorldContext(), GetDefaultMapName(), Error);
	}
}

void UGameEngine::PreExit()
{
	// The worlds go first, since tearing one down still walks the game instance's local players,
	// which Shutdown empties.
	Super::PreExit();
	if (GameInstance)
	{
		GameInstance->Shutdown();
	}
}

UWorld* UGameEngine::GetGameWorld() const
{
	return (GameInstance && GameInstance->GetWorldContext()) ? GameInstance->GetWorldContext()->World() : nullptr;
}

void UGameEngine::Tick(float DeltaSeconds, bool bIdleMode)
{
	if (UWorld* World = GetGameWorld())
	{
		World->Tick(LEVELTICK_All, DeltaSeconds);
	}
	if (GameInstance && GameInstance->GetWorldContext())
	{
		// Travel waits until the world has finished its tick, because LoadMap destroys that world.
		TickWorldTravel(*GameInstance->GetWorldContext());
	}
	// The world is fetched again here, since travel may just have replaced it.
	DrawHUDs(GetGameWorld());

	TimeSinceLastPurge += DeltaSeconds;
	if (TimeSinceLastPurge >= TimeBetweenPurgingPendingKillObjects)
	{
		TimeSinceLastPurge = 0.0f;
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	}
}

void UGameEngine::DrawHUDs(UWorld* World)
{
	if (!World || !GameInstance || !GameInstance->GetWorldContext())
	{
		return;
	}
	if (UGameViewportClient* Viewport = GameInstance->GetWorldContext()->GameViewport)
	{
		Viewport->Draw();
	}
}
