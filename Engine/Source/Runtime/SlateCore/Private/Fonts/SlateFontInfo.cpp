/*
 * Turns a font description into a face, using the installed resolver for font objects, then the
 * named file, and finally a default face.
 */
#include "Fonts/SlateFontInfo.h"

#include "FontFace.h"
#include "Misc/Paths.h"

namespace
{
	// A function-local static is built on first use, so a resolver can be installed even during
	// static initialisation.
	TFunction<FString(const UObject*, FName)>& FontObjectResolver()
	{
		static TFunction<FString(const UObject*, FName)> Resolver;
		return Resolver;
	}
}

void FSlateFontInfo::SetFontObjectResolver(TFunction<FString(const UObject*, FName)> InResolver)
{
	FontObjectResolver() = MoveTemp(InResolver);
}

const FFontFace* FSlateFontInfo::GetFace() const
{
	const FString File = FontObject && FontObjectResolver() ? FontObjectResolver()(FontObject, TypefaceFontName) : FontName;
	if (!File.IsEmpty())
	{
		const FString Filename = FPaths::IsRelative(File) ? FPaths::Combine(FPaths::EngineContentDir(), File) : File;
		if (const FFontFace* Face = FFontFace::Find(Filename))
		{
			return Face;
		}
	}
	// Reached when no file is named or its face isn't found. Typeface names other than Bold get
	// the regular face.
	return FFontFace::GetDefault(TypefaceFontName == FName(TEXT("Bold")));
}
