/*
 * Gives a scoped enum the bit operations the language withholds from it, as operators generated by
 * a macro or as free templates that work without it. Both cast to the underlying integer, compute
 * there and cast back, so a combination with no named enumerator is kept as it is.
 */
#pragma once

#include <type_traits>

// Bitwise operators for a scoped enum used as a set of flags.
#define ENUM_CLASS_FLAGS(Enum) \
	inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator^=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr bool operator!(Enum E) { return !(std::underlying_type_t<Enum>)E; } \
	inline constexpr Enum operator~(Enum E) { return (Enum)~(std::underlying_type_t<Enum>)E; }

// Needs each bit of Contains: flags 6 against 3 share only bit 2, so the result is false. An empty
// Contains gives true.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	using Under = std::underlying_type_t<Enum>;
	return ((Under)Flags & (Under)Contains) == (Under)Contains;
}

// One shared bit is enough, so flags 6 against 3 give true. An empty Contains gives false, unlike
// EnumHasAllFlags.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	using Under = std::underlying_type_t<Enum>;
	return ((Under)Flags & (Under)Contains) != 0;
}

template <typename Enum>
void EnumAddFlags(Enum& Flags, Enum FlagsToAdd)
{
	using Under = std::underlying_type_t<Enum>;
	Flags = (Enum)((Under)Flags | (Under)FlagsToAdd);
}

template <typename Enum>
void EnumRemoveFlags(Enum& Flags, Enum FlagsToRemove)
{
	using Under = std::underlying_type_t<Enum>;
	Flags = (Enum)((Under)Flags & ~(Under)FlagsToRemove);
}
