/*
 * Maps engine textures to renderer texture ids, uploading each on first use and releasing the ids
 * on destruction, so the renderer must outlive the cache. Entries are keyed by address and checked
 * through a weak pointer.
 */
#include "RenderTextureCache.h"

#include "Engine/Texture2D.h"
#include "Renderer.h"

FRenderTextureCache::~FRenderTextureCache()
{
	for (const TPair<const UTexture*, FEntry>& Pair : Entries)
	{
		Renderer.ReleaseTexture(Pair.Value.RenderTexture);
	}
}

int32 FRenderTextureCache::GetTexture(const UTexture* Texture)
{
	if (!Texture)
	{
		return 0;
	}
	if (FEntry* Found = Entries.Find(Texture))
	{
		// An address reused by a new texture after the old one was collected is uploaded again.
		if (Found->Texture.Get() == Texture)
		{
			return Found->RenderTexture;
		}
		Renderer.ReleaseTexture(Found->RenderTexture);
		Entries.Remove(Texture);
	}
	int32 RenderTexture = 0;
	if (const UTexture2D* Texture2D = Cast<UTexture2D>(Texture))
	{
		const TArray<uint8>& BGRA = Texture2D->GetPixelsBGRA8();
		const int32 NumPixels = Texture2D->GetSizeX() * Texture2D->GetSizeY();
		// The byte count must match exactly, since the loop below reads four bytes for each pixel.
		if (NumPixels > 0 && BGRA.Num() == NumPixels * 4)
		{
			TArray<FColor> Pixels;
			Pixels.SetNum(NumPixels);
			for (int32 Index = 0; Index < NumPixels; ++Index)
			{
				Pixels[Index] = FColor(BGRA[Index * 4 + 2], BGRA[Index * 4 + 1], BGRA[Index * 4], BGRA[Index * 4 + 3]);
			}
			RenderTexture = Renderer.CreateTexture(Texture2D->GetSizeX(), Texture2D->GetSizeY(), Pixels);
		}
	}
	// A failed upload is stored as 0 too, so it is not tried again on every request.
	Entries.Add(Texture, FEntry{TWeakObjectPtr<const UTexture>(Texture), RenderTexture});
	return RenderTexture;
}
