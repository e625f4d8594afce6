#include "Containers/Ticker.h"

#include <gtest/gtest.h>

#include <string>

TEST(TickerTest, ChangesFromInsideATickAreSafe)
{
	FTicker Ticker;
	std::string Log;
	FDelegateHandle Second;
	FDelegateHandle Third;
	int32 FirstCalls = 0;

	// First removes Second (later in the order) on its second call and adds a new ticker on its first.
	Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float DeltaTime)
	{
		Log += "1";
		if (++FirstCalls == 1)
		{
			Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) { Log += "n"; return true; }));
		}
		else
		{
			Ticker.RemoveTicker(Second);
		}
		return true;
	}));
	Second = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) { Log += "2"; return true; }));
	// Third removes itself yet asks to stay; Fourth runs once by returning false.
	Third = Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float)
	{
		Log += "3";
		Ticker.RemoveTicker(Third);
		return true;
	}));
	Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) { Log += "4"; return false; }));

	Ticker.Tick(0.1f);
	Log += "|";
	Ticker.Tick(0.1f);
	Log += "|";
	Ticker.Tick(0.1f);
	EXPECT_EQ(Log, "1234|1n|1n");
}

TEST(TickerTest, DelayedTickersWaitTheirTime)
{
	FTicker Ticker;
	TArray<float> Seen;
	Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float DeltaTime) { Seen.Add(DeltaTime); return true; }), 1.0f);
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		Ticker.Tick(0.25f);
	}
	// Due at 1.0 and again 1.0 after that: frames 4 and 8 of ten quarter-second frames.
	ASSERT_EQ(Seen.Num(), 2);
	EXPECT_EQ(Seen[0], 0.25f);

	// A handle that was never given, or was already removed, is ignored.
	Ticker.RemoveTicker(FDelegateHandle());
}

TEST(TickerTest, NamedFunctionsUnboundDelegatesAndObjects)
{
	FTicker Ticker;
	int32 Calls = 0;
	const FDelegateHandle Handle = Ticker.AddTicker(TEXT("Counter"), 0.0f, [&Calls](float) { ++Calls; return true; });
	Ticker.AddTicker(FTickerDelegate());
	Ticker.Tick(0.0f);
	Ticker.RemoveTicker(Handle);
	Ticker.Tick(0.0f);
	EXPECT_EQ(Calls, 1);

	struct FCounter : FTickerObjectBase
	{
		explicit FCounter(FTicker& InTicker, int32& InCount) : FTickerObjectBase(0.0f, InTicker), Count(InCount) {}
		bool Tick(float DeltaTime) override { ++Count; return true; }
		int32& Count;
	};
	int32 ObjectCalls = 0;
	{
		FCounter Counter(Ticker, ObjectCalls);
		Ticker.Tick(0.0f);
	}
	Ticker.Tick(0.0f);
	EXPECT_EQ(ObjectCalls, 1);
	EXPECT_NE(&FTicker::GetCoreTicker(), &Ticker);
}
