/*
 * Exercises parallel loops, asynchronous tasks, futures and promises, thread identity, locks and
 * events. The parameterised tests run with no workers and with three; with none, pool work has to
 * finish on the calling thread before the call returns. The worker count is shared by the tests,
 * so the fixture sets it before each of its tests and puts it back to three afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Async/Async.h"
#include "Async/Future.h"
#include "Async/ParallelFor.h"
#include "Async/TaskPool.h"
#include "Containers/Array.h"
#include "CoreGlobals.h"
#include "HAL/CriticalSection.h"
#include "HAL/Event.h"
#include "HAL/PlatformTLS.h"
#include "HAL/ThreadSafeCounter.h"
#include "Templates/SharedPointer.h"

namespace
{
	// Runs each test once with workers and once with none, restoring the pool afterwards.
	class FAsyncTest : public ::testing::TestWithParam<int32>
	{
	protected:
		void SetUp() override { FTaskPool::SetNumWorkers(GetParam()); }
		void TearDown() override { FTaskPool::SetNumWorkers(3); }
		bool HasWorkers() const { return GetParam() > 0; }
	};

	struct FChunk
	{
		TArray<int32> Values;
	};
}

INSTANTIATE_TEST_SUITE_P(Workers, FAsyncTest, ::testing::Values(0, 3));

TEST_P(FAsyncTest, ParallelForRunsEveryIndexOnceWithTheCallerTakingPart)
{
	for (const int32 Num : { 1, 2, 7, 1000, 100000 })
	{
		TArray<std::atomic<int32>> Hits;
		Hits.SetNum(Num);
		std::atomic<int32> CallerHits{0};
		const uint32 Caller = FPlatformTLS::GetCurrentThreadId();
		ParallelFor(Num, [&](int32 Index)
		{
			// Atomic, so an index run twice at the same moment shows up as 2 and is not lost to a
			// race.
			Hits[Index].fetch_add(1);
			if (FPlatformTLS::GetCurrentThreadId() == Caller)
			{
				CallerHits.fetch_add(1);
			}
		});
		for (int32 Index = 0; Index < Num; ++Index)
		{
			ASSERT_EQ(Hits[Index].load(), 1) << "Num " << Num << " index " << Index;
		}
		// The caller has to run at least one index itself, even where the workers could have taken
		// them all.
		EXPECT_GT(CallerHits.load(), 0) << Num;
		if (!HasWorkers())
		{
			EXPECT_EQ(CallerHits.load(), Num);
		}
	}
}

TEST(AsyncTests, ParallelForSpreadsOverWorkersAndNests)
{
	FTaskPool::SetNumWorkers(3);
	// Every iteration waits until several threads are inside the loop at once.
	std::atomic<int32> Inside{0};
	std::atomic<int32> MaxInside{0};
	ParallelFor(4, [&](int32)
	{
		// fetch_add returns the value before the addition, so the 1 counts this thread too.
		const int32 Now = Inside.fetch_add(1) + 1;
		int32 Seen = MaxInside.load();
		// Raises MaxInside to Now unless another thread has already stored as much. A failed
		// exchange reloads Seen, and the condition is tested again.
		while (Seen < Now && !MaxInside.compare_exchange_weak(Seen, Now)) {}
		// Holds the iteration for at least 20000 * 100 us = 2 s unless a second thread arrives.
		// The limit makes a loop that runs serially fail the expectation below instead of hanging.
		for (int32 Spin = 0; Spin < 20000 && MaxInside.load() < 2; ++Spin)
		{
			std::this_thread::sleep_for(std::chrono::microseconds(100));
		}
		Inside.fetch_sub(1);
	}, EParallelForFlags::Unbalanced);
	EXPECT_GE(MaxInside.load(), 2);

	// Nested loops on workers finish: the waiting thread works on its own loop.
	FThreadSafeCounter Total;
	// Eight outer iterations times fifty inner ones make 400 increments.
	ParallelFor(8, [&](int32) { ParallelFor(50, [&](int32) { Total.Increment(); }); });
	EXPECT_EQ(Total.GetValue(), 400);
}

TEST_P(FAsyncTest, ForceSingleThreadRunsInOrderOnTheCaller)
{
	TArray<int32> Order;
	// Order has no lock, which works because the final true keeps the calls on this thread, one
	// after another.
	ParallelFor(50, [&](int32 Index) { Order.Add(Index); }, true);
	ASSERT_EQ(Order.Num(), 50);
	for (int32 Index = 0; Index < 50; ++Index)
	{
		EXPECT_EQ(Order[Index], Index);
	}
}

TEST_P(FAsyncTest, AsyncReturnsTheResultThroughItsFuture)
{
	using FChunkPtr = TSharedPtr<FChunk, ESPMode::NotThreadSafe>;
	TArray<TFuture<FChunkPtr>> Futures;
	for (int32 Task = 0; Task < 16; ++Task)
	{
		// Task is captured by value, since a worker may run the lambda after the loop has moved
		// on.
		Futures.Add(Async(EAsyncExecution::ThreadPool, [Task]()
		{
			FChunkPtr Chunk = MakeShared<FChunk>();
			for (int32 Index = 0; Index <= Task; ++Index)
			{
				Chunk->Values.Add(Index);
			}
			return Chunk;
		}));
		if (!HasWorkers())
		{
			// Without workers the task has to run inside Async, so its future is ready on return.
			EXPECT_TRUE(Futures.Last().IsReady());
		}
	}
	for (int32 Task = 0; Task < 16; ++Task)
	{
		EXPECT_TRUE(Futures[Task].IsValid());
		// Task n adds the indices 0 to n, hence n + 1 values. Get leaves the result in the future,
		// so Consume can still take it below.
		EXPECT_EQ(Futures[Task].Get()->Values.Num(), Task + 1);
		EXPECT_TRUE(Futures[Task].IsReady());
	}
	// The result moves out whole; its non-atomic count was only ever touched by one thread at a time.
	FChunkPtr Taken = Futures[3].Consume();
	EXPECT_FALSE(Futures[3].IsValid());
	EXPECT_EQ(Taken->Values.Num(), 4);

	// The completion callback runs on the executing thread once the result is set.
	FEvent Completed(true);
	TFuture<void> Done = Async(EAsyncExecution::Thread, []() {}, [&Completed]() { Completed.Trigger(); });
	Done.Wait();
	// Done can be ready before the callback has run, so the event needs its own wait. The callback
	// holds Completed by reference, which is why the test must not leave early.
	EXPECT_TRUE(Completed.Wait(30000));
}

TEST_P(FAsyncTest, PromisesContinuationsAndTimeouts)
{
	TPromise<int32> Promise;
	TFuture<int32> Future = Promise.GetFuture();
	EXPECT_FALSE(Future.IsReady());
	EXPECT_FALSE(Future.WaitFor(FTimespan::FromMilliseconds(5)));

	// Next takes over Future's result and leaves Future invalid. Doubled receives 21 * 2 = 42 once
	// the promise is set.
	TFuture<int32> Doubled = Future.Next([](int32 Value) { return Value * 2; });
	EXPECT_FALSE(Future.IsValid());
	TSharedFuture<int32> Shared = Doubled.Share();
	TSharedFuture<int32> Copy = Shared;

	// Set from another thread, so the wait on Copy may begin before there is a value.
	std::thread Setter([&Promise] { Promise.SetValue(21); });
	EXPECT_TRUE(Copy.WaitFor(FTimespan::MaxValue()));
	EXPECT_EQ(Shared.Get(), 42);
	EXPECT_EQ(Copy.Get(), 42);
	// The thread holds Promise by reference and must end before it does; destroying a std::thread
	// still joinable would also terminate the process.
	Setter.join();

	TFuture<int32> Unused;
	EXPECT_FALSE(Unused.IsValid());

	// A continuation on a finished future runs at once.
	TFuture<int32> Ready = MakeFulfilledPromise(4).Then([](TFuture<int32> Done) { return Done.Get() + 1; });
	EXPECT_TRUE(Ready.IsReady());
	EXPECT_EQ(Ready.Get(), 5);
}

TEST(AsyncTests, GameThreadIsTheThreadThatLoadedCore)
{
	EXPECT_TRUE(IsInGameThread());
	// Starts as true, so the test fails unless the other thread really writes false.
	bool bWorkerIsGame = true;
	std::thread Other([&] { bWorkerIsGame = IsInGameThread(); });
	Other.join();
	EXPECT_FALSE(bWorkerIsGame);
}

TEST(AsyncTests, LocksAndEvents)
{
	FCriticalSection Section;
	int64 Sum = 0;
	FEvent Start(true);
	TArray<std::thread> Threads;
	for (int32 Thread = 0; Thread < 4; ++Thread)
	{
		Threads.Emplace([&]
		{
			// Holds the threads back until one Trigger releases all four, so that they contend for
			// the lock.
			Start.Wait();
			for (int32 Index = 0; Index < 10000; ++Index)
			{
				FScopeLock Lock(&Section);
				// The same thread locks a second time, which would deadlock or fail if the lock
				// were not recursive.
				FScopeLock Again(&Section);
				++Sum;
			}
		});
	}
	Start.Trigger();
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	// Four threads times 10000 additions; a lost update would leave less.
	EXPECT_EQ(Sum, 40000);

	FEvent AutoReset;
	AutoReset.Trigger();
	// This wait uses up the signal, so the next one has to time out.
	EXPECT_TRUE(AutoReset.Wait(0));
	EXPECT_FALSE(AutoReset.Wait(1));

	FRWLock Lock;
	{
		FReadScopeLock ReadA(Lock);
		// A second reader may join ReadA. It is taken by hand and released by hand, since a
		// leftover read lock would block the write lock below.
		EXPECT_TRUE(Lock.TryReadLock());
		Lock.ReadUnlock();
		// ReadA is still held here, which has to keep a writer out.
		EXPECT_FALSE(Lock.TryWriteLock());
	}
	FWriteScopeLock Write(Lock);
	EXPECT_FALSE(Lock.TryReadLock());
}
