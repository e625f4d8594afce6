/*
 * Supplies the fonts and colours of the example interface, with sizes scaled and alpha applied on
 * request.
 */
#include "Examples/TessaryExampleStyle.h"

#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "Styling/CoreStyle.h"

namespace TessaryExampleStyle
{
	FSlateFontInfo FontFor(bool bBold, int32 Size, float Scale)
	{
		// Rounded, and at least 6 to stay readable: size 10 at scale 0.75 gives 8.
		const int32 FontSize = FMath::Max(6, FMath::FloorToInt(float(Size) * Scale + 0.5f));
		const FName Typeface = bBold ? FName(TEXT("Bold")) : FName(TEXT("Regular"));
		const UFont* Font = GEngine ? GEngine->MediumFont : nullptr;
		// Only a runtime font can pick a typeface by name; otherwise Slate's default is used.
		if (Font && Font->FontCacheType == EFontCacheType::Runtime)
		{
			return FSlateFontInfo(Font, float(FontSize), Typeface);
		}
		return FCoreStyle::GetDefaultFontStyle(Typeface, float(FontSize));
	}

	FLinearColor HexColor(const TCHAR* Hex, float Alpha)
	{
		// Hex values are sRGB, while drawing expects linear colour.
		FLinearColor Color = FLinearColor::FromSRGBColor(FColor::FromHex(Hex));
		Color.A = Alpha;
		return Color;
	}

	FLinearColor Faded(FLinearColor Color, float Alpha)
	{
		Color.A *= Alpha;
		return Color;
	}

	FLinearColor TextColor()
	{
		return HexColor(TEXT("ECF0EC"));
	}

	FLinearColor TextDimColor()
	{
		return HexColor(TEXT("94A39C"));
	}
}
