#pragma once

#include "CoreTypes.h"

#include <type_traits>

class FString;

// One argument of FString::Printf, captured with its type so that the formatter reads it the way it was passed
// and never walks a C va_list. Integers keep their bits and width, as C's promotion would leave them.
struct FPrintfArg
{
	enum class EKind : uint8
	{
		Integer,
		Float,
		WideString,
		AnsiString,
		Pointer
	};

	EKind Kind = EKind::Integer;
	bool bSigned = true;
	uint8 Size = 4;
	union
	{
		uint64 Bits;
		double Float;
		const TCHAR* WideString;
		const ANSICHAR* AnsiString;
		const void* Pointer;
	};

	FPrintfArg() : Bits(0) {}

	template <typename T>
	static FPrintfArg From(T Value)
	{
		using Decayed = std::remove_cv_t<T>;
		static_assert(!std::is_same_v<Decayed, FString>, "Pass an FString to Printf as *String");
		static_assert(!std::is_class_v<Decayed> && !std::is_union_v<Decayed>,
			"Printf takes numbers, characters, pointers and C strings only");
		FPrintfArg Arg;
		if constexpr (std::is_same_v<Decayed, TCHAR*> || std::is_same_v<Decayed, const TCHAR*>)
		{
			Arg.Kind = EKind::WideString;
			Arg.WideString = Value;
		}
		else if constexpr (std::is_same_v<Decayed, ANSICHAR*> || std::is_same_v<Decayed, const ANSICHAR*>)
		{
			Arg.Kind = EKind::AnsiString;
			Arg.AnsiString = Value;
		}
		else if constexpr (std::is_same_v<Decayed, UTF8CHAR*> || std::is_same_v<Decayed, const UTF8CHAR*>)
		{
			Arg.Kind = EKind::AnsiString;
			Arg.AnsiString = reinterpret_cast<const ANSICHAR*>(Value);
		}
		else if constexpr (std::is_pointer_v<Decayed> || std::is_null_pointer_v<Decayed>)
		{
			Arg.Kind = EKind::Pointer;
			Arg.Size = uint8(sizeof(void*));
			Arg.Pointer = Value;
		}
		else if constexpr (std::is_floating_point_v<Decayed>)
		{
			Arg.Kind = EKind::Float;
			Arg.Float = double(Value);
		}
		else if constexpr (std::is_enum_v<Decayed>)
		{
			Arg = From(std::underlying_type_t<Decayed>(Value));
		}
		else
		{
			static_assert(std::is_integral_v<Decayed>);
			// Types narrower than int travel as int, as through C varargs.
			constexpr bool bPromoted = sizeof(Decayed) < sizeof(int32);
			Arg.bSigned = bPromoted || std::is_signed_v<Decayed>;
			Arg.Size = bPromoted ? 4 : uint8(sizeof(Decayed));
			Arg.Bits = std::is_signed_v<Decayed> ? uint64(int64(Value)) : uint64(Value);
		}
		return Arg;
	}
};
