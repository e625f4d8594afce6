/*
 * Gives the engine its own names for fixed-width and pointer-sized integers and for character
 * types, plus the literal, inlining and tag helpers built on them.
 */
#pragma once

#include <cstddef>
#include <cstdint>

using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;

// Strings are UTF-16 code units, converted to UTF-8 only at the operating-system boundary.
using TCHAR = char16_t;
using ANSICHAR = char;
using UTF8CHAR = char8_t;
using WIDECHAR = char16_t;

#define TEXT_PASTE(x) u##x
// Goes through a second macro so an argument that is itself a macro expands before the u prefix is
// pasted on.
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
// Needs a real array, not a pointer: int32[6] gives 24 / 4 = 6.
#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))

enum { INDEX_NONE = -1 };

enum EForceInit { ForceInit, ForceInitToZero };
enum ENoInit { NoInit };
enum EInPlace { InPlace };
