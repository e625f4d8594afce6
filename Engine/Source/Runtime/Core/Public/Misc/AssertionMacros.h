#pragma once

#include "CoreTypes.h"

// Assertions stay on in every build configuration: the stand-in is run under test, where a silent corruption
// costs more than the check.
struct CORE_API FDebug
{
	// Prints "Assertion failed: <Expr> [File:<File>] [Line: <Line>]" plus the formatted message, then aborts.
	[[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format = nullptr, ...);
	[[noreturn]] static void AssertFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...);

	// Prints "Ensure condition failed: ..." and returns; the caller decides whether this site already reported.
	static void EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format = nullptr, ...);
	static void EnsureFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...);
};

#define UE_CHECK_IMPL(Expr, ...) \
	do { if (__builtin_expect(!(Expr), 0)) { FDebug::AssertFailed(#Expr, __FILE__, __LINE__ __VA_OPT__(,) __VA_ARGS__); } } while (0)

#define check(Expr) UE_CHECK_IMPL(Expr)
#define checkf(Expr, Format, ...) UE_CHECK_IMPL(Expr, Format __VA_OPT__(,) __VA_ARGS__)
#define verify(Expr) UE_CHECK_IMPL(Expr)
#define verifyf(Expr, Format, ...) UE_CHECK_IMPL(Expr, Format __VA_OPT__(,) __VA_ARGS__)
#define checkNoEntry() FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
#define checkNoReentry() do { static bool bBeenHere = false; checkf(!bBeenHere, "Enclosing block was called more than once"); bBeenHere = true; } while (0)
#define unimplemented() FDebug::AssertFailed("Unimplemented function called", __FILE__, __LINE__)

// Slow checks guard hot inner loops; like the engine's shipping-style builds they compile to nothing.
#define checkSlow(Expr) do { } while (0)
#define checkfSlow(Expr, Format, ...) do { } while (0)
#define verifySlow(Expr) do { (void)(Expr); } while (0)

// An ensure reports once per call site and evaluates to the condition, so it can guard an early return.
#define UE_ENSURE_IMPL(bAlways, Expr, ...) \
	(__builtin_expect(!!(Expr), 1) || ([&]() -> bool { \
		static bool bReported = false; \
		if ((bAlways) || !bReported) { bReported = true; FDebug::EnsureFailed(#Expr, __FILE__, __LINE__ __VA_OPT__(,) __VA_ARGS__); } \
		return false; }()))

#define ensure(Expr) UE_ENSURE_IMPL(false, Expr)
#define ensureMsgf(Expr, Format, ...) UE_ENSURE_IMPL(false, Expr, Format __VA_OPT__(,) __VA_ARGS__)
#define ensureAlways(Expr) UE_ENSURE_IMPL(true, Expr)
#define ensureAlwaysMsgf(Expr, Format, ...) UE_ENSURE_IMPL(true, Expr, Format __VA_OPT__(,) __VA_ARGS__)
