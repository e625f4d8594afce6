/*
 * Wraps callables of different types behind one signature. The two owning wrappers hand their
 * callable to a shared storage class, which copies or moves it into a heap object with a virtual
 * Call; invoking the wrapper goes through the storage to that object and on to std::invoke. The
 * bCopyable parameter separates the two: it enables copying and makes Bind refuse move-only
 * callables. The reference wrapper makes no heap object and keeps just the callable's address and
 * a function that knows its type.
 */
#pragma once

#include <functional>
#include <type_traits>

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

template <typename FuncType> class TFunction;
template <typename FuncType> class TUniqueFunction;
template <typename FuncType> class TFunctionRef;

namespace UE::Core::Private
{
	// The type-erased callable behind TFunction and TUniqueFunction, kept on the heap.
	template <typename Ret, typename... ParamTypes>
	struct IFunctionCallable
	{
		virtual ~IFunctionCallable() = default;
		virtual Ret Call(ParamTypes... Params) = 0;
		// Lets the storage copy a callable whose type it no longer knows; the caller owns the
		// returned object.
		virtual IFunctionCallable* Clone() const = 0;
	};

	// Calls the callable; a void signature drops whatever it returns.
	template <typename Ret, typename FunctorType, typename... ArgTypes>
	FORCEINLINE Ret InvokeAs(FunctorType& Functor, ArgTypes&&... Args)
	{
		if constexpr (std::is_void_v<Ret>)
		{
			std::invoke(Functor, Forward<ArgTypes>(Args)...);
		}
		else
		{
			return std::invoke(Functor, Forward<ArgTypes>(Args)...);
		}
	}

	template <typename FunctorType, typename Ret, typename... ParamTypes>
	struct TFunctionCallable final : IFunctionCallable<Ret, ParamTypes...>
	{
		template <typename InFunctorType>
		explicit TFunctionCallable(InFunctorType&& InFunctor) : Functor(Forward<InFunctorType>(InFunctor)) {}

		Ret Call(ParamTypes... Params) override
		{
			return InvokeAs<Ret>(Functor, Forward<ParamTypes>(Params)...);
		}

		IFunctionCallable<Ret, ParamTypes...>* Clone() const override
		{
			// This virtual function is compiled for move-only functors too, so the copy has to be
			// discarded at compile time for them. TFunctionStorage does not reach the other
			// branch, since copying needs bCopyable and Bind then accepts only copyable types.
			if constexpr (std::is_copy_constructible_v<FunctorType>)
			{
				return new TFunctionCallable(Functor);
			}
			else
			{
				checkNoEntry();
			}
		}

		FunctorType Functor;
	};

	template <typename T> struct TIsFunctionWrapper : std::false_type {};
	template <typename F> struct TIsFunctionWrapper<TFunction<F>> : std::true_type {};
	template <typename F> struct TIsFunctionWrapper<TUniqueFunction<F>> : std::true_type {};
	template <typename F> struct TIsFunctionWrapper<TFunctionRef<F>> : std::true_type {};

	template <typename FunctorType>
	FORCEINLINE bool IsNullCallable(const FunctorType& Functor)
	{
		if constexpr (std::is_pointer_v<FunctorType> || std::is_member_pointer_v<FunctorType>)
		{
			return Functor == nullptr;
		}
		else
		{
			return false;
		}
	}

	template <bool bCopyable, typename Ret, typename... ParamTypes>
	class TFunctionStorage
	{
	public:
		using FCallable = IFunctionCallable<Ret, ParamTypes...>;

		TFunctionStorage() = default;
		// The source is left unset, so the callable keeps a single owner and is deleted once.
		TFunctionStorage(TFunctionStorage&& Other) : Callable(Exchange(Other.Callable, nullptr)) {}
		TFunctionStorage(const TFunctionStorage& Other) requires bCopyable : Callable(Other.Callable ? Other.Callable->Clone() : nullptr) {}
		~TFunctionStorage() { delete Callable; }

		TFunctionStorage& operator=(TFunctionStorage&& Other)
		{
			if (this != &Other)
			{
				delete Callable;
				Callable = Exchange(Other.Callable, nullptr);
			}
			return *this;
		}

		TFunctionStorage& operator=(const TFunctionStorage& Other) requires bCopyable
		{
			if (this != &Other)
			{
				// Cloned before the old callable is deleted, so a copy constructor that throws
				// leaves this storage as it was.
				FCallable* Copy = Other.Callable ? Other.Callable->Clone() : nullptr;
				delete Callable;
				Callable = Copy;
			}
			return *this;
		}

		// Expects an empty storage, as it overwrites Callable without deleting it; the wrappers
		// call it from their constructors. A null function or member pointer allocates nothing, so
		// the wrapper stays unset and tests false.
		template <typename FunctorType>
		void Bind(FunctorType&& Functor)
		{
			using DecayedType = std::decay_t<FunctorType>;
			static_assert(!bCopyable || std::is_copy_constructible_v<DecayedType>, "TFunction needs a copyable callable; use TUniqueFunction");
			if (!IsNullCallable(Functor))
			{
				Callable = new TFunctionCallable<DecayedType, Ret, ParamTypes...>(Forward<FunctorType>(Functor));
			}
		}

		void Reset()
		{
			delete Callable;
			Callable = nullptr;
		}

		FORCEINLINE bool IsSet() const { return Callable != nullptr; }

		// Const covers the pointer, not the functor: Call is non-const, so a mutable lambda can
		// change its own state through a const wrapper.
		FORCEINLINE Ret Invoke(ParamTypes... Params) const
		{
			checkf(Callable, "Attempting to call an unbound TFunction!");
			return Callable->Call(Forward<ParamTypes>(Params)...);
		}

	private:
		FCallable* Callable = nullptr;
	};
}

// A copyable owner of any callable with this signature.
template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
	using FStorage = UE::Core::Private::TFunctionStorage<true, Ret, ParamTypes...>;

public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}

	// The first condition keeps a non-const TFunction out of this template, which would otherwise
	// match better than the copy constructor and wrap one function in another. The second tests
	// the call on an lvalue, which is how the stored functor is invoked.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
	TFunction(FunctorType&& Functor)
	{
		Storage.Bind(Forward<FunctorType>(Functor));
	}

	TFunction(const TFunction&) = default;
	TFunction(TFunction&&) = default;
	TFunction& operator=(const TFunction&) = default;
	TFunction& operator=(TFunction&&) = default;

	TFunction& operator=(std::nullptr_t)
	{
		Storage.Reset();
		return *this;
	}

	FORCEINLINE Ret operator()(ParamTypes... Params) const { return Storage.Invoke(Forward<ParamTypes>(Params)...); }
	FORCEINLINE explicit operator bool() const { return Storage.IsSet(); }
	FORCEINLINE bool IsSet() const { return Storage.IsSet(); }
	void Reset() { Storage.Reset(); }

	friend bool operator==(const TFunction& Function, std::nullptr_t) { return !Function.IsSet(); }

private:
	FStorage Storage;
};

// Like TFunction, but owns move-only callables and cannot be copied.
template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
	using FStorage = UE::Core::Private::TFunctionStorage<false, Ret, ParamTypes...>;

public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}

	// A move-only callable has to be passed as an rvalue, since Bind constructs the stored object
	// from exactly what it is given.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
	TUniqueFunction(FunctorType&& Functor)
	{
		Storage.Bind(Forward<FunctorType>(Functor));
	}

	TUniqueFunction(TUniqueFunction&&) = default;
	TUniqueFunction& operator=(TUniqueFunction&&) = default;
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;

	TUniqueFunction& operator=(std::nullptr_t)
	{
		Storage.Reset();
		return *this;
	}

	FORCEINLINE Ret operator()(ParamTypes... Params) const { return Storage.Invoke(Forward<ParamTypes>(Params)...); }
	FORCEINLINE explicit operator bool() const { return Storage.IsSet(); }
	FORCEINLINE bool IsSet() const { return Storage.IsSet(); }
	void Reset() { Storage.Reset(); }

	friend bool operator==(const TUniqueFunction& Function, std::nullptr_t) { return !Function.IsSet(); }

private:
	FStorage Storage;
};

// A non-owning reference to a callable; for parameters only, as it must not outlive the callable.
template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// Takes the address of the argument itself, so a temporary lambda lives just long enough for
	// the call it is passed to. Removing only the reference keeps const, so CallFunctor casts the
	// untyped pointer back to the exact type.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef> && std::is_invocable_r_v<Ret, FunctorType&, ParamTypes...>)
	TFunctionRef(FunctorType&& Functor)
		: Object((void*)&Functor)
		, Caller(&CallFunctor<std::remove_reference_t<FunctorType>>)
	{
	}

	TFunctionRef(const TFunctionRef&) = default;
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	FORCEINLINE Ret operator()(ParamTypes... Params) const
	{
		return Caller(Object, Forward<ParamTypes>(Params)...);
	}

private:
	template <typename FunctorType>
	static Ret CallFunctor(void* InObject, ParamTypes... Params)
	{
		return UE::Core::Private::InvokeAs<Ret>(*(FunctorType*)InObject, Forward<ParamTypes>(Params)...);
	}

	void* Object;
	Ret (*Caller)(void*, ParamTypes...);
};
