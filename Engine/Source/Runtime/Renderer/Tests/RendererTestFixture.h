#pragma once

#include "CanvasDrawList.h"
#include "Containers/StringConv.h"
#include "RenderContext.h"
#include "RenderMeshData.h"
#include "Renderer.h"
#include "SceneFrame.h"

#include <gtest/gtest.h>

/** A headless renderer of a small viewport; the test is skipped only when the machine has no EGL display at all. */
class FRendererTest : public ::testing::Test
{
protected:
	static constexpr int32 Width = 160;
	static constexpr int32 Height = 120;

	void SetUp() override
	{
		FString Error;
		Context = IRenderContext::CreateHeadless(Error);
		if (!Context && Error.StartsWith(TEXT("no EGL display")))
		{
			GTEST_SKIP() << "no EGL device on this machine: " << TCHAR_TO_UTF8(*Error);
		}
		ASSERT_TRUE(Context) << TCHAR_TO_UTF8(*Error);
		Renderer.Reset(new FRenderer(Context.Get(), FIntPoint(Width, Height)));
		ASSERT_FALSE(Renderer->IsNullRenderer()) << TCHAR_TO_UTF8(*Renderer->GetError());
	}

	void TearDown() override
	{
		Renderer.Reset();
		Context.Reset();
	}

	/** Camera at the origin looking along +X, no fog, black sky, so that only what is drawn shows. */
	static FSceneFrame PlainFrame()
	{
		FSceneFrame Frame;
		Frame.View.FOVDegrees = 90.f;
		Frame.Lighting.FogDensity = 0.f;
		Frame.Lighting.SkyZenithColor = FLinearColor(0, 0, 0, 1);
		Frame.Lighting.SkyHorizonColor = FLinearColor(0, 0, 0, 1);
		Frame.Lighting.SunColor = FLinearColor(0, 0, 0, 1);
		return Frame;
	}

	/** A square facing the camera: Y right, Z up, at distance X, from -Half to +Half. */
	static FRenderMeshData Square(float X, float Half)
	{
		FRenderMeshData Data;
		Data.Positions = {FVector(X, -Half, -Half), FVector(X, Half, -Half), FVector(X, Half, Half), FVector(X, -Half, Half)};
		Data.Normals.Init(FVector(-1, 0, 0), 4);
		Data.Indices = {0, 1, 2, 0, 2, 3};
		return Data;
	}

	static FMeshDraw DrawOf(int32 Mesh, const FRenderMaterial* Material)
	{
		FMeshDraw Draw;
		Draw.Mesh = Mesh;
		Draw.Material = Material;
		return Draw;
	}

	static FRenderMaterial Unlit(const FLinearColor& Color)
	{
		FRenderMaterial Material;
		Material.Program = EShaderProgram::Unlit;
		Material.VectorParameters.Add(FName(TEXT("BaseColor")), Color);
		return Material;
	}

	TArray<FColor> Render(const FSceneFrame& Frame, const FCanvasDrawList* Canvas = nullptr, bool bWithUI = false)
	{
		Renderer->BeginFrame();
		Renderer->RenderScene(Frame);
		if (Canvas)
		{
			Renderer->RenderCanvas(*Canvas);
		}
		Renderer->EndFrame();
		TArray<FColor> Pixels;
		EXPECT_TRUE(Renderer->ReadFrame(bWithUI, Pixels));
		return Pixels;
	}

	static FColor At(const TArray<FColor>& Pixels, int32 X, int32 Y) { return Pixels[Y * Width + X]; }

	static uint8 SRGB(float Linear) { return FLinearColor(Linear, Linear, Linear, 1.f).ToFColor(true).R; }

	TUniquePtr<IRenderContext> Context;
	TUniquePtr<FRenderer> Renderer;
};

#define EXPECT_COLOR_NEAR(Actual, ExpectedR, ExpectedG, ExpectedB, Tolerance) \
	do \
	{ \
		const FColor ActualColor = (Actual); \
		EXPECT_NEAR(ActualColor.R, (ExpectedR), (Tolerance)); \
		EXPECT_NEAR(ActualColor.G, (ExpectedG), (Tolerance)); \
		EXPECT_NEAR(ActualColor.B, (ExpectedB), (Tolerance)); \
	} while (false)
