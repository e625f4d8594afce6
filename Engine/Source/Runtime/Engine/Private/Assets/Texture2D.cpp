/*
 * Fills a texture from the PNG file beside its asset. PostLoad finds and reads the file, ImportPNG
 * decodes it, and either failure is reported.
 */
#include "Engine/Texture2D.h"

#include "AssetSourceFile.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"

void UTexture2D::PostLoad()
{
	Super::PostLoad();
	const FString Filename = GetAssetSourceFilename(this, SourceFile, TEXT(".png"));
	if (Filename.IsEmpty())
	{
		return;
	}
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Filename))
	{
		ReportBadAssetSource(Filename, TEXT("cannot read the texture's image"));
	}
	else if (!ImportPNG(Bytes))
	{
		ReportBadAssetSource(Filename, TEXT("not a PNG image that decodes"));
	}
}

bool UTexture2D::ImportPNG(const TArray<uint8>& CompressedBytes)
{
	TSharedPtr<IImageWrapper> Wrapper = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	TArray<uint8> Decoded;
	if (!Wrapper || !Wrapper->SetCompressed(CompressedBytes.GetData(), CompressedBytes.Num())
		|| !Wrapper->GetRaw(ERGBFormat::BGRA, 8, Decoded))
	{
		return false;
	}
	// Members change only after decoding has succeeded, so a failed import keeps the earlier size
	// and pixels.
	SizeX = Wrapper->GetWidth();
	SizeY = Wrapper->GetHeight();
	Pixels = MoveTemp(Decoded);
	return true;
}
