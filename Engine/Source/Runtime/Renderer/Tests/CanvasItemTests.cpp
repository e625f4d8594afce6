/*
 * Draws text and tile items on a UCanvas and checks the pixels that come out. DrawItem puts the
 * items on the canvas, BuildCanvasDrawList turns them into a draw list with the help of the
 * texture cache, and the renderer draws that list over a black scene. The fixture class makes a
 * canvas of the viewport's size for each test, so canvas units are pixels. Items must be drawn
 * before RenderCanvas, which builds the list from what the canvas holds at that moment.
 */
#include "CanvasDrawListBuilder.h"
#include "CanvasItem.h"
#include "Engine/Canvas.h"
#include "Engine/Font.h"
#include "Fonts/FontMeasure.h"
#include "RenderTextureCache.h"
#include "RendererTestFixture.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	/** Columns and rows of the pixels whose channel (0 red, 1 green) is lit. */
	struct FInk
	{
		int32 MinX = MAX_int32;
		int32 MaxX = -1;
		int32 MinY = MAX_int32;
		int32 MaxY = -1;
	};

	// The channel is a parameter so that red text and its green shadow can be measured apart in
	// one picture.
	FInk FindInk(const TArray<FColor>& Pixels, int32 Width, int32 Height, int32 Channel)
	{
		FInk Ink;
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				const FColor Pixel = Pixels[Y * Width + X];
				if ((Channel == 0 ? Pixel.R : Pixel.G) > 60)
				{
					Ink.MinX = FMath::Min(Ink.MinX, X);
					Ink.MaxX = FMath::Max(Ink.MaxX, X);
					Ink.MinY = FMath::Min(Ink.MinY, Y);
					Ink.MaxY = FMath::Max(Ink.MaxY, Y);
				}
			}
		}
		return Ink;
	}
}

/** Items drawn on a HUD canvas, through the list the game's renderer builds from it. */
class FCanvasItemTest : public FRendererTest
{
protected:
	void SetUp() override
	{
		FRendererTest::SetUp();
		// A skip or a failed assertion in the base SetUp only returns from that function, so this
		// one must stop by itself before it dereferences a Renderer that may be null.
		if (IsSkipped() || HasFatalFailure())
		{
			return;
		}
		Textures.Reset(new FRenderTextureCache(*Renderer));
		Canvas = NewObject<UCanvas>();
		Canvas->Init(Width, Height);
	}

	void TearDown() override
	{
		// The cache keeps a reference to the renderer and releases its textures there, so it has
		// to go before the base class destroys the renderer.
		Textures.Reset();
		FRendererTest::TearDown();
	}

	TArray<FColor> RenderCanvas()
	{
		FCanvasDrawList DrawList;
		BuildCanvasDrawList(*Canvas, *Textures, DrawList);
		return Render(PlainFrame(), &DrawList, true);
	}

	TUniquePtr<FRenderTextureCache> Textures;
	UCanvas* Canvas = nullptr;
};

TEST_F(FCanvasItemTest, TextInAWidgetFontSpansTheWidthWidgetsMeasureAndItsShadowFollowsIt)
{
	const UFont* Font = LoadObject<UFont>(nullptr, TEXT("/Engine/Fonts/DejaVuSans.DejaVuSans"));
	ASSERT_NE(Font, nullptr);
	const FSlateFontInfo FontInfo(Font, 15.0f, FName(TEXT("Bold")));
	const FString Text = TEXT("HHHHH");
	const FVector2D Measured = FSlateFontMeasure().Measure(Text, FontInfo, 1.0f);
	ASSERT_GT(Measured.X, 20.0f);

	FCanvasTextItem Item(FVector2D(10.0f, 30.0f), FText::FromString(Text), FontInfo, FLinearColor(1, 0, 0, 1));
	// Text purely in red and shadow purely in green let FindInk tell them apart by channel.
	Item.EnableShadow(FLinearColor(0, 1, 0, 1), FVector2D(2.0f, 3.0f));
	Canvas->DrawItem(Item);
	EXPECT_EQ(Item.DrawnSize, Measured);
	// Centred on its position, with the same measure.
	FCanvasTextItem Centred(FVector2D(0.0f, 0.0f), FText::FromString(Text), FontInfo, FLinearColor(1, 0, 0, 1));
	Centred.bCentreX = true;
	Canvas->DrawItem(Centred, 80.0f, 100.0f);
	const TArray<FColor> Pixels = RenderCanvas();

	// The first text starts at row 30 and the centred one at row 100, so a cut at row 80 separates
	// them.
	const FInk Top = FindInk(TArray<FColor>(Pixels.GetData(), Width * 80), Width, 80, 0);
	ASSERT_GE(Top.MaxX, 0);
	EXPECT_GE(Top.MinX, 10);
	EXPECT_LE(Top.MinX, 12);
	EXPECT_LE(Top.MaxX + 1, 10 + FMath::CeilToInt(Measured.X));
	EXPECT_GE(Top.MaxX + 1, 10 + FMath::FloorToInt(Measured.X) - 2);
	EXPECT_GE(Top.MinY, 30);
	EXPECT_LE(Top.MaxY + 1, 30 + FMath::CeilToInt(Measured.Y));
	const FInk Shadow = FindInk(TArray<FColor>(Pixels.GetData(), Width * 80), Width, 80, 1);
	// The text covers part of its shadow, but the shadow's right and bottom edges stick out by the
	// offset of 2 and 3, so only the maxima are compared.
	EXPECT_EQ(Shadow.MaxX, Top.MaxX + 2);
	EXPECT_EQ(Shadow.MaxY, Top.MaxY + 3);

	TArray<FColor> Lower(Pixels.GetData() + Width * 80, Width * (Height - 80));
	const FInk Bottom = FindInk(Lower, Width, Height - 80, 0);
	// Both bounds are inclusive, hence the + 1: ink in columns 50..109 gives (50 + 109 + 1) * 0.5
	// = 80.
	EXPECT_NEAR((Bottom.MinX + Bottom.MaxX + 1) * 0.5f, 80.0f, 1.5f);
	EXPECT_EQ(Bottom.MaxX - Bottom.MinX, Top.MaxX - Top.MinX);
}

TEST_F(FCanvasItemTest, TileItemsBlendOnlyWhenTranslucent)
{
	// Both tiles have alpha 0.25, but this one keeps the default blend mode and must come out as
	// full red.
	FCanvasTileItem Opaque(FVector2D(10.0f, 10.0f), FVector2D(30.0f, 20.0f), FLinearColor(1, 0, 0, 0.25f));
	Canvas->DrawItem(Opaque);
	FCanvasTileItem Translucent(FVector2D(0.0f, 0.0f), FVector2D(30.0f, 20.0f), FLinearColor(1, 0, 0, 0.25f));
	Translucent.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Translucent, FVector2D(60.0f, 10.0f));
	const TArray<FColor> Pixels = RenderCanvas();

	const float Alpha = FLinearColor(1, 0, 0, 0.25f).ToFColor(true).A / 255.f;
	EXPECT_COLOR_NEAR(At(Pixels, 20, 20), 255, 0, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, 70, 20), 255 * Alpha, 0, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, 50, 20), 0, 0, 0, 0);
	// The tile covers columns 60..89 and rows 10..29, so this is its last pixel and the next probe
	// lies just outside.
	EXPECT_COLOR_NEAR(At(Pixels, 89, 29), 255 * Alpha, 0, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, 90, 30), 0, 0, 0, 0);
}
