#include "Engine/Font.h"

#include "AssetSourceFile.h"
#include "Fonts/SlateFontInfo.h"

namespace
{
	// Widget fonts that name a font asset draw with the file of the typeface they ask for.
	struct FFontObjectResolverHook
	{
		FFontObjectResolverHook()
		{
			FSlateFontInfo::SetFontObjectResolver([](const UObject* FontObject, FName Typeface) {
				const UFont* Font = Cast<UFont>(const_cast<UObject*>(FontObject));
				return Font ? Font->GetTypefaceFilename(Typeface) : FString();
			});
		}
	};

	const FFontObjectResolverHook GFontObjectResolverHook;
}

FString UFont::GetTypefaceFilename(FName TypefaceName) const
{
	if (Typefaces.IsEmpty())
	{
		return FString();
	}
	const FTypefaceEntry* Chosen = &Typefaces[0];
	for (const FTypefaceEntry& Entry : Typefaces)
	{
		if (Entry.Name == TypefaceName)
		{
			Chosen = &Entry;
			break;
		}
	}
	return GetAssetSourceFilename(this, Chosen->FontFilename, TEXT(""));
}
