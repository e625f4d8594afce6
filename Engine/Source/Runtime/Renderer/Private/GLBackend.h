#pragma once

#include "CoreMinimal.h"
#include "GLProgram.h"
#include "GLResources.h"
#include "RenderMaterial.h"
#include "Templates/UniquePtr.h"

class FCanvasDrawList;
class IRenderContext;
struct FMeshDraw;
struct FRenderFrameStats;
struct FRenderMeshData;
struct FSceneFrame;
struct FSceneProgramDesc;

/**
 * Everything the renderer does with OpenGL; the null renderer has none of it. Every entry point that touches
 * GL makes the renderer's context current first, so several renderers can live on one thread.
 */
class FGLBackend
{
public:
	/** Null (with the reason in OutError) when a program fails to build. */
	static TUniquePtr<FGLBackend> Create(IRenderContext& Context, FRenderFrameStats& Stats, FString& OutError);
	~FGLBackend();

	void SetMesh(int32 Id, const FRenderMeshData& Data);
	void ReleaseMesh(int32 Id);
	void SetTexture(int32 Id, int32 Width, int32 Height, const FColor* Pixels);
	void ReleaseTexture(int32 Id);

	void BeginFrame(FIntPoint ViewportSize, FIntPoint SceneSize);
	void RenderScene(const FSceneFrame& Frame, FRenderFrameStats& Stats);
	void RenderCanvas(const FCanvasDrawList& DrawList, FRenderFrameStats& Stats);
	/** Ends the frame's timing and returns the GPU time of the last frame whose result is ready (negative: none yet). */
	double EndFrame();
	void Present();

	bool ReadFrame(bool bWithUI, TArray<FColor>& OutPixels, FIntPoint& OutSize) const;

private:
	struct FSceneProgram
	{
		const FSceneProgramDesc* Desc = nullptr;
		FGLProgram Program;
	};

	explicit FGLBackend(IRenderContext& InContext);
	bool BuildPrograms(FRenderFrameStats& Stats, FString& OutError);
	FSceneProgram& ProgramFor(EShaderProgram Program);
	void BindMaterial(const FSceneProgram& Program, const FRenderMaterial& Material);
	/** With a depth program the material is not bound: the shadow pass. */
	void DrawMesh(const FMeshDraw& Draw, const FVector& ViewOrigin, FRenderFrameStats& Stats, const FGLProgram* DepthProgram = nullptr);
	/** Renders the shadow casters into the shadow map; returns the world-to-shadow matrix (camera-relative). */
	FMatrix RenderShadowMap(const FSceneFrame& Frame, const FVector& SunDirection, FRenderFrameStats& Stats);
	const FGLTexture& TextureOrWhite(int32 Id) const;

	IRenderContext& Context;
	TArray<TUniquePtr<FSceneProgram>> ScenePrograms;
	FGLProgram SkyProgram;
	FGLProgram PostProcessProgram;
	FGLProgram CanvasProgram;
	FGLProgram ShadowProgram;
	TUniquePtr<FGLShadowMap> ShadowMap;
	TMap<int32, TUniquePtr<FGLMesh>> Meshes;
	TMap<int32, TUniquePtr<FGLTexture>> Textures;
	TUniquePtr<FGLTexture> WhiteTexture;
	TUniquePtr<FGLTexture> GlyphTexture;
	uint32 GlyphVersion = 0;
	TUniquePtr<FGLRenderTarget> SceneTarget;
	TUniquePtr<FGLRenderTarget> SceneColor;
	TUniquePtr<FGLRenderTarget> Output;
	GLuint InstanceBuffer = 0;
	GLuint EmptyVertexArray = 0;
	GLuint CanvasVertexArray = 0;
	GLuint CanvasVertexBuffer = 0;
	/** Start and end timestamps of the last two frames. */
	GLuint TimerQueries[2][2] = {{0, 0}, {0, 0}};
	int32 FrameIndex = 0;
	bool bFrameTimed[2] = {false, false};
	FRenderMaterial DefaultMaterial;
};
