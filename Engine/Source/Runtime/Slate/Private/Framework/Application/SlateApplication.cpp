/*
 * Runs the widget tree under one viewport overlay: Tick advances the clock, fires timers, lays out
 * and paints, and the Process functions route input to widgets. Painting fills the hit-test grid,
 * and input arriving between ticks is resolved against that last painted layout. An event travels
 * from the innermost widget outwards until one handles it, and the replies change mouse capture
 * and focus through ProcessReply. Focus, capture and hover are held weakly, so a closed widget
 * simply drops out, while paths hold strong references for the duration of a call.
 */
#include "Framework/Application/SlateApplication.h"

#include "Layout/Children.h"
#include "Widgets/SOverlay.h"

FSlateApplication* FSlateApplication::CurrentApplication = nullptr;

namespace
{
	/** A widget's descendants first-to-last, as strong references, so that timers may change the tree. */
	void GatherWidgets(const TSharedRef<SWidget>& Widget, TArray<TSharedRef<SWidget>>& OutWidgets)
	{
		OutWidgets.Add(Widget);
		// Null for a widget that has no child container, which ends the recursion.
		if (FChildren* Children = Widget->GetChildren())
		{
			for (int32 Index = 0; Index < Children->Num(); ++Index)
			{
				GatherWidgets(Children->GetChildAt(Index), OutWidgets);
			}
		}
	}

	/** Focus handlers may hand focus on; a chain longer than this is a loop. */
	constexpr int32 MaxFocusChangeDepth = 8;
}

void FSlateApplication::Create()
{
	// A second call keeps the existing application, so its widgets and focus survive.
	if (!CurrentApplication)
	{
		CurrentApplication = new FSlateApplication();
		CurrentBaseApplication = CurrentApplication;
	}
}

void FSlateApplication::Shutdown()
{
	// Deleting null does nothing, so this may be called without Create. Both static pointers are
	// cleared, since they refer to the same object.
	delete CurrentApplication;
	CurrentApplication = nullptr;
	CurrentBaseApplication = nullptr;
}

FSlateApplication::FSlateApplication()
	: Renderer(MakeUnique<FSlateRenderer>())
	, ViewportOverlay(SNew(SOverlay))
{
	// Widgets made before the first tick schedule their timers on this application's clock, not the last one's.
	SWidget::SetCurrentTime(CurrentTime);
}

FSlateApplication::~FSlateApplication() = default;

void FSlateApplication::AddViewportContent(const TSharedRef<SWidget>& Content, int32 ZOrder)
{
	ViewportOverlay->AddSlot(ZOrder)[Content];
}

bool FSlateApplication::RemoveViewportContent(const TSharedRef<SWidget>& Content)
{
	return ViewportOverlay->RemoveSlot(Content);
}

void FSlateApplication::RemoveAllViewportContent()
{
	ViewportOverlay->ClearChildren();
}

// Runs one frame in a fixed order. The clock moves first, so timers see the new time; timers run
// before layout, so their changes show in the same frame; and layout comes before painting, which
// needs the computed sizes.
void FSlateApplication::Tick(float DeltaTime)
{
	CurrentTime += DeltaTime;
	SWidget::SetCurrentTime(CurrentTime);

	// A snapshot: a widget that a timer adds waits until the next tick, and one that a timer
	// removes stays alive and still gets its turn.
	TArray<TSharedRef<SWidget>> Widgets;
	GatherWidgets(ViewportOverlay, Widgets);
	for (const TSharedRef<SWidget>& Widget : Widgets)
	{
		Widget->ExecuteActiveTimers(CurrentTime, DeltaTime);
	}

	ViewportOverlay->SlatePrepass(ApplicationScale);
	// Paint fills the grid again through FPaintArgs. Without clearing it, widgets that have moved
	// or closed could still be hit.
	HittestGrid.Clear();
	ElementList.ResetElementList();
	// The root's size is in unscaled units: a 1920 by 1080 viewport at scale 2 is laid out as 960
	// by 540 and then scaled up.
	const FGeometry RootGeometry = FGeometry::MakeRoot(ViewportSize / ApplicationScale, ApplicationScale);
	ViewportOverlay->Paint(FPaintArgs(&HittestGrid, CurrentTime, DeltaTime), RootGeometry, RootGeometry.GetLayoutBoundingRect(),
		ElementList, 0, FWidgetStyle(), true);
}

// Moves focus and tells both widgets; a null widget clears focus. It returns true when focus is
// already there, and false when the widget does not accept focus or the nesting limit is reached,
// in which case nothing changes.
bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	const TSharedPtr<SWidget> OldFocus = FocusedWidget.Pin();
	if (OldFocus == OptionalWidgetToFocus)
	{
		return true;
	}
	if (OptionalWidgetToFocus && !OptionalWidgetToFocus->SupportsKeyboardFocus())
	{
		return false;
	}
	if (FocusChangeDepth >= MaxFocusChangeDepth)
	{
		return false;
	}
	++FocusChangeDepth;
	// Set before the handlers run, so that they see the new state and a nested focus change starts
	// from it.
	FocusedWidget = OptionalWidgetToFocus;
	const FFocusEvent FocusEvent(ReasonFocusIsChanging);
	if (OldFocus)
	{
		OldFocus->OnFocusLost(FocusEvent);
	}
	// OnFocusLost may have moved focus elsewhere. The nested call has then dealt with the new
	// holder, and this widget must not be told that it has focus.
	if (OptionalWidgetToFocus && FocusedWidget.Pin() == OptionalWidgetToFocus)
	{
		// The reply can ask for another focus change, which comes back into this function; the
		// depth counter ends two widgets passing focus to each other forever.
		ProcessReply(OptionalWidgetToFocus->OnFocusReceived(OptionalWidgetToFocus->GetCachedGeometry(), FocusEvent));
	}
	--FocusChangeDepth;
	return true;
}

// The user index is not used: there is one focus, shared by all users.
bool FSlateApplication::SetUserFocus(uint32 InUserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	return SetKeyboardFocus(WidgetToFocus, ReasonFocusIsChanging);
}

void FSlateApplication::SetAllUserFocus(const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	SetKeyboardFocus(WidgetToFocus, ReasonFocusIsChanging);
}

void FSlateApplication::ClearKeyboardFocus(EFocusCause ReasonFocusIsChanging)
{
	SetKeyboardFocus(nullptr, ReasonFocusIsChanging);
}

void FSlateApplication::ReleaseMouseCapture()
{
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
	{
		// Cleared before the callback, so a handler that releases capture again finds none and
		// does not recurse.
		MouseCaptor.Reset();
		Captor->OnMouseCaptureLost();
	}
}

FSlateApplication::FWidgetPath FSlateApplication::PathFromWidget(const TSharedPtr<SWidget>& Widget) const
{
	FWidgetPath Path;
	if (!Widget)
	{
		return Path;
	}
	const int32 Index = HittestGrid.FindWidget(Widget.Get());
	if (Index != INDEX_NONE)
	{
		// The path is ordered from the widget itself outwards to its ancestors, with a geometry at
		// the same index for each widget.
		HittestGrid.GetBubblePath(Index, Path.Widgets, Path.Geometries);
	}
	else
	{
		// Not painted yet (focused before the first layout): the widget alone.
		Path.Widgets.Add(Widget.ToSharedRef());
		Path.Geometries.Add(Widget->GetCachedGeometry());
	}
	return Path;
}

FSlateApplication::FWidgetPath FSlateApplication::PointerPath(const FVector2D& ScreenPosition) const
{
	// While a widget has capture, it and its ancestors get the pointer events wherever the cursor
	// is. If it has been destroyed, the weak pointer is empty and normal hit testing resumes.
	if (const TSharedPtr<SWidget> Captor = MouseCaptor.Pin())
	{
		return PathFromWidget(Captor);
	}
	FWidgetPath Path;
	const int32 Index = HittestGrid.FindTopmostAt(ScreenPosition);
	// With nothing under the cursor the path stays empty, and Route then returns false.
	if (Index != INDEX_NONE)
	{
		HittestGrid.GetBubblePath(Index, Path.Widgets, Path.Geometries);
	}
	return Path;
}

bool FSlateApplication::Route(const FWidgetPath& Path, TFunctionRef<FReply(SWidget&, const FGeometry&)> Handler)
{
	for (int32 Index = 0; Index < Path.Widgets.Num(); ++Index)
	{
		const FReply Reply = Handler(*Path.Widgets[Index], Path.Geometries[Index]);
		// The reply is carried out even if the event was not handled, so a widget can take capture
		// or focus and still let the event travel on.
		ProcessReply(Reply);
		if (Reply.IsEventHandled())
		{
			return true;
		}
	}
	return false;
}

void FSlateApplication::ProcessReply(const FReply& Reply)
{
	// Release comes before capture, so a reply asking for both ends with the new captor in place.
	// For focus, a named recipient takes precedence over a release.
	if (Reply.ShouldReleaseMouse())
	{
		ReleaseMouseCapture();
	}
	if (const TSharedPtr<SWidget>& Captor = Reply.GetMouseCaptor())
	{
		MouseCaptor = Captor;
	}
	if (const TSharedPtr<SWidget>& Recipient = Reply.GetUserFocusRecepient())
	{
		SetKeyboardFocus(Recipient, Reply.GetFocusCause());
	}
	else if (Reply.ShouldReleaseUserFocus())
	{
		ClearKeyboardFocus(Reply.GetFocusCause());
	}
}

// Compares the new path with the widgets hovered before. Moving from one button to its neighbour
// in the same panel sends leave to the first and enter to the second, while the panel, being in
// both paths, gets neither.
void FSlateApplication::UpdateHover(const FWidgetPath& Path, const FPointerEvent& MouseEvent)
{
	// Strong references: leave and enter handlers may close widgets.
	TArray<TSharedRef<SWidget>> Left;
	for (const TWeakPtr<SWidget>& Weak : HoveredWidgets)
	{
		if (const TSharedPtr<SWidget> Widget = Weak.Pin())
		{
			if (!Path.Widgets.Contains(Widget.ToSharedRef()))
			{
				Left.Add(Widget.ToSharedRef());
			}
		}
	}
	for (const TSharedRef<SWidget>& Widget : Left)
	{
		Widget->OnMouseLeave(MouseEvent);
		Widget->SetHoveredByApplication(false, false);
	}

	TArray<TWeakPtr<SWidget>> NowHovered;
	// Enters from the outermost widget inwards, so a parent is told before its child. Index 0 is
	// the innermost and the only one marked as directly hovered.
	for (int32 Index = Path.Widgets.Num() - 1; Index >= 0; --Index)
	{
		const TSharedRef<SWidget>& Widget = Path.Widgets[Index];
		if (!Widget->IsHovered())
		{
			Widget->OnMouseEnter(Path.Geometries[Index], MouseEvent);
		}
		Widget->SetHoveredByApplication(true, Index == 0);
		NowHovered.Add(Widget);
	}
	HoveredWidgets = MoveTemp(NowHovered);
}

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
	return Route(FocusPath(), [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyDown(Geometry, InKeyEvent); });
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
	return Route(FocusPath(), [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyUp(Geometry, InKeyEvent); });
}

bool FSlateApplication::ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent)
{
	return Route(FocusPath(), [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyChar(Geometry, InCharacterEvent); });
}

bool FSlateApplication::ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic)
{
	CursorPosition = MouseEvent.GetScreenSpacePosition();
	const FWidgetPath Path = PointerPath(CursorPosition);
	// Hover is updated first, so a widget gets its enter call before its first move event.
	UpdateHover(Path, MouseEvent);
	return Route(Path, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnMouseMove(Geometry, MouseEvent); });
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& MouseEvent)
{
	CursorPosition = MouseEvent.GetScreenSpacePosition();
	const FWidgetPath Path = PointerPath(CursorPosition);
	UpdateHover(Path, MouseEvent);
	// Remembered so that a focus change made by a handler can be told apart from none.
	const TSharedPtr<SWidget> FocusBefore = FocusedWidget.Pin();
	const bool bHandled = Route(Path, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnMouseButtonDown(Geometry, MouseEvent); });

	// A click focuses the innermost focusable widget under it, unless a handler moved focus itself.
	if (FocusedWidget.Pin() == FocusBefore)
	{
		// This runs whether or not the click was handled, and stops at the first focusable widget.
		// If there is none, the current focus stays.
		for (const TSharedRef<SWidget>& Widget : Path.Widgets)
		{
			if (Widget->SupportsKeyboardFocus())
			{
				SetKeyboardFocus(Widget, EFocusCause::Mouse);
				break;
			}
		}
	}
	return bHandled;
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent)
{
	CursorPosition = MouseEvent.GetScreenSpacePosition();
	const FWidgetPath Path = PointerPath(CursorPosition);
	const bool bHandled = Route(Path, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnMouseButtonUp(Geometry, MouseEvent); });
	// Capture lasts until the last button is up, so letting go of one of two held buttons does not
	// end a drag. It is released after routing, so the captor still receives this event.
	if (MouseEvent.GetPressedButtons().Num() == 0)
	{
		ReleaseMouseCapture();
	}
	return bHandled;
}

bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// Goes by the position in the wheel event, and leaves the stored cursor position and the hover
	// state alone.
	const FWidgetPath Path = PointerPath(InWheelEvent.GetScreenSpacePosition());
	return Route(Path, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnMouseWheel(Geometry, InWheelEvent); });
}
