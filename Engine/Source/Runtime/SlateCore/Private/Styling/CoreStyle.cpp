/*
 * Holds the built-in look of the widgets as flat-coloured brushes, default fonts and paddings. The
 * single style object is filled by its constructor on first use and is const from then on, so the
 * references and pointers it gives out stay usable while the program runs. Lookups go by style
 * type alone; the property name makes no difference.
 */
#include "Styling/CoreStyle.h"

namespace
{
	FSlateColorBrush Flat(float Value, float Alpha = 1.f)
	{
		return FSlateColorBrush(FLinearColor(Value, Value, Value, Alpha));
	}
}

const FCoreStyle& FCoreStyle::Get()
{
	static const FCoreStyle Style;
	return Style;
}

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(FName TypefaceFontName, float Size)
{
	// No font file is named, so FSlateFontInfo::GetFace picks the default face by the typeface
	// name.
	return FSlateFontInfo(FString(), Size, TypefaceFontName);
}

FCoreStyle::FCoreStyle() : WhiteBrush(FLinearColor::White)
{
	const FSlateFontInfo RegularFont = GetDefaultFontStyle(TEXT("Regular"), 9.f);
	const FLinearColor TextColor(0.9f, 0.9f, 0.9f, 1.f);

	NormalText.SetFont(RegularFont).SetColorAndOpacity(TextColor);

	// Disabled uses the same grey as normal at half alpha.
	Button.SetNormal(Flat(0.18f)).SetHovered(Flat(0.24f)).SetPressed(Flat(0.12f)).SetDisabled(Flat(0.18f, 0.5f));
	// Both paddings add up to 4 units vertically, 2 + 2 and 3 + 1, so pressing shifts the content
	// down by one unit without resizing the button.
	Button.SetNormalPadding(FMargin(2.f, 2.f, 2.f, 2.f)).SetPressedPadding(FMargin(2.f, 3.f, 2.f, 1.f));

	NormalEditableTextBox.SetBackgroundImageNormal(Flat(0.9f)).SetBackgroundImageHovered(Flat(0.95f)).SetBackgroundImageFocused(Flat(1.f));
	NormalEditableTextBox.BackgroundImageReadOnly = Flat(0.6f);
	NormalEditableTextBox.SetFont(RegularFont).SetForegroundColor(FLinearColor::Black).SetPadding(FMargin(4.f, 2.f, 4.f, 2.f));
	NormalEditableTextBox.ReadOnlyForegroundColor = FLinearColor(0.3f, 0.3f, 0.3f, 1.f);

	NormalEditableText.Font = RegularFont;
	// Takes the foreground colour of the surroundings, so the text can follow the box that
	// contains it.
	NormalEditableText.ColorAndOpacity = FSlateColor::UseForeground();
	NormalEditableText.CaretImage = FSlateColorBrush(FLinearColor::White);
	// Replaces the white tint set just above, so the caret follows the text's colour.
	NormalEditableText.CaretImage.TintColor = FSlateColor::UseForeground();

	ProgressBar.BackgroundImage = Flat(0.1f);
	// White leaves a tint multiplied with it unchanged.
	ProgressBar.FillImage = Flat(1.f);
	ProgressBar.MarqueeImage = Flat(1.f);
}

// Gives the white brush for every name, so the result is never null.
const FSlateBrush* FCoreStyle::GetBrush(FName PropertyName) const
{
	return &WhiteBrush;
}

// These specialisations link each style type to its one member; a new style type needs its own
// member and line here.
template <> const FTextBlockStyle& FCoreStyle::GetStyle<FTextBlockStyle>(FName PropertyName) const { return NormalText; }
template <> const FButtonStyle& FCoreStyle::GetStyle<FButtonStyle>(FName PropertyName) const { return Button; }
template <> const FEditableTextBoxStyle& FCoreStyle::GetStyle<FEditableTextBoxStyle>(FName PropertyName) const { return NormalEditableTextBox; }
template <> const FEditableTextStyle& FCoreStyle::GetStyle<FEditableTextStyle>(FName PropertyName) const { return NormalEditableText; }
template <> const FProgressBarStyle& FCoreStyle::GetStyle<FProgressBarStyle>(FName PropertyName) const { return ProgressBar; }
