/*
 * Tests the export of a terrain's area to PNG images by decoding the written files and comparing
 * each pixel with what the terrain's own queries answer. A height map is 16-bit gray, scaled so
 * that the lowest sample is 0 and the highest 65535, and comes with the numbers that place it as a
 * landscape; a colour map is 8-bit and shows the profile's surface colour. Both cover a square
 * around a centre, with the first and last pixels on its edges, so the spacing is the size divided
 * by the resolution less one.
 */
#include "TerrainEditTestSupport.h"
#include "TerrainTestProfiles.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"

#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>
#include <limits>

using namespace TerrainEditTest;

namespace
{
	// At the world origin, on a grid of whole units, so that the export's terrain-local positions and the
	// queries' are the same numbers.
	class TerrainExport : public FTerrainProfileTest
	{
	protected:
		void SetUp() override
		{
			World = UWorld::CreateWorld(EWorldType::Game);
			Terrain = World->SpawnActor<ATessaryTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
			Terrain->Profile = TerrainTestProfiles::MakeHillsWithBiomes();
			Folder = FPaths::ProjectSavedDir() / TEXT("TerrainExportTests");
		}

		void TearDown() override
		{
			World->DestroyWorld();
			FTerrainProfileTest::TearDown();
		}

		FString PathOf(const TCHAR* Name) const { return Folder / Name; }

		UWorld* World = nullptr;
		ATessaryTerrain* Terrain = nullptr;
		FString Folder;
	};

	// A decoded image: the rows follow one another in Raw without padding, two bytes a pixel for
	// gray and four for colour.
	struct FDecoded
	{
		int32 Width = 0;
		int32 Height = 0;
		TArray<uint8> Raw;
	};

	// Loads a PNG and unpacks it to raw pixels, returning false if any step fails. The depth
	// stored in the file and whether it is gray are checked before the pixels are taken, so a file
	// of the wrong kind fails whatever the wrapper could convert.
	bool Decode(const FString& Path, ERGBFormat Format, int32 BitDepth, FDecoded& Out)
	{
		TArray<uint8> File;
		const TSharedPtr<IImageWrapper> Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
		// The order matters: the wrapper is tested for null before its first use, and its depth
		// and format are asked for only after it has accepted the data.
		if (!FFileHelper::LoadFileToArray(File, *Path) || !Png || !Png->SetCompressed(File.GetData(), File.Num())
			|| Png->GetBitDepth() != BitDepth
			|| (Png->GetFormat() == ERGBFormat::Gray) != (Format == ERGBFormat::Gray) || !Png->GetRaw(Format, BitDepth, Out.Raw))
		{
			return false;
		}
		Out.Width = Png->GetWidth();
		Out.Height = Png->GetHeight();
		return true;
	}

	uint16 Pixel16(const FDecoded& Image, int32 I, int32 J)
	{
		uint16 Value = 0;
		// Copied byte by byte because Raw is an array of bytes and promises no uint16 to point at.
		// In an image 8 wide, pixel (1, 2) starts at byte (2 * 8 + 1) * 2 = 34.
		FMemory::Memcpy(&Value, &Image.Raw[(J * Image.Width + I) * 2], 2);
		return Value;
	}

	FColor PixelBGRA(const FDecoded& Image, int32 I, int32 J)
	{
		const uint8* Bytes = &Image.Raw[(J * Image.Width + I) * 4];
		// The bytes lie as blue, green, red, alpha, while the constructor takes red first.
		return FColor(Bytes[2], Bytes[1], Bytes[0], Bytes[3]);
	}

	// An info filled with values that a successful export does not give, such as a resolution of
	// -1, so that a refused export can be shown to have left it alone.
	FTessaryHeightmapInfo Untouched()
	{
		FTessaryHeightmapInfo Info;
		Info.MinHeight = -123.0f;
		Info.Resolution = -1;
		return Info;
	}
}

TEST_F(TerrainExport, AHeightmapDecodesToTheEditedGroundOverTheFullRangeWithItsLandscapeValues)
{
	// Raises the actor so that the check covers world heights: the reported minimum and maximum
	// include these 250 units.
	Terrain->SetActorLocation(FVector(0.0f, 0.0f, 250.0f));
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(1000.0f, 1500.0f), 600.0f, 900.0f)));
	// The height of the centre must not matter, so it is set far away from the ground.
	const FVector Center(1000.0f, 1500.0f, -9999.0f);
	const int32 Resolution = 41;
	const float Size = 4000.0f;
	FTessaryHeightmapInfo Info;
	ASSERT_TRUE(Terrain->ExportHeightmap(PathOf(TEXT("Height.png")), Center, Size, Resolution, Info));

	FDecoded Image;
	ASSERT_TRUE(Decode(PathOf(TEXT("Height.png")), ERGBFormat::Gray, 16, Image));
	ASSERT_EQ(Image.Width, Resolution);
	ASSERT_EQ(Image.Height, Resolution);
	const float Spacing = Size / (Resolution - 1);
	const FVector Corner(Center.X - Size / 2, Center.Y - Size / 2, 0.0f);
	float Lowest = TNumericLimits<float>::Max();
	float Highest = TNumericLimits<float>::Lowest();
	// The first pass finds the range from the height query, independently of the export; the
	// pixels can be judged only once that range is confirmed. The spacing is 4000 / 40 = 100,
	// which puts the edit's centre on pixel (20, 20).
	for (int32 J = 0; J < Resolution; ++J)
	{
		for (int32 I = 0; I < Resolution; ++I)
		{
			const float Ground = Terrain->GetHeightAt(Corner + FVector(I * Spacing, J * Spacing, 0.0f));
			Lowest = FMath::Min(Lowest, Ground);
			Highest = FMath::Max(Highest, Ground);
		}
	}
	EXPECT_FLOAT_EQ(Info.MinHeight, Lowest);
	EXPECT_FLOAT_EQ(Info.MaxHeight, Highest);
	const float Range = Info.MaxHeight - Info.MinHeight;
	ASSERT_GT(Range, 900.0f);
	uint16 Darkest = 65535;
	uint16 Brightest = 0;
	for (int32 J = 0; J < Resolution; ++J)
	{
		for (int32 I = 0; I < Resolution; ++I)
		{
			// Row J runs along +Y, column I along +X.
			const float Ground = Terrain->GetHeightAt(Corner + FVector(I * Spacing, J * Spacing, 0.0f));
			const uint16 Value = Pixel16(Image, I, J);
			// Rounding to the nearest value is off by up to half a step of Range / 65535; the full
			// step allowed here leaves room for float error.
			ASSERT_NEAR(Info.MinHeight + Value / 65535.0f * Range, Ground, Range / 65535.0f) << I << "," << J;
			Darkest = FMath::Min(Darkest, Value);
			Brightest = FMath::Max(Brightest, Value);
		}
	}
	// Both ends of the 16-bit range must be used, or the image would lose precision.
	EXPECT_EQ(Darkest, 0);
	EXPECT_EQ(Brightest, 65535);

	EXPECT_EQ(Info.Resolution, Resolution);
	EXPECT_EQ(Info.LandscapeScale.X, Spacing);
	EXPECT_EQ(Info.LandscapeScale.Y, Spacing);
	// A landscape has 128 values to a scale unit, so 65536 values span 512 units. A range of 1024,
	// for example, gives a scale of 2 and a location 512 above the minimum.
	EXPECT_FLOAT_EQ(Info.LandscapeScale.Z, Range / 512.0f);
	EXPECT_EQ(Info.LandscapeLocation.X, Corner.X);
	EXPECT_EQ(Info.LandscapeLocation.Y, Corner.Y);
	// A landscape puts the value 32768 at its location, 256 scale units above the value 0.
	EXPECT_FLOAT_EQ(Info.LandscapeLocation.Z, Info.MinHeight + 256.0f * Info.LandscapeScale.Z);
}

TEST_F(TerrainExport, EveryHeightmapPixelIsItsSampleScaledInSinglePrecisionAndRoundedToNearest)
{
	// Whole-unit grid at the origin: the height query samples exactly the export's positions. A few of these
	// pixels come out one step apart when scaled in double precision.
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(-300.0f, 200.0f), 900.0f, 700.0f)));
	const int32 Resolution = 65;
	const float Size = 6400.0f;
	FTessaryHeightmapInfo Info;
	ASSERT_TRUE(Terrain->ExportHeightmap(PathOf(TEXT("Exact.png")), FVector::ZeroVector, Size, Resolution, Info));
	FDecoded Image;
	ASSERT_TRUE(Decode(PathOf(TEXT("Exact.png")), ERGBFormat::Gray, 16, Image));
	const float Lo = Info.MinHeight;
	const float Hi = Info.MaxHeight;
	int32 Mismatches = 0;
	for (int32 J = 0; J < Resolution; ++J)
	{
		for (int32 I = 0; I < Resolution; ++I)
		{
			const float Ground = Terrain->GetHeightAt(FVector(-3200.0f + I * 100.0f, -3200.0f + J * 100.0f, 0.0f));
			// Adding 0.5 and taking the floor rounds to the nearest value. The arithmetic stays in
			// float on purpose, since the pixels are compared for equality and not within a
			// tolerance.
			const float Scaled = FMath::FloorToFloat((Ground - Lo) / (Hi - Lo) * 65535.0f + 0.5f);
			const uint16 Expected = (uint16)FMath::Clamp(Scaled, 0.0f, 65535.0f);
			// Counted instead of expected one by one, so a wrong formula gives one failure and not
			// up to 65 * 65 = 4225.
			Mismatches += Pixel16(Image, I, J) != Expected;
		}
	}
	EXPECT_EQ(Mismatches, 0);
}

TEST_F(TerrainExport, FlatGroundExportsZerosWithARangeOfOneAndTwoPixelsAreTheCorners)
{
	Terrain->Profile = TerrainTestProfiles::MakeFlat(300.0f);
	FTessaryHeightmapInfo Info;
	ASSERT_TRUE(Terrain->ExportHeightmap(PathOf(TEXT("Flat.png")), FVector(0.0f, 0.0f, 0.0f), 1000.0f, 8, Info));
	FDecoded Flat;
	ASSERT_TRUE(Decode(PathOf(TEXT("Flat.png")), ERGBFormat::Gray, 16, Flat));
	for (int32 Index = 0; Index < 64; ++Index)
	{
		EXPECT_EQ(Pixel16(Flat, Index % 8, Index / 8), 0) << Index;
	}
	EXPECT_EQ(Info.MinHeight, 300.0f);
	// With equal heights the range would be 0 and the scaling would divide by it, so the maximum
	// is reported one unit above the minimum.
	EXPECT_EQ(Info.MaxHeight, 301.0f);
	EXPECT_EQ(Info.LandscapeScale.Z, 1.0f / 512.0f);

	// Two pixels a side sample the area's four corners: a ramp raised at one corner only.
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(500.0f, -500.0f), 400.0f, 80.0f)));
	ASSERT_TRUE(Terrain->ExportHeightmap(PathOf(TEXT("Corners.png")), FVector(0.0f, 0.0f, 0.0f), 1000.0f, 2, Info));
	FDecoded Corners;
	ASSERT_TRUE(Decode(PathOf(TEXT("Corners.png")), ERGBFormat::Gray, 16, Corners));
	ASSERT_EQ(Corners.Width, 2);
	EXPECT_EQ(Pixel16(Corners, 0, 0), 0);
	// Column 1 is X 500 and row 0 is Y -500, the centre of the edit, which raises 300 to 380. The
	// other corners are at least 1000 away, beyond the radius of 400, and stay at the minimum.
	EXPECT_EQ(Pixel16(Corners, 1, 0), 65535);
	EXPECT_EQ(Pixel16(Corners, 0, 1), 0);
	EXPECT_EQ(Pixel16(Corners, 1, 1), 0);
	EXPECT_EQ(Info.MaxHeight, 380.0f);
	EXPECT_EQ(Info.LandscapeScale.X, 1000.0f);
}

// Both exports must refuse the same input before they write a file or touch the info. One pixel a
// side is refused since the spacing divides by the resolution less one, which would be 0.
TEST_F(TerrainExport, AnAreaThatCannotBeSampledOrWrittenExportsNothing)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FCase
	{
		const TCHAR* Name;
		FVector Center;
		float Size;
		int32 Resolution;
	};
	const FCase Cases[] = {
		{TEXT("OnePixel"), FVector::ZeroVector, 1000.0f, 1},
		{TEXT("TooMany"), FVector::ZeroVector, 1000.0f, 8194},
		{TEXT("NoSize"), FVector::ZeroVector, 0.0f, 16},
		{TEXT("NegativeSize"), FVector::ZeroVector, -5.0f, 16},
		{TEXT("NaNSize"), FVector::ZeroVector, NaN, 16},
		{TEXT("InfiniteSize"), FVector::ZeroVector, std::numeric_limits<float>::infinity(), 16},
		{TEXT("NaNCenter"), FVector(NaN, 0.0f, 0.0f), 1000.0f, 16},
	};
	for (const FCase& Case : Cases)
	{
		FTessaryHeightmapInfo Info = Untouched();
		const FString Height = PathOf(*(FString(Case.Name) + TEXT("_Height.png")));
		const FString Color = PathOf(*(FString(Case.Name) + TEXT("_Color.png")));
		EXPECT_FALSE(Terrain->ExportHeightmap(Height, Case.Center, Case.Size, Case.Resolution, Info)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(Terrain->ExportColorMap(Color, Case.Center, Case.Size, Case.Resolution)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(FPaths::FileExists(Height)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(FPaths::FileExists(Color)) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Info.MinHeight, -123.0f) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Info.Resolution, -1) << TCHAR_TO_UTF8(Case.Name);
	}

	// A folder that cannot be made, because a file has its name.
	const FString Blocker = PathOf(TEXT("Blocker"));
	// A plain file now stands where the exports below need a folder, so the area is valid and only
	// the writing can fail.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *Blocker));
	FTessaryHeightmapInfo Info = Untouched();
	EXPECT_FALSE(Terrain->ExportHeightmap(Blocker / TEXT("Height.png"), FVector::ZeroVector, 1000.0f, 4, Info));
	EXPECT_EQ(Info.Resolution, -1);
	EXPECT_FALSE(Terrain->ExportColorMap(Blocker / TEXT("Color.png"), FVector::ZeroVector, 1000.0f, 4));
}

// The expected colour is built from the public height and normal queries, so the export has to
// sample the same edited ground and take its slopes over the same distance for the colours to be
// equal.
TEST_F(TerrainExport, AColourMapDecodesToTheSurfaceOfTheEditedGroundWithItsQueriedNormal)
{
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 700.0f, 1.0f, ETessaryEditMode::Flatten, -300.0f)));
	// A spacing of 100 takes the slope over 50 units each way, as the normal query does.
	const int32 Resolution = 33;
	const float Size = 3200.0f;
	ASSERT_TRUE(Terrain->ExportColorMap(PathOf(TEXT("Color.png")), FVector::ZeroVector, Size, Resolution));
	FDecoded Image;
	ASSERT_TRUE(Decode(PathOf(TEXT("Color.png")), ERGBFormat::BGRA, 8, Image));
	ASSERT_EQ(Image.Width, Resolution);
	ASSERT_EQ(Image.Height, Resolution);
	TSet<uint32> Distinct;
	for (int32 J = 0; J < Resolution; ++J)
	{
		for (int32 I = 0; I < Resolution; ++I)
		{
			const FVector At(-Size / 2 + I * 100.0f, -Size / 2 + J * 100.0f, 0.0f);
			const FTessarySurfaceSample Surface = Terrain->Profile->EvaluateSurface(Terrain->GetHeightAt(At),
				Terrain->GetNormalAt(At), At.X, At.Y, Terrain->Seed, 0.0f, 0.0f, 0.0f);
			// Converted with the sRGB curve, as the exported bytes have to be for an exact match.
			const FColor Expected = Surface.Color.ToFColor(true);
			ASSERT_EQ(PixelBGRA(Image, I, J), Expected) << I << "," << J;
			Distinct.Add(Expected.DWColor());
		}
	}
	// Flattened seabed in the middle, hills around it: the image is not one colour.
	EXPECT_GT(Distinct.Num(), 10);
}

// Covers the export that takes no arguments: it derives the area, the resolution and the file
// names from the terrain itself. It covers 16 * 1000 = 16000 units around the actor.
TEST_F(TerrainExport, ExportingAroundTheActorWritesBothImagesOfSixteenChunksNamedAfterTheTerrain)
{
	Terrain->Profile = TerrainTestProfiles::MakeFlat(0.0f);
	Terrain->SetActorLocation(FVector(5000.0f, -3000.0f, 40.0f));
	Terrain->ChunkSize = 1000.0f;
	Terrain->Seed = 4321;
	// Centred on the actor: its own spot is the middle pixel, and the raised spot a chunk east of it too.
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(0.0f, 0.0f), 200.0f, 60.0f)));
	ASSERT_TRUE(Terrain->AddEdit(MakeEdit(FVector2D(8000.0f, 0.0f), 200.0f, 30.0f)));
	// The / operator binds tighter than +, so the suffix joins the terrain's name and does not
	// become another folder.
	const FString Base = FPaths::ProjectSavedDir() / TEXT("Tessary") / Terrain->GetName() + TEXT("_Seed4321");
	// Images left by an earlier run would decode just as well, so they are removed to make sure
	// that this call wrote the files.
	IFileManager::Get().Delete(*(Base + TEXT("_Height.png")));
	IFileManager::Get().Delete(*(Base + TEXT("_Color.png")));

	Terrain->ExportAroundActor();

	FDecoded Height;
	ASSERT_TRUE(Decode(Base + TEXT("_Height.png"), ERGBFormat::Gray, 16, Height));
	FDecoded Color;
	ASSERT_TRUE(Decode(Base + TEXT("_Color.png"), ERGBFormat::BGRA, 8, Color));
	EXPECT_EQ(Height.Width, 2017);
	EXPECT_EQ(Height.Height, 2017);
	EXPECT_EQ(Color.Width, 2017);
	EXPECT_EQ(Color.Height, 2017);
	// 16000 units over 2016 steps: the actor is pixel 1008, the spot 8000 east is pixel 2016, the east edge.
	EXPECT_EQ(Pixel16(Height, 1008, 1008), 65535);
	// This spot is raised by 30 of a range of 60, and 0.5 * 65535 = 32767.5 rounds up to 32768.
	EXPECT_EQ(Pixel16(Height, 2016, 1008), 32768);
	EXPECT_EQ(Pixel16(Height, 0, 1008), 0);
}
