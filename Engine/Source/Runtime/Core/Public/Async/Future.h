#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <type_traits>

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Misc/Optional.h"
#include "Misc/Timespan.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"

template <typename ResultType> class TFuture;
template <typename ResultType> class TSharedFuture;
template <typename ResultType> class TPromise;

namespace UE::Core::Private
{
	struct FVoidResult
	{
	};

	template <typename ResultType>
	using TStoredResult = std::conditional_t<std::is_void_v<ResultType>, FVoidResult, ResultType>;

	// The result slot a promise fills and its futures wait on.
	template <typename StoredType>
	class TFutureState : public TSharedFromThis<TFutureState<StoredType>, ESPMode::ThreadSafe>
	{
	public:
		explicit TFutureState(TUniqueFunction<void()>&& InCompletionCallback = nullptr)
			: CompletionCallback(MoveTemp(InCompletionCallback))
		{
		}

		bool IsComplete() const
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return bComplete;
		}

		void Wait() const
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			Condition.wait(Lock, [this] { return bComplete; });
		}

		bool WaitFor(const FTimespan& Duration) const
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			// Clamped so that a huge duration cannot overflow the nanosecond count.
			const int64 MaxTicks = 0x7fffffffffffffffLL / 200;
			const int64 Ticks = Duration.GetTicks() < MaxTicks ? Duration.GetTicks() : MaxTicks;
			const std::chrono::nanoseconds Timeout(Ticks * 100);
			return Condition.wait_for(Lock, Timeout, [this] { return bComplete; });
		}

		const StoredType& GetResult() const
		{
			Wait();
			return *Result;
		}

		StoredType& GetMutableResult()
		{
			Wait();
			return *Result;
		}

		template <typename... ArgTypes>
		void EmplaceResult(ArgTypes&&... Args)
		{
			TUniqueFunction<void()> Callback;
			TUniqueFunction<void()> Continuation;
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				checkf(!bComplete, "A promise's value was set twice");
				Result.Emplace(Forward<ArgTypes>(Args)...);
				bComplete = true;
				Callback = MoveTemp(CompletionCallback);
				Continuation = MoveTemp(ContinuationTask);
			}
			Condition.notify_all();
			if (Callback)
			{
				Callback();
			}
			if (Continuation)
			{
				Continuation();
			}
		}

		// Runs the task once the result is set: right away if it already is.
		void SetContinuation(TUniqueFunction<void()>&& Task)
		{
			{
				std::lock_guard<std::mutex> Lock(Mutex);
				if (!bComplete)
				{
					ContinuationTask = MoveTemp(Task);
					return;
				}
			}
			Task();
		}

	private:
		mutable std::mutex Mutex;
		mutable std::condition_variable Condition;
		TOptional<StoredType> Result;
		bool bComplete = false;
		TUniqueFunction<void()> CompletionCallback;
		TUniqueFunction<void()> ContinuationTask;
	};

	template <typename ResultType>
	using TFutureStatePtr = TSharedPtr<TFutureState<TStoredResult<ResultType>>, ESPMode::ThreadSafe>;

	// Calls Function and puts what it returns into the promise.
	template <typename ResultType, typename FunctionType, typename... ArgTypes>
	void SetPromiseFromCall(TPromise<ResultType>& Promise, FunctionType& Function, ArgTypes&&... Args)
	{
		if constexpr (std::is_void_v<ResultType>)
		{
			Function(Forward<ArgTypes>(Args)...);
			Promise.SetValue();
		}
		else
		{
			Promise.SetValue(Function(Forward<ArgTypes>(Args)...));
		}
	}
}

// What a future and a shared future have in common.
template <typename ResultType>
class TFutureBase
{
public:
	FORCEINLINE bool IsValid() const { return State.IsValid(); }

	bool IsReady() const { return State.IsValid() && State->IsComplete(); }

	void Wait() const
	{
		checkf(State.IsValid(), "Waiting on an invalid future");
		State->Wait();
	}

	// Returns whether the result arrived within the duration.
	bool WaitFor(const FTimespan& Duration) const
	{
		checkf(State.IsValid(), "Waiting on an invalid future");
		return State->WaitFor(Duration);
	}

protected:
	TFutureBase() = default;
	explicit TFutureBase(const UE::Core::Private::TFutureStatePtr<ResultType>& InState) : State(InState) {}

	UE::Core::Private::TFutureStatePtr<ResultType> State;
};

// The result of work that may still be running: Get waits for it. Move-only; Share makes a copyable one.
template <typename ResultType>
class TFuture : public TFutureBase<ResultType>
{
	friend class TPromise<ResultType>;
	template <typename OtherType> friend class TFuture;

public:
	TFuture() = default;
	TFuture(TFuture&& Other) : TFutureBase<ResultType>(Other.State) { Other.State.Reset(); }
	TFuture(const TFuture&) = delete;
	TFuture& operator=(const TFuture&) = delete;

	TFuture& operator=(TFuture&& Other)
	{
		if (this != &Other)
		{
			this->State = Other.State;
			Other.State.Reset();
		}
		return *this;
	}

	// Waits for the result and returns it; the future stays valid.
	decltype(auto) Get() const
	{
		checkf(this->State.IsValid(), "Get on an invalid future");
		if constexpr (std::is_void_v<ResultType>)
		{
			this->State->Wait();
		}
		else
		{
			return static_cast<const ResultType&>(this->State->GetResult());
		}
	}

	// Waits for the result and moves it out; the future becomes invalid.
	ResultType Consume()
	{
		checkf(this->State.IsValid(), "Consume on an invalid future");
		auto LocalState = MoveTemp(this->State);
		if constexpr (std::is_void_v<ResultType>)
		{
			LocalState->Wait();
		}
		else
		{
			return MoveTemp(LocalState->GetMutableResult());
		}
	}

	TSharedFuture<ResultType> Share()
	{
		TSharedFuture<ResultType> Shared(this->State);
		this->State.Reset();
		return Shared;
	}

	void Reset() { this->State.Reset(); }

	// Calls Continuation(TFuture<ResultType>) once this completes, on the thread that completes it (or right
	// away if complete). This future becomes invalid; the returned one carries the continuation's result.
	template <typename ContinuationType>
	auto Then(ContinuationType&& Continuation)
	{
		using FNextResult = decltype(Continuation(MoveTemp(*this)));
		checkf(this->State.IsValid(), "Then on an invalid future");
		TPromise<FNextResult> NextPromise;
		TFuture<FNextResult> NextFuture = NextPromise.GetFuture();
		auto LocalState = MoveTemp(this->State);
		this->State.Reset();
		// The continuation lives inside the state, so it refers to it without owning it; whoever runs it holds
		// the state.
		auto* RawState = LocalState.Get();
		RawState->SetContinuation([RawState, NextPromise = MoveTemp(NextPromise), Continuation = Forward<ContinuationType>(Continuation)]() mutable
		{
			TFuture<ResultType> Completed(RawState->AsShared());
			UE::Core::Private::SetPromiseFromCall(NextPromise, Continuation, MoveTemp(Completed));
		});
		return NextFuture;
	}

	// Like Then, but the continuation takes the result value.
	template <typename ContinuationType>
	auto Next(ContinuationType&& Continuation)
	{
		return Then([Continuation = Forward<ContinuationType>(Continuation)](TFuture<ResultType> Completed) mutable
		{
			if constexpr (std::is_void_v<ResultType>)
			{
				return Continuation();
			}
			else
			{
				return Continuation(Completed.Consume());
			}
		});
	}

private:
	explicit TFuture(const UE::Core::Private::TFutureStatePtr<ResultType>& InState) : TFutureBase<ResultType>(InState) {}
};

// A copyable future: every copy reads the same result.
template <typename ResultType>
class TSharedFuture : public TFutureBase<ResultType>
{
	friend class TFuture<ResultType>;

public:
	TSharedFuture() = default;
	TSharedFuture(TFuture<ResultType>&& Future) { *this = Future.Share(); }

	decltype(auto) Get() const
	{
		checkf(this->State.IsValid(), "Get on an invalid future");
		if constexpr (std::is_void_v<ResultType>)
		{
			this->State->Wait();
		}
		else
		{
			return static_cast<const ResultType&>(this->State->GetResult());
		}
	}

	void Reset() { this->State.Reset(); }

private:
	explicit TSharedFuture(const UE::Core::Private::TFutureStatePtr<ResultType>& InState) : TFutureBase<ResultType>(InState) {}
};

// The writing end: sets the result once; its future (taken once) reads it.
template <typename ResultType>
class TPromise
{
	using FState = UE::Core::Private::TFutureState<UE::Core::Private::TStoredResult<ResultType>>;

public:
	TPromise() : State(MakeShared<FState, ESPMode::ThreadSafe>()) {}

	// The callback runs right after the value is set, on the thread that sets it.
	explicit TPromise(TUniqueFunction<void()>&& CompletionCallback)
		: State(MakeShared<FState, ESPMode::ThreadSafe>(MoveTemp(CompletionCallback)))
	{
	}

	TPromise(TPromise&& Other) : State(MoveTemp(Other.State)), bFutureRetrieved(Other.bFutureRetrieved) { Other.State.Reset(); }
	TPromise(const TPromise&) = delete;
	TPromise& operator=(const TPromise&) = delete;

	TPromise& operator=(TPromise&& Other)
	{
		if (this != &Other)
		{
			State = MoveTemp(Other.State);
			Other.State.Reset();
			bFutureRetrieved = Other.bFutureRetrieved;
		}
		return *this;
	}

	~TPromise()
	{
		// Whoever waits on the future would wait forever.
		ensureMsgf(!State.IsValid() || !bFutureRetrieved || State->IsComplete(), "A promise was destroyed without its value being set");
	}

	TFuture<ResultType> GetFuture()
	{
		checkf(State.IsValid() && !bFutureRetrieved, "A promise's future can be taken only once");
		bFutureRetrieved = true;
		return TFuture<ResultType>(State);
	}

	void SetValue() requires std::is_void_v<ResultType>
	{
		State->EmplaceResult();
	}

	template <typename ValueType>
		requires(!std::is_void_v<ResultType>)
	void SetValue(ValueType&& Value)
	{
		State->EmplaceResult(Forward<ValueType>(Value));
	}

	template <typename... ArgTypes>
		requires(!std::is_void_v<ResultType>)
	void EmplaceValue(ArgTypes&&... Args)
	{
		State->EmplaceResult(Forward<ArgTypes>(Args)...);
	}

private:
	TSharedPtr<FState, ESPMode::ThreadSafe> State;
	bool bFutureRetrieved = false;
};

template <typename ResultType>
TFuture<std::decay_t<ResultType>> MakeFulfilledPromise(ResultType&& Value)
{
	TPromise<std::decay_t<ResultType>> Promise;
	Promise.SetValue(Forward<ResultType>(Value));
	return Promise.GetFuture();
}
