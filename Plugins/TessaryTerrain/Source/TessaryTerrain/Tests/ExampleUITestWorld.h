#pragma once

#include "Components/SceneComponent.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/GameEngine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Examples/TessaryExampleHUD.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "TessaryTerrain.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// A running widget toolkit the size of a 1920x1080 game viewport, shut down with the test.
class FExampleUIAppTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		FSlateApplication::Create();
		App().SetViewportSize(FVector2D(1920.0f, 1080.0f));
		// Widgets keep the clock of the last application that ticked; start them on this one's.
		App().Tick(0.0f);
	}
	void TearDown() override { FSlateApplication::Shutdown(); }

	static FSlateApplication& App() { return FSlateApplication::Get(); }

	static FPointerEvent Pointer(const FVector2D& Position, bool bLeftDown, bool bLeftEffecting)
	{
		TSet<FName> Pressed;
		if (bLeftDown)
		{
			Pressed.Add(SlateKeys::LeftMouseButton());
		}
		return FPointerEvent(0, Position, Position, Pressed, bLeftEffecting ? SlateKeys::LeftMouseButton() : NAME_None, 0.0f);
	}

	static void Click(const FVector2D& Position)
	{
		App().ProcessMouseMoveEvent(Pointer(Position, false, false));
		App().ProcessMouseButtonDownEvent(nullptr, Pointer(Position, true, true));
		App().ProcessMouseButtonUpEvent(Pointer(Position, false, true));
	}

	static bool Key(const TCHAR* KeyName)
	{
		const FKeyEvent Event(FName(KeyName), FModifierKeysState(), 0, false);
		const bool bHandled = App().ProcessKeyDownEvent(Event);
		App().ProcessKeyUpEvent(Event);
		return bHandled;
	}

	static void Type(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			App().ProcessKeyCharEvent(FCharacterEvent(Text[Index]));
		}
	}
};

// A game world shown in a game viewport, with a small terrain (optional) and one local player whose HUD is the
// example HUD, drawn on a canvas that keeps its draw calls. The pawn is PawnClass, spawned at PawnAt.
class FExampleHUDWorld
{
public:
	explicit FExampleHUDWorld(bool bWithTerrain = true, UClass* PawnClass = APawn::StaticClass(), const FVector& PawnAt = FVector(0.0f, 0.0f, 5000.0f))
	{
		Engine = NewObject<UGameEngine>(GetTransientPackage());
		Engine->AddToRoot();
		GEngine = Engine;
		World = UWorld::CreateWorld(EWorldType::Game);
		FWorldContext& Context = Engine->CreateNewWorldContext(EWorldType::Game);
		Context.SetCurrentWorld(World);
		Viewport = NewObject<UGameViewportClient>(Engine);
		Viewport->AddToRoot();
		Context.GameViewport = Viewport;
		if (bWithTerrain)
		{
			Terrain = World->SpawnActor<ATessaryTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
			Terrain->ChunkSize = 1000.0f;
			Terrain->ChunkResolution = 4;
			Terrain->ViewDistance = 1;
			Terrain->CollisionDistance = 0;
		}
		World->SetGameMode(FString());
		World->InitializeActorsForPlay(FString());
		World->BeginPlay();

		FString Error;
		Controller = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
		Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("HUDTestPlayer"))));
		World->GetAuthGameMode()->PostLogin(Controller);
		Pawn = World->SpawnActor<APawn>(PawnClass, PawnAt, FRotator::ZeroRotator);
		if (!Pawn->GetRootComponent())
		{
			USceneComponent* Root = NewObject<USceneComponent>(Pawn, FName(TEXT("Root")));
			Pawn->SetRootComponent(Root);
			Root->RegisterComponent();
			Pawn->SetActorLocation(PawnAt);
		}
		Controller->Possess(Pawn);
		Controller->ClientSetHUD(ATessaryExampleHUD::StaticClass());
		HUD = Controller->GetHUD<ATessaryExampleHUD>();
		Canvas = NewObject<UCanvas>();
		Canvas->AddToRoot();
	}

	~FExampleHUDWorld()
	{
		Engine->DestroyWorldContext(World);
		World->DestroyWorld();
		Canvas->RemoveFromRoot();
		Viewport->RemoveFromRoot();
		Engine->RemoveFromRoot();
		GEngine = nullptr;
		CollectGarbage();
	}

	// Advances the world's clocks by Seconds, then draws one HUD frame on a fresh canvas of that size.
	const TArray<FCanvasDrawElement>& Frame(float Seconds = 1.0f / 30.0f, int32 SizeX = 1920, int32 SizeY = 1080)
	{
		if (Seconds > 0.0f)
		{
			World->Tick(LEVELTICK_All, Seconds);
		}
		Canvas->Init(SizeX, SizeY);
		HUD->SetCanvas(Canvas);
		HUD->PostRender();
		return Canvas->GetDrawList();
	}

	// Null the context's viewport for a world no viewport shows.
	FWorldContext& Context() const { return *Engine->GetWorldContextFromWorld(World); }

	UGameEngine* Engine = nullptr;
	UGameViewportClient* Viewport = nullptr;
	UWorld* World = nullptr;
	ATessaryTerrain* Terrain = nullptr;
	APlayerController* Controller = nullptr;
	APawn* Pawn = nullptr;
	ATessaryExampleHUD* HUD = nullptr;
	UCanvas* Canvas = nullptr;
};

// The first text element drawing exactly Text; null when there is none.
inline const FCanvasDrawElement* FindText(const TArray<FCanvasDrawElement>& Elements, const FString& Text)
{
	for (const FCanvasDrawElement& Element : Elements)
	{
		if (Element.Kind == FCanvasDrawElement::EKind::Text && Element.Text == Text)
		{
			return &Element;
		}
	}
	return nullptr;
}
