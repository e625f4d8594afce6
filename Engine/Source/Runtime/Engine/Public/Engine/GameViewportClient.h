#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/Object.h"
#include "GameViewportClient.generated.h"

class UGameInstance;
class UCanvas;
class SWidget;

// Where the game viewport's widget overlay lives: the widget toolkit installs itself here when it loads.
struct ENGINE_API FViewportWidgetHost
{
	TFunction<void(const TSharedRef<SWidget>&, int32)> Add;
	TFunction<void(const TSharedRef<SWidget>&)> Remove;
	// Gives the widget keyboard focus; null hands the keyboard to the game.
	TFunction<void(const TSharedPtr<SWidget>&)> Focus;

	static FViewportWidgetHost& Get();
};

// The game's viewport: its size (-ResX=/-ResY=, else 1280x720) and the canvas its HUDs draw on.
UCLASS(Transient)
class ENGINE_API UGameViewportClient : public UObject
{
	GENERATED_BODY()

public:
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	void Init(UGameInstance* OwningGameInstance);
	virtual UWorld* GetWorld() const override;

	void GetViewportSize(FVector2D& OutViewportSize) const;
	FIntPoint GetViewportSizeXY() const { return ViewportSize; }
	void SetViewportSize(FIntPoint NewSize) { ViewportSize = NewSize; }
	UCanvas* GetCanvas() const { return Canvas; }
	// The mouse in viewport pixels, as the platform last reported it; false before it has.
	bool GetMousePosition(FVector2D& OutMousePosition) const
	{
		OutMousePosition = MousePosition;
		return bHasMousePosition;
	}
	void SetMousePosition(const FVector2D& InMousePosition)
	{
		MousePosition = InMousePosition;
		bHasMousePosition = true;
	}

	// Puts a widget over the game view, above widgets of lower z-order; without the widget toolkit nothing shows.
	void AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder = 0);
	void RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent);

	// Starts the frame's canvas and lets each local player controller's HUD draw on it.
	virtual void Draw();

	UPROPERTY(Transient)
	UGameInstance* GameInstance = nullptr;

private:
	UPROPERTY(Transient)
	UCanvas* Canvas = nullptr;

	FIntPoint ViewportSize = FIntPoint(1280, 720);
	FVector2D MousePosition = FVector2D::ZeroVector;
	bool bHasMousePosition = false;
};
