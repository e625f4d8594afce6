/*
 * Stores a fixed set of values of mixed types and compares, hashes and unpacks them together. The
 * general template wraps std::tuple, while the two-element specialization keeps plain Key and
 * Value members and offers the same Get, Apply, comparison and hash interface over them. MakeTuple
 * builds either form from its arguments, and the std specializations at the end expose element
 * counts and types to the language.
 */
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

// A fixed list of values of different types: Get<Index>(), and ApplyBefore/ApplyAfter to call a function with
// the elements as trailing or leading arguments.
template <typename... Types>
struct TTuple
{
	// std::tuple value-initializes its elements, so numbers start at zero and pointers at null.
	TTuple() = default;

	// The constraint keeps this greedy template from taking a TTuple of the same type, which must
	// go to the copy or move constructor, and leaves the empty tuple to the default constructor.
	template <typename... ArgTypes>
		requires(sizeof...(ArgTypes) == sizeof...(Types) && sizeof...(Types) > 0 && !(std::is_same_v<std::decay_t<ArgTypes>, TTuple> || ...))
	explicit TTuple(ArgTypes&&... Args)
		: Elements(Forward<ArgTypes>(Args)...)
	{
	}

	template <int32 Index> FORCEINLINE decltype(auto) Get() & { return std::get<Index>(Elements); }
	template <int32 Index> FORCEINLINE decltype(auto) Get() const& { return std::get<Index>(Elements); }
	template <int32 Index> FORCEINLINE decltype(auto) Get() && { return std::get<Index>(MoveTemp(Elements)); }

	template <typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyAfter(FuncType&& Func, ArgTypes&&... Args) const
	{
		// The elements follow Args: a tuple of (1, 2) applied with 9 calls Func(9, 1, 2).
		return std::apply([&](const Types&... Values) -> decltype(auto) { return std::invoke(Func, Forward<ArgTypes>(Args)..., Values...); }, Elements);
	}

	template <typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyBefore(FuncType&& Func, ArgTypes&&... Args) const
	{
		// The elements come first: a tuple of (1, 2) applied with 9 calls Func(1, 2, 9).
		return std::apply([&](const Types&... Values) -> decltype(auto) { return std::invoke(Func, Values..., Forward<ArgTypes>(Args)...); }, Elements);
	}

	friend bool operator==(const TTuple& A, const TTuple& B) { return A.Elements == B.Elements; }
	friend bool operator!=(const TTuple& A, const TTuple& B) { return !(A.Elements == B.Elements); }
	friend bool operator<(const TTuple& A, const TTuple& B) { return A.Elements < B.Elements; }

	friend uint32 GetTypeHash(const TTuple& Tuple)
	{
		uint32 Hash = 0;
		// The comma fold runs left to right, so elements are combined in declaration order; an
		// empty tuple hashes to 0.
		std::apply([&Hash](const Types&... Values) { ((Hash = HashCombine(Hash, GetTypeHash(Values))), ...); }, Tuple.Elements);
		return Hash;
	}

private:
	std::tuple<Types...> Elements;
};

// The two-element tuple is the key-value pair of the maps, so its elements are also called Key and Value.
template <typename KeyType, typename ValueType>
struct TTuple<KeyType, ValueType>
{
	TTuple() = default;

	// Not explicit, so a braced key and value convert to a pair.
	template <typename InKeyType, typename InValueType>
	TTuple(InKeyType&& InKey, InValueType&& InValue)
		: Key(Forward<InKeyType>(InKey)), Value(Forward<InValueType>(InValue))
	{
	}

	template <int32 Index>
	FORCEINLINE auto& Get() &
	{
		// Without this, an index such as 2 would fall through to Value.
		static_assert(Index == 0 || Index == 1, "Pair index out of range");
		if constexpr (Index == 0) { return Key; } else { return Value; }
	}

	template <int32 Index>
	FORCEINLINE const auto& Get() const&
	{
		static_assert(Index == 0 || Index == 1, "Pair index out of range");
		if constexpr (Index == 0) { return Key; } else { return Value; }
	}

	template <typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyAfter(FuncType&& Func, ArgTypes&&... Args) const
	{
		return std::invoke(Func, Forward<ArgTypes>(Args)..., Key, Value);
	}

	template <typename FuncType, typename... ArgTypes>
	decltype(auto) ApplyBefore(FuncType&& Func, ArgTypes&&... Args) const
	{
		return std::invoke(Func, Key, Value, Forward<ArgTypes>(Args)...);
	}

	friend bool operator==(const TTuple& A, const TTuple& B) { return A.Key == B.Key && A.Value == B.Value; }
	friend bool operator!=(const TTuple& A, const TTuple& B) { return !(A == B); }
	// Lexicographic using operator< alone: (1, 5) comes before (1, 7) because neither key is less
	// than the other and 5 < 7.
	friend bool operator<(const TTuple& A, const TTuple& B) { return A.Key < B.Key || (!(B.Key < A.Key) && A.Value < B.Value); }

	friend uint32 GetTypeHash(const TTuple& Pair)
	{
		return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
	}

	// The braces value-initialize, so a default pair of numbers is (0, 0) and not indeterminate.
	KeyType Key{};
	ValueType Value{};
};

template <typename KeyType, typename ValueType>
using TPair = TTuple<KeyType, ValueType>;

// Decaying makes the tuple hold values, not references: an int lvalue is copied, and a string
// literal is stored as a pointer. Two arguments produce a pair.
template <typename... Types>
FORCEINLINE TTuple<std::decay_t<Types>...> MakeTuple(Types&&... Args)
{
	return TTuple<std::decay_t<Types>...>(Forward<Types>(Args)...);
}

// Structured bindings: auto [Key, Value] = Pair;
template <int32 Index, typename... Types> FORCEINLINE decltype(auto) get(TTuple<Types...>& Tuple) { return Tuple.template Get<Index>(); }
template <int32 Index, typename... Types> FORCEINLINE decltype(auto) get(const TTuple<Types...>& Tuple) { return Tuple.template Get<Index>(); }

template <typename... Types>
struct std::tuple_size<TTuple<Types...>> : std::integral_constant<std::size_t, sizeof...(Types)> {};

// Borrowing the type from the matching std::tuple covers the pair specialization as well, which
// has no std::tuple member.
template <std::size_t Index, typename... Types>
struct std::tuple_element<Index, TTuple<Types...>> { using type = std::tuple_element_t<Index, std::tuple<Types...>>; };
