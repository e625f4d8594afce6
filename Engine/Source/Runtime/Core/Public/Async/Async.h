#pragma once

#include <type_traits>

#include "CoreTypes.h"
#include "Async/Future.h"
#include "Async/TaskPool.h"
#include "Templates/Function.h"
#include "Templates/UnrealTemplate.h"

// Where Async runs a callable. There is one pool here, so the task-graph and pool kinds share it.
enum class EAsyncExecution
{
	TaskGraph,
	Thread,
	ThreadIfForkSafe,
	ThreadPool,
	LargeThreadPool
};

// Runs the callable asynchronously and returns the future of its result. The completion callback, if any,
// runs on the executing thread right after the result is set. Without workers the callable runs before Async
// returns, so the future is already complete.
template <typename CallableType>
auto Async(EAsyncExecution Execution, CallableType&& Callable, TUniqueFunction<void()> CompletionCallback = nullptr)
	-> TFuture<std::invoke_result_t<std::decay_t<CallableType>&>>
{
	using FResult = std::invoke_result_t<std::decay_t<CallableType>&>;
	TPromise<FResult> Promise(MoveTemp(CompletionCallback));
	TFuture<FResult> Future = Promise.GetFuture();
	TUniqueFunction<void()> Task = [Promise = MoveTemp(Promise), Function = Forward<CallableType>(Callable)]() mutable
	{
		UE::Core::Private::SetPromiseFromCall(Promise, Function);
	};
	if (Execution == EAsyncExecution::Thread || Execution == EAsyncExecution::ThreadIfForkSafe)
	{
		FTaskPool::StartThread(MoveTemp(Task));
	}
	else
	{
		FTaskPool::Enqueue(MoveTemp(Task));
	}
	return Future;
}

template <typename CallableType>
auto AsyncThread(CallableType&& Callable, uint32 StackSize = 0, int32 ThreadPriority = 0, TUniqueFunction<void()> CompletionCallback = nullptr)
{
	return Async(EAsyncExecution::Thread, Forward<CallableType>(Callable), MoveTemp(CompletionCallback));
}
