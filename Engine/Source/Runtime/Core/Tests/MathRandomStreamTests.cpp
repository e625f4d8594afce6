/*
 * Pins the random stream to an exact number sequence and then checks the range helpers built on
 * it. Known seeds must give known draws bit for bit, since the same seed is expected to replay the
 * same results. The range test uses a fixed seed as well, so a failure can be repeated.
 */
#include "Math/RandomStream.h"

#include <gtest/gtest.h>

TEST(MathRandomStream, FollowsTheLinearCongruentialStep)
{
	struct FCase
	{
		int32 Seed;
		uint32 Seeds[3];
		float Fractions[3];
	};
	// Seed = Seed * 196314165 + 907633515 (mod 2^32); fraction = (Seed >> 9) / 2^23.
	const FCase Cases[] = {
		{0, {907633515u, 2641306770u, 4111285669u}, {0.2113248109817505f, 0.6149771213531494f, 0.957233190536499f}},
		{12345, {2044445496u, 2842275331u, 2479683082u}, {0.4760094881057739f, 0.6617687940597534f, 0.5773462057113647f}},
		{-1, {711319350u, 3909775769u, 3637562392u}, {0.16561686992645264f, 0.9103155136108398f, 0.8469359874725342f}},
	};
	for (const FCase& Case : Cases)
	{
		// Each draw advances the stream, so integers and fractions need a stream of their own to
		// stay on the same step. Drawing works on const streams, which means that const does not
		// protect the seed.
		const FRandomStream Ints(Case.Seed);
		const FRandomStream Fractions(Case.Seed);
		for (int32 i = 0; i < 3; ++i)
		{
			EXPECT_EQ(Case.Seeds[i], Ints.GetUnsignedInt()) << Case.Seed << " draw " << i;
			EXPECT_EQ(Case.Fractions[i], Fractions.GetFraction()) << Case.Seed << " draw " << i;
			EXPECT_EQ((int32)Case.Seeds[i], Fractions.GetCurrentSeed());
		}
		EXPECT_EQ(Case.Seed, Fractions.GetInitialSeed());
		// Reset returns to the initial seed, so the next draw is the first fraction again.
		Fractions.Reset();
		EXPECT_EQ(Case.Fractions[0], Fractions.FRand());
	}
}

TEST(MathRandomStream, RangesStayInBounds)
{
	FRandomStream Stream(7);
	for (int32 i = 0; i < 2000; ++i)
	{
		const float F = Stream.GetFraction();
		// The fraction is a 23-bit number over 2^23, so 1 is never reached.
		EXPECT_TRUE(F >= 0.f && F < 1.f);
		const int32 R = Stream.RandRange(-3, 3);
		EXPECT_TRUE(R >= -3 && R <= 3);
		const int32 H = Stream.RandHelper(10);
		EXPECT_TRUE(H >= 0 && H < 10);
		const float FR = Stream.FRandRange(5.f, 6.f);
		// The upper end is allowed, because 5 plus a fraction just below 1 can round to 6 in
		// float.
		EXPECT_TRUE(FR >= 5.f && FR <= 6.f);
		EXPECT_NEAR(1.f, Stream.GetUnitVector().Size(), 1e-5f);
		const FVector Dir(0.f, 1.f, 0.f);
		// The dot product of two unit vectors is the cosine of their angle, so staying within 0.2
		// radians means a result of at least cos(0.2).
		EXPECT_GE(Stream.VRandCone(Dir, 0.2f) | Dir, FMath::Cos(0.2f) - 1e-5f);
		EXPECT_GE(Stream.VRandCone(Dir, 0.3f, 0.1f) | Dir, FMath::Cos(0.3f) - 1e-5f);
	}
	EXPECT_EQ(0, Stream.RandHelper(0));
	EXPECT_EQ(4, Stream.RandRange(4, 4));
	// A range that does not fit in int32 wraps to zero width instead of overflowing.
	EXPECT_EQ(MIN_int32, Stream.RandRange(MIN_int32, MAX_int32));
	// A cone of zero width returns the direction itself, scaled to length 1.
	EXPECT_EQ(FVector(1.f, 0.f, 0.f), Stream.VRandCone(FVector(2.f, 0.f, 0.f), 0.f));

	FRandomStream A(99), B;
	B.Initialize(99);
	EXPECT_EQ(A.GetUnsignedInt(), B.GetUnsignedInt());
}
