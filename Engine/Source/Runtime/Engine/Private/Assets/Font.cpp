#include "Engine/Font.h"

#include "AssetSourceFile.h"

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
