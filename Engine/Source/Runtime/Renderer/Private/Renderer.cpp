/*
 * Hands out ids for meshes and textures and passes the drawing on to a GL backend, or only counts
 * when there is none. Its own tables decide which ids are live, so resource calls give the same
 * answers with or without a backend. A frame runs from BeginFrame through RenderScene and
 * RenderCanvas to EndFrame, which writes screenshots, settles the frame time and presents. All
 * steps add to the one Stats object that BeginFrame resets.
 */
#include "Renderer.h"

#include "CanvasDrawList.h"
#include "GLBackend.h"
#include "GlyphAtlas.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "RenderContext.h"
#include "RHI.h"
#include "RenderMeshData.h"
#include "SceneFrame.h"
#include "ScreenshotRequest.h"
#include "ShaderCompiler.h"

namespace
{
	TAutoConsoleVariable<float> CVarScreenPercentage(TEXT("r.ScreenPercentage"), 100.f,
		TEXT("The scene's render resolution in percent of the viewport (10 to 200); the canvas and widgets keep the full resolution."),
		ECVF_Scalability | ECVF_RenderThreadSafe);
}

// The size is kept at 1 or more so that later target sizes cannot be empty. A null context, or a
// backend that fails to start, leaves Backend empty and makes this a null renderer.
FRenderer::FRenderer(IRenderContext* InContext, FIntPoint InViewportSize)
	: ViewportSize(FIntPoint(FMath::Max(InViewportSize.X, 1), FMath::Max(InViewportSize.Y, 1)))
{
	if (InContext)
	{
		Backend = FGLBackend::Create(*InContext, Stats, Error);
	}
}

FRenderer::~FRenderer() = default;

bool FRenderer::IsNullRenderer() const
{
	return !Backend;
}

int32 FRenderer::CreateMesh(const FRenderMeshData& Data)
{
	if (!Data.IsValid())
	{
		return 0;
	}
	const int32 Id = NextMeshId++;
	MeshIndexCounts.Add(Id, Data.Indices.Num());
	if (Backend)
	{
		Backend->SetMesh(Id, Data);
	}
	return Id;
}

// The id stays the same, so draws that hold it remain valid. An unknown id or invalid data returns
// false and leaves the old mesh as it was.
bool FRenderer::UpdateMesh(int32 Mesh, const FRenderMeshData& Data)
{
	int32* IndexCount = MeshIndexCounts.Find(Mesh);
	if (!IndexCount || !Data.IsValid())
	{
		return false;
	}
	*IndexCount = Data.Indices.Num();
	if (Backend)
	{
		Backend->SetMesh(Mesh, Data);
	}
	return true;
}

void FRenderer::ReleaseMesh(int32 Mesh)
{
	// An id that was never issued or is already released is ignored, which lets callers release
	// without checking first.
	if (MeshIndexCounts.Remove(Mesh) > 0 && Backend)
	{
		Backend->ReleaseMesh(Mesh);
	}
}

int32 FRenderer::CreateTexture(int32 Width, int32 Height, const TArray<FColor>& Pixels)
{
	// The size limits come before the product: 16384 * 16384 is 268435456, which still fits in
	// int32.
	if (Width <= 0 || Height <= 0 || Width > 16384 || Height > 16384 || Pixels.Num() != Width * Height)
	{
		return 0;
	}
	const int32 Id = NextTextureId++;
	Textures.Add(Id);
	if (Backend)
	{
		Backend->SetTexture(Id, Width, Height, Pixels.GetData());
	}
	return Id;
}

int32 FRenderer::LoadTexture(const FString& PngFilename)
{
	TArray<uint8> FileData;
	TSharedPtr<IImageWrapper> Image = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	TArray<uint8> Raw;
	// The order matters: each step needs the result of the one before, and the first failure ends
	// the chain.
	if (!FFileHelper::LoadFileToArray(FileData, *PngFilename) || !Image->SetCompressed(FileData.GetData(), FileData.Num())
		|| !Image->GetRaw(ERGBFormat::BGRA, 8, Raw))
	{
		return 0;
	}
	TArray<FColor> Pixels;
	Pixels.SetNumUninitialized(Image->GetWidth() * Image->GetHeight());
	// FColor stores its bytes in BGRA order, the format requested above, so no swizzle is needed.
	memcpy(Pixels.GetData(), Raw.GetData(), Raw.Num());
	return CreateTexture(Image->GetWidth(), Image->GetHeight(), Pixels);
}

void FRenderer::ReleaseTexture(int32 Texture)
{
	if (Textures.Remove(Texture) > 0 && Backend)
	{
		Backend->ReleaseTexture(Texture);
	}
}

void FRenderer::SetViewportSize(FIntPoint InViewportSize)
{
	ViewportSize = FIntPoint(FMath::Clamp(InViewportSize.X, 1, 16384), FMath::Clamp(InViewportSize.Y, 1, 16384));
}

FIntPoint FRenderer::GetSceneSize() const
{
	const float Scale = ScreenPercentage / 100.f;
	// A 1920x1080 viewport at 50 percent gives 960x540. One pixel at 10 percent would round to 0,
	// hence the minimum of 1.
	return FIntPoint(FMath::Max(1, FMath::RoundToInt(ViewportSize.X * Scale)), FMath::Max(1, FMath::RoundToInt(ViewportSize.Y * Scale)));
}

void FRenderer::BeginFrame()
{
	// Counts start again each frame, while the timing, shader compile and screenshot figures span
	// frames and are carried over.
	const FRenderFrameStats Previous = Stats;
	Stats = FRenderFrameStats();
	Stats.FrameTimeMs = Previous.FrameTimeMs;
	Stats.bGpuTimerQueries = Previous.bGpuTimerQueries;
	Stats.ShaderCompiles = Previous.ShaderCompiles;
	Stats.OutstandingShaderCompiles = Previous.OutstandingShaderCompiles;
	Stats.ScreenshotsWritten = Previous.ScreenshotsWritten;
	FrameStartSeconds = FPlatformTime::Seconds();
	// Read once here, so that a console change in mid-frame cannot alter the scene size until the
	// next frame.
	ScreenPercentage = FMath::Clamp(CVarScreenPercentage.GetValueOnRenderThread(), 10.f, 200.f);
	FGlyphAtlas::Get().ClearIfFull();
	if (Backend)
	{
		Backend->BeginFrame(ViewportSize, GetSceneSize());
	}
}

void FRenderer::RenderScene(const FSceneFrame& Frame)
{
	if (Backend)
	{
		Backend->RenderScene(Frame, Stats);
		return;
	}
	// The null renderer still counts what would be drawn, so that callers observe the same scene either way.
	for (const FMeshDraw& Draw : Frame.Draws)
	{
		// Draws of released or empty meshes count for nothing.
		const int32* IndexCount = MeshIndexCounts.Find(Draw.Mesh);
		if (!IndexCount || *IndexCount == 0)
		{
			continue;
		}
		int32 Instances = Draw.bInstanced ? 0 : 1;
		for (const FMatrix& Instance : Draw.bInstanced ? Draw.Instances : TArray<FMatrix>())
		{
			// An instance with any axis scaled to zero has no volume and is counted as skipped.
			const bool bZeroScaled = Instance.GetScaledAxis(EAxis::X).IsZero() || Instance.GetScaledAxis(EAxis::Y).IsZero() || Instance.GetScaledAxis(EAxis::Z).IsZero();
			Stats.InstancesSkipped += bZeroScaled ? 1 : 0;
			Instances += bZeroScaled ? 0 : 1;
		}
		Stats.InstancesDrawn += Instances;
		// For example, 36 indices and 5 instances add 36 / 3 * 5 = 60 triangles.
		Stats.Triangles += *IndexCount / 3 * Instances;
	}
}

void FRenderer::RenderCanvas(const FCanvasDrawList& DrawList)
{
	if (Backend)
	{
		Backend->RenderCanvas(DrawList, Stats);
		return;
	}
	Stats.CanvasQuads += DrawList.Quads.Num();
}

void FRenderer::EndFrame()
{
	// A renderer that could not build its programs draws nothing and compiles nothing more.
	GShaderCompilingManager->SetNumOutstandingJobs(Backend ? Stats.OutstandingShaderCompiles : 0);
	if (!Backend)
	{
		// Nothing was rasterised, so there is no picture to write; the requests are dropped as answered.
		FScreenshotRequest::Reset();
		Stats.FrameTimeMs = (FPlatformTime::Seconds() - FrameStartSeconds) * 1000.0;
		return;
	}
	WriteScreenshots();
	const double GpuMilliseconds = Backend->EndFrame();
	// A negative value means that no GPU result is ready. Once one has arrived, the last GPU time
	// is kept through such frames instead of mixing in CPU times.
	if (GpuMilliseconds >= 0.0)
	{
		Stats.FrameTimeMs = GpuMilliseconds;
		Stats.bGpuTimerQueries = true;
		// Milliseconds become seconds, then timer cycles: 10 ms at 0.0000001 s per cycle is
		// 100000. The cap comes before the cast because converting an out-of-range double is
		// undefined.
		GGPUFrameTime = uint32(FMath::Min(GpuMilliseconds / 1000.0 / FPlatformTime::GetSecondsPerCycle(), double(MAX_uint32)));
	}
	else if (!Stats.bGpuTimerQueries)
	{
		// Until the first GPU result arrives (or when none ever does), the CPU time of the render calls.
		Stats.FrameTimeMs = (FPlatformTime::Seconds() - FrameStartSeconds) * 1000.0;
	}
	Backend->Present();
}

void FRenderer::FlushScreenshots()
{
	if (!Backend)
	{
		FScreenshotRequest::Reset();
		return;
	}
	WriteScreenshots();
}

bool FRenderer::ReadFrame(bool bWithUI, TArray<FColor>& OutPixels, FIntPoint* OutSize) const
{
	FIntPoint Size;
	if (!Backend || !Backend->ReadFrame(bWithUI, OutPixels, Size))
	{
		return false;
	}
	// The size is written only on success, and callers may pass null when they do not need it.
	if (OutSize)
	{
		*OutSize = Size;
	}
	return true;
}

void FRenderer::WriteScreenshots()
{
	for (const FScreenshotRequest::FPending& Request : FScreenshotRequest::TakePending())
	{
		TArray<FColor> Pixels;
		FIntPoint Size;
		// A request whose frame cannot be read is skipped without counting, and the remaining ones
		// still run.
		if (!ReadFrame(Request.bShowUI, Pixels, &Size))
		{
			continue;
		}
		// The frame is opaque; alpha left by translucent canvas items must not reach the file.
		for (FColor& Pixel : Pixels)
		{
			Pixel.A = 255;
		}
		TSharedPtr<IImageWrapper> Image = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
		if (Image->SetRaw(Pixels.GetData(), Pixels.Num() * sizeof(FColor), Size.X, Size.Y, ERGBFormat::BGRA, 8)
			&& FFileHelper::SaveArrayToFile(Image->GetCompressed(), *Request.Filename))
		{
			++Stats.ScreenshotsWritten;
		}
	}
}
