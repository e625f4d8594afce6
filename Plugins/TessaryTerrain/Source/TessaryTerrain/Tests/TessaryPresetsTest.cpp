/*
 * Loads the terrain presets, samples heights over a square of ground and compares the resulting
 * shares and extremes with limits chosen per preset. Control runs from the case table through
 * LoadPreset to FSurveyor, whose Survey condenses thousands of height queries into an FSurvey, and
 * ExpectPromise then picks the limits by name. Each preset is surveyed at its own seed and place
 * and again at seed 42 around the origin, so its limits have to hold for both. River surveys
 * briefly change the loaded profile, so surveys of one profile must not run in parallel.
 */
#include "TessaryMath.h"
#include "TessaryTerrainProfile.h"
#include "Containers/StringConv.h"
#include "UObject/AssetRegistry.h"

#include <gtest/gtest.h>

// Every shipped preset is loaded and its ground surveyed around the spots the demo shows, to check that the
// world looks like what its name promises.

namespace
{
	UTessaryTerrainProfile* LoadPreset(const TCHAR* Name)
	{
		// The name goes in twice, as an object path is the package followed by a dot and the
		// object inside it. Callers must check the result for null before using it.
		const FString Path = FString::Printf(TEXT("/TessaryTerrain/Presets/PF_Tessary_%s.PF_Tessary_%s"), Name, Name);
		return LoadObject<UTessaryTerrainProfile>(nullptr, *Path);
	}

	/** Shares of a square of ground sampled on a grid, with normals as the terrain queries take them. */
	struct FSurvey
	{
		float SeaShare = 0.0f;
		// Altitudes are measured from the profile's sea level, not from zero, and the sea floor is
		// included.
		float MinAltitude = 0.0f;
		float MaxAltitude = 0.0f;
		// Shares of the land samples:
		float CliffShare = 0.0f;     // steeper than about 52 degrees
		float RockShare = 0.0f;      // steeper than the palette's rock slope
		float SnowShare = 0.0f;      // above the snow line
		float HighSnowShare = 0.0f;  // above 24000 and not steep
		float SteepestDegrees = 0.0f;
		int32 Beaches = 0;           // low, gentle land that runs down into the water
		float CarvedShare = 0.0f;    // of all samples: lowered by rivers
		float RiverWaterShare = 0.0f; // of all samples: put under water by rivers
	};

	// Queries one profile under one seed. It holds the profile without owning it, and its const
	// methods can still change the profile through the pointer, as UncarvedHeight does.
	class FSurveyor
	{
	public:
		FSurveyor(UTessaryTerrainProfile* InProfile, int32 InSeed) : Profile(InProfile), Seed(InSeed) {}

		float Height(double X, double Y) const { return Profile->EvaluateHeight(X, Y, Seed); }

		FVector Normal(double X, double Y) const
		{
			// Central differences over 100 units, with Z equal to that same baseline. Ground
			// rising 100 per 100 along X gives (-100, 0, 100), whose normalised Z is 0.707, a
			// slope of 45 degrees.
			const FVector V(Height(X - 50.0, Y) - Height(X + 50.0, Y), Height(X, Y - 50.0) - Height(X, Y + 50.0), 100.0f);
			return TessaryMath::SafeNormal(V);
		}

		// The defaults give 61 * 61 = 3721 samples, 5000 units apart, over a square 300000 wide.
		// Samples must be at least 2, because the spacing divides by Samples - 1.
		FSurvey Survey(double CenterX, double CenterY, double HalfSize = 150000.0, int32 Samples = 61) const
		{
			FSurvey S;
			const float Sea = Profile->SeaLevel;
			int32 Land = 0, Water = 0, Cliff = 0, Rock = 0, Snow = 0, HighSnow = 0, Carved = 0, RiverWater = 0;
			S.MinAltitude = MAX_flt;
			S.MaxAltitude = -MAX_flt;
			for (int32 I = 0; I < Samples; ++I)
			{
				for (int32 J = 0; J < Samples; ++J)
				{
					const double X = CenterX - HalfSize + 2.0 * HalfSize * I / (Samples - 1);
					const double Y = CenterY - HalfSize + 2.0 * HalfSize * J / (Samples - 1);
					const float Altitude = Height(X, Y) - Sea;
					S.MinAltitude = FMath::Min(S.MinAltitude, Altitude);
					S.MaxAltitude = FMath::Max(S.MaxAltitude, Altitude);
					// This has to come before the water check: ground that a river puts below sea
					// level would be skipped by the continue there.
					if (Profile->Rivers.bEnabled)
					{
						const float Uncarved = UncarvedHeight(X, Y) - Sea;
						Carved += Altitude < Uncarved;
						// Only ground that would have been dry counts: 300 uncarved and -100
						// carved is river water, while sea floor deepened by a river is merely
						// carved.
						RiverWater += Altitude < 0.0f && Uncarved > 0.0f;
					}
					if (Altitude <= 0.0f)
					{
						++Water;
						continue;
					}
					++Land;
					const FVector N = Normal(X, Y);
					// For a normal of length 1, Z is the cosine of the slope angle.
					const float Degrees = FMath::Acos(N.Z) * (180.0f / PI);
					S.SteepestDegrees = FMath::Max(S.SteepestDegrees, Degrees);
					Cliff += N.Z < 0.62f;
					Rock += Degrees > Profile->Surface.RockSlope;
					Snow += Altitude > Profile->Surface.SnowHeight;
					// 0.93 is the cosine of about 21.6 degrees.
					HighSnow += Altitude > 24000.0f && N.Z > 0.93f;
					S.Beaches += IsBeach(X, Y, Altitude, N);
				}
			}
			const float All = (float)(Samples * Samples);
			// With no land at all the divisor becomes 1, and the land shares come out as 0 instead
			// of NaN.
			const float LandCount = (float)FMath::Max(Land, 1);
			S.SeaShare = Water / All;
			S.CliffShare = Cliff / LandCount;
			S.RockShare = Rock / LandCount;
			S.SnowShare = Snow / LandCount;
			S.HighSnowShare = HighSnow / LandCount;
			S.CarvedShare = Carved / All;
			S.RiverWaterShare = RiverWater / All;
			return S;
		}

	private:
		UTessaryTerrainProfile* Profile;
		int32 Seed;

		bool IsBeach(double X, double Y, float Altitude, const FVector& N) const
		{
			// The horizontal part of a normal points downhill. On level ground it has no
			// direction, which the IsZero test below rejects.
			const FVector Downhill = TessaryMath::SafeNormal(FVector(N.X, N.Y, 0.0f));
			// Altitude is relative to the sea and Height is not, hence SeaLevel on the right. Z
			// above 0.97 means less than about 14 degrees. The extra height query stands last, so
			// it runs only for samples that pass the cheap checks.
			return Altitude > 40.0f && Altitude < 220.0f && N.Z > 0.97f && !Downhill.IsZero()
				&& Height(X + 2000.0 * Downhill.X, Y + 2000.0 * Downhill.Y) < Profile->SeaLevel - 50.0f;
		}

		// The same ground with the rivers switched off for one evaluation.
		float UncarvedHeight(double X, double Y) const
		{
			// The flag is set back to true whatever it was before, so call this only while rivers
			// are enabled, as Survey does.
			Profile->Rivers.bEnabled = false;
			const float H = Height(X, Y);
			Profile->Rivers.bEnabled = true;
			return H;
		}
	};

	// Name selects both the asset to load and the branch in ExpectPromise, so a new row needs a
	// matching one of each.
	struct FPresetCase
	{
		const TCHAR* Name;
		int32 Seed;
		double X;
		double Y;
	};

	// The seeds and places the demo's screenshots use, then a common seed at the origin.
	const FPresetCase Cases[] = {
		{TEXT("Temperate"), 1337, 6000.0, 9000.0},
		{TEXT("Island"), 2029, -40000.0, -20000.0},
		{TEXT("Archipelago"), 2030, -40000.0, -20000.0},
		{TEXT("Alpine"), 2031, -52000.0, -36000.0},
		{TEXT("DesertCanyons"), 2032, -30000.0, -15000.0},
		{TEXT("Frozen"), 2033, -40000.0, -20000.0},
		{TEXT("Plains"), 2034, -20000.0, -10000.0},
		{TEXT("Continents"), 2035, -90000.0, -60000.0},
		{TEXT("Riverlands"), 2036, -40000.0, -20000.0},
	};

	// Names are compared in turn, and a name without a branch fails instead of passing unchecked.
	void ExpectPromise(const FString& Name, UTessaryTerrainProfile* Profile, const FSurvey& S)
	{
		if (Name == TEXT("Temperate"))
		{
			EXPECT_GT(S.SeaShare, 0.02f);
			EXPECT_LT(S.SeaShare, 0.4f);
			EXPECT_GT(S.MaxAltitude, 5000.0f);
			EXPECT_LT(S.RockShare, 0.1f);
		}
		else if (Name == TEXT("Island"))
		{
			EXPECT_GT(S.SeaShare, 0.2f);
			EXPECT_LT(S.SeaShare, 0.8f);
			EXPECT_GT(S.Beaches, 0);
		}
		else if (Name == TEXT("Archipelago"))
		{
			EXPECT_GT(S.SeaShare, 0.45f);
			EXPECT_LT(S.SeaShare, 0.85f);
			EXPECT_GT(S.Beaches, 0);
		}
		else if (Name == TEXT("Alpine"))
		{
			EXPECT_GT(S.CliffShare, 0.02f);
			EXPECT_GT(S.HighSnowShare, 0.01f);
			// The snow line lies well below 24000, so the high ground is white.
			EXPECT_LT(Profile->Surface.SnowHeight, 21500.0f);
			EXPECT_GT(S.MaxAltitude, 40000.0f);
		}
		else if (Name == TEXT("DesertCanyons"))
		{
			EXPECT_GT(S.CliffShare, 0.01f);
			EXPECT_LT(S.SeaShare, 0.1f);
			// Exactly zero: a single land sample above the snow line is enough to fail.
			EXPECT_EQ(S.SnowShare, 0.0f);
			for (const FTessaryBiome& Biome : Profile->Biomes)
			{
				EXPECT_GE(Biome.Surface.SandCover, 0.5f) << TCHAR_TO_UTF8(*Biome.Name.ToString());
			}
		}
		else if (Name == TEXT("Frozen"))
		{
			EXPECT_GT(S.SnowShare, 0.5f);
			// The highest sample has to clear the snow line by 2500, not just touch it.
			EXPECT_GT(S.MaxAltitude, Profile->Surface.SnowHeight + 2500.0f);
		}
		else if (Name == TEXT("Plains"))
		{
			EXPECT_LT(S.SeaShare, 0.05f);
			// This is the maximum over the land samples, so one steep sample breaks it.
			EXPECT_LT(S.SteepestDegrees, 20.0f);
			EXPECT_LT(S.MaxAltitude - S.MinAltitude, 4000.0f);
		}
		else if (Name == TEXT("Continents"))
		{
			EXPECT_GT(S.SeaShare, 0.1f);
			EXPECT_LT(S.SeaShare, 0.6f);
			EXPECT_GT(S.CliffShare, 0.005f);
			EXPECT_GT(S.MaxAltitude - S.MinAltitude, 30000.0f);
		}
		else if (Name == TEXT("Riverlands"))
		{
			// With rivers disabled Survey leaves both river shares at 0, so this check names the
			// cause before the next two fail.
			EXPECT_TRUE(Profile->Rivers.bEnabled);
			EXPECT_GT(S.CarvedShare, 0.05f);
			EXPECT_GT(S.RiverWaterShare, 0.03f);
			EXPECT_LT(S.MaxAltitude, Profile->Rivers.MaxHeight);
		}
		else
		{
			ADD_FAILURE() << "no promise for this preset";
		}
	}
}

TEST(TessaryPresets, EveryPresetLooksLikeItsName)
{
	for (const FPresetCase& Case : Cases)
	{
		const FString Name(Case.Name);
		SCOPED_TRACE(testing::Message() << "PF_Tessary_" << TCHAR_TO_UTF8(*Name));
		UTessaryTerrainProfile* Profile = LoadPreset(Case.Name);
		// A failed ASSERT leaves the test at once, so a null profile is not dereferenced and the
		// remaining presets are not tried.
		ASSERT_NE(Profile, nullptr);
		EXPECT_FALSE(Profile->Layers.IsEmpty());
		EXPECT_GE(Profile->Scatter.Num(), 2);

		const FSurveyor Surveyor(Profile, Case.Seed);
		ExpectPromise(Name, Profile, Surveyor.Survey(Case.X, Case.Y));
		{
			SCOPED_TRACE("another seed at the origin");
			ExpectPromise(Name, Profile, FSurveyor(Profile, 42).Survey(0.0, 0.0));
		}
	}
}

TEST(TessaryPresets, IslandIsSurroundedBySea)
{
	UTessaryTerrainProfile* Island = LoadPreset(TEXT("Island"));
	ASSERT_NE(Island, nullptr);
	// A radius of 0 would shrink the ring below to the origin itself.
	ASSERT_GT(Island->IslandRadius, 0.0f);
	for (int32 Seed : {2029, 42})
	{
		EXPECT_GT(Island->EvaluateHeight(0.0, 0.0, Seed), Island->SeaLevel + 1000.0f);
		// 64 directions, 5.625 degrees apart, at 5 percent outside the island radius.
		for (int32 Step = 0; Step < 64; ++Step)
		{
			const double Angle = Step * (2.0 * PI / 64.0);
			const double R = 1.05 * Island->IslandRadius;
			EXPECT_LT(Island->EvaluateHeight(R * FMath::Cos(Angle), R * FMath::Sin(Angle), Seed), Island->SeaLevel) << Step;
		}
	}
}
