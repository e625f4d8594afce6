/*
 * Checks how a list of terrain edits changes one height at one position. ApplyEdits takes the list
 * in order, and each edit works on the height the previous one left. The influence falls from the
 * centre to the rim as 1 - 3t^2 + 2t^3, with t the distance over the radius. Raising and lowering
 * move the height by that share of the strength, while flattening blends it towards a target.
 */
#include "TessaryTerrainProfile.h"

#include <gtest/gtest.h>

namespace
{
	FTessaryTerrainEdit MakeEdit(ETessaryEditMode Mode, FVector2D Center, float Radius, float Strength, float Target = 0.0f)
	{
		FTessaryTerrainEdit Edit;
		Edit.Mode = Mode;
		Edit.Center = Center;
		Edit.Radius = Radius;
		Edit.Strength = Strength;
		Edit.TargetHeight = Target;
		return Edit;
	}

	float ApplyOne(const FTessaryTerrainEdit& Edit, float Height, double X, double Y)
	{
		const TArray<FTessaryTerrainEdit> Edits = {Edit};
		return ApplyEdits(Height, X, Y, &Edits);
	}
}

TEST(TessaryTerrainEdits, DefaultEditLowersByAHundredOverFourHundred)
{
	const FTessaryTerrainEdit Edit;
	EXPECT_EQ(Edit.Mode, ETessaryEditMode::Lower);
	EXPECT_EQ(Edit.Strength, 100.0f);
	EXPECT_EQ(Edit.Radius, 400.0f);
	EXPECT_EQ(Edit.Center, FVector2D(0.0f, 0.0f));
	EXPECT_EQ(Edit.TargetHeight, 0.0f);
	EXPECT_FALSE(Edit.bClearScatter);
}

TEST(TessaryTerrainEdits, NoListOrAnEmptyListChangesNothing)
{
	const TArray<FTessaryTerrainEdit> Empty;
	// Null is a valid argument and means no edits.
	EXPECT_EQ(ApplyEdits(123.5f, 0.0, 0.0, nullptr), 123.5f);
	EXPECT_EQ(ApplyEdits(123.5f, 0.0, 0.0, &Empty), 123.5f);
}

struct FEditCase
{
	const char* What;
	FTessaryTerrainEdit Edit;
	double X;
	double Y;
	float Expected;
};

TEST(TessaryTerrainEdits, FalloffAndModes)
{
	// A quarter of the way out the falloff is 1 - 3 / 16 + 2 / 64 = 0.84375, so 100 becomes
	// 184.375. Flatten weighs 2.5 times the falloff, capped at 1: at 800 of 1000 that is 2.5 *
	// 0.104 = 0.26, and 100 + 0.26 * 400 = 204. Its strength is held to 0..1 and scales this
	// weight, so 0.5 gives 152.
	const FVector2D Origin(0.0f, 0.0f);
	const FEditCase Cases[] = {
		{"raise, a quarter of the radius out", MakeEdit(ETessaryEditMode::Raise, Origin, 400.0f, 100.0f), 100.0, 0.0, 184.375f},
		{"lower, half the radius out", MakeEdit(ETessaryEditMode::Lower, Origin, 400.0f, 100.0f), 0.0, -200.0, 50.0f},
		{"raise at the centre", MakeEdit(ETessaryEditMode::Raise, Origin, 400.0f, 100.0f), 0.0, 0.0, 200.0f},
		{"exactly on the rim", MakeEdit(ETessaryEditMode::Raise, Origin, 400.0f, 100.0f), 400.0, 0.0, 100.0f},
		{"outside the rim", MakeEdit(ETessaryEditMode::Raise, Origin, 400.0f, 100.0f), 300.0, 300.0, 100.0f},
		{"radius 3 acts as 10", MakeEdit(ETessaryEditMode::Raise, Origin, 3.0f, 100.0f), 5.0, 0.0, 150.0f},
		{"radius 3 ends at 10", MakeEdit(ETessaryEditMode::Raise, Origin, 3.0f, 100.0f), 0.0, 10.0, 100.0f},
		{"flatten, inner disc reaches the target", MakeEdit(ETessaryEditMode::Flatten, Origin, 1000.0f, 1.0f, 500.0f), 500.0, 0.0, 500.0f},
		{"flatten, outer ring moves part way", MakeEdit(ETessaryEditMode::Flatten, Origin, 1000.0f, 1.0f, 500.0f), 800.0, 0.0, 204.0f},
		{"flatten at half strength", MakeEdit(ETessaryEditMode::Flatten, Origin, 1000.0f, 0.5f, 500.0f), 800.0, 0.0, 152.0f},
		{"flatten strength 5 acts as 1", MakeEdit(ETessaryEditMode::Flatten, Origin, 1000.0f, 5.0f, 500.0f), 800.0, 0.0, 204.0f},
		{"flatten with negative strength does nothing", MakeEdit(ETessaryEditMode::Flatten, Origin, 1000.0f, -1.0f, 500.0f), 100.0, 0.0, 100.0f},
		{"off-centre edit", MakeEdit(ETessaryEditMode::Raise, FVector2D(-300.0f, 250.0f), 400.0f, 100.0f), -300.0, 50.0, 150.0f},
	};
	for (const FEditCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		EXPECT_EQ(ApplyOne(Case.Edit, 100.0f, Case.X, Case.Y), Case.Expected);
	}
}

TEST(TessaryTerrainEdits, FlattenWithFullStrengthHitsTheTargetExactlyOverTheInnerDisc)
{
	const FTessaryTerrainEdit Edit = MakeEdit(ETessaryEditMode::Flatten, FVector2D(1000.0f, -2000.0f), 700.0f, 1.0f, 1234.567f);
	// At 0.56 of the radius the falloff is still 0.4104, and 2.5 times that is above 1. The full
	// weight ends near 0.567.
	for (double Distance = 0.0; Distance <= 0.56 * 700.0; Distance += 7.0)
	{
		// Height + (Target - Height) in floats can miss the target by rounding, so these heights
		// catch a blend that only comes close.
		for (float Height : {-98765.4f, 0.1f, 33333.3f})
		{
			EXPECT_EQ(ApplyOne(Edit, Height, 1000.0 + Distance, -2000.0), 1234.567f) << "distance " << Distance;
		}
	}
}

TEST(TessaryTerrainEdits, LaterEditsSeeEarlierResults)
{
	const FTessaryTerrainEdit Raise = MakeEdit(ETessaryEditMode::Raise, FVector2D(100.0f, 0.0f), 400.0f, 60.0f);
	const FTessaryTerrainEdit Flatten = MakeEdit(ETessaryEditMode::Flatten, FVector2D(0.0f, 0.0f), 1000.0f, 1.0f, -40.0f);
	const TArray<FTessaryTerrainEdit> RaiseThenFlatten = {Raise, Flatten};
	const TArray<FTessaryTerrainEdit> FlattenThenRaise = {Flatten, Raise};
	// The point lies 150 from the flatten centre, inside its full-weight disc, so flattening last
	// wipes out the raise. Raising last adds 60 * 0.95703125 = 57.421875, as the point is 50 of
	// 400 from that centre.
	EXPECT_EQ(ApplyEdits(0.0f, 150.0, 0.0, &RaiseThenFlatten), -40.0f);
	EXPECT_EQ(ApplyEdits(0.0f, 150.0, 0.0, &FlattenThenRaise), -40.0f + 57.421875f);
}

TEST(TessaryTerrainEdits, EditsWithNonFiniteNumbersAreIgnored)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();
	const FVector2D Origin(0.0f, 0.0f);
	// Each edit has one bad number, in its centre, radius, strength or target. A NaN let through
	// by one edit could carry on through the rest of the list.
	const TArray<FTessaryTerrainEdit> Edits = {
		MakeEdit(ETessaryEditMode::Raise, FVector2D(NaN, 0.0f), 400.0f, 100.0f),
		MakeEdit(ETessaryEditMode::Raise, Origin, Inf, 100.0f),
		MakeEdit(ETessaryEditMode::Raise, Origin, NaN, 100.0f),
		MakeEdit(ETessaryEditMode::Lower, Origin, 400.0f, NaN),
		MakeEdit(ETessaryEditMode::Flatten, Origin, 400.0f, 1.0f, NaN),
		MakeEdit(ETessaryEditMode::Raise, Origin, 400.0f, Inf),
	};
	EXPECT_EQ(ApplyEdits(100.0f, 10.0, 10.0, &Edits), 100.0f);
	// An infinite radius would reach even this far point.
	EXPECT_EQ(ApplyEdits(100.0f, 1e7, -1e7, &Edits), 100.0f);
}
