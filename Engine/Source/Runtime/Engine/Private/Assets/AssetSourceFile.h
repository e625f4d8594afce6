#pragma once

#include "CoreMinimal.h"

class UObject;

// A file that sits beside an asset's text file: RelativeName, or the asset's name with DefaultExtension when
// RelativeName is empty. Empty for an object that was not loaded from a file.
FString GetAssetSourceFilename(const UObject* Asset, const FString& RelativeName, const TCHAR* DefaultExtension);

// Prints the one message for a source file that cannot be used.
void ReportBadAssetSource(const FString& Filename, const FString& Reason);
