#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

// The look the example interface shares: the canvas HUD and the seed menu draw with the same fonts and colours.
namespace TessaryExampleStyle
{
	// The engine's medium font when it is a runtime font, else the toolkit's default font, in the "Bold" or
	// "Regular" typeface; Size is scaled and rounded, and never falls below 6.
	TESSARYTERRAIN_API FSlateFontInfo FontFor(bool bBold, int32 Size, float Scale = 1.0f);

	// An sRGB colour given as six hex digits, in linear form with the given alpha.
	TESSARYTERRAIN_API FLinearColor HexColor(const TCHAR* Hex, float Alpha = 1.0f);

	// The colour drawn at a drawing alpha: its own alpha times Alpha.
	TESSARYTERRAIN_API FLinearColor Faded(FLinearColor Color, float Alpha);

	TESSARYTERRAIN_API FLinearColor TextColor();
	TESSARYTERRAIN_API FLinearColor TextDimColor();
}
