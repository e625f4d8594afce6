/*
 * Declares a push button on top of the border widget, which supplies the child slot and the
 * background. The pressed flag carries state from one input event to the next, and the click
 * handler's reply can travel back to event routing. Loss of mouse capture also ends a press.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SBorder.h"

/* The handler returns a reply to the event. A delegate with a return value has no ExecuteIfBound,
   so test IsBound before executing it. */
DECLARE_DELEGATE_RetVal(FReply, FOnClicked);

/** A clickable border: pressed by the left mouse button, clicked when the button is released over it. */
class SLATE_API SButton : public SBorder
{
public:
	SLATE_BEGIN_ARGS(SButton)
		: _ButtonStyle(nullptr)
		, _TextStyle(nullptr)
		, _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _ContentPadding(FMargin(4.f, 2.f))
		, _ButtonColorAndOpacity(FLinearColor::White)
		, _ForegroundColor(FSlateColor::UseForeground())
		, _IsFocusable(true)
		{}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_ATTRIBUTE(FSlateColor, ButtonColorAndOpacity)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ARGUMENT(bool, IsFocusable)
		SLATE_EVENT(FOnClicked, OnClicked)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	bool IsPressed() const { return bIsPressed; }
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = MoveTemp(InOnClicked); }
	void SetButtonStyle(const FButtonStyle* InButtonStyle);
	/* Kept apart from the slot's own padding, which SBorder::SetPadding would write directly. */
	void SetContentPadding(const TAttribute<FMargin>& InContentPadding) { ContentPadding = InContentPadding; }

	virtual bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	/* Capture can go before the button-up event arrives; without this reset the button would stay
	   pressed. No click is run. */
	virtual void OnMouseCaptureLost() override { bIsPressed = false; }

private:
	FMargin GetCombinedPadding() const;
	const FSlateBrush* GetBorderImageForState() const;
	/** Runs the click handler; the caller must hold a strong reference, for the handler may let the button go. */
	FReply ExecuteOnClick();

	/* A value, not a pointer, so later edits to the caller's style object do not show here by
	   themselves. */
	FButtonStyle Style;
	TAttribute<FMargin> ContentPadding;
	FOnClicked OnClicked;
	bool bIsFocusable = true;
	bool bIsPressed = false;
};
