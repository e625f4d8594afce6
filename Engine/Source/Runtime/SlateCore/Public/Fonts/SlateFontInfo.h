#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

class FFontFace;
class UObject;

/** A font: a face file (or the engine's default face by typeface name) and a size in points. */
struct SLATECORE_API FSlateFontInfo
{
	FSlateFontInfo() = default;
	/** A face from a font file, absolute or relative to the engine's content folder. */
	FSlateFontInfo(const FString& InFontName, float InSize, FName InTypefaceFontName = NAME_None)
		: FontName(InFontName), TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}

	/** A typeface of a font asset; the engine module that knows font assets resolves it (SetFontObjectResolver). */
	FSlateFontInfo(const UObject* InFontObject, float InSize, FName InTypefaceFontName = NAME_None)
		: FontObject(InFontObject), TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}

	/** How a font asset and typeface name become a font file; empty when the asset has no such typeface. */
	static void SetFontObjectResolver(TFunction<FString(const UObject*, FName)> InResolver);

	/** The face this font draws with; the default sans face when the file is missing or not a font. */
	const FFontFace* GetFace() const;

	bool operator==(const FSlateFontInfo& Other) const
	{
		return FontObject == Other.FontObject && FontName == Other.FontName && TypefaceFontName == Other.TypefaceFontName && Size == Other.Size;
	}

	const UObject* FontObject = nullptr;
	FString FontName;
	/** "Bold" picks the default bold face when FontName is empty; anything else the regular one. */
	FName TypefaceFontName;
	float Size = 24.f;
};
