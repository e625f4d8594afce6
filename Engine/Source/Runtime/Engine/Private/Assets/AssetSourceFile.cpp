/*
 * Builds source file paths from the folder of an asset's package file and reports unusable files
 * on stderr.
 */
#include "AssetSourceFile.h"

#include "Containers/StringConv.h"

#include "Misc/Paths.h"
#include "UObject/Object.h"
#include "UObject/Package.h"

#include <cstdio>

FString GetAssetSourceFilename(const UObject* Asset, const FString& RelativeName, const TCHAR* DefaultExtension)
{
	// A null Asset ends in the same empty result as a package without a file name.
	const UPackage* Package = Asset ? Asset->GetOutermost() : nullptr;
	if (!Package || Package->FileName.IsEmpty())
	{
		return FString();
	}
	const FString Name = RelativeName.IsEmpty() ? Asset->GetName() + DefaultExtension : RelativeName;
	return FPaths::GetPath(Package->FileName) / Name;
}

void ReportBadAssetSource(const FString& Filename, const FString& Reason)
{
	std::fprintf(stderr, "%s: %s\n", TCHAR_TO_UTF8(*Filename), TCHAR_TO_UTF8(*Reason));
}
