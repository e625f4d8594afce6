#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

/** Measures text with the renderer's own glyph metrics, so that measured and drawn text agree. */
class SLATECORE_API FSlateFontMeasure
{
public:
	/** Size in layout units of Text drawn at FontScale pixels per layout unit. */
	FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const;
	FVector2D Measure(const FText& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const
	{
		return Measure(Text.ToString(), InFontInfo, FontScale);
	}
	/** Height of one line in layout units. */
	float GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.f) const;
};
