#pragma once

#include "CoreMinimal.h"
#include "RenderFrameStats.h"
#include "Containers/Set.h"
#include "Templates/UniquePtr.h"

class FCanvasDrawList;
class FGLBackend;
class IRenderContext;
struct FRenderMeshData;
struct FSceneFrame;

/**
 * The scene and canvas renderer. A frame is BeginFrame, RenderScene (the 3D view), RenderCanvas (HUD, then
 * widgets; any number of lists), EndFrame (pending screenshots are written, the frame is presented). Created
 * without a context it is the null renderer: every call is accepted and validated, nothing is drawn.
 */
class RENDERER_API FRenderer
{
public:
	/** Draws with the context (which must outlive the renderer); null means the null renderer. */
	explicit FRenderer(IRenderContext* InContext, FIntPoint InViewportSize);
	~FRenderer();

	bool IsNullRenderer() const;
	/** Why the renderer fell back to drawing nothing (a shader failed to build), or empty. */
	const FString& GetError() const { return Error; }

	/** Mesh ids are positive; 0 for data whose streams do not fit its positions or whose indices run past them. */
	int32 CreateMesh(const FRenderMeshData& Data);
	bool UpdateMesh(int32 Mesh, const FRenderMeshData& Data);
	void ReleaseMesh(int32 Mesh);

	/** Texture ids are positive (0 is white); 0 when the size or pixel count is wrong or the file is not a PNG. */
	int32 CreateTexture(int32 Width, int32 Height, const TArray<FColor>& Pixels);
	int32 LoadTexture(const FString& PngFilename);
	void ReleaseTexture(int32 Texture);

	void SetViewportSize(FIntPoint InViewportSize);
	FIntPoint GetViewportSize() const { return ViewportSize; }

	/** The scene's resolution in percent of the viewport: the console variable "r.ScreenPercentage" as the last
	 * frame began, clamped to 10..200. */
	float GetScreenPercentage() const { return ScreenPercentage; }
	FIntPoint GetSceneSize() const;

	void BeginFrame();
	void RenderScene(const FSceneFrame& Frame);
	void RenderCanvas(const FCanvasDrawList& DrawList);
	void EndFrame();

	/** Writes every pending screenshot from the last finished frame; the launcher calls it before exit. */
	void FlushScreenshots();

	/** The last finished frame (with or without canvas and widgets), rows top to bottom; false when null. */
	bool ReadFrame(bool bWithUI, TArray<FColor>& OutPixels, FIntPoint* OutSize = nullptr) const;

	const FRenderFrameStats& GetFrameStats() const { return Stats; }

private:
	void WriteScreenshots();

	TUniquePtr<FGLBackend> Backend;
	/** Index count of every live mesh, kept in both modes so the null renderer validates like the real one. */
	TMap<int32, int32> MeshIndexCounts;
	TSet<int32> Textures;
	int32 NextMeshId = 1;
	int32 NextTextureId = 1;
	FIntPoint ViewportSize;
	float ScreenPercentage = 100.f;
	FRenderFrameStats Stats;
	double FrameStartSeconds = 0.0;
	FString Error;
};
