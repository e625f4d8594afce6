/*
 * Checks the interface scale computed from a viewport size against a table of cases, covering each
 * scaling rule used, the curve between and beyond its keys, and unusable input.
 */
#include "Engine/UserInterfaceSettings.h"
#include "EngineTestWorld.h"

#include <gtest/gtest.h>

TEST(UserInterfaceSettings, DPIScaleFollowsTheCurveAtTheLengthTheRulePicks)
{
	FTestWorld::EnsureClassesBuilt();
	UUserInterfaceSettings* Settings = NewObject<UUserInterfaceSettings>();
	struct FCase
	{
		EUIScalingRule Rule;
		float ApplicationScale;
		FIntPoint Size;
		float Scale;
	};
	// Between keys the scale is interpolated: 900 lies halfway between 720 and 1080, giving (0.666
	// + 1) / 2 = 0.833, and 2160 gives 1 + 7 * 1080 / 7560 = 2. Beyond the ends it stays at 0.444
	// or 8.
	const FCase Cases[] = {
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(1920, 1080), 1.0f},
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(1280, 720), 0.666f},
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(1080, 1920), 1.0f},
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(320, 200), 0.444f},
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(3840, 2160), 1.0f + 7.0f * 1080.0f / 7560.0f},
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(20000, 20000), 8.0f},
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(900, 900), 0.833f},
		{EUIScalingRule::LongestSide, 1.0f, FIntPoint(1080, 720), 1.0f},
		{EUIScalingRule::Horizontal, 1.0f, FIntPoint(720, 1080), 0.666f},
		{EUIScalingRule::Vertical, 1.0f, FIntPoint(720, 1080), 1.0f},
		{EUIScalingRule::ShortestSide, 1.5f, FIntPoint(1920, 1080), 1.5f},
		// A zero, negative or NaN user scale counts as 1; an empty viewport as one pixel.
		{EUIScalingRule::ShortestSide, 0.0f, FIntPoint(1920, 1080), 1.0f},
		{EUIScalingRule::ShortestSide, -2.0f, FIntPoint(1920, 1080), 1.0f},
		{EUIScalingRule::ShortestSide, NAN, FIntPoint(1920, 1080), 1.0f},
		{EUIScalingRule::ShortestSide, 1.0f, FIntPoint(0, 0), 0.444f},
	};
	for (const FCase& Case : Cases)
	{
		// Names the row in a failure message, since all rows share one expectation.
		SCOPED_TRACE(testing::Message() << int32(Case.Rule) << " " << Case.ApplicationScale << " " << Case.Size.X << "x" << Case.Size.Y);
		// One settings object serves all cases, so both inputs are set again for each row.
		Settings->UIScaleRule = Case.Rule;
		Settings->ApplicationScale = Case.ApplicationScale;
		EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(Case.Size), Case.Scale, 1e-4f);
	}
}
