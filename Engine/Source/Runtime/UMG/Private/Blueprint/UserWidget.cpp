/*
 * Takes a user widget from creation through display to removal. Create makes the object and
 * initialises it, RebuildWidget wraps the tree's root in an SObjectWidget, and AddToViewport and
 * RemoveFromParent move it on and off the screen. The flags bInitialized, bIsInViewport and
 * bConstructed keep the Native callbacks paired and stop repeated calls from running them twice.
 */
#include "Blueprint/UserWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Slate/SObjectWidget.h"

namespace
{
	/** The game viewport of the widget's world, as its world context names it. */
	UGameViewportClient* FindGameViewport(const UUserWidget* Widget)
	{
		UWorld* World = Widget->GetWorld();
		const FWorldContext* Context = GEngine && World ? GEngine->GetWorldContextFromWorld(World) : nullptr;
		return Context ? Context->GameViewport : nullptr;
	}
}

UUserWidget* UMGCreateWidget::Create(UObject* Outer, APlayerController* OwningPlayer, UClass* UserWidgetClass)
{
	// A null OwningPlayer is accepted, unlike a null outer or class; GetWorld then falls back to
	// the outer chain.
	if (!Outer || !UserWidgetClass || !UserWidgetClass->IsChildOf(UUserWidget::StaticClass()) || UserWidgetClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UUserWidget* Widget = NewObject<UUserWidget>(Outer, UserWidgetClass);
	// The player is set before Initialize so that NativeOnInitialized can already use it, for
	// instance through GetWorld.
	Widget->SetOwningPlayer(OwningPlayer);
	Widget->Initialize();
	return Widget;
}

bool UUserWidget::Initialize()
{
	if (bInitialized)
	{
		return false;
	}
	// Set before the callback, so a nested Initialize returns false and does not replace the tree.
	bInitialized = true;
	WidgetTree = NewObject<UWidgetTree>(this, FName(TEXT("WidgetTree")));
	NativeOnInitialized();
	return true;
}

UWorld* UUserWidget::GetWorld() const
{
	if (OwningPlayer)
	{
		return OwningPlayer->GetWorld();
	}
	// Without a player, the nearest UWorld among the outers is used, or null if there is none.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (UWorld* World = Cast<UWorld>(Outer))
		{
			return World;
		}
	}
	return nullptr;
}

TSharedRef<SWidget> UUserWidget::RebuildWidget()
{
	// Does nothing after Create, but covers a widget object that was made without it.
	Initialize();
	UWidget* Root = WidgetTree ? WidgetTree->RootWidget : nullptr;
	TSharedRef<SObjectWidget> Built = SNew(SObjectWidget)[Root ? Root->TakeWidget() : SNullWidget::NullWidget];
	Built->SetWidgetObject(this);
	return Built;
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	UGameViewportClient* Viewport = FindGameViewport(this);
	// A widget already shown keeps its place: calling again with another ZOrder has no effect.
	if (bIsInViewport || !Viewport)
	{
		return;
	}
	const TSharedRef<SWidget> Widget = TakeWidget();
	bIsInViewport = true;
	// Remembered so that removal goes to the viewport that was used here, without looking it up
	// through the world again.
	ViewportClient = Viewport;
	if (!bConstructed)
	{
		bConstructed = true;
		// Runs once the Slate widget exists but before it is added to the viewport.
		NativeConstruct();
	}
	Viewport->AddViewportWidgetContent(Widget, ZOrder);
}

bool UUserWidget::AddToPlayerScreen(int32 ZOrder)
{
	if (!OwningPlayer || !OwningPlayer->GetLocalPlayer())
	{
		return false;
	}
	AddToViewport(ZOrder);
	// Also true when the widget was on screen before this call; false when no viewport was found.
	return bIsInViewport;
}

void UUserWidget::RemoveFromParent()
{
	if (!bIsInViewport)
	{
		// A widget that AddToViewport did not place is left to the base class, and NativeDestruct
		// is not called from here.
		Super::RemoveFromParent();
		return;
	}
	// State is cleared before calling out, so a nested RemoveFromParent does not take the viewport
	// path a second time.
	bIsInViewport = false;
	UGameViewportClient* Viewport = ViewportClient;
	ViewportClient = nullptr;
	if (const TSharedPtr<SWidget> Widget = GetCachedWidget())
	{
		if (Viewport)
		{
			Viewport->RemoveViewportWidgetContent(Widget.ToSharedRef());
		}
	}
	if (bConstructed)
	{
		// Clearing the flag lets the next AddToViewport run NativeConstruct again.
		bConstructed = false;
		NativeDestruct();
	}
}

void UUserWidget::TickFromSlate(const FGeometry& MyGeometry, float InDeltaTime)
{
	// Drops ticks that arrive before NativeConstruct is due or after removal from the viewport.
	if (bConstructed)
	{
		NativeTick(MyGeometry, InDeltaTime);
	}
}
