/*
 * Accumulates tint by multiplication while the foreground colour is simply replaced. The methods
 * change the object in place, so blend into a copy when siblings must not see the change.
 */
#pragma once

#include "CoreMinimal.h"

/** The tint and foreground colour handed down the widget tree while painting. */
class FWidgetStyle
{
public:
	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint = ColorAndOpacityTint * InTint;
		return *this;
	}
	/* Scales alpha alone: opacity 0.5 applied twice leaves 0.25 of the starting alpha. */
	FWidgetStyle& BlendOpacity(float InOpacity)
	{
		ColorAndOpacityTint.A *= InOpacity;
		return *this;
	}
	FWidgetStyle& SetForegroundColor(const FLinearColor& InForeground)
	{
		ForegroundColor = InForeground;
		return *this;
	}

	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
	const FLinearColor& GetForegroundColor() const { return ForegroundColor; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
	FLinearColor ForegroundColor = FLinearColor::White;
};
