#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FRenderer;
class UTexture;

/** Renderer textures of texture assets, uploaded on first use and released with the cache. */
class RENDERER_API FRenderTextureCache
{
public:
	explicit FRenderTextureCache(FRenderer& InRenderer) : Renderer(InRenderer) {}
	~FRenderTextureCache();

	/** The renderer texture of the asset; white (0) for null, an empty texture or one that is not a 2D picture. */
	int32 GetTexture(const UTexture* Texture);

private:
	struct FEntry
	{
		TWeakObjectPtr<const UTexture> Texture;
		int32 RenderTexture = 0;
	};

	FRenderer& Renderer;
	TMap<const UTexture*, FEntry> Entries;
};
