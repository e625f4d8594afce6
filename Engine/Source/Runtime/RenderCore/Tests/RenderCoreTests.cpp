/*
 * Tests mesh validation, shader program lookup, text layout, canvas quads, the glyph atlas and the
 * screenshot queue. The atlas and the queue are shared by the whole process, so the atlas test
 * counts clears from a starting value and the screenshot test empties the queue first. Tests that
 * lay out text stop early when the default fonts cannot be loaded.
 */
#include "CanvasDrawList.h"
#include "FontFace.h"
#include "GlyphAtlas.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "RenderMaterial.h"
#include "RenderMeshData.h"
#include "ScreenshotRequest.h"

#include <gtest/gtest.h>

namespace
{
	FRenderMeshData Triangle()
	{
		FRenderMeshData Data;
		Data.Positions = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)};
		Data.Indices = {0, 1, 2};
		return Data;
	}
}

TEST(RenderMeshData, StreamsMustFitThePositions)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(FRenderMeshData&)> Change;
		bool bValid;
	};
	// Each case changes a fresh triangle with indices 0, 1 and 2. Three positions make 3 the first
	// index out of range, and a fourth index leaves a partial triangle.
	const TArray<FCase> Cases = {
		{"positions and indices only", [](FRenderMeshData&) {}, true},
		{"full streams", [](FRenderMeshData& Data) { Data.Normals.Init(FVector(0, 0, 1), 3); Data.Colors.Init(FLinearColor(1, 1, 1, 1), 3); Data.UVs[3].Init(FVector2D(0, 0), 3); }, true},
		{"short normals", [](FRenderMeshData& Data) { Data.Normals.Init(FVector(0, 0, 1), 2); }, false},
		{"long UV2", [](FRenderMeshData& Data) { Data.UVs[2].Init(FVector2D(0, 0), 4); }, false},
		{"index past the end", [](FRenderMeshData& Data) { Data.Indices[2] = 3; }, false},
		{"partial triangle", [](FRenderMeshData& Data) { Data.Indices.Add(0); }, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FRenderMeshData Data = Triangle();
		Case.Change(Data);
		EXPECT_EQ(Data.IsValid(), Case.bValid);
	}
}

TEST(RenderMaterial, ProgramsAreFoundByNameIgnoringCase)
{
	EShaderProgram Program = EShaderProgram::DefaultLit;
	EXPECT_TRUE(FindShaderProgram(TEXT("terrain"), Program));
	EXPECT_EQ(Program, EShaderProgram::Terrain);
	EXPECT_TRUE(FindShaderProgram(TEXT("Water"), Program));
	EXPECT_EQ(Program, EShaderProgram::Water);
	EXPECT_FALSE(FindShaderProgram(TEXT("Chrome"), Program));
	// The failed lookup must leave the output alone, so the earlier result is still there.
	EXPECT_EQ(Program, EShaderProgram::Water);
}

TEST(FontFace, MeasuresWithTheLayoutItDraws)
{
	FFontFace* Regular = FFontFace::GetDefault(false);
	FFontFace* Bold = FFontFace::GetDefault(true);
	ASSERT_NE(Regular, nullptr) << "the engine's default fonts are missing from Engine/Content/Fonts";
	ASSERT_NE(Bold, nullptr);

	const FString Text = TEXT("Harvest 42 AVA");
	const FVector2D Size = Regular->MeasureText(Text, 12.f, 1.f);
	TArray<FLaidOutGlyph> Glyphs;
	EXPECT_EQ(Regular->LayoutText(Text, 12.f, 1.f, Glyphs), Size);
	// The text has 14 characters, and its two spaces yield no glyph.
	EXPECT_EQ(Glyphs.Num(), 12);
	for (const FLaidOutGlyph& Glyph : Glyphs)
	{
		// One pixel of slack on each side allows a glyph's bitmap to reach slightly past the
		// measured width.
		EXPECT_GE(Glyph.Position.X, -1.f);
		EXPECT_LE(Glyph.Position.X + Glyph.Size.X, Size.X + 1.f);
		EXPECT_GE(Glyph.Position.Y, 0.f);
		EXPECT_LE(Glyph.Position.Y + Glyph.Size.Y, Size.Y);
	}

	// 12 points at 96 dots per inch is 16 pixels: the line is a little taller than that.
	EXPECT_GE(Size.Y, 16.f);
	EXPECT_LE(Size.Y, 22.f);
	EXPECT_GT(Bold->MeasureText(Text, 12.f, 1.f).X, Size.X);
	const FVector2D Doubled = Regular->MeasureText(Text, 12.f, 2.f);
	// The tolerance is one pixel per character, 14 here, which leaves room for rounding in each
	// advance.
	EXPECT_NEAR(Doubled.X, Size.X * 2.f, Text.Len());
	// Only the product of size and scale may matter: 24 x 1 equals 12 x 2.
	EXPECT_EQ(Regular->MeasureText(Text, 24.f, 1.f), Doubled);

	const FVector2D TwoLines = Regular->MeasureText(Text + TEXT("\nAB"), 12.f, 1.f);
	// The widest line sets the width, so the shorter "AB" adds height only.
	EXPECT_EQ(TwoLines.X, Size.X);
	EXPECT_EQ(TwoLines.Y, Size.Y * 2.f);
	// The carriage return must add neither width nor a line of its own.
	EXPECT_EQ(Regular->MeasureText(Text + TEXT("\r\nAB"), 12.f, 1.f), TwoLines);
	EXPECT_EQ(Regular->MeasureText(TEXT(""), 12.f, 1.f).X, 0.f);
	EXPECT_EQ(Regular->MeasureText(Text, 0.f, 1.f), FVector2D(0.f, 0.f));
	EXPECT_EQ(FFontFace::Find(TEXT("/nonexistent/font.ttf")), nullptr);
}

TEST(CanvasDrawList, TextBecomesAtlasQuadsAtThePosition)
{
	FFontFace* Font = FFontFace::GetDefault(false);
	ASSERT_NE(Font, nullptr);
	FCanvasDrawList DrawList(FIntPoint(320, 200));
	DrawList.AddTile(FVector2D(10, 20), FVector2D(30, 40), FLinearColor(1, 0, 0, 0.5f));
	DrawList.AddText(*Font, TEXT("Ab"), 10.f, 1.f, FVector2D(100, 50), FLinearColor(1, 1, 1, 1));
	DrawList.AddLine(FVector2D(0, 0), FVector2D(10, 0), FLinearColor(1, 1, 1, 1), 2.f);
	DrawList.AddLine(FVector2D(5, 5), FVector2D(5, 5), FLinearColor(1, 1, 1, 1));
	// One tile, two glyphs and one line make four quads; the line of zero length adds none.
	ASSERT_EQ(DrawList.Quads.Num(), 4);
	EXPECT_EQ(DrawList.Quads[0].Corners[2], FVector2D(40, 60));
	EXPECT_EQ(DrawList.Quads[1].Texture, CanvasTexture::GlyphAtlas);
	EXPECT_GE(DrawList.Quads[1].Corners[0].X, 100.f);
	EXPECT_GE(DrawList.Quads[1].Corners[0].Y, 50.f);
	EXPECT_EQ(DrawList.Quads[3].Corners[0], FVector2D(0, 1));
	EXPECT_EQ(DrawList.Quads[3].Corners[2], FVector2D(10, -1));
}

TEST(GlyphAtlas, AFullAtlasIsClearedForTheNextFrame)
{
	FGlyphAtlas& Atlas = FGlyphAtlas::Get();
	FFontFace* Font = FFontFace::GetDefault(false);
	ASSERT_NE(Font, nullptr);
	TArray<FLaidOutGlyph> Glyphs;
	Font->LayoutText(TEXT("x"), 10.f, 1.f, Glyphs);
	const uint32 Clears = Atlas.GetClearCount();
	Atlas.ClearIfFull();
	EXPECT_EQ(Atlas.GetClearCount(), Clears);

	// Fill the atlas with large glyphs until one does not fit: it is left out, not drawn over another.
	const FString Letters = TEXT("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
	bool bOverflowed = false;
	// Each size needs new bitmaps for the 62 letters, so the atlas keeps filling. A result with
	// fewer glyphs than letters shows that one did not fit.
	for (float Size = 60.f; Size < 400.f && !bOverflowed; Size += 7.f)
	{
		Glyphs.Reset();
		Font->LayoutText(Letters, Size, 1.f, Glyphs);
		bOverflowed = Glyphs.Num() < Letters.Len();
	}
	ASSERT_TRUE(bOverflowed);

	Atlas.ClearIfFull();
	EXPECT_EQ(Atlas.GetClearCount(), Clears + 1);
	Glyphs.Reset();
	Font->LayoutText(TEXT("x"), 10.f, 1.f, Glyphs);
	ASSERT_EQ(Glyphs.Num(), 1);
	// Landing at the origin shows that the face rasterised "x" again after the clear instead of
	// reusing its old position.
	EXPECT_EQ(Glyphs[0].AtlasPosition, FIntPoint(0, 0));

	TArray<uint8> Wide;
	Wide.SetNumZeroed(FGlyphAtlas::Size + 1);
	FIntPoint Position;
	// One texel wider than the atlas can never fit on a shelf. The refusal also marks the atlas
	// full, and the Clear below resets that for later tests.
	EXPECT_FALSE(Atlas.Add(Wide.GetData(), FGlyphAtlas::Size + 1, 1, FGlyphAtlas::Size + 1, Position));
	Atlas.Clear();
}

TEST(ScreenshotRequest, NamesAndSuffixes)
{
	const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("ScreenshotRequestTest"));
	// Files left by an earlier run would shift the numbers expected below.
	IFileManager::Get().DeleteDirectory(*Folder, false, true);
	FScreenshotRequest::Reset();
	EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());

	FScreenshotRequest::RequestScreenshot(FPaths::Combine(Folder, TEXT("Plain")), false, false);
	EXPECT_TRUE(FScreenshotRequest::IsScreenshotRequested());
	EXPECT_EQ(FScreenshotRequest::GetFilename(), FPaths::Combine(Folder, TEXT("Plain.png")));
	EXPECT_FALSE(FScreenshotRequest::ShouldShowUI());

	const uint8 Byte = 0;
	// This file takes number 00000. The first suffixed request then gets 00001, and the second
	// gets 00002 because 00001 is still queued, though not on disk.
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArrayView<const uint8>(&Byte, 1), *FPaths::Combine(Folder, TEXT("Shot00000.png"))));
	FScreenshotRequest::RequestScreenshot(FPaths::Combine(Folder, TEXT("Shot.png")), true, true);
	FScreenshotRequest::RequestScreenshot(FPaths::Combine(Folder, TEXT("Shot.png")), true, true);
	FScreenshotRequest::RequestScreenshot(TEXT(""), true, false);

	const TArray<FScreenshotRequest::FPending> Pending = FScreenshotRequest::TakePending();
	EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
	ASSERT_EQ(Pending.Num(), 4);
	EXPECT_EQ(Pending[1].Filename, FPaths::Combine(Folder, TEXT("Shot00001.png")));
	EXPECT_EQ(Pending[2].Filename, FPaths::Combine(Folder, TEXT("Shot00002.png")));
	EXPECT_TRUE(Pending[2].bShowUI);
	EXPECT_EQ(Pending[3].Filename, FPaths::Combine(FPaths::ScreenShotDir(), TEXT("ScreenShot.png")));
	IFileManager::Get().DeleteDirectory(*Folder, false, true);
}
