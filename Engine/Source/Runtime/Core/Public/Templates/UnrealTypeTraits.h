#pragma once

#include <type_traits>

#include "CoreTypes.h"

// The engine's trait names, on top of the standard library's.
template <typename T> struct TIsEnum { enum { Value = std::is_enum_v<T> }; };
template <typename T> struct TIsPointer { enum { Value = std::is_pointer_v<T> }; };
template <typename T> struct TIsArithmetic { enum { Value = std::is_arithmetic_v<T> }; };
template <typename T> struct TIsIntegral { enum { Value = std::is_integral_v<T> }; };
template <typename T> struct TIsFloatingPoint { enum { Value = std::is_floating_point_v<T> }; };
template <typename A, typename B> struct TIsSame { enum { Value = std::is_same_v<A, B> }; };
template <typename Derived, typename Base> struct TIsDerivedFrom { enum { Value = std::is_base_of_v<Base, Derived> }; };
template <typename T> struct TIsTriviallyDestructible { enum { Value = std::is_trivially_destructible_v<T> }; };
template <typename T> struct TIsTriviallyCopyConstructible { enum { Value = std::is_trivially_copy_constructible_v<T> }; };
template <typename T> struct TIsPODType { enum { Value = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> }; };
template <typename T> struct TIsTriviallyCopyable { enum { Value = std::is_trivially_copyable_v<T> }; };

// Types that may be moved to a new address with memmove. Containers specialise it where that holds for a
// non-trivial type; everything else is moved element by element.
template <typename T> struct TIsBitwiseRelocatable { enum { Value = std::is_trivially_copyable_v<T> }; };

// Types whose default value is all zero bytes, so arrays may zero-fill instead of constructing.
template <typename T> struct TIsZeroConstructType { enum { Value = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> }; };

template <bool bCondition, typename T = void> using TEnableIf = std::enable_if<bCondition, T>;
template <typename T> using TRemoveReference = std::remove_reference<T>;
template <typename T> using TRemoveCV = std::remove_cv<T>;
template <typename T> using TDecay = std::decay<T>;
template <typename T> using TRemovePointer = std::remove_pointer<T>;
