#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "Font.generated.h"

// Offline fonts are pre-rendered glyph pages; runtime fonts are rasterised from their typefaces' files.
UENUM()
enum class EFontCacheType : uint8
{
	Offline,
	Runtime,
};

// One face of a font family ("Regular", "Bold") and its TrueType file, relative to the font asset's folder.
USTRUCT(BlueprintType)
struct ENGINE_API FTypefaceEntry
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Font")
	FName Name;

	UPROPERTY(EditAnywhere, Category = "Font")
	FString FontFilename;
};

// A font family for canvas and widget text: its typefaces and the size it is drawn at by default.
UCLASS(BlueprintType)
class ENGINE_API UFont : public UObject
{
	GENERATED_BODY()

public:
	// The full path of the face's file; the first face for a name the font does not have; empty without faces.
	FString GetTypefaceFilename(FName TypefaceName) const;

	UPROPERTY(EditAnywhere, Category = "Font")
	TArray<FTypefaceEntry> Typefaces;

	UPROPERTY(EditAnywhere, Category = "Font")
	EFontCacheType FontCacheType = EFontCacheType::Offline;

	UPROPERTY(EditAnywhere, Category = "Font")
	int32 LegacyFontSize = 9;
};
