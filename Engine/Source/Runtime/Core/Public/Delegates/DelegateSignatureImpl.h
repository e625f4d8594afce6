#pragma once

#include <type_traits>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"

// Delegates of this engine are not thread-safe; the policy parameter keeps the engine's spelling valid.
struct FDefaultDelegateUserPolicy
{
};

template <typename FuncType, typename UserPolicy = FDefaultDelegateUserPolicy>
class TDelegate;

template <typename FuncType, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegate;

// A single-cast delegate: at most one binding, called with Execute.
template <typename InRetValType, typename... ParamTypes, typename UserPolicy>
class TDelegate<InRetValType(ParamTypes...), UserPolicy>
{
	template <typename OtherFuncType, typename OtherPolicy>
	friend class TMulticastDelegate;

public:
	using RetValType = InRetValType;
	using TFuncType = InRetValType(ParamTypes...);
	using FInstance = IBaseDelegateInstance<TFuncType>;

	TDelegate() = default;
	TDelegate(std::nullptr_t) {}
	TDelegate(const TDelegate& Other) : Instance(Other.Instance ? Other.Instance->Clone() : nullptr) {}
	TDelegate(TDelegate&& Other) : Instance(Exchange(Other.Instance, nullptr)) {}

	~TDelegate()
	{
		if (RunningFrame)
		{
			// Destroyed by its own binding: the running calls stop touching it.
			for (FExecuteFrame* Frame = RunningFrame; Frame; Frame = Frame->Outer)
			{
				Frame->bDelegateDestroyed = true;
			}
		}
		Retire(Instance);
	}

	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			FInstance* Copy = Other.Instance ? Other.Instance->Clone() : nullptr;
			Retire(Exchange(Instance, Copy));
		}
		return *this;
	}

	TDelegate& operator=(TDelegate&& Other)
	{
		if (this != &Other)
		{
			Retire(Exchange(Instance, Exchange(Other.Instance, nullptr)));
		}
		return *this;
	}

	// Creating

	template <typename FunctionType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateStatic(FunctionType InFunc, VarTypes... Vars)
	{
		using namespace UE::Delegates::Private;
		return Make(TFunctorBinding<FunctionType, VarTypes...>{ InFunc, TTuple<VarTypes...>(MoveTemp(Vars)...) });
	}

	template <typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateLambda(FunctorType&& InFunctor, VarTypes... Vars)
	{
		using namespace UE::Delegates::Private;
		using FBinding = TFunctorBinding<std::decay_t<FunctorType>, VarTypes...>;
		return Make(FBinding{ Forward<FunctorType>(InFunctor), TTuple<VarTypes...>(MoveTemp(Vars)...) });
	}

	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)
	{
		using namespace UE::Delegates::Private;
		check(InUserObject);
		return Make(TRawMethodBinding<UserClass, MethodType, VarTypes...>{ InUserObject, InFunc, TTuple<VarTypes...>(MoveTemp(Vars)...) });
	}

	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, MethodType InFunc, VarTypes... Vars)
	{
		using namespace UE::Delegates::Private;
		using FBinding = TSPMethodBinding<UserClass, Mode, MethodType, VarTypes...>;
		return Make(FBinding{ TWeakPtr<UserClass, Mode>(InUserObjectRef), &InUserObjectRef.Get(), InFunc, TTuple<VarTypes...>(MoveTemp(Vars)...) });
	}

	// The object must already be owned by a shared pointer (it derives from TSharedFromThis).
	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)
	{
		return CreateSP(SharedRefOf(InUserObject), InFunc, MoveTemp(Vars)...);
	}

	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateThreadSafeSP(const TSharedRef<UserClass, ESPMode::ThreadSafe>& InUserObjectRef, MethodType InFunc, VarTypes... Vars)
	{
		return CreateSP(InUserObjectRef, InFunc, MoveTemp(Vars)...);
	}

	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSPLambda(const TSharedRef<UserClass, Mode>& InUserObjectRef, FunctorType&& InFunctor, VarTypes... Vars)
	{
		using namespace UE::Delegates::Private;
		using FBinding = TSPLambdaBinding<UserClass, Mode, std::decay_t<FunctorType>, VarTypes...>;
		return Make(FBinding{ TWeakPtr<UserClass, Mode>(InUserObjectRef), &InUserObjectRef.Get(), Forward<FunctorType>(InFunctor), TTuple<VarTypes...>(MoveTemp(Vars)...) });
	}

	template <typename UserClass, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSPLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		return CreateSPLambda(SharedRefOf(InUserObject), Forward<FunctorType>(InFunctor), MoveTemp(Vars)...);
	}

	// Engine objects: the binding stops being bound when the object is destroyed.
	template <typename UserClass, typename MethodType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateUObject(UserClass* InUserObject, MethodType InFunc, VarTypes... Vars)
	{
		using namespace UE::Delegates::Private;
		check(InUserObject);
		using FBinding = TUObjectMethodBinding<UserClass, MethodType, VarTypes...>;
		return Make(FBinding{ FDelegateObjectHooks::Capture(InUserObject), InUserObject, InFunc, TTuple<VarTypes...>(MoveTemp(Vars)...) });
	}

	template <typename UserClass, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes... Vars)
	{
		using namespace UE::Delegates::Private;
		using FBinding = TWeakLambdaBinding<std::decay_t<FunctorType>, VarTypes...>;
		return Make(FBinding{ FDelegateObjectHooks::Capture(InUserObject), Forward<FunctorType>(InFunctor), TTuple<VarTypes...>(MoveTemp(Vars)...) });
	}

	// Binding

	template <typename... ArgTypes> void BindStatic(ArgTypes&&... Args) { *this = CreateStatic(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindLambda(ArgTypes&&... Args) { *this = CreateLambda(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindRaw(ArgTypes&&... Args) { *this = CreateRaw(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindSP(ArgTypes&&... Args) { *this = CreateSP(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindThreadSafeSP(ArgTypes&&... Args) { *this = CreateThreadSafeSP(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindSPLambda(ArgTypes&&... Args) { *this = CreateSPLambda(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindUObject(ArgTypes&&... Args) { *this = CreateUObject(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes> void BindWeakLambda(ArgTypes&&... Args) { *this = CreateWeakLambda(Forward<ArgTypes>(Args)...); }

	void Unbind()
	{
		Retire(Exchange(Instance, nullptr));
	}

	// Querying and calling

	// Bound, and its target (if weakly held) still alive.
	FORCEINLINE bool IsBound() const { return Instance && Instance->IsSafeToExecute(); }
	FORCEINLINE bool IsBoundToObject(const void* InUserObject) const { return Instance && InUserObject && Instance->GetObjectPtr() == InUserObject; }
	FORCEINLINE FDelegateHandle GetHandle() const { return Instance ? Instance->Handle : FDelegateHandle(); }

	// The binding may unbind, rebind or destroy this delegate while it runs.
	RetValType Execute(ParamTypes... Params) const
	{
		checkf(Instance, "Executing an unbound delegate");
		FExecuteFrame Frame(const_cast<TDelegate&>(*this));
		return Instance->Execute(Forward<ParamTypes>(Params)...);
	}

	bool ExecuteIfBound(ParamTypes... Params) const
		requires std::is_void_v<RetValType>
	{
		if (IsBound())
		{
			FExecuteFrame Frame(const_cast<TDelegate&>(*this));
			Instance->Execute(Forward<ParamTypes>(Params)...);
			return true;
		}
		return false;
	}

private:
	// One running call, on its caller's stack. Bindings replaced while calls run are freed when the
	// outermost call returns, since any of them may still be executing.
	struct FExecuteFrame
	{
		explicit FExecuteFrame(TDelegate& InDelegate)
			: Delegate(InDelegate), Outer(InDelegate.RunningFrame)
		{
			InDelegate.RunningFrame = this;
		}

		~FExecuteFrame()
		{
			if (!bDelegateDestroyed)
			{
				Delegate.RunningFrame = Outer;
			}
			if (Outer)
			{
				Outer->Retired.Append(Retired);
				return;
			}
			for (FInstance* Retiree : Retired)
			{
				delete Retiree;
			}
		}

		FExecuteFrame(const FExecuteFrame&) = delete;
		FExecuteFrame& operator=(const FExecuteFrame&) = delete;

		TDelegate& Delegate;
		FExecuteFrame* Outer;
		bool bDelegateDestroyed = false;
		TArray<FInstance*> Retired;
	};

	void Retire(FInstance* Old)
	{
		if (!Old)
		{
			return;
		}
		if (RunningFrame)
		{
			RunningFrame->Retired.Add(Old);
		}
		else
		{
			delete Old;
		}
	}

	template <typename BindingType>
	static TDelegate Make(BindingType&& Binding)
	{
		TDelegate Result;
		Result.Instance = new UE::Delegates::Private::TDelegateInstance<TFuncType, std::decay_t<BindingType>>(MoveTemp(Binding));
		return Result;
	}

	template <typename UserClass>
	static auto SharedRefOf(UserClass* InUserObject)
	{
		check(InUserObject);
		return StaticCastSharedRef<UserClass>(InUserObject->AsShared());
	}

	FInstance* ReleaseInstance() { return Exchange(Instance, nullptr); }

	FInstance* Instance = nullptr;
	FExecuteFrame* RunningFrame = nullptr;
};

// A delegate with any number of bindings, all called by Broadcast.
//
// Broadcast calls the bindings from the most recently added to the first, like the engine. A binding added
// during a broadcast is not called by it; one removed during a broadcast (by itself or another) is not called
// once removed, and one whose object died is skipped. The list is compacted after the outermost broadcast.
// A listener may even destroy the delegate: the broadcast then stops after that listener returns.
template <typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<void(ParamTypes...), UserPolicy>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...), UserPolicy>;
	using FInstance = IBaseDelegateInstance<void(ParamTypes...)>;

	TMulticastDelegate() = default;

	TMulticastDelegate(const TMulticastDelegate& Other)
	{
		CopyFrom(Other);
	}

	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			Clear();
			CopyFrom(Other);
		}
		return *this;
	}

	~TMulticastDelegate()
	{
		if (InnermostFrame)
		{
			// Destroyed by one of its own listeners: the running broadcasts stop, and the outermost one frees
			// the bindings once the call that is still executing has returned.
			for (FBroadcastFrame* Frame = InnermostFrame; Frame; Frame = Frame->Outer)
			{
				Frame->bDelegateDestroyed = true;
			}
			InnermostFrame->Orphans.Append(InvocationList);
			InnermostFrame->Orphans.Append(PendingDelete);
			return;
		}
		DeleteAll();
	}

	FDelegateHandle Add(FDelegate&& InNewDelegate)
	{
		FInstance* NewInstance = InNewDelegate.ReleaseInstance();
		if (!NewInstance)
		{
			return FDelegateHandle();
		}
		if (!InnermostFrame && InvocationList.Num() >= CompactionThreshold)
		{
			Compact();
			CompactionThreshold = InvocationList.Num() * 2 > 2 ? InvocationList.Num() * 2 : 2;
		}
		InvocationList.Add(NewInstance);
		return NewInstance->Handle;
	}

	FDelegateHandle Add(const FDelegate& InNewDelegate)
	{
		FDelegate Copy(InNewDelegate);
		return Add(MoveTemp(Copy));
	}

	template <typename... ArgTypes> FDelegateHandle AddStatic(ArgTypes&&... Args) { return Add(FDelegate::CreateStatic(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes> FDelegateHandle AddLambda(ArgTypes&&... Args) { return Add(FDelegate::CreateLambda(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes> FDelegateHandle AddRaw(ArgTypes&&... Args) { return Add(FDelegate::CreateRaw(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes> FDelegateHandle AddSP(ArgTypes&&... Args) { return Add(FDelegate::CreateSP(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes> FDelegateHandle AddThreadSafeSP(ArgTypes&&... Args) { return Add(FDelegate::CreateThreadSafeSP(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes> FDelegateHandle AddSPLambda(ArgTypes&&... Args) { return Add(FDelegate::CreateSPLambda(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes> FDelegateHandle AddUObject(ArgTypes&&... Args) { return Add(FDelegate::CreateUObject(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes> FDelegateHandle AddWeakLambda(ArgTypes&&... Args) { return Add(FDelegate::CreateWeakLambda(Forward<ArgTypes>(Args)...)); }

	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
		{
			FInstance* Instance = InvocationList[Index];
			if (Instance && Instance->Handle == Handle)
			{
				RemoveAtIndex(Index);
				return true;
			}
		}
		return false;
	}

	// Removes every binding to the object; returns how many there were.
	int32 RemoveAll(const void* InUserObject)
	{
		int32 NumRemoved = 0;
		if (InUserObject)
		{
			for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
			{
				FInstance* Instance = InvocationList[Index];
				if (Instance && Instance->GetObjectPtr() == InUserObject)
				{
					RemoveAtIndex(Index);
					++NumRemoved;
				}
			}
		}
		return NumRemoved;
	}

	void Clear()
	{
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			if (InvocationList[Index])
			{
				RemoveAtIndex(Index);
			}
		}
	}

	bool IsBound() const
	{
		for (const FInstance* Instance : InvocationList)
		{
			if (Instance && Instance->IsSafeToExecute())
			{
				return true;
			}
		}
		return false;
	}

	bool IsBoundToObject(const void* InUserObject) const
	{
		for (const FInstance* Instance : InvocationList)
		{
			if (Instance && InUserObject && Instance->GetObjectPtr() == InUserObject)
			{
				return true;
			}
		}
		return false;
	}

	void Broadcast(ParamTypes... Params) const
	{
		TMulticastDelegate& This = const_cast<TMulticastDelegate&>(*this);
		FBroadcastFrame Frame;
		Frame.Outer = This.InnermostFrame;
		This.InnermostFrame = &Frame;
		// Indices below the starting count stay put while locked: removals only null their slot.
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			const FInstance* Instance = InvocationList[Index];
			if (Instance && Instance->IsSafeToExecute())
			{
				Instance->Execute(Params...);
				if (Frame.bDelegateDestroyed)
				{
					// This delegate is gone; only the frame may be touched.
					Frame.ReleaseOrphans();
					return;
				}
			}
			else
			{
				This.bNeedsCompaction = true;
			}
		}
		This.InnermostFrame = Frame.Outer;
		if (!This.InnermostFrame && This.bNeedsCompaction)
		{
			This.Compact();
		}
	}

private:
	// One running Broadcast, on its caller's stack; nested broadcasts chain outwards.
	struct FBroadcastFrame
	{
		FBroadcastFrame* Outer = nullptr;
		bool bDelegateDestroyed = false;
		TArray<FInstance*> Orphans;

		// Hands the bindings of a destroyed delegate outwards; the outermost broadcast deletes them.
		void ReleaseOrphans()
		{
			if (Outer)
			{
				Outer->Orphans.Append(Orphans);
				return;
			}
			for (FInstance* Instance : Orphans)
			{
				delete Instance;
			}
		}
	};

	void RemoveAtIndex(int32 Index)
	{
		FInstance* Instance = InvocationList[Index];
		if (InnermostFrame)
		{
			// The instance may be the one running right now; it is freed after the broadcast.
			InvocationList[Index] = nullptr;
			PendingDelete.Add(Instance);
			bNeedsCompaction = true;
		}
		else
		{
			InvocationList.RemoveAt(Index);
			delete Instance;
		}
	}

	void Compact()
	{
		InvocationList.RemoveAll([](FInstance* Instance)
		{
			if (Instance && !Instance->IsSafeToExecute())
			{
				delete Instance;
				return true;
			}
			return Instance == nullptr;
		});
		for (FInstance* Instance : PendingDelete)
		{
			delete Instance;
		}
		PendingDelete.Reset();
		bNeedsCompaction = false;
	}

	void CopyFrom(const TMulticastDelegate& Other)
	{
		for (const FInstance* Instance : Other.InvocationList)
		{
			if (Instance)
			{
				InvocationList.Add(Instance->Clone());
			}
		}
	}

	void DeleteAll()
	{
		for (FInstance* Instance : InvocationList)
		{
			delete Instance;
		}
		for (FInstance* Instance : PendingDelete)
		{
			delete Instance;
		}
		InvocationList.Empty();
		PendingDelete.Empty();
	}

	TArray<FInstance*> InvocationList;
	TArray<FInstance*> PendingDelete;
	FBroadcastFrame* InnermostFrame = nullptr;
	int32 CompactionThreshold = 2;
	bool bNeedsCompaction = false;
};
