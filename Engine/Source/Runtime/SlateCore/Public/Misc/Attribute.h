/*
 * Puts a plain value and a getter delegate behind the same Get call, so a reader need not know
 * which was supplied. Value serves both cases: it holds the value given directly, or caches the
 * getter's latest result.
 */
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include <type_traits>

/** A value given either directly or by a getter that is asked each time the value is read. */
template <typename ObjectType>
class TAttribute
{
public:
	using FGetter = TDelegate<ObjectType()>;

	TAttribute() : Value(), bIsSet(false) {}

	/* The constraints keep this template from taking another TAttribute or an FGetter as a value;
	   those go to their own constructors. */
	template <typename OtherType>
		requires(std::is_constructible_v<ObjectType, const OtherType&> && !std::is_same_v<std::decay_t<OtherType>, TAttribute>
			&& !std::is_same_v<std::decay_t<OtherType>, FGetter>)
	TAttribute(const OtherType& InValue) : Value(InValue), bIsSet(true)
	{
	}

	TAttribute(const FGetter& InGetter) : Value(), bIsSet(true), Getter(InGetter) {}

	static TAttribute Create(const FGetter& InGetter) { return TAttribute(InGetter); }

	template <typename UserClass, typename MethodType>
	static TAttribute Create(UserClass* InUserObject, MethodType InMethod)
	{
		return TAttribute(FGetter::CreateSP(InUserObject, InMethod));
	}

	template <typename FunctorType>
	static TAttribute CreateLambda(FunctorType&& InFunctor)
	{
		return TAttribute(FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
	}

	/* The reference points at Value, so a later Get on a bound attribute changes what it refers
	   to. */
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			Value = Getter.Execute();
		}
		return Value;
	}

	const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

	void Set(const ObjectType& InValue)
	{
		/* Without this, the next Get would overwrite the new value with the getter's result. */
		Getter.Unbind();
		Value = InValue;
		bIsSet = true;
	}

	void Bind(const FGetter& InGetter)
	{
		Getter = InGetter;
		bIsSet = true;
	}

	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return Getter.IsBound(); }

private:
	mutable ObjectType Value;
	bool bIsSet;
	FGetter Getter;
};
