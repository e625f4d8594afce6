/*
 * Opens a real window with its render context, draws a magenta quad that fills the view and reads
 * the result back. It is skipped only when there is no video device; other creation errors fail
 * the test.
 */
#include "Containers/StringConv.h"
#include "RenderContext.h"
#include "RenderMeshData.h"
#include "Renderer.h"
#include "SceneFrame.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(WindowedContext, RendersAndPresentsThroughAWindow)
{
	// Without a display the windowing library's offscreen driver still gives a real window and context.
	if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
	{
		// The final 0 keeps a driver that the environment has already chosen.
		setenv("SDL_VIDEODRIVER", "offscreen", 0);
	}
	FString Error;
	TUniquePtr<IRenderContext> Context = IRenderContext::CreateWindowed(TEXT("Renderer test"), FIntPoint(64, 48), Error);
	if (!Context && Error.StartsWith(TEXT("no video device")))
	{
		GTEST_SKIP() << TCHAR_TO_UTF8(*Error);
	}
	ASSERT_TRUE(Context) << TCHAR_TO_UTF8(*Error);
	EXPECT_NE(Context->GetNativeWindow(), nullptr);
	EXPECT_GT(Context->GetPresentSize().X, 0);

	// Declared after Context, so it is destroyed before the context it uses.
	FRenderer Renderer(Context.Get(), FIntPoint(64, 48));
	ASSERT_FALSE(Renderer.IsNullRenderer()) << TCHAR_TO_UTF8(*Renderer.GetError());
	FRenderMeshData Quad;
	Quad.Positions = {FVector(100, -500, -500), FVector(100, 500, -500), FVector(100, 500, 500), FVector(100, -500, 500)};
	Quad.Indices = {0, 1, 2, 0, 2, 3};
	FRenderMaterial Magenta;
	Magenta.Program = EShaderProgram::Unlit;
	Magenta.VectorParameters.Add(FName(TEXT("BaseColor")), FLinearColor(1, 0, 1, 1));
	FSceneFrame Frame;
	FMeshDraw Draw;
	Draw.Mesh = Renderer.CreateMesh(Quad);
	Draw.Material = &Magenta;
	Frame.Draws.Add(Draw);
	// The second pass shows that drawing still works after a frame has been ended.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		Renderer.BeginFrame();
		Renderer.RenderScene(Frame);
		Renderer.EndFrame();
	}
	TArray<FColor> Pixels;
	ASSERT_TRUE(Renderer.ReadFrame(true, Pixels));
	// Pixels are stored row by row, so row 24 and column 32 of the 64 wide image are at 24 * 64 +
	// 32 = 1568, the middle.
	EXPECT_EQ(Pixels[24 * 64 + 32], FColor(255, 0, 255, 255));
}
