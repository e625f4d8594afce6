/*
 * Groups the brushes, fonts, colours and paddings that describe a widget's look into plain data
 * structs. Setters return the style itself, so a style can be built in one chained expression;
 * fields without a setter are assigned directly. Brushes are copied in by value, but a copied
 * brush still points to the same resource object.
 */
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"

/** Base of the named styles FCoreStyle hands out. */
struct FSlateWidgetStyle
{
	virtual ~FSlateWidgetStyle() = default;
};

struct FTextBlockStyle : FSlateWidgetStyle
{
	FTextBlockStyle& SetFont(const FSlateFontInfo& InFont) { Font = InFont; return *this; }
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColor) { ColorAndOpacity = InColor; return *this; }

	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity;
};

struct FButtonStyle : FSlateWidgetStyle
{
	/* Takes any brush type by its FSlateBrush part. FSlateColorBrush and FSlateNoResource lose
	   nothing in the copy, as they only preset base fields and add none. */
	FButtonStyle& SetNormal(const FSlateBrush& InBrush) { Normal = InBrush; return *this; }
	FButtonStyle& SetHovered(const FSlateBrush& InBrush) { Hovered = InBrush; return *this; }
	FButtonStyle& SetPressed(const FSlateBrush& InBrush) { Pressed = InBrush; return *this; }
	FButtonStyle& SetDisabled(const FSlateBrush& InBrush) { Disabled = InBrush; return *this; }
	FButtonStyle& SetNormalPadding(const FMargin& InPadding) { NormalPadding = InPadding; return *this; }
	FButtonStyle& SetPressedPadding(const FMargin& InPadding) { PressedPadding = InPadding; return *this; }

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FSlateBrush Disabled;
	FMargin NormalPadding;
	/* Kept apart from NormalPadding so content can shift while pressed. The padded size stays the
	   same if the totals per axis match: top 2 and bottom 2 against top 3 and bottom 1 both add 4. */
	FMargin PressedPadding;
};

struct FEditableTextStyle : FSlateWidgetStyle
{
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity;
	FSlateBrush CaretImage;
};

struct FEditableTextBoxStyle : FSlateWidgetStyle
{
	FEditableTextBoxStyle& SetBackgroundImageNormal(const FSlateBrush& InBrush) { BackgroundImageNormal = InBrush; return *this; }
	FEditableTextBoxStyle& SetBackgroundImageHovered(const FSlateBrush& InBrush) { BackgroundImageHovered = InBrush; return *this; }
	FEditableTextBoxStyle& SetBackgroundImageFocused(const FSlateBrush& InBrush) { BackgroundImageFocused = InBrush; return *this; }
	FEditableTextBoxStyle& SetForegroundColor(const FSlateColor& InColor) { ForegroundColor = InColor; return *this; }
	FEditableTextBoxStyle& SetPadding(const FMargin& InPadding) { Padding = InPadding; return *this; }
	FEditableTextBoxStyle& SetFont(const FSlateFontInfo& InFont) { Font = InFont; return *this; }

	FSlateBrush BackgroundImageNormal;
	FSlateBrush BackgroundImageHovered;
	FSlateBrush BackgroundImageFocused;
	/* Has no setter. Left alone it is a default FSlateBrush, which is a white Image brush and not
	   one that draws nothing. */
	FSlateBrush BackgroundImageReadOnly;
	FSlateFontInfo Font;
	FSlateColor ForegroundColor;
	FSlateColor BackgroundColor;
	/* Defaults to a specified white, not to the inherited foreground; assign
	   FSlateColor::UseForeground() to get that. */
	FSlateColor ReadOnlyForegroundColor;
	FMargin Padding;
};

struct FProgressBarStyle : FSlateWidgetStyle
{
	FSlateBrush BackgroundImage;
	FSlateBrush FillImage;
	/** Fills the whole bar while its percent is unset (progress unknown). */
	FSlateBrush MarqueeImage;
};
