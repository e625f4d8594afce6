/*
 * Holds an enum in a single uint8 whatever the enum's own size, converting implicitly both ways,
 * while raw integers must be wrapped explicitly.
 */
#pragma once

#include <type_traits>

#include "CoreTypes.h"

// An old-style enum stored in one byte.
template <class TEnum>
class TEnumAsByte
{
public:
	using EnumType = TEnum;

	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	// Only the low eight bits survive: 256 is stored as 0 and -1 as 255.
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	TEnumAsByte& operator=(TEnum InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}

	bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }
	uint8 GetIntValue() const { return Value; }

	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return Enum.Value; }

private:
	// A default-constructed object reads as 0, even if the enum names no such value.
	uint8 Value = 0;
};
