/*
 * Builds, searches, cuts and rewrites text held in an array of TCHAR. A non-empty string keeps a
 * terminating zero as its last element, while an empty one may have no elements at all, so code
 * here tests the length before it touches the data. Growth goes mostly through Append(Text,
 * Count), which rewrites the terminator. Cuts in place clamp their arguments and end in SetLength
 * or RemoveAt, which carry the terminator along. Several const functions copy the string and run
 * their Inline counterpart on the copy.
 */
#include "Containers/UnrealString.h"

#include "Containers/StringConv.h"

#include <cstring>

namespace
{
// Looks only at the first FindLen characters, so callers check beforehand that this many are left
// in Text.
bool MatchesAt(const TCHAR* Text, const TCHAR* Find, int32 FindLen, ESearchCase::Type SearchCase)
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strncmp(Text, Find, SIZE_T(FindLen)) == 0
	                                                 : FCString::Strnicmp(Text, Find, SIZE_T(FindLen)) == 0;
}

int32 ClampInt(int32 Value, int32 Min, int32 Max)
{
	return Value < Min ? Min : (Value > Max ? Max : Value);
}
} // namespace

FString::FString(const TCHAR* Str)
{
	Append(Str);
}

FString::FString(const ANSICHAR* Str)
{
	if (Str && *Str)
	{
		// The decoded length is passed on, since it can differ from the number of bytes in Str.
		const FUTF8ToTCHAR Converted(Str);
		Append(Converted.Get(), Converted.Length());
	}
}

// Shares the ANSICHAR constructor, which already decodes its input as UTF-8.
FString::FString(const UTF8CHAR* Str) : FString(reinterpret_cast<const ANSICHAR*>(Str))
{
}

FString::FString(int32 InCount, const TCHAR* InSrc)
{
	if (InSrc)
	{
		Append(InSrc, InCount);
	}
}

FString& FString::operator=(const TCHAR* Str)
{
	if (Aliases(Str))
	{
		// Assigning a piece of ourselves: copy before clearing.
		return *this = FString(Str);
	}
	Reset();
	Append(Str);
	return *this;
}

void FString::Empty(int32 Slack)
{
	// One extra element holds the terminator. Zero stays zero, so that no memory is reserved for
	// an empty string.
	Data.Empty(Slack ? Slack + 1 : 0);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.Reset(NewReservedSize ? NewReservedSize + 1 : 0);
}

void FString::Reserve(int32 CharacterCount)
{
	Data.Reserve(CharacterCount + 1);
}

void FString::Shrink()
{
	Data.Shrink();
}

FString& FString::Append(const TCHAR* Text, int32 Count)
{
	if (!Text || Count <= 0)
	{
		return *this;
	}
	// Text may point into this string, and growing may move it.
	const PTRINT AliasOffset = Aliases(Text) ? PTRINT(Text - Data.GetData()) : PTRINT(-1);
	const int32 OldLen = Len();
	// A non-empty array already has a slot for the terminator, so only an empty one needs an extra
	// element. Adding "cd" to "ab" grows 3 elements to 5, writes the text from index 2 over the
	// old zero and puts the new zero at 4.
	Data.AddUninitialized(Data.Num() ? Count : Count + 1);
	const TCHAR* Source = AliasOffset >= 0 ? Data.GetData() + AliasOffset : Text;
	std::memmove(Data.GetData() + OldLen, Source, SIZE_T(Count) * sizeof(TCHAR));
	Data[OldLen + Count] = 0;
	return *this;
}

FString& FString::Append(const TCHAR* Text)
{
	return Append(Text, FCString::Strlen(Text));
}

FString& FString::Append(const FString& Text)
{
	return Append(*Text, Text.Len());
}

FString& FString::AppendChar(TCHAR Char)
{
	return Append(&Char, 1);
}

void FString::AppendInt(int32 Number)
{
	Appendf(TEXT("%d"), Number);
}

// Joins the two parts without doubling the slash between them: "a" and "b" give "a/b", and so do
// "a/" and "/b". Either slash direction counts, but an inserted one is '/'. An empty Text still
// adds a slash to a non-empty path that lacks one.
void FString::PathAppend(const TCHAR* Text, int32 Count)
{
	// The slash added below may move the array or overwrite the terminator that Text relies on, so
	// a piece of this string is copied first.
	if (Aliases(Text))
	{
		const FString Copy(Count, Text);
		PathAppend(*Copy, Copy.Len());
		return;
	}
	const int32 OldLen = Len();
	const bool bLeftHasSlash = OldLen > 0 && (Data[OldLen - 1] == '/' || Data[OldLen - 1] == '\\');
	const bool bRightHasSlash = Count > 0 && (Text[0] == '/' || Text[0] == '\\');
	if (OldLen > 0 && !bLeftHasSlash && !bRightHasSlash)
	{
		AppendChar('/');
	}
	else if (bLeftHasSlash && bRightHasSlash)
	{
		// Only one slash is dropped, so further leading slashes in Text stay.
		++Text;
		--Count;
	}
	Append(Text, Count);
}

FString& FString::operator/=(const TCHAR* Text)
{
	PathAppend(Text, FCString::Strlen(Text));
	return *this;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	return Len() == Other.Len() && Compare(Other, SearchCase) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

FString FString::Left(int32 Count) const
{
	return FString(ClampInt(Count, 0, Len()), **this);
}

FString FString::LeftChop(int32 Count) const
{
	// A Count beyond the length gives an empty string, and a negative one gives the whole string.
	return FString(ClampInt(Len() - Count, 0, Len()), **this);
}

FString FString::Right(int32 Count) const
{
	const int32 Kept = ClampInt(Count, 0, Len());
	return FString(Kept, **this + Len() - Kept);
}

FString FString::RightChop(int32 Count) const
{
	const int32 Skipped = ClampInt(Count, 0, Len());
	return FString(Len() - Skipped, **this + Skipped);
}

FString FString::Mid(int32 Start, int32 Count) const
{
	// A negative Start eats into Count, as the engine's does.
	const int32 Begin = ClampInt(Start, 0, Len());
	// Added in 64 bits, because a very large Count would overflow together with Start. On
	// "abcdef", Mid(-2, 5) gets Begin 0 and End 3, which yields "abc".
	const int64 End = int64(Start) + int64(Count < 0 ? 0 : Count);
	const int32 ClampedEnd = End < Begin ? Begin : (End > Len() ? Len() : int32(End));
	return FString(ClampedEnd - Begin, **this + Begin);
}

// Only ever shortens: a NewLen at or above the current length changes nothing.
void FString::SetLength(int32 NewLen, bool bAllowShrinking)
{
	if (NewLen <= 0)
	{
		// Drops the terminator too, which keeps an empty string free of a lone zero.
		bAllowShrinking ? Data.Empty() : Data.Reset();
	}
	else if (NewLen < Len())
	{
		// The removed range stops short of the terminator, which slides down behind the kept text.
		// Cutting "abcd" to 2 removes two elements and moves the zero from index 4 to 2.
		Data.RemoveAt(NewLen, Len() - NewLen, bAllowShrinking);
	}
}

void FString::LeftInline(int32 Count, bool bAllowShrinking)
{
	SetLength(ClampInt(Count, 0, Len()), bAllowShrinking);
}

void FString::LeftChopInline(int32 Count, bool bAllowShrinking)
{
	SetLength(ClampInt(Len() - Count, 0, Len()), bAllowShrinking);
}

void FString::RightInline(int32 Count, bool bAllowShrinking)
{
	RemoveAt(0, Len() - ClampInt(Count, 0, Len()), bAllowShrinking);
}

void FString::RightChopInline(int32 Count, bool bAllowShrinking)
{
	// Count goes in unchecked because RemoveAt clamps it.
	RemoveAt(0, Count, bAllowShrinking);
}

void FString::MidInline(int32 Start, int32 Count, bool bAllowShrinking)
{
	*this = Mid(Start, Count);
}

// An empty SubStr matches at the first position tried, so callers that need a real match must rule
// it out themselves. INDEX_NONE as StartPosition means the whole string in either direction.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = FCString::Strlen(SubStr);
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = StartPosition == INDEX_NONE ? 0 : ClampInt(StartPosition, 0, Len());
		for (int32 Index = First; Index + SubLen <= Len(); ++Index)
		{
			if (MatchesAt(**this + Index, SubStr, SubLen, SearchCase)) return Index;
		}
		return INDEX_NONE;
	}
	const int32 EndPosition = StartPosition == INDEX_NONE ? Len() : ClampInt(StartPosition, 0, Len());
	// Going backwards, StartPosition is the limit a match must end at, not where it begins.
	// Looking for "ab" in "abab" with StartPosition 3 starts at index 1 and finds 0, since the
	// match at 2 would end at 4. A SubStr longer than the range starts below zero and skips the
	// loop.
	for (int32 Index = EndPosition - SubLen; Index >= 0; --Index)
	{
		if (MatchesAt(**this + Index, SubStr, SubLen, SearchCase)) return Index;
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& Index) const
{
	for (Index = 0; Index < Len(); ++Index)
	{
		if (Data[Index] == Char) return true;
	}
	// The loop counter is the caller's variable, so a failed search has to overwrite the length
	// left in it.
	Index = INDEX_NONE;
	return false;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
	for (Index = Len() - 1; Index >= 0; --Index)
	{
		if (Data[Index] == Char) return true;
	}
	Index = INDEX_NONE;
	return false;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = FCString::Strlen(Prefix);
	// An empty prefix does not count as a match, so RemoveFromStart reports false for it.
	return PrefixLen > 0 && PrefixLen <= Len() && MatchesAt(**this, Prefix, PrefixLen, SearchCase);
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
	return StartsWith(*Prefix, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = FCString::Strlen(Suffix);
	return SuffixLen > 0 && SuffixLen <= Len() && MatchesAt(**this + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
	return EndsWith(*Suffix, SearchCase);
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase)) return false;
	RemoveAt(0, FCString::Strlen(Prefix));
	return true;
}

bool FString::RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase)
{
	return RemoveFromStart(*Prefix, SearchCase);
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase)) return false;
	LeftChopInline(FCString::Strlen(Suffix));
	return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase)
{
	return RemoveFromEnd(*Suffix, SearchCase);
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = FCString::Strlen(From);
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
	const int32 ToLen = FCString::Strlen(To);
	// The result is built apart from this string, so From and To may point into it, and replaced
	// text is not scanned again: turning "a" into "aa" ends after one pass.
	FString Result;
	int32 Replaced = 0;
	// Marks where the text not yet copied begins. Replacing "ab" by "-" in "xaby" matches at 1,
	// appends "x" and "-", sets this to 3, and the tail "y" follows after the loop.
	int32 Copied = 0;
	for (int32 Index = 0; Index + FromLen <= Len();)
	{
		if (MatchesAt(**this + Index, From, FromLen, SearchCase))
		{
			Result.Append(**this + Copied, Index - Copied);
			Result.Append(To, ToLen);
			Index += FromLen;
			Copied = Index;
			++Replaced;
		}
		else
		{
			++Index;
		}
	}
	// Without a match the string keeps its own array and nothing is assigned.
	if (Replaced > 0)
	{
		Result.Append(**this + Copied, Len() - Copied);
		*this = MoveTemp(Result);
	}
	return Replaced;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
	// Ignoring case folds both sides for the comparison only; To is written exactly as given.
	const TCHAR LowerFrom = FChar::ToLower(From);
	for (TCHAR& Char : *this)
	{
		const bool bMatch = SearchCase == ESearchCase::CaseSensitive ? Char == From : FChar::ToLower(Char) == LowerFrom;
		if (bMatch) Char = To;
	}
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Index = Find(*InS, SearchCase, SearchDir);
	// Find reports an empty separator as found, so it is turned down here. On failure neither
	// output is written.
	if (Index == INDEX_NONE || InS.IsEmpty())
	{
		return false;
	}
	// Compute both before writing: an output may alias this string.
	FString NewLeft = Left(Index);
	FString NewRight = Mid(Index + InS.Len());
	if (LeftS) *LeftS = MoveTemp(NewLeft);
	if (RightS) *RightS = MoveTemp(NewRight);
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	return ParseIntoArray(OutArray, &Delimiter, 1, bCullEmpty);
}

// Discards what OutArray held. Delimiters are compared with case, and empty ones are passed over.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool bCullEmpty) const
{
	OutArray.Reset();
	int32 PieceStart = 0;
	// Captures PieceStart by reference, so each call sees the start set after the last delimiter.
	const auto AddPiece = [&](int32 PieceEnd) {
		if (!bCullEmpty || PieceEnd > PieceStart)
		{
			OutArray.Add(FString(PieceEnd - PieceStart, **this + PieceStart));
		}
	};
	for (int32 Index = 0; Index < Len();)
	{
		int32 MatchedLen = 0;
		// The first delimiter in array order that matches wins, so one that begins with another
		// must come before it.
		for (int32 Delim = 0; Delim < NumDelims && MatchedLen == 0; ++Delim)
		{
			const int32 DelimLen = FCString::Strlen(DelimArray[Delim]);
			if (DelimLen > 0 && Index + DelimLen <= Len() && MatchesAt(**this + Index, DelimArray[Delim], DelimLen, ESearchCase::CaseSensitive))
			{
				MatchedLen = DelimLen;
			}
		}
		if (MatchedLen > 0)
		{
			AddPiece(Index);
			Index += MatchedLen;
			PieceStart = Index;
		}
		else
		{
			++Index;
		}
	}
	// The piece after the last delimiter is added here. Splitting "a,b," on a comma gives "a", "b"
	// and an empty piece unless bCullEmpty is set, whereas an empty string gives no pieces either
	// way.
	if (!IsEmpty())
	{
		AddPiece(Len());
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim, bool bCullEmpty) const
{
	// Each whitespace character is a delimiter of its own, so two spaces in a row produce an empty
	// piece unless bCullEmpty is set.
	const TCHAR* Delims[] = { TEXT(" "), TEXT("\t"), TEXT("\r"), TEXT("\n"), ExtraDelim ? ExtraDelim : TEXT("") };
	return ParseIntoArray(OutArray, Delims, int32(UE_ARRAY_COUNT(Delims)), bCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	// The two-character line end must come first. If a lone carriage return matched before it, the
	// line feed would count as a second break and add an empty line.
	const TCHAR* Delims[] = { TEXT("\r\n"), TEXT("\n"), TEXT("\r") };
	return ParseIntoArray(OutArray, Delims, int32(UE_ARRAY_COUNT(Delims)), bCullEmpty);
}

FString FString::TrimStart() const&
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const&
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
}

FString FString::TrimStartAndEnd() const&
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

void FString::TrimStartInline()
{
	int32 Count = 0;
	while (Count < Len() && FChar::IsWhitespace(Data[Count])) ++Count;
	RemoveAt(0, Count);
}

void FString::TrimEndInline()
{
	int32 NewLen = Len();
	while (NewLen > 0 && FChar::IsWhitespace(Data[NewLen - 1])) --NewLen;
	SetLength(NewLen, true);
}

void FString::TrimStartAndEndInline()
{
	// The end goes first, so that removing the start has fewer characters to shift.
	TrimEndInline();
	TrimStartInline();
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	FString Result(*this);
	Result.TrimQuotesInline(bQuotesRemoved);
	return Result;
}

// Takes at most one quote from each end, and the two need not be a pair.
void FString::TrimQuotesInline(bool* bQuotesRemoved)
{
	bool bRemoved = false;
	if (Len() > 0 && Data[0] == '"')
	{
		RemoveAt(0);
		bRemoved = true;
	}
	// The length is read again, since a text that was a single quote is empty by now.
	if (Len() > 0 && Data[Len() - 1] == '"')
	{
		LeftChopInline(1);
		bRemoved = true;
	}
	if (bQuotesRemoved)
	{
		*bQuotesRemoved = bRemoved;
	}
}

namespace
{
// Each special character and its escape sequence.
const TCHAR EscapedChars[][2] = { { '\\', '\\' }, { '\n', 'n' }, { '\r', 'r' }, { '\t', 't' }, { '\'', '\'' }, { '"', '"' } };

// A null list means that every special character is picked.
bool IsPicked(const TArray<TCHAR>* Chars, TCHAR Char)
{
	if (!Chars) return true;
	for (const TCHAR Picked : *Chars)
	{
		if (Picked == Char) return true;
	}
	return false;
}
} // namespace

FString FString::ReplaceCharWithEscapedChar(const TArray<TCHAR>* Chars) const
{
	FString Result;
	Result.Reserve(Len());
	for (const TCHAR Char : *this)
	{
		const TCHAR* Escape = nullptr;
		for (const auto& Pair : EscapedChars)
		{
			if (Pair[0] == Char && IsPicked(Chars, Char)) Escape = Pair;
		}
		if (Escape)
		{
			Result.AppendChar('\\');
			Result.AppendChar(Escape[1]);
		}
		else
		{
			Result.AppendChar(Char);
		}
	}
	return Result;
}

FString FString::ReplaceEscapedCharWithChar(const TArray<TCHAR>* Chars) const
{
	FString Result;
	Result.Reserve(Len());
	for (int32 Index = 0; Index < Len(); ++Index)
	{
		const TCHAR* Unescaped = nullptr;
		// A backslash at the very end, or before a character with no picked escape, is copied as
		// it is.
		if (Data[Index] == '\\' && Index + 1 < Len())
		{
			for (const auto& Pair : EscapedChars)
			{
				if (Pair[1] == Data[Index + 1] && IsPicked(Chars, Pair[0])) Unescaped = Pair;
			}
		}
		if (Unescaped)
		{
			Result.AppendChar(Unescaped[0]);
			// Skips the second character too, so that it cannot start another escape. Two
			// backslashes and an 'n' become one backslash and an 'n', not a backslash and a line
			// feed.
			++Index;
		}
		else
		{
			Result.AppendChar(Data[Index]);
		}
	}
	return Result;
}

FString FString::ToUpper() const&
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const&
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : *this) Char = FChar::ToUpper(Char);
}

void FString::ToLowerInline()
{
	for (TCHAR& Char : *this) Char = FChar::ToLower(Char);
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	InsertAt(Index, Chr(Character));
}

void FString::InsertAt(int32 Index, const FString& Characters)
{
	if (Characters.IsEmpty())
	{
		return;
	}
	if (&Characters == this)
	{
		// Opening the gap would shift or move the very characters to be inserted, so they are
		// copied first.
		InsertAt(Index, FString(Characters));
		return;
	}
	// An empty string may have no terminator to insert in front of; assignment brings one along.
	if (IsEmpty())
	{
		*this = Characters;
		return;
	}
	Index = ClampInt(Index, 0, Len());
	Data.InsertUninitialized(Index, Characters.Len());
	std::memcpy(Data.GetData() + Index, *Characters, SIZE_T(Characters.Len()) * sizeof(TCHAR));
}

void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	// A negative Index becomes 0 without reducing Count, unlike the start of Mid: RemoveAt(-2, 3)
	// removes the first three characters.
	Index = ClampInt(Index, 0, Len());
	Count = ClampInt(Count, 0, Len() - Index);
	if (Count == Len())
	{
		// Removing everything goes through SetLength, so that the terminator goes as well.
		SetLength(0, bAllowShrinking);
	}
	else if (Count > 0)
	{
		Data.RemoveAt(Index, Count, bAllowShrinking);
	}
}

// A text that already has ChCount characters or more comes back uncut.
FString FString::LeftPad(int32 ChCount) const
{
	const int32 Padding = ChCount - Len();
	return Padding > 0 ? ChrN(Padding, ' ') + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
	const int32 Padding = ChCount - Len();
	return Padding > 0 ? *this + ChrN(Padding, ' ') : *this;
}

FString FString::Reverse() const
{
	FString Result(*this);
	Result.ReverseString();
	return Result;
}

void FString::ReverseString()
{
	for (int32 Low = 0, High = Len() - 1; Low < High; ++Low, --High)
	{
		const TCHAR Swap = Data[Low];
		Data[Low] = Data[High];
		Data[High] = Swap;
	}
}

FString FString::Chr(TCHAR Char)
{
	return ChrN(1, Char);
}

FString FString::ChrN(int32 NumCharacters, TCHAR Char)
{
	FString Result;
	// A zero character gives an empty string, as it would read as a terminator.
	if (NumCharacters > 0 && Char != 0)
	{
		Result.Data.AddUninitialized(NumCharacters + 1);
		for (int32 Index = 0; Index < NumCharacters; ++Index) Result.Data[Index] = Char;
		Result.Data[NumCharacters] = 0;
	}
	return Result;
}

FString FString::FromInt(int32 Number)
{
	return Printf(TEXT("%d"), Number);
}

// Prints six fractional digits, then strips trailing zeros down to the minimum. With a minimum of
// 1, 2.0 goes from "2.000000" to "2.0"; with 0 it becomes "2". Anything beyond the sixth digit is
// lost to rounding.
FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	FString Result = Printf(TEXT("%f"), InFloat);
	if (!Result.IsNumeric())
	{
		return Result; // inf or nan
	}
	int32 Point = INDEX_NONE;
	Result.FindChar('.', Point);
	int32 Kept = Result.Len();
	while (Kept > Point + 1 + InMinFractionalDigits && Result[Kept - 1] == '0') --Kept;
	if (Kept == Point + 1 && InMinFractionalDigits <= 0)
	{
		--Kept; // no fractional digit wanted: drop the point too
	}
	Result.LeftInline(Kept);
	// Pads only when more digits are wanted than were printed: a minimum of 8 adds two zeros to
	// the six.
	for (int32 Digits = Kept > Point ? Kept - Point - 1 : 0; Digits < InMinFractionalDigits; ++Digits)
	{
		Result.AppendChar('0');
	}
	// Judged on the printed digits rather than on InFloat, so a tiny negative number that rounds
	// to "-0.0" loses its sign too.
	const bool bOnlyZeros = [&] {
		for (const TCHAR Char : Result)
		{
			if (FChar::IsDigit(Char) && Char != '0') return false;
		}
		return true;
	}();
	if (Result[0] == '-' && bOnlyZeros)
	{
		Result.RemoveAt(0); // no negative zero
	}
	return Result;
}

FString FString::Concat(const TCHAR* Lhs, int32 LhsLen, const TCHAR* Rhs, int32 RhsLen)
{
	FString Result;
	// Reserving the full length up front spares the second Append from growing the array.
	Result.Reserve(LhsLen + RhsLen);
	Result.Append(Lhs, LhsLen);
	Result.Append(Rhs, RhsLen);
	return Result;
}

uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over the case-folded code units.
	uint32 Hash = 0x811C9DC5u;
	for (const TCHAR Char : String)
	{
		// Folding gives "Abc" and "abc" the same hash, which a lookup that ignores case depends
		// on.
		Hash = (Hash ^ uint32(FChar::ToLower(Char))) * 0x01000193u;
	}
	return Hash;
}
