/*
 * Draws canvas tiles, text and a PNG texture through the fixture's headless renderer and compares
 * the pixels with worked-out values or with decoded screenshot files. A test fills a draw list in
 * viewport pixels, runs a frame from BeginFrame to EndFrame and reads it back afterwards, since
 * ReadFrame returns the last finished frame. FindInk reduces a picture to the bounds of its lit
 * pixels, and DecodePng turns a written file back into pixels that can be compared with ReadFrame.
 * Files go below the project's saved directory and are deleted at the end of the test.
 */
#include "FontFace.h"
#include "HAL/FileManager.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "RendererTestFixture.h"
#include "ScreenshotRequest.h"

namespace
{
	/** Columns and rows that hold any pixel brighter than the black background. */
	struct FInkBounds
	{
		// The minimum starts above and the maximum below any real column, so a picture without ink
		// leaves MaxX at -1, which the text test checks before it uses the bounds.
		int32 MinX = MAX_int32;
		int32 MaxX = -1;
		int32 MinY = MAX_int32;
		int32 MaxY = -1;
	};

	// Compares only the green channel, which is enough for the white text drawn here. Pixels holds
	// Width * Height entries row by row, and the bounds found are inclusive.
	FInkBounds FindInk(const TArray<FColor>& Pixels, int32 Width, int32 Height, int32 Threshold)
	{
		FInkBounds Bounds;
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				if (Pixels[Y * Width + X].G > Threshold)
				{
					Bounds.MinX = FMath::Min(Bounds.MinX, X);
					Bounds.MaxX = FMath::Max(Bounds.MaxX, X);
					Bounds.MinY = FMath::Min(Bounds.MinY, Y);
					Bounds.MaxY = FMath::Max(Bounds.MaxY, Y);
				}
			}
		}
		return Bounds;
	}

	// Returns an empty array and leaves OutSize untouched when the file cannot be read or decoded,
	// so a comparison with a rendered frame then fails.
	TArray<FColor> DecodePng(const FString& Filename, FIntPoint& OutSize)
	{
		TArray<uint8> File;
		TArray<uint8> Raw;
		TArray<FColor> Pixels;
		TSharedPtr<IImageWrapper> Image = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
		if (FFileHelper::LoadFileToArray(File, *Filename) && Image->SetCompressed(File.GetData(), File.Num()) && Image->GetRaw(ERGBFormat::BGRA, 8, Raw))
		{
			OutSize = FIntPoint(Image->GetWidth(), Image->GetHeight());
			// Four bytes per pixel in blue, green, red, alpha order match the memory layout of
			// FColor, so the rows can be copied in one block.
			Pixels.SetNumUninitialized(Raw.Num() / 4);
			memcpy(Pixels.GetData(), Raw.GetData(), Raw.Num());
		}
		return Pixels;
	}
}

TEST_F(FRendererTest, TranslucentTileBlendsOverAnOpaqueOne)
{
	FCanvasDrawList Canvas(FIntPoint(Width, Height));
	// This tile covers columns 10..69 and rows 10..49, the next one columns 40..99 and rows
	// 20..59; they overlap in columns 40..69 and rows 20..49.
	Canvas.AddTile(FVector2D(10, 10), FVector2D(60, 40), FLinearColor(0, 0, 1, 1));
	Canvas.AddTile(FVector2D(40, 20), FVector2D(60, 40), FLinearColor(1, 0, 0, 0.25f));
	Renderer->BeginFrame();
	Renderer->RenderCanvas(Canvas);
	Renderer->EndFrame();
	TArray<FColor> Pixels;
	ASSERT_TRUE(Renderer->ReadFrame(true, Pixels));
	// The expected values use the alpha after its conversion to 8 bits, not the exact 0.25, so
	// that its rounding does not use up the tolerance of 1.
	const float Alpha = FLinearColor(1, 0, 0, 0.25f).ToFColor(true).A / 255.f;
	EXPECT_COLOR_NEAR(At(Pixels, 20, 15), 0, 0, 255, 1);
	// In the overlap about a quarter of red lies over three quarters of blue, near 64 and 191: the
	// blend works on the stored values, with no conversion to linear light.
	EXPECT_COLOR_NEAR(At(Pixels, 50, 30), 255 * Alpha, 0, 255 * (1 - Alpha), 1);
	EXPECT_COLOR_NEAR(At(Pixels, 90, 55), 255 * Alpha, 0, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, 5, 5), 0, 0, 0, 0);
	// The first tile covers exactly its pixels.
	EXPECT_COLOR_NEAR(At(Pixels, 9, 30), 0, 0, 0, 0);
	EXPECT_COLOR_NEAR(At(Pixels, 10, 30), 0, 0, 255, 0);
	// Column 39 is the last one before the second tile begins at 40, so it must still be pure
	// blue.
	EXPECT_COLOR_NEAR(At(Pixels, 39, 30), 0, 0, 255, 0);
}

TEST_F(FRendererTest, DrawnTextSpansItsMeasuredWidth)
{
	FFontFace* Font = FFontFace::GetDefault(true);
	ASSERT_NE(Font, nullptr);
	const FString Short = TEXT("HHHH");
	const FString Long = TEXT("HHHHHHHHHH");
	TArray<FInkBounds> Ink;
	TArray<FVector2D> Measured;
	for (const FString& Text : {Short, Long})
	{
		FCanvasDrawList Canvas(FIntPoint(Width, Height));
		Canvas.AddText(*Font, Text, 11.f, 1.f, FVector2D(7, 30), FLinearColor(1, 1, 1, 1));
		Renderer->BeginFrame();
		Renderer->RenderCanvas(Canvas);
		Renderer->EndFrame();
		TArray<FColor> Pixels;
		ASSERT_TRUE(Renderer->ReadFrame(true, Pixels));
		Ink.Add(FindInk(Pixels, Width, Height, 40));
		Measured.Add(Font->MeasureText(Text, 11.f, 1.f));
	}
	for (int32 Index = 0; Index < 2; ++Index)
	{
		// MaxX is -1 when nothing was drawn; stopping here keeps the upper bounds below from
		// passing on an empty picture.
		ASSERT_GE(Ink[Index].MaxX, 0);
		EXPECT_GE(Ink[Index].MinX, 7);
		// MaxX is the last lit column, so MaxX + 1 is the right edge of the ink; one more pixel is
		// allowed for antialiasing.
		EXPECT_LE(Ink[Index].MaxX + 1, 7 + Measured[Index].X + 1);
		EXPECT_GE(Ink[Index].MinY, 30);
		EXPECT_LE(Ink[Index].MaxY + 1, 30 + Measured[Index].Y);
	}
	// The side bearings cancel: six more letters take exactly the measured extra width.
	const int32 InkGrowth = Ink[1].MaxX - Ink[0].MaxX;
	EXPECT_NEAR(InkGrowth, Measured[1].X - Measured[0].X, 1.f);
	EXPECT_EQ(Ink[0].MinX, Ink[1].MinX);
}

TEST_F(FRendererTest, ScreenshotsDecodeToTheFramePixels)
{
	const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("RendererScreenshots"));
	// Files left by an earlier run must not satisfy the comparisons.
	IFileManager::Get().DeleteDirectory(*Folder, false, true);
	// At distance 100 a 90 degree view reaches 100 to either side, twice the square's half size,
	// so the square fills the centre and leaves the corner under the canvas tile black.
	const int32 Mesh = Renderer->CreateMesh(Square(100.f, 50.f));
	const FRenderMaterial Yellow = Unlit(FLinearColor(1, 1, 0, 1));
	FSceneFrame Frame = PlainFrame();
	Frame.Draws.Add(DrawOf(Mesh, &Yellow));
	FCanvasDrawList Canvas(FIntPoint(Width, Height));
	Canvas.AddTile(FVector2D(0, 0), FVector2D(20, 20), FLinearColor(0, 1, 1, 0.5f));

	// The folder was just deleted, so writing this file also has to create its directories.
	const FString WithUI = FPaths::Combine(Folder, TEXT("sub/WithUI.png"));
	const FString SceneOnly = FPaths::Combine(Folder, TEXT("SceneOnly.png"));
	// Both requests are made before the frame because EndFrame writes what is pending; the second
	// argument decides whether the canvas is in the picture.
	FScreenshotRequest::RequestScreenshot(WithUI, true, false);
	FScreenshotRequest::RequestScreenshot(SceneOnly, false, false);
	const TArray<FColor> Framed = Render(Frame, &Canvas, true);
	EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
	TArray<FColor> Scene;
	ASSERT_TRUE(Renderer->ReadFrame(false, Scene));

	FIntPoint Size;
	EXPECT_EQ(DecodePng(WithUI, Size), Framed);
	EXPECT_EQ(Size, FIntPoint(Width, Height));
	EXPECT_EQ(DecodePng(SceneOnly, Size), Scene);
	// The tile covers this pixel only in the picture with canvas, which proves that the two files
	// do not simply hold the same image.
	EXPECT_NE(Framed[5 * Width + 5], Scene[5 * Width + 5]);
	EXPECT_COLOR_NEAR(Scene[(Height / 2) * Width + Width / 2], 255, 255, 0, 1);

	// A request made after the last frame is written by the flush at exit, from that frame, at its size.
	const FString AtExit = FPaths::Combine(Folder, TEXT("AtExit.png"));
	FScreenshotRequest::RequestScreenshot(AtExit, true, false);
	// The viewport becomes 320 wide with no frame drawn in between, yet the file must hold the 160
	// by 120 pixels of Framed.
	Renderer->SetViewportSize(FIntPoint(Width * 2, Height));
	Renderer->FlushScreenshots();
	EXPECT_EQ(DecodePng(AtExit, Size), Framed);
	// Two files from EndFrame and one from the flush: the count runs on after the frame ends.
	EXPECT_EQ(Renderer->GetFrameStats().ScreenshotsWritten, 3);
	IFileManager::Get().DeleteDirectory(*Folder, false, true);
}

TEST_F(FRendererTest, TexturedTileSamplesAPngFile)
{
	const FString Filename = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("RendererTexture.png"));
	// Row by row from the top: red and green, then blue and white.
	const TArray<FColor> Texels = {FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255), FColor(255, 255, 255)};
	TSharedPtr<IImageWrapper> Image = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Image->SetRaw(Texels.GetData(), Texels.Num() * sizeof(FColor), 2, 2, ERGBFormat::BGRA, 8));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Image->GetCompressed(), *Filename));
	const int32 Texture = Renderer->LoadTexture(Filename);
	ASSERT_GT(Texture, 0);
	EXPECT_EQ(Renderer->LoadTexture(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Missing.png"))), 0);

	FCanvasDrawList Canvas(FIntPoint(Width, Height));
	// Each texel covers 40 by 40 pixels. The probes lie 5 pixels in from the tile's corners,
	// outside the texel centres at 20 and 60, so filtering towards the inner neighbours does not
	// tint them.
	Canvas.AddTile(FVector2D(0, 0), FVector2D(80, 80), FLinearColor(1, 1, 1, 1), Texture);
	Renderer->BeginFrame();
	Renderer->RenderCanvas(Canvas);
	Renderer->EndFrame();
	TArray<FColor> Pixels;
	ASSERT_TRUE(Renderer->ReadFrame(true, Pixels));
	EXPECT_COLOR_NEAR(At(Pixels, 5, 5), 255, 0, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, 75, 5), 0, 255, 0, 1);
	EXPECT_COLOR_NEAR(At(Pixels, 5, 75), 0, 0, 255, 1);
	EXPECT_COLOR_NEAR(At(Pixels, 75, 75), 255, 255, 255, 1);
	IFileManager::Get().Delete(*Filename);
}
