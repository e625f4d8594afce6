/*
 * Lets widgets query input state through one global application pointer. Focus and capture are
 * weak references, so neither keeps a widget alive.
 */
#pragma once

#include "CoreMinimal.h"

class SWidget;

/** The focus, capture and hover state widgets ask about; the application that routes input owns it. */
class SLATECORE_API FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase() = default;

	static bool IsInitialized() { return CurrentBaseApplication != nullptr; }
	/* Requires IsInitialized(); there is no check here. */
	static FSlateApplicationBase& Get() { return *CurrentBaseApplication; }

	/* Null when nothing has focus or the focused widget has been destroyed. */
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return FocusedWidget.Pin(); }
	TSharedPtr<SWidget> GetMouseCaptor() const { return MouseCaptor.Pin(); }
	/* Without the null test, a null Widget would compare equal to an empty focus. */
	bool HasFocus(const SWidget* Widget) const { return Widget && FocusedWidget.Pin().Get() == Widget; }
	bool DoesWidgetHaveMouseCapture(const SWidget* Widget) const { return Widget && MouseCaptor.Pin().Get() == Widget; }

protected:
	static FSlateApplicationBase* CurrentBaseApplication;

	TWeakPtr<SWidget> FocusedWidget;
	TWeakPtr<SWidget> MouseCaptor;
};
