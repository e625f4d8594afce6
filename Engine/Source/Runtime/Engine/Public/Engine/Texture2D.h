#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"
#include "Texture2D.generated.h"

// A picture: its pixels come from the PNG file named by SourceFile beside the asset (default: the asset's name
// with ".png"), decoded as 8-bit BGRA rows, top row first. A file that is missing or does not decode leaves the
// texture empty, with one message naming the file.
UCLASS(BlueprintType)
class ENGINE_API UTexture2D : public UTexture
{
	GENERATED_BODY()

public:
	virtual void PostLoad() override;

	// False (the texture unchanged) when the bytes are not a PNG that decodes.
	bool ImportPNG(const TArray<uint8>& CompressedBytes);

	int32 GetSizeX() const { return SizeX; }
	int32 GetSizeY() const { return SizeY; }
	const TArray<uint8>& GetPixelsBGRA8() const { return Pixels; }

	UPROPERTY(EditAnywhere, Category = "Texture")
	FString SourceFile;

private:
	int32 SizeX = 0;
	int32 SizeY = 0;
	TArray<uint8> Pixels;
};
