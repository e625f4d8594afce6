/*
 * Formats and prints the messages of failed assertions and ensures. Both come in a TCHAR and a
 * narrow overload, which turn the format and its arguments into one UTF-8 or narrow string and
 * hand it to a common stderr reporter. After that an assertion aborts the process, while an ensure
 * returns to its caller.
 */
#include "Misc/AssertionMacros.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	void AppendUtf8(std::string& Out, const TCHAR* Text)
	{
		if (!Text)
		{
			Out += "(null)";
			return;
		}
		for (; *Text; ++Text)
		{
			uint32 Code = *Text;
			// A surrogate pair is joined into one code point before encoding: 0xD83D 0xDE00
			// becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Looking at Text[1] stays in
			// bounds, since it is at worst the terminator.
			if (Code >= 0xD800 && Code < 0xDC00 && Text[1] >= 0xDC00 && Text[1] < 0xE000)
			{
				Code = 0x10000 + ((Code - 0xD800) << 10) + (uint32(Text[1]) - 0xDC00);
				++Text;
			}
			if (Code < 0x80) { Out += char(Code); }
			else if (Code < 0x800) { Out += char(0xC0 | (Code >> 6)); Out += char(0x80 | (Code & 0x3F)); }
			else if (Code < 0x10000) { Out += char(0xE0 | (Code >> 12)); Out += char(0x80 | ((Code >> 6) & 0x3F)); Out += char(0x80 | (Code & 0x3F)); }
			else { Out += char(0xF0 | (Code >> 18)); Out += char(0x80 | ((Code >> 12) & 0x3F)); Out += char(0x80 | ((Code >> 6) & 0x3F)); Out += char(0x80 | (Code & 0x3F)); }
		}
	}

	// Message formats are TCHAR strings whose %s arguments are TCHAR strings; every other conversion is
	// handed to the C library one specifier at a time.
	std::string FormatWide(const TCHAR* Format, va_list Args)
	{
		std::string Out;
		while (*Format)
		{
			if (*Format != u'%')
			{
				const TCHAR Single[2] = { *Format++, 0 };
				AppendUtf8(Out, Single);
				continue;
			}
			std::string Directive = "%";
			++Format;
			while (*Format && std::string("-+ #0123456789.*").find(char(*Format)) != std::string::npos)
			{
				Directive += char(*Format++);
			}
			std::string Length;
			while (*Format == u'l' || *Format == u'h' || *Format == u'z' || *Format == u'j' || *Format == u't')
			{
				Length += char(*Format++);
			}
			// A format that ends right after a percent sign falls back to a literal one, so "100%"
			// prints as written and the cursor does not step past the terminator.
			const TCHAR Conversion = *Format ? *Format++ : u'%';
			// snprintf cuts a converted number off at 511 characters. Plain text and %s arguments
			// go straight to Out and have no such limit.
			char Buffer[512];
			switch (Conversion)
			{
			case u'%': Out += '%'; break;
			case u's': AppendUtf8(Out, va_arg(Args, const TCHAR*)); break;
			// A character passed through "..." is promoted to int, so it has to be fetched as int
			// and narrowed again.
			case u'c': { const TCHAR Single[2] = { TCHAR(va_arg(Args, int)), 0 }; AppendUtf8(Out, Single); break; }
			case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
				Directive += Length + char(Conversion);
				if (Length.find('l') != std::string::npos || Length == "z" || Length == "j" || Length == "t")
				{
					std::snprintf(Buffer, sizeof(Buffer), Directive.c_str(), va_arg(Args, long long));
				}
				else
				{
					std::snprintf(Buffer, sizeof(Buffer), Directive.c_str(), va_arg(Args, int));
				}
				Out += Buffer;
				break;
			case u'f': case u'F': case u'e': case u'E': case u'g': case u'G':
				Directive += char(Conversion);
				std::snprintf(Buffer, sizeof(Buffer), Directive.c_str(), va_arg(Args, double));
				Out += Buffer;
				break;
			case u'p':
				std::snprintf(Buffer, sizeof(Buffer), "%p", va_arg(Args, void*));
				Out += Buffer;
				break;
			default:
				// An unknown conversion is echoed and takes no argument from the list.
				Out += Directive;
				Out += char(Conversion);
				break;
			}
		}
		return Out;
	}

	void Report(const char* Kind, const char* Expr, const char* File, int32 Line, const std::string& Message)
	{
		std::fprintf(stderr, "%s: %s [File:%s] [Line: %d]%s%s\n", Kind, Expr, File, Line, Message.empty() ? "" : "\n", Message.c_str());
		// Flushed here because abort, which may come next, need not write out buffered streams.
		std::fflush(stderr);
	}

	std::string FormatNarrow(const char* Format, va_list Args)
	{
		char Buffer[2048];
		// Longer messages are cut to 2047 characters plus the terminator.
		std::vsnprintf(Buffer, sizeof(Buffer), Format, Args);
		return Buffer;
	}
}

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
{
	std::string Message;
	// A null Format means the condition failed without a message, so only the expression and its
	// place are printed.
	if (Format)
	{
		va_list Args;
		va_start(Args, Format);
		Message = FormatWide(Format, Args);
		va_end(Args);
	}
	Report("Assertion failed", Expr, File, Line, Message);
	std::abort();
}

void FDebug::AssertFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Message = FormatNarrow(Format, Args);
	va_end(Args);
	Report("Assertion failed", Expr, File, Line, Message);
	std::abort();
}

// Unlike AssertFailed this returns, so the calling code must be able to carry on with the
// condition false.
void FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, const TCHAR* Format, ...)
{
	std::string Message;
	if (Format)
	{
		va_list Args;
		va_start(Args, Format);
		Message = FormatWide(Format, Args);
		va_end(Args);
	}
	Report("Ensure condition failed", Expr, File, Line, Message);
}

void FDebug::EnsureFailed(const char* Expr, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const std::string Message = FormatNarrow(Format, Args);
	va_end(Args);
	Report("Ensure condition failed", Expr, File, Line, Message);
}
