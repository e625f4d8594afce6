/*
 * Checks that a renderer made without a context still validates its input, counts its frames and
 * follows the console variable, though it draws nothing. No display or fixture is needed. The
 * first test takes meshes, textures, a scene, a canvas and a screenshot request through one frame
 * and then reads the statistics; the second changes the screen percentage between frames. Console
 * variables and screenshot requests are shared by the whole process, so the last case sets the
 * percentage to 100 for whatever runs next.
 */
#include "CanvasDrawList.h"
#include "Containers/StringConv.h"
#include "FontFace.h"
#include "HAL/IConsoleManager.h"
#include "RenderMeshData.h"
#include "Renderer.h"
#include "SceneFrame.h"
#include "ScreenshotRequest.h"

#include <gtest/gtest.h>

TEST(NullRenderer, AcceptsEveryCallAndDrawsNothing)
{
	FRenderer Renderer(nullptr, FIntPoint(640, 480));
	EXPECT_TRUE(Renderer.IsNullRenderer());

	FRenderMeshData Data;
	Data.Positions = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)};
	Data.Indices = {0, 1, 2};
	const int32 Mesh = Renderer.CreateMesh(Data);
	EXPECT_GT(Mesh, 0);
	FRenderMeshData Broken = Data;
	// With three positions only the indices 0..2 are valid.
	Broken.Indices[1] = 7;
	EXPECT_EQ(Renderer.CreateMesh(Broken), 0);
	EXPECT_FALSE(Renderer.UpdateMesh(Mesh, Broken));
	EXPECT_FALSE(Renderer.UpdateMesh(Mesh + 100, Data));
	EXPECT_TRUE(Renderer.UpdateMesh(Mesh, Data));

	const int32 Texture = Renderer.CreateTexture(1, 1, {FColor(1, 2, 3)});
	EXPECT_GT(Texture, 0);
	// A 2 by 2 texture needs four pixels, and one is given.
	EXPECT_EQ(Renderer.CreateTexture(2, 2, {FColor(1, 2, 3)}), 0);
	EXPECT_EQ(Renderer.LoadTexture(TEXT("/nonexistent.png")), 0);


	FSceneFrame Frame;
	FMeshDraw Draw;
	Draw.Mesh = Mesh;
	Draw.bInstanced = true;
	// The middle matrix scales X to zero, so that instance is skipped; the other two draw one
	// triangle each, which gives the 2 triangles expected below.
	Draw.Instances = {FMatrix::Identity, FScaleMatrix(FVector(0, 1, 1)), FTranslationMatrix(FVector(5, 0, 0))};
	Frame.Draws.Add(Draw);
	FMeshDraw Missing;
	// No mesh has this id, so the draw must add nothing to the counts.
	Missing.Mesh = Mesh + 100;
	Frame.Draws.Add(Missing);
	FCanvasDrawList Canvas(Renderer.GetViewportSize());
	Canvas.AddTile(FVector2D(0, 0), FVector2D(10, 10), FLinearColor(1, 1, 1, 0.5f), Texture);
	Canvas.AddText(*FFontFace::GetDefault(false), TEXT("Null"), 12.f, 1.f, FVector2D(5, 5), FLinearColor(1, 1, 1, 1));

	FScreenshotRequest::RequestScreenshot(TEXT("NullShot"), true, false);
	Renderer.BeginFrame();
	Renderer.RenderScene(Frame);
	Renderer.RenderCanvas(Canvas);
	Renderer.EndFrame();
	Renderer.FlushScreenshots();

	const FRenderFrameStats& Stats = Renderer.GetFrameStats();
	EXPECT_EQ(Stats.InstancesDrawn, 2);
	EXPECT_EQ(Stats.InstancesSkipped, 1);
	EXPECT_EQ(Stats.Triangles, 2);
	// One quad for the tile and one for each of the four letters of "Null".
	EXPECT_EQ(Stats.CanvasQuads, 1 + 4);
	EXPECT_EQ(Stats.DrawCalls, 0);
	EXPECT_EQ(Stats.ShaderCompiles, 0);
	EXPECT_EQ(Stats.ScreenshotsWritten, 0);
	EXPECT_FALSE(Stats.bGpuTimerQueries);
	// The request must be gone even though no file was written.
	EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
	TArray<FColor> Pixels;
	EXPECT_FALSE(Renderer.ReadFrame(true, Pixels));

	Renderer.ReleaseMesh(Mesh);
	// A second release of the same id must be accepted.
	Renderer.ReleaseMesh(Mesh);
	Renderer.ReleaseTexture(Texture);
	// Each axis is raised to at least 1.
	Renderer.SetViewportSize(FIntPoint(0, -5));
	EXPECT_EQ(Renderer.GetViewportSize(), FIntPoint(1, 1));
}

TEST(NullRenderer, ScreenPercentageComesFromTheConsoleVariableAsEachFrameBegins)
{
	FRenderer Renderer(nullptr, FIntPoint(640, 480));
	FOutputDeviceNull Ignored;
	struct FCase
	{
		const TCHAR* Command;
		float Percentage;
		FIntPoint SceneSize;
	};
	// Text that is no number, and NaN, leave the value as it was; out-of-range values are clamped.
	const FCase Cases[] = {
		{TEXT("r.ScreenPercentage 50"), 50.f, FIntPoint(320, 240)},
		{TEXT("r.ScreenPercentage nan"), 50.f, FIntPoint(320, 240)},
		{TEXT("r.ScreenPercentage fifty"), 50.f, FIntPoint(320, 240)},
		{TEXT("R.SCREENPERCENTAGE 1000"), 200.f, FIntPoint(1280, 960)},
		{TEXT("r.ScreenPercentage 0.01"), 10.f, FIntPoint(64, 48)},
		{TEXT("r.ScreenPercentage 100"), 100.f, FIntPoint(640, 480)},
	};
	// The cases depend on their order: "nan" and "fifty" expect 50 because the first case set it.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Command));
		// The call returns true for rejected values as well, so the result shows only in the
		// percentage.
		ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(Case.Command, Ignored, nullptr));
		// The variable is read here, so the getters must come after it; 1000 becomes 200, and 200
		// percent of 640 by 480 is 1280 by 960.
		Renderer.BeginFrame();
		EXPECT_EQ(Renderer.GetScreenPercentage(), Case.Percentage);
		EXPECT_EQ(Renderer.GetSceneSize(), Case.SceneSize);
		Renderer.EndFrame();
	}
}
