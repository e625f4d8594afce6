#include "Async/ParallelFor.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "Async/TaskPool.h"
#include "Templates/SharedPointer.h"

namespace
{
	// Shared by the caller and the helper tasks. Helpers may start after the loop is over; they then find no
	// batch left and never touch the body, which lives on the caller's stack.
	struct FParallelForState
	{
		const TFunctionRef<void(int32)>* Body = nullptr;
		int32 Num = 0;
		int32 BatchSize = 1;
		std::atomic<int32> NextIndex{0};
		std::atomic<int32> NumDone{0};
		std::mutex Mutex;
		std::condition_variable AllDone;

		// Claims and runs batches until none is left.
		void Work()
		{
			for (;;)
			{
				const int32 Start = NextIndex.fetch_add(BatchSize);
				if (Start >= Num)
				{
					return;
				}
				RunBatch(Start);
			}
		}

		void RunBatch(int32 Start)
		{
			const int32 End = Start + BatchSize < Num ? Start + BatchSize : Num;
			for (int32 Index = Start; Index < End; ++Index)
			{
				(*Body)(Index);
			}
			if (NumDone.fetch_add(End - Start) + (End - Start) == Num)
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				AllDone.notify_all();
			}
		}

		void WaitUntilDone()
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			AllDone.wait(Lock, [this] { return NumDone.load() == Num; });
		}
	};
}

void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, EParallelForFlags Flags)
{
	if (Num <= 0)
	{
		return;
	}
	const int32 NumWorkers = EnumHasAnyFlags(Flags, EParallelForFlags::ForceSingleThread) ? 0 : FTaskPool::GetNumWorkers();
	if (NumWorkers == 0 || Num == 1)
	{
		for (int32 Index = 0; Index < Num; ++Index)
		{
			Body(Index);
		}
		return;
	}

	TSharedRef<FParallelForState, ESPMode::ThreadSafe> State = MakeShared<FParallelForState, ESPMode::ThreadSafe>();
	State->Body = &Body;
	State->Num = Num;
	// Several batches per thread even out uneven bodies without paying for a fetch per index.
	const int32 NumThreads = NumWorkers + 1;
	const bool bUnbalanced = EnumHasAnyFlags(Flags, EParallelForFlags::Unbalanced);
	State->BatchSize = bUnbalanced ? 1 : (Num / (NumThreads * 4) > 1 ? Num / (NumThreads * 4) : 1);
	const int32 NumBatches = (Num + State->BatchSize - 1) / State->BatchSize;
	const int32 NumHelpers = NumWorkers < NumBatches - 1 ? NumWorkers : NumBatches - 1;
	// The caller claims the first batch before any helper can start, so it always takes part.
	const int32 FirstStart = State->NextIndex.fetch_add(State->BatchSize);
	for (int32 Helper = 0; Helper < NumHelpers; ++Helper)
	{
		FTaskPool::Enqueue([State]() { State->Work(); });
	}
	State->RunBatch(FirstStart);
	State->Work();
	State->WaitUntilDone();
}
