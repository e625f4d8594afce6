/*
 * Supplies the objects behind a bound delegate. TDelegate's Create functions brace-initialise one
 * of the binding structs, so the order of their fields is part of the contract, and
 * TDelegateInstance wraps it behind IBaseDelegateInstance. Callers ask IsSafeToExecute first,
 * which reaches the binding's IsAlive, and then Execute, which reaches its Call.
 */
#pragma once

#include <functional>
#include <type_traits>

#include "CoreTypes.h"
#include "Delegates/DelegateObjectHooks.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointer.h"
#include "Templates/Tuple.h"
#include "Templates/UnrealTemplate.h"

// The kinds of binding. Each one knows its target, whether the target still lives, and how to call it with
// the call's parameters followed by the payload given at bind time.
namespace UE::Delegates::Private
{
	template <typename FunctorType, typename... VarTypes>
	struct TFunctorBinding
	{
		// Mutable because Call is const, while a lambda may change its own captured state between
		// calls.
		mutable FunctorType Functor;
		TTuple<VarTypes...> Payload;

		bool IsAlive() const { return true; }
		// With no object to report, RemoveAll and IsBoundToObject cannot find this binding; it is
		// removed by handle.
		const void* GetObject() const { return nullptr; }

		template <typename... ParamTypes>
		decltype(auto) Call(ParamTypes&&... Params) const
		{
			// A call with (1, 2) and a payload of (7) reaches the functor as (1, 2, 7).
			return Payload.ApplyAfter(Functor, Forward<ParamTypes>(Params)...);
		}
	};

	template <typename UserClass, typename MethodType, typename... VarTypes>
	struct TRawMethodBinding
	{
		// Not tracked: IsAlive stays true after the object is destroyed, so the owner must unbind
		// first.
		UserClass* Object;
		MethodType Method;
		TTuple<VarTypes...> Payload;

		bool IsAlive() const { return true; }
		const void* GetObject() const { return Object; }

		template <typename... ParamTypes>
		decltype(auto) Call(ParamTypes&&... Params) const
		{
			return Payload.ApplyAfter(Method, Object, Forward<ParamTypes>(Params)...);
		}
	};

	// Pins the shared object for the duration of the call, so a listener cannot destroy it mid-call.
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	struct TSPMethodBinding
	{
		TWeakPtr<UserClass, Mode> WeakObject;
		// Used only for comparison, so RemoveAll can still match the binding after the object has
		// died.
		const void* RawObject;
		MethodType Method;
		TTuple<VarTypes...> Payload;

		bool IsAlive() const { return WeakObject.IsValid(); }
		const void* GetObject() const { return RawObject; }

		template <typename... ParamTypes>
		decltype(auto) Call(ParamTypes&&... Params) const
		{
			const TSharedPtr<UserClass, Mode> Pinned = WeakObject.Pin();
			checkf(Pinned.IsValid(), "Executing a delegate whose shared object is gone; check IsBound first");
			return Payload.ApplyAfter(Method, Pinned.Get(), Forward<ParamTypes>(Params)...);
		}
	};

	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	struct TSPLambdaBinding
	{
		TWeakPtr<UserClass, Mode> WeakObject;
		const void* RawObject;
		mutable FunctorType Functor;
		TTuple<VarTypes...> Payload;

		bool IsAlive() const { return WeakObject.IsValid(); }
		const void* GetObject() const { return RawObject; }

		template <typename... ParamTypes>
		decltype(auto) Call(ParamTypes&&... Params) const
		{
			// The functor does not receive the pinned object; holding it keeps a captured pointer
			// to it valid during the call.
			const TSharedPtr<UserClass, Mode> Pinned = WeakObject.Pin();
			checkf(Pinned.IsValid(), "Executing a delegate whose shared object is gone; check IsBound first");
			return Payload.ApplyAfter(Functor, Forward<ParamTypes>(Params)...);
		}
	};

	template <typename UserClass, typename MethodType, typename... VarTypes>
	struct TUObjectMethodBinding
	{
		FDelegateWeakObject WeakObject;
		// Keeps the type the method call needs, since WeakObject holds only a const void*.
		UserClass* Object;
		MethodType Method;
		TTuple<VarTypes...> Payload;

		bool IsAlive() const { return FDelegateObjectHooks::IsAlive(WeakObject); }
		const void* GetObject() const { return WeakObject.Object; }

		template <typename... ParamTypes>
		decltype(auto) Call(ParamTypes&&... Params) const
		{
			// Checked once before the call; unlike the shared pointer bindings, nothing here keeps
			// the object alive while the method runs.
			checkf(IsAlive(), "Executing a delegate whose object is gone; check IsBound first");
			return Payload.ApplyAfter(Method, Object, Forward<ParamTypes>(Params)...);
		}
	};

	template <typename FunctorType, typename... VarTypes>
	struct TWeakLambdaBinding
	{
		// Decides only whether the lambda may run; the object is not passed to it.
		FDelegateWeakObject WeakObject;
		mutable FunctorType Functor;
		TTuple<VarTypes...> Payload;

		bool IsAlive() const { return FDelegateObjectHooks::IsAlive(WeakObject); }
		const void* GetObject() const { return WeakObject.Object; }

		template <typename... ParamTypes>
		decltype(auto) Call(ParamTypes&&... Params) const
		{
			checkf(IsAlive(), "Executing a delegate whose object is gone; check IsBound first");
			return Payload.ApplyAfter(Functor, Forward<ParamTypes>(Params)...);
		}
	};

	template <typename FuncType, typename BindingType>
	class TDelegateInstance;

	// Splits the signature so that Execute overrides the base with the exact parameter types.
	template <typename RetValType, typename... ParamTypes, typename BindingType>
	class TDelegateInstance<RetValType(ParamTypes...), BindingType> final : public IBaseDelegateInstance<RetValType(ParamTypes...)>
	{
	public:
		explicit TDelegateInstance(BindingType&& InBinding)
			: Binding(MoveTemp(InBinding))
		{
			this->Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
		}

		RetValType Execute(ParamTypes... Params) const override
		{
			// Discards the callable's result, so a function returning bool can serve a void
			// delegate.
			if constexpr (std::is_void_v<RetValType>)
			{
				Binding.Call(Forward<ParamTypes>(Params)...);
			}
			else
			{
				return Binding.Call(Forward<ParamTypes>(Params)...);
			}
		}

		bool IsSafeToExecute() const override { return Binding.IsAlive(); }
		const void* GetObjectPtr() const override { return Binding.GetObject(); }

		// A copy keeps the handle, so a copied delegate can still be removed by the handle of the original.
		IBaseDelegateInstance<RetValType(ParamTypes...)>* Clone() const override
		{
			// Clone is virtual and gets compiled for move-only callables too; the compile-time
			// branch lets those be bound, and only an actual copy asserts.
			if constexpr (std::is_copy_constructible_v<BindingType>)
			{
				return new TDelegateInstance(*this);
			}
			else
			{
				checkf(false, "A delegate bound to a move-only callable cannot be copied");
				return nullptr;
			}
		}

	private:
		// Private, so copies are made through Clone; it bypasses the constructor that generates a
		// new handle.
		TDelegateInstance(const TDelegateInstance&) = default;

		BindingType Binding;
	};
}
