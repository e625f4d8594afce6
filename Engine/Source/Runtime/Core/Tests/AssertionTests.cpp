/*
 * Checks that failed assertions end the process with a telling message, while a failed ensure
 * reports and lets the code go on. EXPECT_DEATH runs its statement in a child process, so the
 * writes and additions tried there do not change the parent's Array.
 */
#include <gtest/gtest.h>

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Misc/AssertionMacros.h"
#include "Misc/Optional.h"

namespace
{
	// All three rounds pass through one ensureMsgf site, which lets the test tell one report per
	// site from one per failure.
	int32 CountedEnsure(bool bCondition)
	{
		int32 Failures = 0;
		for (int32 Round = 0; Round < 3; ++Round)
		{
			if (!ensureMsgf(bCondition, TEXT("round %d of %s"), Round, TEXT("three")))
			{
				++Failures;
			}
		}
		return Failures;
	}
}

TEST(AssertionTests, FailedChecksNameTheExpressionFileAndLine)
{
	const TCHAR* Name = TEXT("Grass \u00e9");
	EXPECT_DEATH(check(1 + 1 == 3), "Assertion failed: 1 \\+ 1 == 3 \\[File:.*AssertionTests\\.cpp\\] \\[Line: [0-9]+\\]");
	EXPECT_DEATH(checkf(Name == nullptr, TEXT("bad %s at %d, %.2f%%"), Name, 7, 0.5), "bad Grass \xc3\xa9 at 7, 0.50%");
	EXPECT_DEATH(checkNoEntry(), "should never be called");

	TArray<int32> Array = { 1, 2 };
	EXPECT_DEATH(Array[2] = 0, "Array index out of bounds: 2 from an array of size 2");
	// Last counts back from the final index: with two elements that is 1 - 2 = -1.
	EXPECT_DEATH(Array.Last(2), "out of bounds: -1");
	EXPECT_DEATH(for (int32 Value : Array) { Array.Add(Value); }, "Array has changed during ranged-for iteration");
	TMap<int32, int32> Map;
	EXPECT_DEATH(Map.FindChecked(4), "Pair != nullptr");
	TOptional<int32> Unset;
	EXPECT_DEATH(Unset.GetValue(), "unset TOptional");
}

TEST(AssertionTests, EnsureReportsOncePerSiteAndReturnsTheCondition)
{
	testing::internal::CaptureStderr();
	EXPECT_EQ(CountedEnsure(false), 3);
	EXPECT_EQ(CountedEnsure(true), 0);
	const std::string Output = testing::internal::GetCapturedStderr();
	EXPECT_NE(Output.find("Ensure condition failed: bCondition"), std::string::npos);
	EXPECT_NE(Output.find("round 0 of three"), std::string::npos);
	EXPECT_EQ(Output.find("round 1"), std::string::npos);

	bool bEvaluated = false;
	// The assignment is the side effect under test: verify has to evaluate its argument.
	verify((bEvaluated = true));
	EXPECT_TRUE(bEvaluated);
}
