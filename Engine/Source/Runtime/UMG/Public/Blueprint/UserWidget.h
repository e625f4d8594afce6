#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Engine/World.h"
#include "Layout/Geometry.h"
#include "GameFramework/PlayerController.h"
#include "Templates/SubclassOf.h"
#include "UserWidget.generated.h"

class SObjectWidget;
class UGameViewportClient;
class UWidgetTree;

// A widget made of a tree of widgets, shown on the player's screen with AddToViewport or AddToPlayerScreen.
UCLASS(Abstract)
class UMG_API UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	// Makes the widget tree and runs NativeOnInitialized once; false when already initialised.
	bool Initialize();

	// Puts the widget over the game view at ZOrder (higher draws above); it starts with NativeConstruct.
	void AddToViewport(int32 ZOrder = 0);
	// The same on the owning local player's part of the viewport, which is all of it here (no split screen);
	// false, and nothing shown, without an owning local player.
	bool AddToPlayerScreen(int32 ZOrder = 0);
	// Takes the widget off the viewport (it ends with NativeDestruct) or out of its parent panel.
	virtual void RemoveFromParent() override;
	bool IsInViewport() const { return bIsInViewport; }

	APlayerController* GetOwningPlayer() const { return OwningPlayer; }
	void SetOwningPlayer(APlayerController* InOwningPlayer) { OwningPlayer = InOwningPlayer; }
	virtual UWorld* GetWorld() const override;

	UPROPERTY(Transient)
	UWidgetTree* WidgetTree = nullptr;

protected:
	virtual void NativeOnInitialized() {}
	virtual void NativeConstruct() {}
	virtual void NativeDestruct() {}
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}

	virtual TSharedRef<SWidget> RebuildWidget() override;

private:
	friend class SObjectWidget;
	void TickFromSlate(const FGeometry& MyGeometry, float InDeltaTime);

	UPROPERTY(Transient)
	APlayerController* OwningPlayer = nullptr;

	// The viewport the widget was added to.
	UPROPERTY(Transient)
	UGameViewportClient* ViewportClient = nullptr;

	bool bInitialized = false;
	bool bIsInViewport = false;
	bool bConstructed = false;
};

namespace UMGCreateWidget
{
	UMG_API UUserWidget* Create(UObject* Outer, APlayerController* OwningPlayer, UClass* UserWidgetClass);
}

// A user widget of the class (null when the class is not a user widget), owned by the player's world.
template <typename WidgetT = UUserWidget>
WidgetT* CreateWidget(APlayerController* OwningPlayer, TSubclassOf<UUserWidget> UserWidgetClass = WidgetT::StaticClass())
{
	return Cast<WidgetT>(UMGCreateWidget::Create(OwningPlayer, OwningPlayer, UserWidgetClass));
}

template <typename WidgetT = UUserWidget>
WidgetT* CreateWidget(UWorld* World, TSubclassOf<UUserWidget> UserWidgetClass = WidgetT::StaticClass())
{
	return Cast<WidgetT>(UMGCreateWidget::Create(World, nullptr, UserWidgetClass));
}
