/*
 * Lets reflected functions be bound by name and called through an untyped parameter block. A
 * binding macro turns the member pointer into both a type, checked against the delegate's
 * signature at compile time, and a name, stored beside a weak object pointer. A class made by a
 * DECLARE_DYNAMIC macro copies its call arguments into an FParms on the stack and passes the
 * address to FScriptDelegate or FMulticastScriptDelegate. The base classes know nothing of the
 * parameter types, so FParms, the signature and the bound function must agree on order and type.
 */
#pragma once

#include <tuple>
#include <type_traits>

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "Templates/TypeHash.h"
#include "UObject/WeakObjectPtr.h"

class UObject;
class UFunction;
class FArchive;

// A dynamic delegate binding: a weak object and the name of one of its reflected functions. Calls go through
// ProcessEvent with a parameter block laid out as the function's parameters.
class COREUOBJECT_API FScriptDelegate
{
public:
	// Takes only a name, so the compile-time signature check lies in the templates that call it,
	// __Internal_BindDynamic and the multicast adders. A direct call gets no such check.
	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	void Unbind();
	void Clear() { Unbind(); }

	// The object lives and has the function.
	bool IsBound() const;
	bool IsBoundToObject(const void* InUserObject) const;
	// Forwards to the ordinary test, so both questions get the same answer here.
	bool IsBoundToObjectEvenIfUnreachable(const void* InUserObject) const { return IsBoundToObject(InUserObject); }
	// Bound once, and the object is gone.
	bool IsCompactable() const;

	UObject* GetUObject() const;
	UObject* GetUObjectEvenIfUnreachable() const;
	FName GetFunctionName() const { return FunctionName; }
	FString ToString() const;
	// The template argument is ignored. The inner call names no template argument and none can be
	// deduced, so it picks the plain overload and does not recurse.
	template <class UObjectTemplate>
	FString ToString() const { return ToString(); }

	// Calls the bound function; the delegate must be bound.
	void ProcessDelegate(void* Parameters) const;
	// As with ToString, this only accepts the explicit template argument and forwards to the
	// untemplated overload.
	template <class UObjectTemplate>
	void ProcessDelegate(void* Parameters) const { ProcessDelegate(Parameters); }
	// Calls the bound function when there is one; false otherwise.
	bool ProcessDelegateIfBound(void* Parameters) const;

	// Both halves must match, so two functions bound on the same object are different delegates.
	bool operator==(const FScriptDelegate& Other) const { return Object == Other.Object && FunctionName == Other.FunctionName; }
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }
	// Hashes the same two fields operator== compares, so equal delegates hash alike. A field added
	// to one must be added to the other.
	friend uint32 GetTypeHash(const FScriptDelegate& Delegate)
	{
		return HashCombine(GetTypeHash(Delegate.Object), GetTypeHash(Delegate.FunctionName));
	}

	friend FArchive& operator<<(FArchive& Ar, FScriptDelegate& Delegate);

private:
	// Weak, so a binding does not keep its listener alive; the object may be gone by the time of a
	// call, which is why the delegate is tested before use.
	FWeakObjectPtr Object;
	// A name and not a function pointer, so the function has to be found through the object's
	// class.
	FName FunctionName;
};

// The invocation list of a dynamic multicast delegate. Broadcasting works on a copy of the list, so listeners
// may bind, unbind or die (even through garbage collection) while it runs.
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	bool IsBound() const;
	bool Contains(const FScriptDelegate& InDelegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;

	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate);
	void Remove(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const void* Object);
	void Clear() { InvocationList.Empty(); }

	FString ToString() const;
	template <class UObjectTemplate>
	FString ToString() const { return ToString(); }
	TArray<UObject*> GetAllObjects() const;
	// Forwards to GetAllObjects, so unreachable objects get no separate treatment.
	TArray<UObject*> GetAllObjectsEvenIfUnreachable() const { return GetAllObjects(); }
	// Returns the live list, not a copy. Do not hold the reference across calls that may change
	// the list; as the list is mutable, const members can change it too.
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }

	// Parameters must point at a block laid out like the FParms of the declared delegate type. The
	// void pointer hides its type, so a direct caller has to guarantee this.
	void ProcessMulticastDelegate(void* Parameters) const;
	template <class UObjectTemplate>
	void ProcessMulticastDelegate(void* Parameters) const { ProcessMulticastDelegate(Parameters); }

	// Compares element by element, so order counts: the same two bindings added in opposite order
	// give unequal delegates.
	bool operator==(const FMulticastScriptDelegate& Other) const { return InvocationList == Other.InvocationList; }

	friend FArchive& operator<<(FArchive& Ar, FMulticastScriptDelegate& Delegate);

private:
	// Const so that const members can call it; it can alter the list only because InvocationList
	// is mutable.
	void CompactInvocationList() const;

	mutable TArray<FScriptDelegate> InvocationList;
};

// The weak pointer argument is ignored here and in the alias below, so every instantiation names
// the same class and the results are interchangeable.
template <typename TWeakPtr = FWeakObjectPtr>
using TScriptDelegate = FScriptDelegate;
template <typename TWeakPtr = FWeakObjectPtr>
using TMulticastScriptDelegate = FMulticastScriptDelegate;

namespace UE4Delegates_Private
{
	// "&UMyClass::OnHit" -> "OnHit", as the binding macros stringise the member pointer.
	COREUOBJECT_API FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);

	// Left undefined on purpose of matching: only the two forms below have a body, so a free
	// function, a data member or a noexcept member function fails to compile.
	template <typename T>
	struct TMemberFunction;
	// Splits a member function type into its parts. A function taking (const FString&, int32)
	// yields Args = tuple<FString, int32>, because the parameter block stores plain values.
	template <typename C, typename R, typename... A>
	struct TMemberFunction<R (C::*)(A...)>
	{
		using Class = C;
		using Return = R;
		using Args = std::tuple<std::remove_cvref_t<A>...>;
	};
	// Const member functions inherit the same parts, so they can be bound like non-const ones.
	template <typename C, typename R, typename... A>
	struct TMemberFunction<R (C::*)(A...) const> : TMemberFunction<R (C::*)(A...)>
	{
	};

	// The bound function must take the delegate's parameter kinds in order (references and const aside), because
	// it reads the same parameter block.
	template <typename UserClass, typename MethodPtr, typename RetVal, typename... ParamTypes>
	constexpr bool MatchesSignature()
	{
		using FTraits = TMemberFunction<MethodPtr>;
		// The function may belong to a base of UserClass, so a derived object can bind an
		// inherited function. Return and parameter types must then be identical after stripping:
		// const int32& matches int32, but float does not, since the block is read as it lies and
		// no conversion takes place.
		return std::is_base_of_v<typename FTraits::Class, UserClass>
			&& std::is_same_v<typename FTraits::Return, RetVal>
			&& std::is_same_v<typename FTraits::Args, std::tuple<std::remove_cvref_t<ParamTypes>...>>;
	}
}

// Expects the stringised member pointer, such as the text "&UMyClass::OnHit", and gives the name
// OnHit.
#define STATIC_FUNCTION_FNAME(str) UE4Delegates_Private::GetTrimmedMemberFunctionName(str)

// Adds no data to FScriptDelegate, only the signature as template arguments, so code that knows
// just the base class can handle any typed delegate.
template <typename RetVal, typename... ParamTypes>
class TBaseDynamicDelegate : public FScriptDelegate
{
public:
	// The member pointer is unnamed because only its type is used, for the check below; the call
	// later goes by InFunctionName.
	template <class UserClass, typename MethodPtr>
	void __Internal_BindDynamic(UserClass* InUserObject, MethodPtr, FName InFunctionName)
	{
		static_assert(UE4Delegates_Private::MatchesSignature<UserClass, MethodPtr, RetVal, ParamTypes...>(),
			"the function does not match the delegate's signature");
		// The conversion to UObject* requires UserClass to be a complete type derived from
		// UObject.
		BindUFunction(InUserObject, InFunctionName);
	}
};

// Has no return type parameter: the adders below demand void, as a broadcast to several listeners
// has no single result to give back.
template <typename... ParamTypes>
class TBaseDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	template <class UserClass, typename MethodPtr>
	void __Internal_AddDynamic(UserClass* InUserObject, MethodPtr, FName InFunctionName)
	{
		static_assert(UE4Delegates_Private::MatchesSignature<UserClass, MethodPtr, void, ParamTypes...>(),
			"the function does not match the delegate's signature");
		// The object and name are first wrapped in a delegate, because Add takes a ready binding.
		Add(MakeBinding(InUserObject, InFunctionName));
	}
	template <class UserClass, typename MethodPtr>
	void __Internal_AddUniqueDynamic(UserClass* InUserObject, MethodPtr, FName InFunctionName)
	{
		static_assert(UE4Delegates_Private::MatchesSignature<UserClass, MethodPtr, void, ParamTypes...>(),
			"the function does not match the delegate's signature");
		AddUnique(MakeBinding(InUserObject, InFunctionName));
	}
	// Skips the signature check, since a binding is identified by object and name alone. The
	// method pointer is accepted only so that this macro is written like AddDynamic.
	template <class UserClass, typename MethodPtr>
	void __Internal_RemoveDynamic(UserClass* InUserObject, MethodPtr, FName InFunctionName)
	{
		Remove(InUserObject, InFunctionName);
	}
	// Answers for this exact pair of object and name; another function of the same object does not
	// count.
	template <class UserClass, typename MethodPtr>
	bool __Internal_IsAlreadyBound(UserClass* InUserObject, MethodPtr, FName InFunctionName) const
	{
		return Contains(InUserObject, InFunctionName);
	}

private:
	// Shared by both adders, so a multicast entry is an ordinary FScriptDelegate filled through
	// BindUFunction.
	static FScriptDelegate MakeBinding(UObject* InUserObject, FName InFunctionName)
	{
		FScriptDelegate Binding;
		Binding.BindUFunction(InUserObject, InFunctionName);
		return Binding;
	}
};

// Binding by name: the function is the member pointer's name, which must be a UFUNCTION of the object's class.
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
// AddDynamic(this, &UMyClass::OnHit) passes the pointer for the type check and the name OnHit for
// the binding. FuncName is used both as an expression and as text, so write the member pointer out
// at the call; a variable holding it would bind the variable's own name.
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
// Name the same object and function as when adding, since the pair is what the removal looks for.
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))

// Dynamic delegate types. Each defines FParms, its parameter block (one member per parameter, references and
// const stripped, ReturnValue last), and declares StaticSignature(), which the generated code defines.

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) \
	class DelegateName : public TBaseDynamicMulticastDelegate<> \
	{ \
	public: \
		struct FParms {  }; \
		static UFunction* StaticSignature(); \
		void Broadcast() const \
		{ \
			FParms Parms{}; \
			ProcessMulticastDelegate(&Parms); \
		} \
	};

// Execute needs a bound delegate, while ExecuteIfBound reports false when there is none. The block
// lives on the stack, so its address is good only for the duration of the call. MakeProperty uses
// StaticSignature() when it describes a member of this type.
#define DECLARE_DYNAMIC_DELEGATE(DelegateName) \
	class DelegateName : public TBaseDynamicDelegate<void> \
	{ \
	public: \
		struct FParms {  }; \
		static UFunction* StaticSignature(); \
		void Execute() const \
		{ \
			FParms Parms{}; \
			ProcessDelegate(&Parms); \
		} \
		bool ExecuteIfBound() const \
		{ \
			FParms Parms{}; \
			return ProcessDelegateIfBound(&Parms); \
		} \
	};

// ReturnValue starts as RetValType(), zero for a number, and is copied out after the call, so the
// type must be default-constructible and copyable. The return value forms have no ExecuteIfBound,
// so test IsBound first.
#define DECLARE_DYNAMIC_DELEGATE_RetVal(RetValType, DelegateName) \
	class DelegateName : public TBaseDynamicDelegate<RetValType> \
	{ \
	public: \
		struct FParms {  RetValType ReturnValue; }; \
		static UFunction* StaticSignature(); \
		RetValType Execute() const \
		{ \
			FParms Parms{RetValType()}; \
			ProcessDelegate(&Parms); \
			return Parms.ReturnValue; \
		} \
	};

// N1 names both the FParms member and the Broadcast parameter. The block holds a copy even when T1
// is a reference, and nothing is copied back, so a listener's change to the block does not reach
// the caller's variable.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, T1, N1) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; }; \
		static UFunction* StaticSignature(); \
		void Broadcast(T1 N1) const \
		{ \
			FParms Parms{N1}; \
			ProcessMulticastDelegate(&Parms); \
		} \
	};

// With T1 as const FString&, Execute takes the reference but FParms stores an FString, which keeps
// the argument's value in the block for the whole call.
#define DECLARE_DYNAMIC_DELEGATE_OneParam(DelegateName, T1, N1) \
	class DelegateName : public TBaseDynamicDelegate<void, T1> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; }; \
		static UFunction* StaticSignature(); \
		void Execute(T1 N1) const \
		{ \
			FParms Parms{N1}; \
			ProcessDelegate(&Parms); \
		} \
		bool ExecuteIfBound(T1 N1) const \
		{ \
			FParms Parms{N1}; \
			return ProcessDelegateIfBound(&Parms); \
		} \
	};

// The argument comes first and ReturnValue last, in the members and in the braces alike; the
// initialisers fill the members by position.
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(RetValType, DelegateName, T1, N1) \
	class DelegateName : public TBaseDynamicDelegate<RetValType, T1> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; RetValType ReturnValue; }; \
		static UFunction* StaticSignature(); \
		RetValType Execute(T1 N1) const \
		{ \
			FParms Parms{N1, RetValType()}; \
			ProcessDelegate(&Parms); \
			return Parms.ReturnValue; \
		} \
	};

// Types and names alternate: (FOnHit, int32, Damage, const FString&, Source) gives a block of
// int32 Damage and FString Source. A type with a comma in it, such as TMap<FName, int32>, would be
// split into two macro arguments, so give it an alias first.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, T1, N1, T2, N2) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; }; \
		static UFunction* StaticSignature(); \
		void Broadcast(T1 N1, T2 N2) const \
		{ \
			FParms Parms{N1, N2}; \
			ProcessMulticastDelegate(&Parms); \
		} \
	};

// The leading void in the base's arguments is the return type a bound function must have; T1 and
// T2 are its parameters.
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(DelegateName, T1, N1, T2, N2) \
	class DelegateName : public TBaseDynamicDelegate<void, T1, T2> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; }; \
		static UFunction* StaticSignature(); \
		void Execute(T1 N1, T2 N2) const \
		{ \
			FParms Parms{N1, N2}; \
			ProcessDelegate(&Parms); \
		} \
		bool ExecuteIfBound(T1 N1, T2 N2) const \
		{ \
			FParms Parms{N1, N2}; \
			return ProcessDelegateIfBound(&Parms); \
		} \
	};

// RetValType is the first macro argument but the last member of the block.
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(RetValType, DelegateName, T1, N1, T2, N2) \
	class DelegateName : public TBaseDynamicDelegate<RetValType, T1, T2> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; RetValType ReturnValue; }; \
		static UFunction* StaticSignature(); \
		RetValType Execute(T1 N1, T2 N2) const \
		{ \
			FParms Parms{N1, N2, RetValType()}; \
			ProcessDelegate(&Parms); \
			return Parms.ReturnValue; \
		} \
	};

// The braces fill FParms by position. Swapping two parameters of the same type there would still
// compile and would hand listeners the wrong values, so keep all the lists in the same order.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(DelegateName, T1, N1, T2, N2, T3, N3) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2, T3> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; }; \
		static UFunction* StaticSignature(); \
		void Broadcast(T1 N1, T2 N2, T3 N3) const \
		{ \
			FParms Parms{N1, N2, N3}; \
			ProcessMulticastDelegate(&Parms); \
		} \
	};

// ExecuteIfBound fills the block before it knows whether anything is bound, so the arguments are
// copied even when it returns false.
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(DelegateName, T1, N1, T2, N2, T3, N3) \
	class DelegateName : public TBaseDynamicDelegate<void, T1, T2, T3> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; }; \
		static UFunction* StaticSignature(); \
		void Execute(T1 N1, T2 N2, T3 N3) const \
		{ \
			FParms Parms{N1, N2, N3}; \
			ProcessDelegate(&Parms); \
		} \
		bool ExecuteIfBound(T1 N1, T2 N2, T3 N3) const \
		{ \
			FParms Parms{N1, N2, N3}; \
			return ProcessDelegateIfBound(&Parms); \
		} \
	};

// The trailing RetValType() matches ReturnValue in the block; a new parameter has to go before it
// in both places.
#define DECLARE_DYNAMIC_DELEGATE_RetVal_ThreeParams(RetValType, DelegateName, T1, N1, T2, N2, T3, N3) \
	class DelegateName : public TBaseDynamicDelegate<RetValType, T1, T2, T3> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; RetValType ReturnValue; }; \
		static UFunction* StaticSignature(); \
		RetValType Execute(T1 N1, T2 N2, T3 N3) const \
		{ \
			FParms Parms{N1, N2, N3, RetValType()}; \
			ProcessDelegate(&Parms); \
			return Parms.ReturnValue; \
		} \
	};

// The arguments are copied once into a single block, however many listeners there are, and the
// invocation list gets only its address.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2, T3, T4> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; }; \
		static UFunction* StaticSignature(); \
		void Broadcast(T1 N1, T2 N2, T3 N3, T4 N4) const \
		{ \
			FParms Parms{N1, N2, N3, N4}; \
			ProcessMulticastDelegate(&Parms); \
		} \
	};

// The names become members of one struct, so each must differ from the others.
#define DECLARE_DYNAMIC_DELEGATE_FourParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4) \
	class DelegateName : public TBaseDynamicDelegate<void, T1, T2, T3, T4> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; }; \
		static UFunction* StaticSignature(); \
		void Execute(T1 N1, T2 N2, T3 N3, T4 N4) const \
		{ \
			FParms Parms{N1, N2, N3, N4}; \
			ProcessDelegate(&Parms); \
		} \
		bool ExecuteIfBound(T1 N1, T2 N2, T3 N3, T4 N4) const \
		{ \
			FParms Parms{N1, N2, N3, N4}; \
			return ProcessDelegateIfBound(&Parms); \
		} \
	};

// Here a parameter cannot be called ReturnValue, because the block already has a member of that
// name.
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FourParams(RetValType, DelegateName, T1, N1, T2, N2, T3, N3, T4, N4) \
	class DelegateName : public TBaseDynamicDelegate<RetValType, T1, T2, T3, T4> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; RetValType ReturnValue; }; \
		static UFunction* StaticSignature(); \
		RetValType Execute(T1 N1, T2 N2, T3 N3, T4 N4) const \
		{ \
			FParms Parms{N1, N2, N3, N4, RetValType()}; \
			ProcessDelegate(&Parms); \
			return Parms.ReturnValue; \
		} \
	};

// Changing the order or type of a parameter changes both the block and the compile-time check, so
// functions bound through the macros must change with it.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2, T3, T4, T5> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; std::remove_cvref_t<T5> N5; }; \
		static UFunction* StaticSignature(); \
		void Broadcast(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5}; \
			ProcessMulticastDelegate(&Parms); \
		} \
	};

// The class adds no constructor or data of its own; a new instance starts with the empty binding
// of its base.
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	class DelegateName : public TBaseDynamicDelegate<void, T1, T2, T3, T4, T5> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; std::remove_cvref_t<T5> N5; }; \
		static UFunction* StaticSignature(); \
		void Execute(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5}; \
			ProcessDelegate(&Parms); \
		} \
		bool ExecuteIfBound(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5}; \
			return ProcessDelegateIfBound(&Parms); \
		} \
	};

// Execute returns by value from the stack block, so the result outlives the block itself.
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FiveParams(RetValType, DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5) \
	class DelegateName : public TBaseDynamicDelegate<RetValType, T1, T2, T3, T4, T5> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; std::remove_cvref_t<T5> N5; RetValType ReturnValue; }; \
		static UFunction* StaticSignature(); \
		RetValType Execute(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5, RetValType()}; \
			ProcessDelegate(&Parms); \
			return Parms.ReturnValue; \
		} \
	};

// Six is the highest count declared here. A further one has to extend the base's arguments, the
// FParms members, the call's parameters and the braces together, in the same order.
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) \
	class DelegateName : public TBaseDynamicMulticastDelegate<T1, T2, T3, T4, T5, T6> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; std::remove_cvref_t<T5> N5; std::remove_cvref_t<T6> N6; }; \
		static UFunction* StaticSignature(); \
		void Broadcast(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5, N6}; \
			ProcessMulticastDelegate(&Parms); \
		} \
	};

// Execute and ExecuteIfBound build identical blocks and differ only in how they treat an unbound
// delegate, so a change to one initialiser belongs in the other too.
#define DECLARE_DYNAMIC_DELEGATE_SixParams(DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) \
	class DelegateName : public TBaseDynamicDelegate<void, T1, T2, T3, T4, T5, T6> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; std::remove_cvref_t<T5> N5; std::remove_cvref_t<T6> N6; }; \
		static UFunction* StaticSignature(); \
		void Execute(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5, N6}; \
			ProcessDelegate(&Parms); \
		} \
		bool ExecuteIfBound(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5, N6}; \
			return ProcessDelegateIfBound(&Parms); \
		} \
	};

// Holds seven members for six parameters, with the result slot last; the value it starts with is
// what the caller gets if the bound function leaves it unwritten.
#define DECLARE_DYNAMIC_DELEGATE_RetVal_SixParams(RetValType, DelegateName, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5, T6, N6) \
	class DelegateName : public TBaseDynamicDelegate<RetValType, T1, T2, T3, T4, T5, T6> \
	{ \
	public: \
		struct FParms { std::remove_cvref_t<T1> N1; std::remove_cvref_t<T2> N2; std::remove_cvref_t<T3> N3; std::remove_cvref_t<T4> N4; std::remove_cvref_t<T5> N5; std::remove_cvref_t<T6> N6; RetValType ReturnValue; }; \
		static UFunction* StaticSignature(); \
		RetValType Execute(T1 N1, T2 N2, T3 N3, T4 N4, T5 N5, T6 N6) const \
		{ \
			FParms Parms{N1, N2, N3, N4, N5, N6, RetValType()}; \
			ProcessDelegate(&Parms); \
			return Parms.ReturnValue; \
		} \
	};
