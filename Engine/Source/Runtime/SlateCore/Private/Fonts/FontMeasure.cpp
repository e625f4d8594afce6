/*
 * Measures text in layout units by asking the face for pixels at the given scale and dividing that
 * scale out again.
 */
#include "Fonts/FontMeasure.h"

#include "FontFace.h"

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale) const
{
	const FFontFace* Face = InFontInfo.GetFace();
	// A missing face or a scale of 0 or less measures as nothing, which also keeps the division
	// below from dividing by zero.
	if (!Face || FontScale <= 0.f)
	{
		return FVector2D(0.f, 0.f);
	}
	return Face->MeasureText(Text, InFontInfo.Size, FontScale) / FontScale;
}

float FSlateFontMeasure::GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale) const
{
	return Measure(FString(TEXT(" ")), InFontInfo, FontScale).Y;
}
