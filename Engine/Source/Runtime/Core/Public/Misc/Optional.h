/*
 * Holds a value inside the object itself, in raw aligned bytes, beside a flag that says whether a
 * live value is there. Whatever stores a value goes through Emplace and whatever removes one goes
 * through Reset, so the flag and the value's lifetime change together. Readers either assert on
 * the flag (GetValue and the operators built on it) or branch on it (Get, GetPtrOrNull).
 */
#pragma once

#include <new>
#include <type_traits>

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

struct FNullOpt
{
	// Taking an int leaves FNullOpt without a default constructor, so empty braces cannot turn
	// into one.
	explicit constexpr FNullOpt(int) {}
};
inline constexpr FNullOpt NullOpt{0};

// A value that may be unset.
template <typename OptionalType>
class TOptional
{
public:
	TOptional() = default;
	TOptional(FNullOpt) {}

	TOptional(const OptionalType& InValue) { Emplace(InValue); }
	TOptional(OptionalType&& InValue) { Emplace(MoveTempIfPossible(InValue)); }

	template <typename... ArgTypes>
	explicit TOptional(EInPlace, ArgTypes&&... Args) { Emplace(Forward<ArgTypes>(Args)...); }

	TOptional(const TOptional& Other)
	{
		if (Other.bIsSet)
		{
			Emplace(Other.GetValue());
		}
	}

	// The source stays set, holding a moved-from value that it still has to destroy.
	TOptional(TOptional&& Other)
	{
		if (Other.bIsSet)
		{
			Emplace(MoveTempIfPossible(Other.GetValue()));
		}
	}

	~TOptional() { Reset(); }

	TOptional& operator=(const TOptional& Other)
	{
		if (this != &Other)
		{
			if (Other.bIsSet)
			{
				Emplace(Other.GetValue());
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}

	TOptional& operator=(TOptional&& Other)
	{
		if (this != &Other)
		{
			if (Other.bIsSet)
			{
				Emplace(MoveTempIfPossible(Other.GetValue()));
			}
			else
			{
				Reset();
			}
		}
		return *this;
	}

	TOptional& operator=(const OptionalType& InValue)
	{
		// Emplace destroys the held value before it reads its argument, so assigning an optional
		// its own value has to be skipped.
		if (&InValue != GetPtr())
		{
			Emplace(InValue);
		}
		return *this;
	}

	TOptional& operator=(OptionalType&& InValue)
	{
		if (&InValue != GetPtr())
		{
			Emplace(MoveTempIfPossible(InValue));
		}
		return *this;
	}

	template <typename... ArgTypes>
	OptionalType& Emplace(ArgTypes&&... Args)
	{
		Reset();
		OptionalType* Value = ::new ((void*)Storage) OptionalType(Forward<ArgTypes>(Args)...);
		// Set only after construction, so a constructor that throws leaves the optional unset and
		// no destructor runs on raw bytes.
		bIsSet = true;
		return *Value;
	}

	void Reset()
	{
		if (bIsSet)
		{
			// Cleared first, so code reached from the destructor already sees an unset optional.
			bIsSet = false;
			GetPtr()->~OptionalType();
		}
	}

	FORCEINLINE bool IsSet() const { return bIsSet; }
	FORCEINLINE explicit operator bool() const { return bIsSet; }

	FORCEINLINE OptionalType& GetValue()
	{
		checkf(bIsSet, "It is an error to call GetValue() on an unset TOptional. Please either check IsSet() or use Get(DefaultValue) instead.");
		return *GetPtr();
	}

	FORCEINLINE const OptionalType& GetValue() const
	{
		return const_cast<TOptional*>(this)->GetValue();
	}

	FORCEINLINE OptionalType* operator->() { return &GetValue(); }
	FORCEINLINE const OptionalType* operator->() const { return &GetValue(); }
	FORCEINLINE OptionalType& operator*() { return GetValue(); }
	FORCEINLINE const OptionalType& operator*() const { return GetValue(); }

	// May return a reference to DefaultValue itself, so with a temporary default the result must
	// not be kept beyond the calling expression.
	FORCEINLINE const OptionalType& Get(const OptionalType& DefaultValue) const { return bIsSet ? *GetPtr() : DefaultValue; }
	FORCEINLINE OptionalType* GetPtrOrNull() { return bIsSet ? GetPtr() : nullptr; }
	FORCEINLINE const OptionalType* GetPtrOrNull() const { return bIsSet ? GetPtr() : nullptr; }

	friend bool operator==(const TOptional& A, const TOptional& B)
	{
		if (A.bIsSet != B.bIsSet)
		{
			return false;
		}
		// Two unset optionals are equal; the values are compared only when both are set.
		return !A.bIsSet || *A.GetPtr() == *B.GetPtr();
	}

	friend bool operator!=(const TOptional& A, const TOptional& B) { return !(A == B); }

	friend uint32 GetTypeHash(const TOptional& Optional)
	{
		return Optional.bIsSet ? GetTypeHash(*Optional.GetPtr()) : 0;
	}

private:
	FORCEINLINE OptionalType* GetPtr() { return std::launder(reinterpret_cast<OptionalType*>(Storage)); }
	FORCEINLINE const OptionalType* GetPtr() const { return std::launder(reinterpret_cast<const OptionalType*>(Storage)); }

	alignas(OptionalType) uint8 Storage[sizeof(OptionalType)];
	bool bIsSet = false;
};
