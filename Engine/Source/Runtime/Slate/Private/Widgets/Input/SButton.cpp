/*
 * Turns a border around arbitrary content into a clickable control. Mouse down sets the pressed
 * flag and captures the mouse; mouse up clears the flag and may fire the click. The padding and
 * border image getters are bound as attributes and read that flag to show the current state.
 */
#include "Widgets/Input/SButton.h"

#include "Styling/CoreStyle.h"
#include "Widgets/Text/STextBlock.h"

void SButton::Construct(const FArguments& InArgs)
{
	Style = InArgs._ButtonStyle ? *InArgs._ButtonStyle : FCoreStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("Button"));
	ContentPadding = InArgs._ContentPadding;
	OnClicked = InArgs._OnClicked;
	bIsFocusable = InArgs._IsFocusable;

	TSharedRef<SWidget> Content = InArgs._Content.Widget;
	if (InArgs._Text.IsSet())
	{
		// A set text takes the place of the content widget passed in.
		Content = SNew(STextBlock).Text(InArgs._Text).TextStyle(InArgs._TextStyle);
	}

	// Style must be filled before this call, since SBorder::Construct already evaluates the image
	// attribute, which reads Style.
	SBorder::Construct(SBorder::FArguments()
		.BorderImage(this, &SButton::GetBorderImageForState)
		.Padding(this, &SButton::GetCombinedPadding)
		.HAlign(InArgs._HAlign)
		.VAlign(InArgs._VAlign)
		.BorderBackgroundColor(InArgs._ButtonColorAndOpacity)
		.ForegroundColor(InArgs._ForegroundColor)
		[Content]);
}

void SButton::SetButtonStyle(const FButtonStyle* InButtonStyle)
{
	if (InButtonStyle)
	{
		Style = *InButtonStyle;
	}
}

FMargin SButton::GetCombinedPadding() const
{
	return ContentPadding.Get() + (bIsPressed ? Style.PressedPadding : Style.NormalPadding);
}

// Returns pointers into the Style member, which SetButtonStyle overwrites in place, so they stay
// valid across a style change. Disabled outranks pressed, and pressed outranks hovered.
const FSlateBrush* SButton::GetBorderImageForState() const
{
	if (!IsEnabled())
	{
		return &Style.Disabled;
	}
	if (bIsPressed)
	{
		return &Style.Pressed;
	}
	return IsHovered() ? &Style.Hovered : &Style.Normal;
}

FReply SButton::ExecuteOnClick()
{
	// With no handler bound, the click still counts as handled.
	return OnClicked.IsBound() ? OnClicked.Execute() : FReply::Handled();
}

FReply SButton::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!IsEnabled() || MouseEvent.GetEffectingButton() != SlateKeys::LeftMouseButton())
	{
		return FReply::Unhandled();
	}
	bIsPressed = true;
	// Capture brings the release here even when the cursor has left the button.
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != SlateKeys::LeftMouseButton())
	{
		return FReply::Unhandled();
	}
	// The flag is cleared before the handler runs, so a handler that queries the button finds it
	// no longer pressed.
	const bool bWasPressed = bIsPressed;
	bIsPressed = false;
	FReply Reply = FReply::Handled();
	if (bWasPressed && IsEnabled() && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		Reply = ExecuteOnClick();
	}
	// Must follow ExecuteOnClick, whose reply replaces the one built above.
	if (HasMouseCapture())
	{
		Reply.ReleaseMouseCapture();
	}
	return Reply;
}

FReply SButton::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	const FName Key = InKeyEvent.GetKey();
	if (IsEnabled() && (Key == SlateKeys::Enter() || Key == SlateKeys::SpaceBar()))
	{
		return ExecuteOnClick();
	}
	return FReply::Unhandled();
}
