/*
 * Wraps std::atomic so that reads, writes and read-modify-write steps on one value are indivisible
 * between threads. Load and Store accept another memory order; the other operations use the
 * sequentially consistent default. Atomicity covers a single call: loading the value and then
 * storing a result based on it are two steps, and another thread can write in between.
 */
#pragma once

#include <atomic>
#include <type_traits>

#include "CoreTypes.h"

// Sequentially consistent by default, like the engine's TAtomic.
template <typename T>
class TAtomic
{
public:
	constexpr TAtomic() : Element(T()) {}
	constexpr TAtomic(T Value) : Element(Value) {}
	TAtomic(const TAtomic&) = delete;
	TAtomic& operator=(const TAtomic&) = delete;

	FORCEINLINE T Load(std::memory_order Order = std::memory_order_seq_cst) const { return Element.load(Order); }
	FORCEINLINE void Store(T Value, std::memory_order Order = std::memory_order_seq_cst) { Element.store(Value, Order); }
	FORCEINLINE T Exchange(T Value) { return Element.exchange(Value); }
	// On failure Expected receives the value actually found, so a retry loop can recompute from it
	// without another Load.
	FORCEINLINE bool CompareExchange(T& Expected, T Value) { return Element.compare_exchange_strong(Expected, Value); }

	FORCEINLINE operator T() const { return Element.load(); }
	FORCEINLINE T operator=(T Value) { Element.store(Value); return Value; }

	FORCEINLINE T operator++() requires std::is_integral_v<T> { return ++Element; }
	FORCEINLINE T operator++(int) requires std::is_integral_v<T> { return Element++; }
	FORCEINLINE T operator--() requires std::is_integral_v<T> { return --Element; }
	FORCEINLINE T operator--(int) requires std::is_integral_v<T> { return Element--; }
	// Returns the new value, where AddExchange returns the old one: from 5, += 3 gives 8 and
	// AddExchange(3) gives 5, both leaving 8.
	FORCEINLINE T operator+=(T Value) requires std::is_integral_v<T> { return Element += Value; }
	FORCEINLINE T operator-=(T Value) requires std::is_integral_v<T> { return Element -= Value; }
	FORCEINLINE T operator|=(T Value) requires std::is_integral_v<T> { return Element |= Value; }
	FORCEINLINE T operator&=(T Value) requires std::is_integral_v<T> { return Element &= Value; }
	FORCEINLINE T IncrementExchange() requires std::is_integral_v<T> { return Element++; }
	FORCEINLINE T DecrementExchange() requires std::is_integral_v<T> { return Element--; }
	FORCEINLINE T AddExchange(T Value) requires std::is_integral_v<T> { return Element.fetch_add(Value); }
	FORCEINLINE T SubExchange(T Value) requires std::is_integral_v<T> { return Element.fetch_sub(Value); }

private:
	std::atomic<T> Element;
};
