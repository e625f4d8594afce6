/*
 * Frames an SEditableText with a border whose image follows focus and hover. The text options are
 * handed straight to the inner widget, which does the editing and raises the callbacks, while this
 * class supplies the style and passes on the focus it receives.
 */
#include "Widgets/Input/SEditableTextBox.h"

#include "Styling/CoreStyle.h"

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	Style = InArgs._Style ? *InArgs._Style : FCoreStyle::Get().GetWidgetStyle<FEditableTextBoxStyle>(TEXT("NormalEditableTextBox"));
	ForegroundOverride = InArgs._ForegroundColor;

	// Style has to be set first: padding and font fall back to it, and SBorder::Construct calls
	// GetBorderImage.
	SBorder::Construct(SBorder::FArguments()
		.BorderImage(this, &SEditableTextBox::GetBorderImage)
		.ForegroundColor(this, &SEditableTextBox::GetForegroundColor)
		.Padding(InArgs._Padding.IsSet() ? InArgs._Padding : TAttribute<FMargin>(Style.Padding))
		[
			SAssignNew(EditableText, SEditableText)
			.Text(InArgs._Text)
			.HintText(InArgs._HintText)
			.Font(InArgs._Font.IsSet() ? InArgs._Font : TAttribute<FSlateFontInfo>(Style.Font))
			.ColorAndOpacity(FSlateColor::UseForeground())
			.IsReadOnly(InArgs._IsReadOnly)
			.SelectAllTextWhenFocused(InArgs._SelectAllTextWhenFocused)
			.RevertTextOnEscape(InArgs._RevertTextOnEscape)
			.ClearKeyboardFocusOnCommit(InArgs._ClearKeyboardFocusOnCommit)
			.MinDesiredWidth(InArgs._MinDesiredWidth)
			.OnTextChanged(InArgs._OnTextChanged)
			.OnTextCommitted(InArgs._OnTextCommitted)
			.OnKeyDownHandler(InArgs._OnKeyDownHandler)
		]);
}

void SEditableTextBox::SetStyle(const FEditableTextBoxStyle* InStyle)
{
	if (InStyle)
	{
		Style = *InStyle;
		// Construct took padding and font out of Style once, so they have to be pushed again,
		// whereas the bound getters read Style on each call.
		SetPadding(Style.Padding);
		EditableText->SetFont(Style.Font);
	}
}

FReply SEditableTextBox::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
	return FReply::Handled().SetUserFocus(EditableText.ToSharedRef(), InFocusEvent.GetCause());
}

const FSlateBrush* SEditableTextBox::GetBorderImage() const
{
	// Focus is asked of the inner widget, since that is where OnFocusReceived sends it.
	if (EditableText && EditableText->HasKeyboardFocus())
	{
		return &Style.BackgroundImageFocused;
	}
	return IsHovered() ? &Style.BackgroundImageHovered : &Style.BackgroundImageNormal;
}

// The inner text is set to use the inherited foreground, so this value colours it.
FSlateColor SEditableTextBox::GetForegroundColor() const
{
	return ForegroundOverride.IsSet() ? ForegroundOverride.Get() : Style.ForegroundColor;
}
