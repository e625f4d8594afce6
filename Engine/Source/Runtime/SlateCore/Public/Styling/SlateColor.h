/*
 * Carries either a fixed colour or a request for the foreground colour, which GetColor needs a
 * widget style to resolve.
 */
#pragma once

#include "CoreMinimal.h"

class FWidgetStyle;

/** A colour, or "the foreground colour of the widget that draws it". */
struct SLATECORE_API FSlateColor
{
	FSlateColor() : SpecifiedColor(FLinearColor::White), bUseForeground(false) {}
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor), bUseForeground(false) {}

	static FSlateColor UseForeground()
	{
		FSlateColor Color;
		Color.bUseForeground = true;
		return Color;
	}

	FLinearColor GetColor(const FWidgetStyle& InWidgetStyle) const;
	/* Ignores bUseForeground and returns white for UseForeground(), so check IsColorSpecified
	   first when the difference matters. */
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	bool IsColorSpecified() const { return !bUseForeground; }

	/* Two UseForeground() colours compare equal because both keep the default white
	   SpecifiedColor. */
	bool operator==(const FSlateColor& Other) const
	{
		return bUseForeground == Other.bUseForeground && SpecifiedColor == Other.SpecifiedColor;
	}

private:
	FLinearColor SpecifiedColor;
	bool bUseForeground;
};
