/*
 * Collects a handler's answer as data: Handled or Unhandled starts it, chained setters add focus
 * and capture requests, and the application reads them afterwards. Nothing changes focus or
 * capture here.
 */
#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

class SWidget;

/** What a widget's event handler answers: whether it handled the event, and what the application should do next. */
class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

	/* Returns a reference for chaining. Store or return the result by value, because a reference
	   into a chain begun with Handled() dangles once the statement ends. */
	FReply& SetUserFocus(TSharedRef<SWidget> GiveMeFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly)
	{
		FocusRecipient = GiveMeFocus;
		FocusCause = ReasonFocusIsChanging;
		/* Cancels an earlier ClearUserFocus, as that one cancels this: the last focus call wins. */
		bReleaseFocus = false;
		return *this;
	}
	FReply& ClearUserFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::Cleared)
	{
		FocusRecipient.Reset();
		FocusCause = ReasonFocusIsChanging;
		bReleaseFocus = true;
		return *this;
	}
	FReply& CaptureMouse(TSharedRef<SWidget> InMouseCaptor)
	{
		MouseCaptor = InMouseCaptor;
		return *this;
	}
	FReply& ReleaseMouseCapture()
	{
		/* Drops a capture requested earlier in the chain. */
		MouseCaptor.Reset();
		bReleaseMouseCapture = true;
		return *this;
	}

	const TSharedPtr<SWidget>& GetUserFocusRecepient() const { return FocusRecipient; }
	bool ShouldReleaseUserFocus() const { return bReleaseFocus; }
	EFocusCause GetFocusCause() const { return FocusCause; }
	const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }

private:
	explicit FReply(bool bInHandled) : bIsHandled(bInHandled) {}

	/* Strong references keep the requested widgets alive as long as the reply exists. */
	TSharedPtr<SWidget> FocusRecipient;
	TSharedPtr<SWidget> MouseCaptor;
	EFocusCause FocusCause = EFocusCause::SetDirectly;
	bool bIsHandled = false;
	bool bReleaseFocus = false;
	bool bReleaseMouseCapture = false;
};
