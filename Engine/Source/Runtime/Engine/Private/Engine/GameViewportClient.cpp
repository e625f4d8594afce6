/*
 * Provides the game's viewport: its size, the widgets laid over it and the canvas the HUDs draw
 * on. Widget calls are forwarded to FViewportWidgetHost, a pair of hooks that do nothing until
 * they are set. Draw lends the same canvas to the HUD of each local player in turn.
 */
#include "Engine/GameViewportClient.h"

#include "Engine/Canvas.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

void UGameViewportClient::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
}

void UGameViewportClient::Init(UGameInstance* OwningGameInstance)
{
	GameInstance = OwningGameInstance;
	int32 ResX = 0;
	int32 ResY = 0;
	// A missing, zero or negative value keeps the default for that axis, so "ResX=800" alone
	// changes just the width.
	if (FParse::Value(FCommandLine::Get(), TEXT("ResX="), ResX) && ResX > 0)
	{
		ViewportSize.X = ResX;
	}
	if (FParse::Value(FCommandLine::Get(), TEXT("ResY="), ResY) && ResY > 0)
	{
		ViewportSize.Y = ResY;
	}
	Canvas = NewObject<UCanvas>(this, FName(TEXT("CanvasObject")));
}

UWorld* UGameViewportClient::GetWorld() const
{
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
	OutViewportSize = FVector2D(float(ViewportSize.X), float(ViewportSize.Y));
}

FViewportWidgetHost& FViewportWidgetHost::Get()
{
	static FViewportWidgetHost Host;
	return Host;
}

void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
	if (FViewportWidgetHost::Get().Add)
	{
		FViewportWidgetHost::Get().Add(ViewportContent, ZOrder);
	}
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
	if (FViewportWidgetHost::Get().Remove)
	{
		FViewportWidgetHost::Get().Remove(ViewportContent);
	}
}

void UGameViewportClient::Draw()
{
	UWorld* World = GetWorld();
	if (!World || !Canvas || !GameInstance)
	{
		return;
	}
	// Reset once per frame and not per player, so the HUDs of several players add to the same draw
	// list.
	Canvas->Init(ViewportSize.X, ViewportSize.Y);
	for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		APlayerController* Controller = Player ? Player->GetPlayerController(World) : nullptr;
		if (AHUD* HUD = Controller ? Controller->GetHUD() : nullptr)
		{
			HUD->SetCanvas(Canvas);
			HUD->PostRender();
			// The canvas is lent for the length of PostRender; afterwards the HUD holds no pointer
			// to it.
			HUD->SetCanvas(nullptr);
		}
	}
}
