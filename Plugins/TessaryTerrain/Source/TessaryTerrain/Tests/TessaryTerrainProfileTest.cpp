/*
 * Pins down the terrain profile's defaults, its layer reset, the weighted blending of surface
 * palettes and the reflected layout of its structs. The expected layers, numbers and field names
 * are written out by hand, so changing a default or renaming a field fails here until the
 * expectation changes too. The helpers in the anonymous namespace compare a layer list, a noise
 * block, a colour or a palette, and the tests share them. Each test makes its own profile or
 * structs, so no state passes between them and their order does not matter. Floats are compared
 * exactly.
 */
#include "TessaryTerrainProfile.h"
#include "Containers/StringConv.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// Holds only the values that differ among the three default layers. What they have in common,
	// such as Lacunarity 2 and Gain 0.5, is checked as literals in ExpectDefaultLayers.
	struct FExpectedLayer
	{
		const TCHAR* Name;
		ETessaryFractalType Fractal;
		float Scale;
		int32 Octaves;
		float WarpStrength;
		int32 SeedOffset;
		float Amplitude;
		float Offset;
		float Exponent;
		bool bMaskByHeight;
		float MaskMinHeight;
		float MaskMaxHeight;
		float MaskFade;
	};

	// The order is part of the expectation, because entries are matched to Profile.Layers by
	// index. Values must also follow the member order of FExpectedLayer: two swapped floats would
	// still compile.
	const FExpectedLayer ExpectedLayers[] = {
		{TEXT("Continents"), ETessaryFractalType::FBm, 400000.0f, 4, 60000.0f, 0, 6000.0f, 1500.0f, 1.0f, false, 0.0f, 100000.0f, 2000.0f},
		{TEXT("Hills"), ETessaryFractalType::FBm, 60000.0f, 5, 0.0f, 11, 1800.0f, 0.0f, 1.0f, true, 0.0f, 100000.0f, 1500.0f},
		{TEXT("Mountains"), ETessaryFractalType::Ridged, 160000.0f, 6, 20000.0f, 23, 22000.0f, 0.0f, 2.2f, true, 2500.0f, 200000.0f, 3000.0f},
	};

	void ExpectDefaultLayers(const UTessaryTerrainProfile& Profile)
	{
		// Stops the loop from indexing past the end of a shorter list. A failed ASSERT returns
		// from this helper only, so the calling test still runs the checks that follow the call.
		ASSERT_EQ(Profile.Layers.Num(), 3);
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const FTessaryTerrainLayer& Layer = Profile.Layers[Index];
			const FExpectedLayer& Expected = ExpectedLayers[Index];
			// Adds the layer index to a failure message; without it the three passes through the
			// loop could not be told apart.
			SCOPED_TRACE(Index);
			EXPECT_EQ(Layer.Name, FName(Expected.Name));
			EXPECT_TRUE(Layer.bEnabled);
			EXPECT_EQ(Layer.Noise.Type, ETessaryNoiseType::Perlin);
			EXPECT_EQ(Layer.Noise.Fractal, Expected.Fractal);
			EXPECT_EQ(Layer.Noise.Scale, Expected.Scale);
			EXPECT_EQ(Layer.Noise.Octaves, Expected.Octaves);
			EXPECT_EQ(Layer.Noise.Lacunarity, 2.0f);
			EXPECT_EQ(Layer.Noise.Gain, 0.5f);
			EXPECT_EQ(Layer.Noise.WarpStrength, Expected.WarpStrength);
			EXPECT_EQ(Layer.Noise.SeedOffset, Expected.SeedOffset);
			EXPECT_EQ(Layer.Amplitude, Expected.Amplitude);
			EXPECT_EQ(Layer.Offset, Expected.Offset);
			EXPECT_EQ(Layer.Exponent, Expected.Exponent);
			EXPECT_EQ(Layer.TerraceStep, 0.0f);
			EXPECT_EQ(Layer.Blend, ETessaryLayerBlend::Add);
			EXPECT_EQ(Layer.bMaskByHeight, Expected.bMaskByHeight);
			EXPECT_EQ(Layer.MaskMinHeight, Expected.MaskMinHeight);
			EXPECT_EQ(Layer.MaskMaxHeight, Expected.MaskMaxHeight);
			EXPECT_EQ(Layer.MaskFade, Expected.MaskFade);
		}
	}

	// The temperature and moisture fields are expected to match in everything but scale and seed
	// offset, so only those two are parameters.
	void ExpectFieldNoise(const FTessaryNoiseSettings& Noise, float Scale, int32 SeedOffset)
	{
		EXPECT_EQ(Noise.Type, ETessaryNoiseType::Perlin);
		EXPECT_EQ(Noise.Fractal, ETessaryFractalType::FBm);
		EXPECT_EQ(Noise.Scale, Scale);
		EXPECT_EQ(Noise.Octaves, 3);
		EXPECT_EQ(Noise.Lacunarity, 2.0f);
		EXPECT_EQ(Noise.Gain, 0.5f);
		EXPECT_EQ(Noise.WarpStrength, 0.0f);
		EXPECT_EQ(Noise.SeedOffset, SeedOffset);
	}

	// Comparing channel by channel makes a failure name the channel that differs. Alpha counts
	// like the others.
	void ExpectSameColor(const FLinearColor& A, const FLinearColor& B)
	{
		EXPECT_EQ(A.R, B.R);
		EXPECT_EQ(A.G, B.G);
		EXPECT_EQ(A.B, B.B);
		EXPECT_EQ(A.A, B.A);
	}

	// Covers seven colours and five scalars, the same twelve fields the reflection test lists for
	// FTessarySurfaceColors. A new palette field has to be added here as well, or a wrong blend of
	// it would pass unnoticed.
	void ExpectSamePalette(const FTessarySurfaceColors& A, const FTessarySurfaceColors& B)
	{
		ExpectSameColor(A.Seabed, B.Seabed);
		ExpectSameColor(A.Beach, B.Beach);
		ExpectSameColor(A.Grass, B.Grass);
		ExpectSameColor(A.Forest, B.Forest);
		ExpectSameColor(A.Rock, B.Rock);
		ExpectSameColor(A.Snow, B.Snow);
		ExpectSameColor(A.Dirt, B.Dirt);
		EXPECT_EQ(A.BeachHeight, B.BeachHeight);
		EXPECT_EQ(A.SnowHeight, B.SnowHeight);
		EXPECT_EQ(A.RockSlope, B.RockSlope);
		EXPECT_EQ(A.SandCover, B.SandCover);
		EXPECT_EQ(A.DirtOnSlopes, B.DirtOnSlopes);
	}
}

TEST(TessaryTerrainProfile, NewProfileHasTheDefaultWorld)
{
	const UTessaryTerrainProfile* Profile = NewObject<UTessaryTerrainProfile>();
	ExpectDefaultLayers(*Profile);
	EXPECT_EQ(Profile->SeaLevel, 0.0f);
	EXPECT_EQ(Profile->IslandRadius, 0.0f);
	EXPECT_EQ(Profile->IslandFalloffDepth, 20000.0f);
	EXPECT_FALSE(Profile->Rivers.bEnabled);
	EXPECT_EQ(Profile->Rivers.Spacing, 160000.0f);
	EXPECT_EQ(Profile->Rivers.Depth, 350.0f);
	EXPECT_TRUE(Profile->Biomes.IsEmpty());
	EXPECT_TRUE(Profile->Scatter.IsEmpty());
	ExpectFieldNoise(Profile->TemperatureNoise, 700000.0f, 301);
	ExpectFieldNoise(Profile->MoistureNoise, 450000.0f, 307);
	EXPECT_EQ(Profile->TemperatureDropPer100m, 0.05f);
	EXPECT_EQ(Profile->BiomeBlend, 0.12f);
	EXPECT_EQ(Profile->TerrainMaterial, nullptr);
	EXPECT_EQ(Profile->WaterMaterial, nullptr);
	// This shows only that a profile leaves the struct's own defaults alone. The two literals
	// after it tie those defaults to fixed numbers.
	ExpectSamePalette(Profile->Surface, FTessarySurfaceColors());
	EXPECT_EQ(Profile->Surface.Grass.G, 0.105f);
	EXPECT_EQ(Profile->Surface.SnowHeight, 18000.0f);
}

TEST(TessaryTerrainProfile, ResetToDefaultLayersReplacesOnlyTheLayers)
{
	UTessaryTerrainProfile* Profile = NewObject<UTessaryTerrainProfile>();
	Profile->Layers.Reset();
	// Five layers are more than the default three, so a reset that appended (8 layers) or
	// overwrote in place without shrinking (5 layers) fails the count check.
	for (int32 Index = 0; Index < 5; ++Index)
	{
		FTessaryTerrainLayer Custom;
		Custom.Name = FName(TEXT("Custom"));
		Custom.Amplitude = 10.0f * Index;
		Custom.Blend = ETessaryLayerBlend::Min;
		Profile->Layers.Add(Custom);
	}
	// Each of these values differs from a new profile's default (zero, off or empty), so a reset
	// that touched more than the layers would show up below.
	Profile->SeaLevel = 321.0f;
	Profile->IslandRadius = 5000.0f;
	Profile->Rivers.bEnabled = true;
	Profile->Biomes.AddDefaulted();
	Profile->Scatter.AddDefaulted();

	Profile->ResetToDefaultLayers();

	ExpectDefaultLayers(*Profile);
	EXPECT_EQ(Profile->SeaLevel, 321.0f);
	EXPECT_EQ(Profile->IslandRadius, 5000.0f);
	EXPECT_TRUE(Profile->Rivers.bEnabled);
	EXPECT_EQ(Profile->Biomes.Num(), 1);
	EXPECT_EQ(Profile->Scatter.Num(), 1);
}

TEST(TessaryTerrainProfile, DefaultSurfaceSampleIsBlackAndWeightless)
{
	const FTessarySurfaceSample Sample;
	// Alpha starts at 1 here, unlike the colours of a ForceInit palette, which start at 0 in all
	// four channels.
	ExpectSameColor(Sample.Color, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	for (float Weight : {Sample.Rock, Sample.Snow, Sample.Sand, Sample.Dirt, Sample.Wet, Sample.Cavity, Sample.Scree})
	{
		EXPECT_EQ(Weight, 0.0f);
	}
}

// AddWeighted is expected to add Other times the weight to each field without normalising. To get
// an average, a caller therefore starts from a ForceInit palette and uses weights that sum to 1.
TEST(TessaryTerrainProfile, SurfaceColorsAddWeighted)
{
	const FTessarySurfaceColors Defaults;

	FTessarySurfaceColors Unchanged;
	FTessarySurfaceColors Other;
	Other.Beach = FLinearColor(5.0f, 6.0f, 7.0f, 8.0f);
	Other.RockSlope = 99.0f;
	// A zero weight must leave the target untouched even though Other differs in both a colour and
	// a scalar.
	Unchanged.AddWeighted(Other, 0.0f);
	ExpectSamePalette(Unchanged, Defaults);

	// ForceInit gives the all-zero start for a sum, so adding the defaults once at weight 1 must
	// give exactly the defaults back.
	FTessarySurfaceColors Copy(ForceInit);
	ExpectSameColor(Copy.Snow, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
	EXPECT_EQ(Copy.SnowHeight, 0.0f);
	Copy.AddWeighted(Defaults, 1.0f);
	ExpectSamePalette(Copy, Defaults);

	// Every channel, alpha included, and every scalar is blended.
	FTessarySurfaceColors Half;
	// Half already holds the defaults, so adding half of them gives 1.5 times each value:
	// SnowHeight goes from 18000 to 18000 + 9000 = 27000.
	Half.AddWeighted(Defaults, 0.5f);
	// The sum rounds to the float just above 0.405f, so the shorter literal would fail this exact
	// comparison.
	EXPECT_EQ(Half.Beach.R, 0.405000031f);
	EXPECT_EQ(Half.Beach.A, 1.5f);
	EXPECT_EQ(Half.BeachHeight, 600.0f);
	EXPECT_EQ(Half.SnowHeight, 27000.0f);
	EXPECT_EQ(Half.RockSlope, 57.0f);
	EXPECT_EQ(Half.SandCover, 0.0f);
	EXPECT_EQ(Half.DirtOnSlopes, 0.75f);
}

// Pairs one reflected type with the complete, ordered list of the fields it declares itself.
struct FReflectedFields
{
	const UStruct* Struct;
	TArray<const TCHAR*> Fields;
	// Each listed field must carry all of these flags; further flags on a field do not fail the
	// test.
	EPropertyFlags Flags;
};

// Saves, replication and the editor find these fields by name and flag, in declaration order.
TEST(TessaryTerrainProfile, ReflectedFieldsKeepTheirOrderAndFlags)
{
	// Blueprint read-only properties carry CPF_BlueprintVisible too, so this pair does not tell
	// read-only from read-write.
	const EPropertyFlags Editable = CPF_Edit | CPF_BlueprintVisible;
	const FReflectedFields Cases[] = {
		{FTessaryNoiseSettings::StaticStruct(),
			{TEXT("Type"), TEXT("Fractal"), TEXT("Scale"), TEXT("Octaves"), TEXT("Lacunarity"), TEXT("Gain"),
				TEXT("WarpStrength"), TEXT("SeedOffset")},
			Editable},
		{FTessaryTerrainLayer::StaticStruct(),
			{TEXT("Name"), TEXT("bEnabled"), TEXT("Noise"), TEXT("Amplitude"), TEXT("Offset"), TEXT("Exponent"),
				TEXT("TerraceStep"), TEXT("Blend"), TEXT("bMaskByHeight"), TEXT("MaskMinHeight"), TEXT("MaskMaxHeight"),
				TEXT("MaskFade")},
			Editable},
		{FTessaryRiverSettings::StaticStruct(),
			{TEXT("bEnabled"), TEXT("Spacing"), TEXT("Width"), TEXT("BankWidth"), TEXT("Depth"), TEXT("MaxHeight"),
				TEXT("Meander")},
			Editable},
		{FTessarySurfaceColors::StaticStruct(),
			{TEXT("Seabed"), TEXT("Beach"), TEXT("Grass"), TEXT("Forest"), TEXT("Rock"), TEXT("Snow"), TEXT("Dirt"),
				TEXT("BeachHeight"), TEXT("SnowHeight"), TEXT("RockSlope"), TEXT("SandCover"), TEXT("DirtOnSlopes")},
			Editable},
		{FTessaryBiome::StaticStruct(), {TEXT("Name"), TEXT("Temperature"), TEXT("Moisture"), TEXT("Surface")}, Editable},
		{FTessarySurfaceSample::StaticStruct(),
			{TEXT("Color"), TEXT("Rock"), TEXT("Snow"), TEXT("Sand"), TEXT("Dirt"), TEXT("Wet"), TEXT("Cavity"),
				TEXT("Scree")},
			Editable},
		{FTessaryScatterRule::StaticStruct(),
			{TEXT("Name"), TEXT("bEnabled"), TEXT("Mesh"), TEXT("ActorClass"), TEXT("ActorMode"), TEXT("ActorDistance"),
				TEXT("KeepActorFunction"), TEXT("Density"), TEXT("MinHeight"), TEXT("MaxHeight"), TEXT("MaxSlope"),
				TEXT("ClusterScale"), TEXT("ClusterCoverage"), TEXT("MinScale"), TEXT("MaxScale"), TEXT("AlignToSlope"),
				TEXT("Sink"), TEXT("MaxLod"), TEXT("CullDistance"), TEXT("bCollision"), TEXT("bCastShadow"),
				TEXT("SeedOffset"), TEXT("MaxPerChunk"), TEXT("Biomes")},
			Editable},
		{FTessaryTerrainEdit::StaticStruct(),
			{TEXT("Center"), TEXT("Radius"), TEXT("Strength"), TEXT("Mode"), TEXT("TargetHeight"), TEXT("bClearScatter")},
			Editable | CPF_SaveGame},
		{UTessaryTerrainProfile::StaticClass(),
			{TEXT("Layers"), TEXT("SeaLevel"), TEXT("IslandRadius"), TEXT("IslandFalloffDepth"), TEXT("Rivers"),
				TEXT("Surface"), TEXT("Biomes"), TEXT("TemperatureNoise"), TEXT("MoistureNoise"),
				TEXT("TemperatureDropPer100m"), TEXT("BiomeBlend"), TEXT("Scatter"), TEXT("TerrainMaterial"),
				TEXT("WaterMaterial")},
			Editable},
	};
	for (const FReflectedFields& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Struct->GetName()));
		// ExcludeSuper keeps inherited properties out of the walk, so each list names only what
		// the type itself declares.
		TFieldIterator<FProperty> It(Case.Struct, EFieldIteratorFlags::ExcludeSuper);
		for (const TCHAR* Field : Case.Fields)
		{
			// Guards the dereferences below when the type has fewer fields than the list. Being
			// fatal, it ends the whole test, so the remaining types are not checked. A field
			// missing from the middle shows up first as a name mismatch instead.
			ASSERT_TRUE(It) << "missing " << TCHAR_TO_UTF8(Field);
			EXPECT_EQ(It->GetName(), FString(Field));
			EXPECT_TRUE(It->HasAllPropertyFlags(Case.Flags)) << TCHAR_TO_UTF8(Field);
			++It;
		}
		// Anything left in the iterator is a field the list does not know. The message is
		// evaluated only on failure, so It is not dereferenced once it has run out.
		EXPECT_FALSE(It) << "unexpected " << TCHAR_TO_UTF8(*It->GetName());
	}

	// The lookup goes by name through reflection, so it finds the function only while it is a
	// UFUNCTION with this name.
	const UFunction* Reset = UTessaryTerrainProfile::StaticClass()->FindFunctionByName(FName(TEXT("ResetToDefaultLayers")));
	ASSERT_NE(Reset, nullptr);
	EXPECT_TRUE(Reset->HasAnyFunctionFlags(FUNC_BlueprintCallable));
	EXPECT_FALSE(Reset->HasAnyFunctionFlags(FUNC_Static));
}
