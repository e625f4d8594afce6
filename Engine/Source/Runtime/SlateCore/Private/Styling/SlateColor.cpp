/*
 * Resolves a colour at paint time: the inherited foreground or its own.
 */
#include "Styling/SlateColor.h"

#include "Styling/WidgetStyle.h"

FLinearColor FSlateColor::GetColor(const FWidgetStyle& InWidgetStyle) const
{
	return bUseForeground ? InWidgetStyle.GetForegroundColor() : SpecifiedColor;
}
