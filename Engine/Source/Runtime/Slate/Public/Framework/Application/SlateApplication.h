#pragma once

#include "CoreMinimal.h"
#include "Application/SlateApplicationBase.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/HittestGrid.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "Templates/Function.h"

class FCanvasDrawList;
class FGenericWindow;
class SOverlay;
class SWidget;

/**
 * The widget toolkit's application: one virtual window the size of the game viewport, scaled by the DPI scale,
 * whose content is an overlay of widgets in z-order. It owns keyboard focus, mouse capture and hover, routes
 * input events (bubbling from the focused or hovered widget up through its parents), runs the widgets' active
 * timers, lays them out and paints them into a draw list the renderer draws over the game.
 */
class SLATE_API FSlateApplication : public FSlateApplicationBase
{
public:
	static void Create();
	static void Shutdown();
	static bool IsInitialized() { return CurrentApplication != nullptr; }
	static FSlateApplication& Get() { return *CurrentApplication; }

	// The virtual window

	/** Viewport size in pixels. */
	void SetViewportSize(const FVector2D& InSizeInPixels) { ViewportSize = InSizeInPixels; }
	const FVector2D& GetViewportSize() const { return ViewportSize; }
	/** Pixels per layout unit. */
	void SetApplicationScale(float InScale) { ApplicationScale = InScale > 0.f ? InScale : 1.f; }
	float GetApplicationScale() const { return ApplicationScale; }

	/** Puts a widget over the game view, above widgets of lower or equal z-order. */
	void AddViewportContent(const TSharedRef<SWidget>& Content, int32 ZOrder);
	/** False when the widget was not in the overlay. */
	bool RemoveViewportContent(const TSharedRef<SWidget>& Content);
	void RemoveAllViewportContent();

	// The frame

	/** Runs active timers, lays out and paints the viewport's widgets. */
	void Tick(float DeltaTime);
	const FSlateWindowElementList& GetDrawElements() const { return ElementList; }
	/** Appends this frame's widget drawing to the renderer's 2D list. */
	void DrawToCanvas(FCanvasDrawList& DrawList) const { Renderer->DrawWindow(ElementList, DrawList); }
	FSlateRenderer* GetRenderer() const { return Renderer.Get(); }
	double GetCurrentTime() const { return CurrentTime; }
	const FHittestGrid& GetHittestGrid() const { return HittestGrid; }

	// Focus

	bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	bool SetUserFocus(uint32 InUserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void SetAllUserFocus(const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	/** Hands the keyboard back to the game: no widget keeps focus, so keys reach the player's input. */
	void SetAllUserFocusToGameViewport(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly) { ClearKeyboardFocus(ReasonFocusIsChanging); }
	void ClearUserFocus(uint32 InUserIndex, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly) { ClearKeyboardFocus(ReasonFocusIsChanging); }
	TSharedPtr<SWidget> GetUserFocusedWidget(uint32 InUserIndex) const { return GetKeyboardFocusedWidget(); }

	// Mouse

	FVector2D GetCursorPos() const { return CursorPosition; }
	bool HasAnyMouseCaptor() const { return MouseCaptor.IsValid(); }
	void ReleaseMouseCapture();

	// Input entry points; each returns whether a widget handled the event.

	bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent);
	bool ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic = false);
	bool ProcessMouseButtonDownEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent = nullptr);

private:
	/** Strong references to a routing path, innermost first, so that handlers may close the widgets they run in. */
	struct FWidgetPath
	{
		TArray<TSharedRef<SWidget>> Widgets;
		TArray<FGeometry> Geometries;
	};

	FSlateApplication();
	~FSlateApplication();

	FWidgetPath PathFromWidget(const TSharedPtr<SWidget>& Widget) const;
	FWidgetPath FocusPath() const { return PathFromWidget(FocusedWidget.Pin()); }
	/** The captor's path while the mouse is captured, else the path under the cursor. */
	FWidgetPath PointerPath(const FVector2D& ScreenPosition) const;
	/** Offers the event to each widget of the path until one handles it; applies every reply. */
	bool Route(const FWidgetPath& Path, TFunctionRef<FReply(SWidget&, const FGeometry&)> Handler);
	void ProcessReply(const FReply& Reply);
	void UpdateHover(const FWidgetPath& Path, const FPointerEvent& MouseEvent);

	static FSlateApplication* CurrentApplication;

	TUniquePtr<FSlateRenderer> Renderer;
	TSharedRef<SOverlay> ViewportOverlay;
	FSlateWindowElementList ElementList;
	FHittestGrid HittestGrid;
	TArray<TWeakPtr<SWidget>> HoveredWidgets;
	FVector2D ViewportSize = FVector2D(1280.f, 720.f);
	FVector2D CursorPosition = FVector2D(0.f, 0.f);
	float ApplicationScale = 1.f;
	double CurrentTime = 0.0;
	int32 FocusChangeDepth = 0;
};
