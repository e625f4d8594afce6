#pragma once

#include "CoreTypes.h"
#include "Misc/CString.h"

#include <type_traits>

// Conversions between TCHAR (UTF-16) and byte strings. UTF-8 is the encoding at the operating-system boundary:
// surrogate pairs become one four-byte sequence, and anything malformed (a lone surrogate, a bad or truncated
// byte sequence, an overlong form) becomes U+FFFD. "ANSI" here is Latin-1: each byte is one code unit, and a code
// unit above U+00FF becomes '?'.
namespace StringConv
{
// Each converter writes at most its returned count into Dest; with Dest null it only counts.
struct FUTF16ToUTF8
{
	CORE_API static int32 Convert(const TCHAR* Src, int32 SrcLen, ANSICHAR* Dest);
};
struct FUTF8ToUTF16
{
	CORE_API static int32 Convert(const ANSICHAR* Src, int32 SrcLen, TCHAR* Dest);
};
struct FUTF16ToLatin1
{
	CORE_API static int32 Convert(const TCHAR* Src, int32 SrcLen, ANSICHAR* Dest);
};
struct FLatin1ToUTF16
{
	CORE_API static int32 Convert(const ANSICHAR* Src, int32 SrcLen, TCHAR* Dest);
};
} // namespace StringConv

// A converted, null-terminated copy that lives as long as this object (for the conversion macros: the end of
// the full expression). Short strings stay in the object itself.
template <typename InFromType, typename InToType, typename Converter>
class TStringConversion
{
public:
	using FromType = InFromType;
	using ToType = InToType;

	explicit TStringConversion(const FromType* Source) : TStringConversion(Source, CountUnits(Source)) {}

	TStringConversion(const FromType* Source, int32 SourceLength)
	{
		Inline[0] = 0;
		if (!Source || SourceLength <= 0)
		{
			return;
		}
		const NativeFrom* Input = reinterpret_cast<const NativeFrom*>(Source);
		const int32 Needed = Converter::Convert(Input, SourceLength, nullptr);
		if (Needed >= InlineCapacity)
		{
			Heap = new ToType[SIZE_T(Needed) + 1];
			Buffer = Heap;
		}
		Count = Converter::Convert(Input, SourceLength, reinterpret_cast<NativeTo*>(Buffer));
		Buffer[Count] = 0;
	}

	~TStringConversion() { delete[] Heap; }

	TStringConversion(const TStringConversion&) = delete;
	TStringConversion& operator=(const TStringConversion&) = delete;

	const ToType* Get() const { return Buffer; }
	// Code units written, without the terminator.
	int32 Length() const { return Count; }

private:
	using NativeFrom = std::conditional_t<sizeof(FromType) == 1, ANSICHAR, TCHAR>;
	using NativeTo = std::conditional_t<sizeof(ToType) == 1, ANSICHAR, TCHAR>;
	static constexpr int32 InlineCapacity = 128;

	static int32 CountUnits(const FromType* Source)
	{
		int32 Units = 0;
		while (Source && Source[Units]) ++Units;
		return Units;
	}

	ToType Inline[InlineCapacity];
	ToType* Heap = nullptr;
	ToType* Buffer = Inline;
	int32 Count = 0;
};

// The identity "conversion": the source pointer itself.
template <typename CharType>
class TStringPointer
{
public:
	explicit TStringPointer(const CharType* Source) : Pointer(Source), Count(0)
	{
		while (Source && Source[Count]) ++Count;
	}
	TStringPointer(const CharType* Source, int32 SourceLength) : Pointer(Source), Count(SourceLength) {}

	const CharType* Get() const { return Pointer; }
	int32 Length() const { return Count; }

private:
	const CharType* Pointer;
	int32 Count;
};

using FTCHARToUTF8 = TStringConversion<TCHAR, ANSICHAR, StringConv::FUTF16ToUTF8>;
using FUTF8ToTCHAR = TStringConversion<ANSICHAR, TCHAR, StringConv::FUTF8ToUTF16>;
using FTCHARToANSI = TStringConversion<TCHAR, ANSICHAR, StringConv::FUTF16ToLatin1>;
using FANSIToTCHAR = TStringConversion<ANSICHAR, TCHAR, StringConv::FLatin1ToUTF16>;

#define TCHAR_TO_UTF8(Str) (ANSICHAR*)FTCHARToUTF8((const TCHAR*)(Str)).Get()
#define UTF8_TO_TCHAR(Str) (TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get()
#define TCHAR_TO_ANSI(Str) (ANSICHAR*)FTCHARToANSI((const TCHAR*)(Str)).Get()
#define ANSI_TO_TCHAR(Str) (TCHAR*)FANSIToTCHAR((const ANSICHAR*)(Str)).Get()

namespace StringConv::Private
{
template <typename To, typename From>
struct TCastFor;
template <typename CharType>
struct TCastFor<CharType, CharType> { using Type = TStringPointer<CharType>; };
template <>
struct TCastFor<ANSICHAR, TCHAR> { using Type = FTCHARToANSI; };
template <>
struct TCastFor<TCHAR, ANSICHAR> { using Type = FANSIToTCHAR; };
template <>
struct TCastFor<UTF8CHAR, TCHAR> { using Type = TStringConversion<TCHAR, UTF8CHAR, FUTF16ToUTF8>; };
template <>
struct TCastFor<TCHAR, UTF8CHAR> { using Type = TStringConversion<UTF8CHAR, TCHAR, FUTF8ToUTF16>; };
} // namespace StringConv::Private

// StringCast<ToType>(Str): a converting object with Get() and Length(), as the engine's.
template <typename To, typename From>
typename StringConv::Private::TCastFor<To, From>::Type StringCast(const From* Str)
{
	return typename StringConv::Private::TCastFor<To, From>::Type(Str);
}

template <typename To, typename From>
typename StringConv::Private::TCastFor<To, From>::Type StringCast(const From* Str, int32 Len)
{
	return typename StringConv::Private::TCastFor<To, From>::Type(Str, Len);
}
