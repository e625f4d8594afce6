/*
 * Checks layout and painting against sizes worked out by hand. Apart from the wrapping test, which
 * calls STextBlock::BreakLines directly, the tests build a widget tree, add it to the 800x600
 * viewport and tick the application. The tick has to come before the checks, because it fills in
 * the cached geometry and the draw elements they read. Tests that loop over scales empty the
 * viewport at the end of each pass.
 */
#include "SlateTestFixture.h"

#include "CanvasDrawList.h"
#include "Containers/StringConv.h"
#include "FontFace.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SConstraintCanvas.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// Compares a widget's place and size in absolute pixels, as left by the last tick. Expected
	// values must therefore already include the application scale.
	void ExpectRect(const SWidget& Widget, float X, float Y, float W, float H)
	{
		const FGeometry& G = Widget.GetCachedGeometry();
		EXPECT_FLOAT_EQ(G.GetAbsolutePosition().X, X);
		EXPECT_FLOAT_EQ(G.GetAbsolutePosition().Y, Y);
		EXPECT_FLOAT_EQ(G.GetAbsoluteSize().X, W);
		EXPECT_FLOAT_EQ(G.GetAbsoluteSize().Y, H);
	}
}

TEST_F(FSlateAppTest, NestedBoxesWithPaddingAndFillGetExactGeometry)
{
	// At scale 2 the same viewport is only 400x300 layout units, so a size that is scaled twice or
	// not at all fails the second pass.
	for (const float Scale : { 1.f, 2.f })
	{
		SCOPED_TRACE(Scale);
		App().SetApplicationScale(Scale);
		TSharedPtr<SWidget> Accent, Fill, Fixed, Centred, Bottom;
		TSharedRef<SWidget> Root = SNew(SBox)
			.HAlign(HAlign_Center)
			.VAlign(VAlign_Center)
			[
				SNew(SBox).WidthOverride(200.f)
				[
					SNew(SBorder).Padding(FMargin(1.f))
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot().AutoWidth()
						[
							SAssignNew(Accent, SBox).WidthOverride(3.f).HeightOverride(50.f)
						]
						+ SHorizontalBox::Slot().FillWidth(1.f).Padding(10.f, 5.f, 20.f, 5.f)
						[
							SNew(SVerticalBox)
							+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Fixed, SBox).HeightOverride(20.f)]
							+ SVerticalBox::Slot().FillHeight(1.f)[SAssignNew(Fill, SBox)]
							+ SVerticalBox::Slot().AutoHeight().HAlign(HAlign_Center)[SAssignNew(Centred, SBox).WidthOverride(40.f).HeightOverride(10.f)]
							+ SVerticalBox::Slot().FillHeight(3.f)[SAssignNew(Bottom, SBox)]
						]
					]
				]
			];
		App().AddViewportContent(Root, 0);
		App().Tick(0.f);

		// The box is 200 wide; its content 3 + 10 + 20 of fixed width and 50 high (the accent bar) inside a 1-unit border.
		const float S = Scale;
		// The viewport is turned into layout units, the box is centred there, and the result goes
		// back to pixels. Left is 300 at scale 1 and (400 - 200) / 2 * 2 = 200 at scale 2.
		const float Left = (800.f / S - 200.f) * 0.5f * S;
		// The height of 52 is the 50-unit accent bar plus the border's padding above and below,
		// giving a top of 274 at scale 1 and 248 at scale 2.
		const float Top = (600.f / S - 52.f) * 0.5f * S;
		ExpectRect(*Accent, Left + 1.f * S, Top + 1.f * S, 3.f * S, 50.f * S);
		const float ColumnX = Left + (1.f + 3.f + 10.f) * S;
		// The column gets what the border, the accent bar and its own side padding leave: 200 - 2
		// - 3 - 10 - 20 = 165 units.
		const float ColumnW = (200.f - 2.f - 3.f - 10.f - 20.f) * S;
		// The slot's 5 units of padding above and below leave the column 40 of the 50 units of
		// height.
		const float ColumnY = Top + (1.f + 5.f) * S;
		ExpectRect(*Fixed, ColumnX, ColumnY, ColumnW, 20.f * S);
		// 40 - 20 - 10 = 10 units of fill space shared 1 : 3.
		ExpectRect(*Fill, ColumnX, ColumnY + 20.f * S, ColumnW, 2.5f * S);
		// The first fill ends at 20 + 2.5 = 22.5. Centring 40 units in 165 leaves 62.5 on each
		// side.
		ExpectRect(*Centred, ColumnX + (ColumnW - 40.f * S) * 0.5f, ColumnY + 22.5f * S, 40.f * S, 10.f * S);
		// The last fill starts at 22.5 + 10 = 32.5 and takes 7.5 units, which ends exactly at the
		// column's 40.
		ExpectRect(*Bottom, ColumnX, ColumnY + 32.5f * S, ColumnW, 7.5f * S);

		// Without this the next pass would lay out and paint this tree beside its own.
		App().RemoveAllViewportContent();
	}
}

// Toggles one child between collapsed and visible to show that the column's desired size and the
// next child's position both follow on the next tick.
TEST_F(FSlateAppTest, CollapsedChildrenTakeNoRoomAndAreNotPainted)
{
	TSharedPtr<SWidget> First, Second;
	TSharedRef<SVerticalBox> Column = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(First, SBox).HeightOverride(30.f).Visibility(EVisibility::Collapsed)]
		+ SVerticalBox::Slot().AutoHeight()[SAssignNew(Second, SBox).HeightOverride(10.f)];
	App().AddViewportContent(Column, 0);
	App().Tick(0.f);
	// The collapsed child's 30 units are left out, so only the second child's 10 count and it sits
	// at the top.
	EXPECT_FLOAT_EQ(Column->GetDesiredSize().Y, 10.f);
	EXPECT_FLOAT_EQ(Second->GetCachedGeometry().GetAbsolutePosition().Y, 0.f);

	First->SetVisibility(EVisibility::Visible);
	App().Tick(0.f);
	// Now 30 + 10 = 40, and the second child moves down by the first one's height.
	EXPECT_FLOAT_EQ(Column->GetDesiredSize().Y, 40.f);
	EXPECT_FLOAT_EQ(Second->GetCachedGeometry().GetAbsolutePosition().Y, 30.f);
}

TEST_F(FSlateAppTest, TextIsMeasuredAndDrawnWithTheRendererMetrics)
{
	// The block's font names no file, so FSlateFontInfo::GetFace falls back to this same default
	// bold face. That makes the two measurements comparable.
	const FFontFace* Bold = FFontFace::GetDefault(true);
	ASSERT_NE(Bold, nullptr);
	const FString Text = TEXT("Generate 1337");
	for (const float Scale : { 1.f, 1.5f })
	{
		SCOPED_TRACE(Scale);
		App().SetApplicationScale(Scale);
		TSharedRef<STextBlock> Block = SNew(STextBlock).Text(FText::FromString(Text)).Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12.f));
		App().AddViewportContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[Block], 0);
		App().Tick(0.f);

		const FVector2D Pixels = Bold->MeasureText(Text, 12.f, Scale);
		EXPECT_FLOAT_EQ(Block->GetDesiredSize().X, Pixels.X / Scale);
		EXPECT_FLOAT_EQ(Block->GetDesiredSize().Y, Pixels.Y / Scale);

		const TArray<FSlateDrawElement>& Elements = App().GetDrawElements().GetDrawElements();
		// The surrounding box paints nothing of its own, and the default shadow offset adds no
		// second element.
		ASSERT_EQ(Elements.Num(), 1);
		EXPECT_EQ(Elements[0].Type, FSlateDrawElement::EElementType::Text);
		EXPECT_EQ(Elements[0].Text, Text);
		EXPECT_FLOAT_EQ(Elements[0].Scale, Scale);

		// A shadow is the same text drawn first, offset in layout units.
		Block->SetShadowOffset(FVector2D(1.f, 1.f));
		Block->SetShadowColorAndOpacity(FLinearColor(0.f, 0.f, 0.f, 0.8f));
		App().Tick(0.f);
		const TArray<FSlateDrawElement>& WithShadow = App().GetDrawElements().GetDrawElements();
		ASSERT_EQ(WithShadow.Num(), 2);
		EXPECT_LT(WithShadow[0].Layer, WithShadow[1].Layer);
		// One layout unit of offset becomes Scale pixels, so the shadow lies 1.5 pixels to the
		// right at scale 1.5.
		EXPECT_FLOAT_EQ(WithShadow[0].Position.X - WithShadow[1].Position.X, Scale);
		EXPECT_FLOAT_EQ(WithShadow[0].Tint.A, 0.8f);
		App().RemoveAllViewportContent();
	}
}

// Works on BreakLines alone, at font scale 1, so the 120-unit limit needs no conversion.
TEST_F(FSlateAppTest, AutoWrappedTextBreaksAtWordsWithinItsWidth)
{
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 11.f);
	const FString Text = TEXT("A number, or any word: the same word always makes the same world.");
	const TArray<FString> Lines = STextBlock::BreakLines(Text, Font, 120.f, 1.f);
	// The text must really have wrapped, or the checks below would prove nothing about breaking.
	ASSERT_GT(Lines.Num(), 1);
	FSlateFontMeasure Measure;
	for (const FString& Line : Lines)
	{
		EXPECT_LE(Measure.Measure(Line, Font).X, 120.f) << TCHAR_TO_UTF8(*Line);
	}
	// Joining with single spaces gives the text back, which shows that a break consumes just the
	// space it falls on and that no word is lost, split or moved.
	EXPECT_EQ(FString::Join(Lines, TEXT(" ")), Text);
}

// Draws two nested borders with the same brush, so that the opacity set on the outer one can be
// seen reaching the inner one.
TEST_F(FSlateAppTest, RenderOpacityFadesTheWholeSubtreeOnTheCanvas)
{
	const FSlateColorBrush Brush(FLinearColor(1.f, 0.f, 0.f, 0.8f));
	TSharedRef<SBorder> Panel = SNew(SBorder).BorderImage(&Brush).Padding(4.f)[SNew(SBorder).BorderImage(&Brush)];
	Panel->SetRenderOpacity(0.5f);
	App().AddViewportContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(20.f).HeightOverride(20.f)[Panel]], 0);
	App().Tick(0.f);

	FCanvasDrawList DrawList(FIntPoint(800, 600));
	App().DrawToCanvas(DrawList);
	ASSERT_EQ(DrawList.Quads.Num(), 2);
	// Both quads come to 0.8 * 0.5 = 0.4. The inner one inherits the opacity once; applying it
	// again at each level would give 0.2.
	EXPECT_FLOAT_EQ(DrawList.Quads[0].Color.A, 0.4f);
	EXPECT_FLOAT_EQ(DrawList.Quads[1].Color.A, 0.4f);
	// Padding of 4 inside a 20-unit square leaves the inner border from 4 to 16. Corner 0 is on
	// the left edge and corner 2 on the right.
	EXPECT_FLOAT_EQ(DrawList.Quads[1].Corners[0].X, 4.f);
	EXPECT_FLOAT_EQ(DrawList.Quads[1].Corners[2].X, 16.f);
}

TEST_F(FSlateAppTest, ProgressBarFillsItsFractionAndNeverMoreThanItsWidth)
{
	TSharedRef<SProgressBar> Bar = SNew(SProgressBar);
	App().AddViewportContent(SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[SNew(SBox).WidthOverride(200.f).HeightOverride(8.f)[Bar]], 0);
	// Without a percent the progress is unknown: the marquee fills the bar.
	const struct
	{
		TOptional<float> Percent;
		// The background is one quad, and a visible fill adds a second.
		int32 Quads;
		// Pixels on the 200-wide bar; read only when a fill quad is expected.
		float FillWidth;
	} Cases[] = { { 0.25f, 2, 50.f }, { 1.5f, 2, 200.f }, { -1.f, 1, 0.f }, { NAN, 1, 0.f }, { 0.f, 1, 0.f }, { TOptional<float>(), 2, 200.f } };
	// A fraction of 0.25 fills 50 of 200 and 1.5 is clamped to the full 200. Negative, NaN and
	// zero values leave just the background, unlike an unset value.
	for (const auto& Case : Cases)
	{
		// An unset percent shows up as -100 in the trace, which none of the real cases use.
		SCOPED_TRACE(Case.Percent.Get(-100.f));
		Bar->SetPercent(Case.Percent);
		App().Tick(0.f);
		// A new list for each case keeps the quads of earlier cases out of the count.
		FCanvasDrawList DrawList(FIntPoint(800, 600));
		App().DrawToCanvas(DrawList);
		ASSERT_EQ(DrawList.Quads.Num(), Case.Quads);
		if (Case.Quads == 2)
		{
			EXPECT_FLOAT_EQ(DrawList.Quads[1].Corners[1].X - DrawList.Quads[1].Corners[0].X, Case.FillWidth);
		}
	}
}

// Covers both meanings of a slot's offset. On an axis where the two anchors coincide it holds a
// position and a size; where they differ it holds the distances from the two anchors. AutoSize
// takes the size from the child instead.
TEST_F(FSlateAppTest, ConstraintCanvasPinsChildrenToAnchorsWithTheirAlignment)
{
	TSharedPtr<SWidget> Column, Dot, Corner, Stretched;
	App().AddViewportContent(SNew(SConstraintCanvas)
		+ SConstraintCanvas::Slot().Anchors(FAnchors(0.5f, 0.5f)).Alignment(FVector2D(0.5f, 0.f)).Offset(FMargin(0.f, 40.f, 0.f, 0.f)).AutoSize(true)
		[
			SAssignNew(Column, SBox).WidthOverride(100.f).HeightOverride(20.f)
		]
		+ SConstraintCanvas::Slot().Anchors(FAnchors(0.5f, 0.5f)).Alignment(FVector2D(0.5f, 0.5f)).AutoSize(true)
		[
			SAssignNew(Dot, SBox).WidthOverride(4.f).HeightOverride(4.f)
		]
		+ SConstraintCanvas::Slot().Anchors(FAnchors(1.f, 1.f)).Alignment(FVector2D(1.f, 1.f)).Offset(FMargin(-40.f, -150.f, 60.f, 30.f))
		[
			SAssignNew(Corner, SBox)
		]
		+ SConstraintCanvas::Slot().Anchors(FAnchors(0.f, 0.f, 1.f, 0.f)).Offset(FMargin(10.f, 5.f, 30.f, 12.f))
		[
			SAssignNew(Stretched, SBox)
		], 0);
	App().Tick(0.f);

	const auto Rect = [](const TSharedPtr<SWidget>& Widget) {
		const FGeometry& G = Widget->GetCachedGeometry();
		return FVector4(G.GetAbsolutePosition().X, G.GetAbsolutePosition().Y, G.GetLocalSize().X, G.GetLocalSize().Y);
	};
	// The anchor is the viewport's centre, (400, 300). Half the width of 100 is taken off x,
	// giving 350, and the top offset moves y to 340.
	EXPECT_EQ(Rect(Column), FVector4(350.f, 340.f, 100.f, 20.f));
	// Alignment of one half on both axes moves the 4-unit dot back by 2 from (400, 300).
	EXPECT_EQ(Rect(Dot), FVector4(398.f, 298.f, 4.f, 4.f));
	// Alignment 1 puts the child's bottom right corner at the offset point (760, 450), so its own
	// size of 60x30 is subtracted as well.
	EXPECT_EQ(Rect(Corner), FVector4(800.f - 40.f - 60.f, 600.f - 150.f - 30.f, 60.f, 30.f));
	// Horizontally the anchors span the viewport, so 10 and 30 are insets: 800 - 10 - 30 = 760.
	// Vertically they coincide, so 5 is the position and 12 the height.
	EXPECT_EQ(Rect(Stretched), FVector4(10.f, 5.f, 760.f, 12.f));
}
