/*
 * Runs queued closures on a shared set of worker threads, and closures that want a thread of their
 * own on dedicated ones, all through one process-wide pool that starts on first use. Tasks enter a
 * single queue under QueueMutex, and each worker loops taking the oldest. With zero workers
 * nothing is queued or spawned and the task runs on the calling thread before the call returns.
 * ConfigMutex serializes starting and resizing, which stop the old workers, let them drain the
 * queue and then start new ones.
 */
#include "Async/TaskPool.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "HAL/PlatformMisc.h"
#include "Misc/AssertionMacros.h"

namespace
{
	// Set in WorkerLoop, so threads made by StartThread still count as non-workers.
	thread_local bool GIsPoolWorker = false;

	// Workers take tasks first in, first out. Queueing never waits for a resize, so tasks may queue tasks
	// while the pool is being resized.
	class FPool
	{
	public:
		~FPool()
		{
			std::lock_guard<std::mutex> ConfigLock(ConfigMutex);
			StopWorkers();
			JoinOwnThreads(true);
		}

		int32 GetNumWorkers()
		{
			EnsureStarted();
			std::lock_guard<std::mutex> QueueLock(QueueMutex);
			return NumWorkers;
		}

		void SetNumWorkers(int32 NewNumWorkers)
		{
			// A worker calling this would wait in StopWorkers to join itself.
			checkf(!GIsPoolWorker, "The task pool cannot be resized from one of its workers");
			std::deque<TUniqueFunction<void()>> Orphans;
			{
				std::lock_guard<std::mutex> ConfigLock(ConfigMutex);
				StopWorkers();
				Orphans = StartWorkers(NewNumWorkers < 0 ? 0 : NewNumWorkers);
				bStarted.store(true);
			}
			// Run after ConfigMutex is released, because an orphan may itself resize the pool and
			// the mutex is not recursive.
			for (TUniqueFunction<void()>& Task : Orphans)
			{
				Task();
			}
		}

		void Enqueue(TUniqueFunction<void()>&& Task)
		{
			EnsureStarted();
			{
				std::lock_guard<std::mutex> QueueLock(QueueMutex);
				// The count keeps its old value while workers are being stopped, so a task
				// arriving then is queued and later goes to the new workers or comes back as an
				// orphan.
				if (NumWorkers > 0)
				{
					Queue.push_back(MoveTemp(Task));
					QueueCondition.notify_one();
					return;
				}
			}
			// QueueMutex is already released here, so a task run inline can enqueue more tasks.
			Task();
		}

		void StartThread(TUniqueFunction<void()>&& Task)
		{
			if (GetNumWorkers() == 0)
			{
				Task();
				return;
			}
			std::lock_guard<std::mutex> ThreadsLock(OwnThreadsMutex);
			JoinOwnThreads(false);
			FOwnThread& Own = OwnThreads.emplace_back();
			// A std::list never moves its elements, so this pointer stays valid while other
			// entries come and go.
			std::atomic<bool>* bDone = &Own.bDone;
			Own.Thread = std::thread([Task = MoveTemp(Task), bDone]() mutable
			{
				Task();
				bDone->store(true);
			});
		}

	private:
		struct FOwnThread
		{
			std::thread Thread;
			std::atomic<bool> bDone{false};
		};

		void EnsureStarted()
		{
			if (!bStarted.load())
			{
				std::lock_guard<std::mutex> ConfigLock(ConfigMutex);
				if (!bStarted.load())
				{
					// The returned orphans can be dropped: Enqueue passes through EnsureStarted
					// first, so the queue is still empty.
					StartWorkers(FPlatformMisc::NumberOfWorkerThreadsToSpawn());
					bStarted.store(true);
				}
			}
		}

		// Returns the tasks left in the queue when there are to be no workers, for the caller to run.
		std::deque<TUniqueFunction<void()>> StartWorkers(int32 NewNumWorkers)
		{
			std::deque<TUniqueFunction<void()>> Orphans;
			{
				std::lock_guard<std::mutex> QueueLock(QueueMutex);
				// Must be cleared before the threads are created, or a new worker that finds the
				// queue empty would exit at once.
				bStopping = false;
				NumWorkers = NewNumWorkers;
				if (NewNumWorkers == 0)
				{
					Orphans.swap(Queue);
				}
			}
			for (int32 Index = 0; Index < NewNumWorkers; ++Index)
			{
				Workers.emplace_back([this] { WorkerLoop(); });
			}
			return Orphans;
		}

		// Lets the workers finish everything queued, then joins them.
		void StopWorkers()
		{
			{
				std::lock_guard<std::mutex> QueueLock(QueueMutex);
				bStopping = true;
			}
			QueueCondition.notify_all();
			for (std::thread& Worker : Workers)
			{
				Worker.join();
			}
			Workers.clear();
		}

		void JoinOwnThreads(bool bAll)
		{
			for (auto It = OwnThreads.begin(); It != OwnThreads.end();)
			{
				if (bAll || It->bDone.load())
				{
					It->Thread.join();
					It = OwnThreads.erase(It);
				}
				else
				{
					++It;
				}
			}
		}

		void WorkerLoop()
		{
			GIsPoolWorker = true;
			for (;;)
			{
				TUniqueFunction<void()> Task;
				{
					std::unique_lock<std::mutex> QueueLock(QueueMutex);
					QueueCondition.wait(QueueLock, [this] { return bStopping || !Queue.empty(); });
					// An empty queue after the wait means the pool is stopping; while tasks
					// remain, a stopping worker keeps taking them.
					if (Queue.empty())
					{
						return;
					}
					Task = MoveTemp(Queue.front());
					Queue.pop_front();
				}
				Task();
			}
		}

		std::mutex ConfigMutex;
		std::atomic<bool> bStarted{false};
		std::vector<std::thread> Workers;

		std::mutex QueueMutex;
		std::condition_variable QueueCondition;
		std::deque<TUniqueFunction<void()>> Queue;
		int32 NumWorkers = 0;
		bool bStopping = false;

		std::mutex OwnThreadsMutex;
		std::list<FOwnThread> OwnThreads;
	};

	FPool& GetPool()
	{
		static FPool Pool;
		return Pool;
	}
}

void FTaskPool::SetNumWorkers(int32 NumWorkers)
{
	GetPool().SetNumWorkers(NumWorkers);
}

int32 FTaskPool::GetNumWorkers()
{
	return GetPool().GetNumWorkers();
}

void FTaskPool::Enqueue(TUniqueFunction<void()>&& Task)
{
	GetPool().Enqueue(MoveTemp(Task));
}

void FTaskPool::StartThread(TUniqueFunction<void()>&& Task)
{
	GetPool().StartThread(MoveTemp(Task));
}

bool FTaskPool::IsWorkerThread()
{
	return GIsPoolWorker;
}
