/*
 * Renders small hand-built scenes through FRenderer and compares single pixels and frame counters
 * with values worked out by hand. The tests share one path: mesh data goes to CreateMesh, the
 * returned handle goes into a draw together with a material, the draw goes into the frame from
 * PlainFrame, and Render returns pixels that At picks from. A draw holds a pointer to its
 * material, so the material must outlive the rendering, and a change to it shows in the next
 * Render. Expected values between 0 and 1 pass through SRGB because the pixels come back encoded.
 */
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "RHI.h"
#include "ShaderCompiler.h"
#include "RendererTestFixture.h"

TEST_F(FRendererTest, TriangleLandsWhereTheCameraLooks)
{
	FRenderMeshData Data;
	// A triangle ahead of the camera, covering the centre and the upper left, missing the lower right.
	Data.Positions = {FVector(100, -90, 90), FVector(100, 120, 90), FVector(100, -90, -120)};
	// With Y to the right and Z up, the slanted edge is the line Y - Z = 30. The centre has Y - Z
	// = 0 and lies inside, while the lower right has a large positive Y - Z and lies outside.
	Data.Indices = {0, 1, 2};
	const int32 Mesh = Renderer->CreateMesh(Data);
	ASSERT_GT(Mesh, 0);
	const FRenderMaterial Red = Unlit(FLinearColor(1, 0, 0, 1));
	FSceneFrame Frame = PlainFrame();
	Frame.Draws.Add(DrawOf(Mesh, &Red));

	IConsoleVariable* ScreenPercentage = IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"));
	ASSERT_TRUE(ScreenPercentage);
	// Taken before the first frame, so that the span up to the check below contains the frames
	// being measured.
	const double StartSeconds = FPlatformTime::Seconds();
	// 50 has to stay last, because the scene size checked after the loop is the one left by the
	// final frame. The expected pixels are the same at the three scales, since the output keeps
	// its size.
	for (float Percentage : {100.f, 200.f, 50.f})
	{
		SCOPED_TRACE(Percentage);
		ScreenPercentage->Set(Percentage, ECVF_SetByConsole);
		const TArray<FColor> Pixels = Render(Frame);
		EXPECT_COLOR_NEAR(At(Pixels, Width / 2 - 4, Height / 2 - 4), 255, 0, 0, 1);
		EXPECT_COLOR_NEAR(At(Pixels, 10, 10), 255, 0, 0, 1);
		EXPECT_COLOR_NEAR(At(Pixels, Width - 10, Height - 10), 0, 0, 0, 1);
	}
	EXPECT_EQ(Renderer->GetSceneSize(), FIntPoint(Width / 2, Height / 2));
	// The console variable is global and would otherwise carry 50 percent into later tests. The
	// checks since it was changed are EXPECTs, which do not return early, so this line is reached
	// even when one fails.
	ScreenPercentage->Set(100.f, ECVF_SetByConsole);
	// Three frames were rendered, so a count of one shows that the statistics describe a single
	// frame and do not add up.
	EXPECT_EQ(Renderer->GetFrameStats().Triangles, 1);
	EXPECT_EQ(Renderer->GetFrameStats().ShaderCompiles, 9);
	// A frame's time is a share of the time the frames took, whichever clock measured it.
	EXPECT_GE(Renderer->GetFrameStats().FrameTimeMs, 0.0);
	EXPECT_LE(Renderer->GetFrameStats().FrameTimeMs, (FPlatformTime::Seconds() - StartSeconds) * 1000.0);
	EXPECT_EQ(Renderer->GetFrameStats().OutstandingShaderCompiles, 0);
	EXPECT_EQ(GShaderCompilingManager->GetNumRemainingJobs(), 0);
	// The engine's GPU time is the measured one, in the platform's cycles.
	if (Renderer->GetFrameStats().bGpuTimerQueries)
	{
		// Cycles times seconds per cycle gives seconds, and times 1000 gives milliseconds, the
		// unit of FrameTimeMs.
		EXPECT_NEAR(RHIGetGPUFrameCycles(0) * FPlatformTime::GetSecondsPerCycle() * 1000.0, Renderer->GetFrameStats().FrameTimeMs, 0.001);
	}
}

TEST_F(FRendererTest, InstancesDrawAtTheirTransformsAndZeroScaleIsSkipped)
{
	const int32 Mesh = Renderer->CreateMesh(Square(0.f, 10.f));
	const FRenderMaterial Green = Unlit(FLinearColor(0, 1, 0, 1));
	FMeshDraw Draw;
	Draw.Mesh = Mesh;
	Draw.Material = &Green;
	Draw.bInstanced = true;
	// Placed 200 ahead; the draw's own transform lifts every instance by 40.
	Draw.LocalToWorld = FTranslationMatrix(FVector(0, 0, 40));
	// The -40 in Z cancels the draw's +40, so the instances land on the middle row only if both
	// transforms are applied. The middle instance has a Y scale of 0, which squashes it to nothing
	// across the screen, and it is the one expected to be skipped.
	Draw.Instances = {FTranslationMatrix(FVector(200, -120, -40)), FScaleMatrix(FVector(1, 0, 1)) * FTranslationMatrix(FVector(200, 0, -40)),
		FTranslationMatrix(FVector(200, 120, -40))};
	FSceneFrame Frame = PlainFrame();
	Frame.Draws.Add(Draw);

	const TArray<FColor> Pixels = Render(Frame);
	// 120 across at distance 200 with a 90 degree view is 0.6 of the half width.
	const int32 Offset = FMath::RoundToInt(0.6f * Width / 2);
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2 - Offset, Height / 2), 0, 255, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2 + Offset, Height / 2), 0, 255, 0, 1);
	// The flattened instance would sit exactly here, so black shows that it left no sliver behind.
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2, Height / 2), 0, 0, 0, 1);
	EXPECT_EQ(Renderer->GetFrameStats().InstancesDrawn, 2);
	EXPECT_EQ(Renderer->GetFrameStats().InstancesSkipped, 1);
}

// Reads back the terrain weights one at a time as greys. Layers 2 to 5 expect the values stored
// for dirt, rock, sand and snow, and layer 1 expects what those leave over: 1 - 0.15 - 0.1 - 0.3 -
// 0.2 = 0.25.
TEST_F(FRendererTest, TerrainDebugLayerShowsOneWeight)
{
	FRenderMeshData Data = Square(100.f, 200.f);
	Data.Colors.Init(FLinearColor(0.3f, 0.5f, 0.2f, 1.f), 4);
	Data.UVs[1].Init(FVector2D(0.1f, 0.2f), 4);   // rock, snow
	Data.UVs[2].Init(FVector2D(0.3f, 0.15f), 4);  // sand, dirt
	Data.UVs[3].Init(FVector2D(0.9f, 0.5f), 4);   // wet, cavity
	const int32 Mesh = Renderer->CreateMesh(Data);
	FRenderMaterial Terrain;
	Terrain.Program = EShaderProgram::Terrain;
	FSceneFrame Frame = PlainFrame();
	Frame.Draws.Add(DrawOf(Mesh, &Terrain));

	const TPair<float, float> Layers[] = {{1.f, 0.25f}, {2.f, 0.15f}, {3.f, 0.1f}, {4.f, 0.3f}, {5.f, 0.2f}};
	for (const TPair<float, float>& Layer : Layers)
	{
		SCOPED_TRACE(Layer.Key);
		// Adding an existing key to a TMap replaces its value. The draw points at Terrain, so the
		// frame need not be rebuilt between layers.
		Terrain.ScalarParameters.Add(FName(TEXT("Debug Layer")), Layer.Key);
		const uint8 Grey = SRGB(Layer.Value);
		EXPECT_COLOR_NEAR(At(Render(Frame), Width / 2, Height / 2), Grey, Grey, Grey, 1);
	}
	// Zero returns to normal shading. The vertex colour is strongest in green, and the shaded
	// result has to keep that order.
	Terrain.ScalarParameters.Add(FName(TEXT("Debug Layer")), 0.f);
	const FColor Shaded = At(Render(Frame), Width / 2, Height / 2);
	EXPECT_GT(Shaded.G, Shaded.B);
	EXPECT_GT(Shaded.G, Shaded.R);
}

TEST_F(FRendererTest, PostProcessTintAndVignetteBlendByWeight)
{
	const int32 Mesh = Renderer->CreateMesh(Square(100.f, 400.f));
	const FRenderMaterial White = Unlit(FLinearColor(1, 1, 1, 1));
	FSceneFrame Frame = PlainFrame();
	Frame.Draws.Add(DrawOf(Mesh, &White));
	FPostProcessDesc Underwater;
	Underwater.bOverrideSceneColorTint = true;
	Underwater.SceneColorTint = FLinearColor(0.2f, 0.6f, 1.f, 1.f);
	Underwater.BlendWeight = 0.5f;
	Frame.PostProcess.Add(Underwater);

	TArray<FColor> Pixels = Render(Frame);
	// The surface is white, so the pixel is the blended tint itself. At weight 0.5 red is halfway
	// from 1 to 0.2, which is 0.6, green is halfway from 1 to 0.6, which is 0.8, and blue stays 1.
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2, Height / 2), SRGB(0.6f), SRGB(0.8f), 255, 1);

	// The array holds its own copy of the description, so the change has to be made there and not
	// on Underwater.
	Frame.PostProcess[0].BlendWeight = 1.f;
	Frame.PostProcess[0].bOverrideVignetteIntensity = true;
	Frame.PostProcess[0].VignetteIntensity = 0.8f;
	Pixels = Render(Frame);
	EXPECT_COLOR_NEAR(At(Pixels, Width / 2, Height / 2), SRGB(0.2f), SRGB(0.6f), 255, 1);
	// The tint leaves blue at 255, so a lower blue in the corner can only come from the vignette,
	// which must leave the centre checked above untouched.
	EXPECT_LT(At(Pixels, 0, 0).B, 200);
}

TEST_F(FRendererTest, WaterBlendsOverWhatIsBehindIt)
{
	const int32 Back = Renderer->CreateMesh(Square(300.f, 400.f));
	const int32 Front = Renderer->CreateMesh(Square(100.f, 400.f));
	const FRenderMaterial Red = Unlit(FLinearColor(1, 0, 0, 1));
	FRenderMaterial Water;
	Water.Program = EShaderProgram::Water;
	Water.VectorParameters.Add(FName(TEXT("WaterColor")), FLinearColor(0, 0, 1, 0.5f));
	FSceneFrame Frame = PlainFrame();
	// The water comes first in the list; it must still be drawn after the opaque mesh behind it.
	Frame.Draws.Add(DrawOf(Front, &Water));
	Frame.Draws.Add(DrawOf(Back, &Red));
	const FColor Centre = At(Render(Frame), Width / 2, Height / 2);
	// Red can only come from the mesh behind and blue only from the water, so the two loose bounds
	// together show a blend and not one surface replacing the other.
	EXPECT_GT(Centre.R, 150);
	EXPECT_GT(Centre.B, 20);
}

TEST_F(FRendererTest, AnotherContextComingAndGoingLeavesThisOneWorking)
{
	const int32 Mesh = Renderer->CreateMesh(Square(100.f, 400.f));
	const FRenderMaterial Blue = Unlit(FLinearColor(0, 0, 1, 1));
	FSceneFrame Frame = PlainFrame();
	Frame.Draws.Add(DrawOf(Mesh, &Blue));
	{
		FString Error;
		// Declared before OtherRenderer, so that C++ destroys the renderer first, while the
		// context it was given still exists.
		TUniquePtr<IRenderContext> Other = IRenderContext::CreateHeadless(Error);
		ASSERT_TRUE(Other) << TCHAR_TO_UTF8(*Error);
		FRenderer OtherRenderer(Other.Get(), FIntPoint(8, 8));
		OtherRenderer.BeginFrame();
		OtherRenderer.EndFrame();
	}
	EXPECT_COLOR_NEAR(At(Render(Frame), Width / 2, Height / 2), 0, 0, 255, 1);
}

TEST_F(FRendererTest, SunlightIsBlockedByWhatIsAboveTheGround)
{
	FRenderMeshData Ground = Square(0.f, 1000.f);
	for (FVector& Position : Ground.Positions)
	{
		// Lays the upright square flat by using its height as X. The normals then have to be set
		// to point up as well.
		Position = FVector(Position.Z, Position.Y, 0.f);
	}
	Ground.Normals.Init(FVector(0, 0, 1), 4);
	FRenderMeshData Roof = Ground;
	for (FVector& Position : Roof.Positions)
	{
		// Clamping Y to 0 folds the right half of the copy onto the centre line, leaving a roof at
		// height 200 over negative Y only.
		Position = FVector(Position.X, FMath::Min(Position.Y, 0.f), 200.f);
	}
	const FRenderMaterial Lit;
	FSceneFrame Frame = PlainFrame();
	// Looking straight down from under the roof: screen right is +Y, where the roof does not reach.
	Frame.View.ViewLocation = FVector(0, 0, 100);
	Frame.View.ViewRotation = FRotator(-90.f, 0.f, 0.f);
	Frame.Lighting.SunDirection = FVector(0, 0, -1);
	Frame.Lighting.SunColor = FLinearColor(1, 1, 1, 1);
	Frame.Draws.Add(DrawOf(Renderer->CreateMesh(Ground), &Lit));
	Frame.Draws.Add(DrawOf(Renderer->CreateMesh(Roof), &Lit));

	TArray<FColor> Pixels = Render(Frame);
	// The camera is 100 above the ground with a 90 degree view, so a quarter of the width is Y =
	// -50, under the roof, and three quarters is Y = 50, in the open. The roof is above the camera
	// and never in the picture itself.
	const FColor Shadowed = At(Pixels, Width / 4, Height / 2);
	const FColor Sunlit = At(Pixels, Width * 3 / 4, Height / 2);
	EXPECT_COLOR_NEAR(Sunlit, 255, 255, 255, 1);
	EXPECT_COLOR_NEAR(Shadowed, SRGB(0.32f), SRGB(0.36f), SRGB(0.42f), 2);

	// A roof that casts no shadow, or shadows turned off, leaves the ground in the sun.
	Frame.Draws[1].bCastShadow = false;
	EXPECT_COLOR_NEAR(At(Render(Frame), Width / 4, Height / 2), 255, 255, 255, 1);
	Frame.Draws[1].bCastShadow = true;
	Frame.Lighting.ShadowDistance = 0.f;
	EXPECT_COLOR_NEAR(At(Render(Frame), Width / 4, Height / 2), 255, 255, 255, 1);
}
