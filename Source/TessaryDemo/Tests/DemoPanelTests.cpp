/*
 * Checks the demo panel by drawing it on a canvas that records its elements, then comparing their
 * order, position, size, colour and text. The fixture builds a new engine, panel owner and canvas
 * for each test, and Draw runs one frame at a chosen size. Elements are looked up by drawing
 * order, so adding or moving one in the panel shifts the indices used here.
 */
#include <gtest/gtest.h>

#include "Containers/StringConv.h"
#include "Engine/Canvas.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "TessaryDemoMaps.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// The panel draws only inside a running engine.
	class DemoPanel : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Engine = NewObject<UGameEngine>();
			GEngine = Engine;
			Maps = NewObject<UTessaryDemoMaps>(NewObject<UGameInstance>());
			// Late enough for the fade-in to be over, so colours are compared at full opacity; the
			// fade check sets its own time.
			Maps->TimeSinceBind = 1.0f;
			Canvas = NewObject<UCanvas>();
		}

		void TearDown() override { GEngine = nullptr; }

		// The list belongs to the canvas and is refilled by the next call, so finish reading one
		// result before drawing again.
		const TArray<FCanvasDrawElement>& Draw(int32 Width, int32 Height)
		{
			Canvas->Init(Width, Height);
			Maps->DrawDemoPanel(Canvas, nullptr);
			return Canvas->GetDrawList();
		}

		UGameEngine* Engine = nullptr;
		UTessaryDemoMaps* Maps = nullptr;
		UCanvas* Canvas = nullptr;
	};

	FLinearColor Hex(const TCHAR* Code, float Alpha)
	{
		FLinearColor Color(FColor::FromHex(Code));
		// Six hex digits carry no alpha, so the expected opacity is put in after the conversion.
		Color.A = Alpha;
		return Color;
	}

	void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected)
	{
		EXPECT_NEAR(Actual.R, Expected.R, 1e-5f);
		EXPECT_NEAR(Actual.G, Expected.G, 1e-5f);
		EXPECT_NEAR(Actual.B, Expected.B, 1e-5f);
		EXPECT_NEAR(Actual.A, Expected.A, 1e-5f);
	}
}

TEST_F(DemoPanel, OnTheTerrainMapItOffersTheHarvestingExampleInTheBottomLeftCorner)
{
	const TArray<FCanvasDrawElement>& Drawn = Draw(1920, 1080);
	// Background, two lines, the accent bar, the title; then a key cap (five tiles and its label) and its text.
	ASSERT_EQ(Drawn.Num(), 12);
	const FCanvasDrawElement& Background = Drawn[0];
	EXPECT_FLOAT_EQ(Background.Position.X, 24.0f);
	EXPECT_NEAR(Background.Size.Y, 82.8f, 1e-3f);
	EXPECT_NEAR(Background.Position.Y + Background.Size.Y, 1080.0f - 24.0f, 1e-3f);
	EXPECT_GE(Background.Size.X, 340.0f);
	ExpectColor(Background.Color, Hex(TEXT("0B1216"), 0.78f));
	EXPECT_FLOAT_EQ(Drawn[2].Position.Y, 1080.0f - 24.0f - 1.0f);
	EXPECT_FLOAT_EQ(Drawn[3].Size.X, 3.0f);

	const FCanvasDrawElement& Title = Drawn[4];
	EXPECT_EQ(Title.Kind, FCanvasDrawElement::EKind::Text);
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Title.Text)), "ALSO IN THIS DEMO");
	EXPECT_FLOAT_EQ(Title.Position.X, 45.0f);
	// The panel's top is 1056 - 82.8 = 973.2, so the title lands on floor(989.7) = 989, a whole
	// pixel.
	EXPECT_EQ(Title.Position.Y, FMath::FloorToFloat(Background.Position.Y + 16.0f + 0.5f));

	// The key cap of "K": 1 x 7.5 + 14 = 21.5, widened to 22; its label centred on the estimated width.
	const FCanvasDrawElement& Cap = Drawn[5];
	EXPECT_FLOAT_EQ(Cap.Size.X, 22.0f);
	EXPECT_FLOAT_EQ(Cap.Size.Y, 22.0f);
	ExpectColor(Cap.Color, Hex(TEXT("FFFFFF"), 0.09f));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Drawn[10].Text)), "K");
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Drawn[11].Text)), "Tessary + Hollin Harvesting example");
	EXPECT_EQ(Drawn[11].Position.X, FMath::FloorToFloat(24.0f + 21.0f + 70.0f + 0.5f));
}

TEST_F(DemoPanel, ItScalesWithTheCanvasHeightWithinLimitsAndFadesIn)
{
	struct FCase
	{
		int32 Height;
		float Scale;
	};
	// The scale is height / 1080, kept between 0.75 and 2.5: 600 gives 0.556, raised to 0.75, and
	// 4000 gives 3.70, cut to 2.5.
	for (const FCase& Case : { FCase{ 600, 0.75f }, FCase{ 1080, 1.0f }, FCase{ 2160, 2.0f }, FCase{ 4000, 2.5f } })
	{
		const TArray<FCanvasDrawElement>& Drawn = Draw(Case.Height * 2, Case.Height);
		ASSERT_FALSE(Drawn.IsEmpty());
		EXPECT_NEAR(Drawn[0].Size.Y, 82.8f * Case.Scale, 1e-3f) << Case.Height;
		EXPECT_NEAR(Drawn[0].Position.X, 24.0f * Case.Scale, 1e-4f) << Case.Height;
	}

	// Halfway through the fade the background's alpha is 0.39.
	Maps->TimeSinceBind = 0.175f;
	const TArray<FCanvasDrawElement>& HalfFaded = Draw(1920, 1080);
	EXPECT_NEAR(HalfFaded[0].Color.A, 0.78f * 0.5f, 1e-5f);
	// Key caps do not fade.
	EXPECT_NEAR(HalfFaded[5].Color.A, 0.09f, 1e-5f);
}
