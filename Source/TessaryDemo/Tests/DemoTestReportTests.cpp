/*
 * Checks the demo test's report file, its give-up path and its frame-time statistics without a
 * running map. The fixture empties the output folder, then the tests call RecordResult or TickTest
 * directly and read back the file those calls write. The statistics test needs neither folder nor
 * object, as it calls static functions on a table of samples.
 */
#include <gtest/gtest.h>

#include "Containers/StringConv.h"
#include "Engine/GameInstance.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "TessaryTerrainDemoTest.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// Comparing as std::string is case-sensitive, which FString's == is not, and the copy outlives
	// the temporary conversion buffer.
	std::string Utf8(const FString& String)
	{
		return std::string(TCHAR_TO_UTF8(*String));
	}

	UTessaryTerrainDemoTest* NewDemoTest()
	{
		return NewObject<UTessaryTerrainDemoTest>(NewObject<UGameInstance>());
	}

	TArray<uint8> ReadReportBytes()
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *UTessaryTerrainDemoTest::GetReportPath());
		return Bytes;
	}

	FString ReadReport()
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *UTessaryTerrainDemoTest::GetReportPath());
		return Text;
	}

	class DemoTestReport : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Removed first so that a report left by an earlier test cannot satisfy or upset the
			// comparisons.
			IFileManager::Get().DeleteDirectory(*UTessaryTerrainDemoTest::GetOutputDir(), false, true);
			IFileManager::Get().MakeDirectory(*UTessaryTerrainDemoTest::GetOutputDir(), true);
		}
	};
}

TEST_F(DemoTestReport, ResultLinesAreCountedAndTheReportIsCompleteAfterEachOne)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bPassed;
		const TCHAR* Detail;
		const char* Line;
	};
	const FCase Cases[] = {
		{ TEXT("W walks forward"), true, TEXT("708 cm"), "PASS  W walks forward  (708 cm)" },
		{ TEXT("Tab opens the seed menu"), false, TEXT(""), "FAIL  Tab opens the seed menu" },
		{ TEXT("walk to the tree (timed out)"), false, TEXT(""), "FAIL  walk to the tree (timed out)" },
	};
	UTessaryTerrainDemoTest* Test = NewDemoTest();
	FString Expected;
	for (const FCase& Case : Cases)
	{
		Test->RecordResult(Case.Name, Case.bPassed, Case.Detail);
		EXPECT_EQ(Utf8(Test->ResultLines.Last()), Case.Line);
		Expected += FString(UTF8_TO_TCHAR(Case.Line)) + TEXT("\n");
		// Reading the file after each result shows that it is already complete if a run stops
		// midway.
		EXPECT_EQ(Utf8(ReadReport()), Utf8(Expected));
	}
	EXPECT_EQ(Test->Passed, 1);
	EXPECT_EQ(Test->Failed, 2);

	// Plain 8-bit text while every character is 7-bit, UTF-16 with its byte order mark once one is not.
	EXPECT_NE(ReadReportBytes()[0], 0xFF);
	// One character beyond 7 bits turns the whole file to UTF-16, earlier lines included, so it is
	// rewritten rather than appended to.
	Test->RecordResult(TEXT("the HUD shows the new seed"), true, TEXT("Neue Welt \u00FC"));
	const TArray<uint8> Bytes = ReadReportBytes();
	ASSERT_GE(Bytes.Num(), 2);
	EXPECT_EQ(Bytes[0], 0xFF);
	EXPECT_EQ(Bytes[1], 0xFE);
	EXPECT_TRUE(ReadReport().Contains(TEXT("PASS  the HUD shows the new seed  (Neue Welt \u00FC)")));
}

TEST_F(DemoTestReport, WithoutTheDemoTheTestFailsOnceAfterTwoMinutesAndStops)
{
	UTessaryTerrainDemoTest* Test = NewDemoTest();
	Test->AddStep(TEXT("never reached"), [](float) { return true; }, 30.0f);
	bool bKeepsTicking = true;
	// The bound lies just past 120 seconds and ends the loop even if TickTest keeps returning
	// true.
	for (int32 Second = 0; Second < 125 && bKeepsTicking; ++Second)
	{
		bKeepsTicking = Test->TickTest(1.0f);
	}
	EXPECT_TRUE(Test->bFinished);
	EXPECT_FALSE(Test->TickTest(1.0f));
	EXPECT_EQ(Utf8(ReadReport()), "FAIL  demo starts with terrain, explorer and HUD\nRESULT 0 passed, 1 failed\n");
	EXPECT_EQ(Test->CurrentStep, 0);
}

TEST(DemoTestStatistics, AveragesAndThe95thPercentile)
{
	struct FCase
	{
		TArray<float> Samples;
		float Average;
		float Percentile;
	};
	TArray<float> Ramp;
	// Descending, so index 18 holds 2 until the samples are sorted, and 19 afterwards.
	for (int32 Value = 20; Value >= 1; --Value)
	{
		Ramp.Add(float(Value));
	}
	// With two samples the index is floor(1 * 0.95) = 0, so the smaller one is expected.
	const FCase Cases[] = {
		{ {}, 0.0f, 0.0f },
		{ { 16.0f }, 16.0f, 16.0f },
		{ { 10.0f, 30.0f }, 20.0f, 10.0f },
		// floor(19 * 0.95) = 18: the 19th of 20 sorted samples.
		{ Ramp, 10.5f, 19.0f },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(UTessaryTerrainDemoTest::Average(Case.Samples), Case.Average);
		EXPECT_FLOAT_EQ(UTessaryTerrainDemoTest::Percentile95(Case.Samples), Case.Percentile);
	}
}
