/*
 * Reads layered ini text into sections of ordered key/value pairs and serves typed reads and
 * writes on them from a cache. A lookup goes from the cache to a file, loading it on first use,
 * then to a section and then to its pairs; a key may occur more than once, which is how arrays are
 * held. Loading feeds lines to a parser that applies them to what the file already contains, so
 * later layers override or edit earlier ones. Scalar getters and setters convert to and from text
 * around the string versions.
 */
#include "Misc/ConfigCacheIni.h"

#include "Containers/Set.h"
#include "Containers/StringConv.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"

#include <stdio.h>

// These are cache keys, not paths. Having no slash or dot, they make FConfigCacheIni::Find load
// the layered files of that name.
FString GEngineIni = TEXT("Engine");
FString GGameIni = TEXT("Game");
FString GInputIni = TEXT("Input");

namespace
{
	FConfigCacheIni& GetProcessConfig()
	{
		static FConfigCacheIni Config;
		return Config;
	}
}

FConfigCacheIni* GConfig = &GetProcessConfig();

// ---------------------------------------------------------------------------------------------------------------
// FConfigSection

const FConfigValue* FConfigSection::Find(FName Key) const
{
	// Returns the first match, so for a key with several values the earliest one is seen by
	// single-value reads.
	for (const FPair& Pair : Pairs)
	{
		if (Pair.Key == Key)
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

FConfigValue* FConfigSection::Find(FName Key)
{
	// Reuses the const search. Casting the result back is legitimate because this object is itself
	// not const.
	return const_cast<FConfigValue*>(static_cast<const FConfigSection*>(this)->Find(Key));
}

// Appends to OutValues without clearing it. With bMaintainOrder false the new values come last to
// first.
void FConfigSection::MultiFind(FName Key, TArray<FConfigValue>& OutValues, bool bMaintainOrder) const
{
	const int32 FirstNew = OutValues.Num();
	for (const FPair& Pair : Pairs)
	{
		if (Pair.Key == Key)
		{
			OutValues.Add(Pair.Value);
		}
	}
	if (!bMaintainOrder)
	{
		// Reverses only the part added by this call, starting at FirstNew, so that values the
		// caller already had keep their places.
		for (int32 Low = FirstNew, High = OutValues.Num() - 1; Low < High; ++Low, --High)
		{
			Swap(OutValues[Low], OutValues[High]);
		}
	}
}

void FConfigSection::Add(FName Key, const FString& Value)
{
	Pairs.Add(FPair(Key, FConfigValue(Value)));
}

// Skips the pair only if key and value both match, so a key can still collect different values.
void FConfigSection::AddUnique(FName Key, const FString& Value)
{
	const FConfigValue NewValue(Value);
	for (const FPair& Pair : Pairs)
	{
		if (Pair.Key == Key && Pair.Value == NewValue)
		{
			return;
		}
	}
	Add(Key, Value);
}

// Leaves exactly one pair for the key, at the place of its first occurrence: A=1, B=2, A=3 becomes
// A=9, B=2 after setting A to 9.
void FConfigSection::Set(FName Key, const FString& Value)
{
	FConfigValue* First = Find(Key);
	if (!First)
	{
		Add(Key, Value);
		return;
	}
	*First = FConfigValue(Value);
	bool bSeenFirst = false;
	// The predicate carries state and relies on being called from front to back: the first match,
	// just overwritten, is kept and later ones go.
	Pairs.RemoveAll([Key, &bSeenFirst](const FPair& Pair)
	{
		if (!(Pair.Key == Key))
		{
			return false;
		}
		const bool bRemove = bSeenFirst;
		bSeenFirst = true;
		return bRemove;
	});
}

int32 FConfigSection::Remove(FName Key)
{
	return Pairs.RemoveAll([Key](const FPair& Pair) { return Pair.Key == Key; });
}

// Removes the first pair that matches in both key and value and returns 1, or 0 if there was none.
// Equal pairs further on stay.
int32 FConfigSection::RemoveSingle(FName Key, const FString& Value)
{
	const FConfigValue OldValue(Value);
	for (int32 Index = 0; Index < Pairs.Num(); ++Index)
	{
		if (Pairs[Index].Key == Key && Pairs[Index].Value == OldValue)
		{
			Pairs.RemoveAt(Index);
			return 1;
		}
	}
	return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// FConfigFile

namespace
{
	// Applies the lines of one layer to a config file, reporting the lines it cannot read.
	class FConfigLayerParser
	{
	public:
		// Both arguments are held by reference and must outlive the parser. It serves a single
		// layer, because AssignedKeys has to start out empty for the next.
		FConfigLayerParser(FConfigFile& InFile, const FString& InSourceName) : File(InFile), SourceName(InSourceName) {}

		void ParseLine(const FString& RawLine, int32 LineNumber)
		{
			const FString Line = RawLine.TrimStartAndEnd();
			// A comment sign counts only at the start of a line; a semicolon behind a value is
			// part of that value.
			if (Line.IsEmpty() || Line[0] == TEXT(';') || Line[0] == TEXT('#'))
			{
				return;
			}
			if (Line[0] == TEXT('['))
			{
				ParseSectionHeader(Line, LineNumber);
				return;
			}
			ParseKeyLine(Line, LineNumber);
		}

	private:
		FConfigFile& File;
		const FString& SourceName;
		// Empty while no valid header is in force, in which case key lines are reported and
		// skipped.
		FString SectionName;
		// "Section\nKey" of every key this layer has already assigned with a plain "Key=Value".
		TSet<FString> AssignedKeys;

		void Report(int32 LineNumber, const char* Problem) const
		{
			fprintf(stderr, "%s:%d: %s; line skipped\n", TCHAR_TO_UTF8(*SourceName), LineNumber, Problem);
		}

		void ParseSectionHeader(const FString& Line, int32 LineNumber)
		{
			// An unclosed header and an empty one such as "[]" both end up with an empty name and
			// are rejected together below.
			const bool bClosed = Line.Len() >= 2 && Line[Line.Len() - 1] == TEXT(']');
			const FString Name = bClosed ? Line.Mid(1, Line.Len() - 2).TrimStartAndEnd() : FString();
			// The keys below a broken header belong to no section we know, so they are not added to the last one.
			SectionName = Name;
			if (Name.IsEmpty())
			{
				Report(LineNumber, "malformed section header");
				return;
			}
			// Creates the section at once, so it exists even if no keys follow.
			File.FindOrAdd(SectionName);
		}

		void ParseKeyLine(const FString& Line, int32 LineNumber)
		{
			if (SectionName.IsEmpty())
			{
				Report(LineNumber, "key outside any [section]");
				return;
			}
			FString Key;
			FString RawValue;
			// The equals sign is needed for the commands too: "!Paths=" clears a key, while
			// "!Paths" alone is reported.
			if (!Line.Split(TEXT("="), &Key, &RawValue, ESearchCase::CaseSensitive))
			{
				Report(LineNumber, "expected Key=Value");
				return;
			}
			Key.TrimEndInline();
			// The line is already trimmed, so the first character is the command if there is one:
			// "+Paths=X" becomes command + and key Paths.
			const TCHAR Command = Key.IsEmpty() ? TCHAR(0) : Key[0];
			const bool bHasCommand = Command == TEXT('+') || Command == TEXT('-') || Command == TEXT('.') || Command == TEXT('!');
			if (bHasCommand)
			{
				Key = Key.Mid(1).TrimStart();
			}
			if (Key.IsEmpty())
			{
				Report(LineNumber, "empty key");
				return;
			}
			FString Value;
			if (!UnquoteValue(RawValue.TrimStartAndEnd(), Value))
			{
				Report(LineNumber, "malformed quoted value");
				return;
			}
			Apply(bHasCommand ? Command : TEXT('='), FName(*Key), Value);
		}

		// A value in double quotes is unescaped; anything else stands as written. False when the quotes do not close
		// or text follows them.
		static bool UnquoteValue(const FString& RawValue, FString& OutValue)
		{
			if (RawValue.IsEmpty() || RawValue[0] != TEXT('"'))
			{
				OutValue = RawValue;
				return true;
			}
			OutValue.Reset();
			for (int32 Index = 1; Index < RawValue.Len(); ++Index)
			{
				const TCHAR Char = RawValue[Index];
				if (Char == TEXT('"'))
				{
					// The closing quote must be the last character, so "a" followed by more text
					// is refused.
					return Index == RawValue.Len() - 1;
				}
				// A backslash at the very end has nothing to escape. Treating it as plain text
				// keeps the ++Index below within the string, and the missing quote then makes the
				// function return false.
				if (Char != TEXT('\\') || Index + 1 == RawValue.Len())
				{
					OutValue += Char;
					continue;
				}
				const TCHAR Escaped = RawValue[++Index];
				switch (Escaped)
				{
				case TEXT('n'): OutValue += TEXT('\n'); break;
				case TEXT('r'): OutValue += TEXT('\r'); break;
				case TEXT('t'): OutValue += TEXT('\t'); break;
				case TEXT('"'):
				case TEXT('\''):
				case TEXT('\\'): OutValue += Escaped; break;
				// An unknown escape keeps its backslash, so \D stays \D.
				default: OutValue += TEXT('\\'); OutValue += Escaped; break;
				}
			}
			return false;
		}

		// Commands edit the values left by earlier lines and layers: + adds if absent, . adds
		// regardless, - removes one matching pair and ! removes the key. For - and + the value
		// must match exactly to count as present; ! ignores it.
		void Apply(TCHAR Command, FName Key, const FString& Value)
		{
			FConfigSection& Section = File.FindOrAdd(SectionName);
			switch (Command)
			{
			case TEXT('+'): Section.AddUnique(Key, Value); break;
			case TEXT('.'): Section.Add(Key, Value); break;
			case TEXT('-'): Section.RemoveSingle(Key, Value); break;
			case TEXT('!'): Section.Remove(Key); break;
			default:
			{
				bool bAlreadyAssigned = false;
				// The first plain assignment in a layer replaces what was there, and repeats in
				// the same layer append. If an earlier layer has Paths=A and this one has Paths=B
				// and Paths=C, the result is B, C. Commands are not recorded, so a plain line
				// after "+Paths=X" still replaces X.
				AssignedKeys.Add(SectionName + TEXT("\n") + Key.ToString(), &bAlreadyAssigned);
				if (bAlreadyAssigned)
				{
					Section.Add(Key, Value);
				}
				else
				{
					Section.Set(Key, Value);
				}
				break;
			}
			}
		}
	};
}

// Replaces the contents with one file. Loading comes first, so a file that cannot be read leaves
// the old contents and source list as they were.
bool FConfigFile::Read(const FString& Filename)
{
	FString Contents;
	if (!FFileHelper::LoadFileToString(Contents, *Filename))
	{
		return false;
	}
	Empty();
	SourceFiles.Reset();
	ProcessInputFileContents(Contents, Filename);
	SourceFiles.Add(Filename);
	return true;
}

// Applies a file on top of the present contents. The order of calls is therefore the order of
// precedence, with the last one strongest.
bool FConfigFile::Combine(const FString& Filename)
{
	FString Contents;
	if (!FFileHelper::LoadFileToString(Contents, *Filename))
	{
		return false;
	}
	ProcessInputFileContents(Contents, Filename);
	SourceFiles.Add(Filename);
	return true;
}

void FConfigFile::ProcessInputFileContents(const FString& Contents, const FString& SourceName)
{
	FConfigLayerParser Parser(*this, SourceName);
	int32 LineNumber = 1;
	int32 LineStart = 0;
	// The index runs up to and including Len so that the end of the text closes the last line even
	// without a newline. After a final newline this yields one empty line, which the parser skips.
	for (int32 Index = 0; Index <= Contents.Len(); ++Index)
	{
		if (Index < Contents.Len() && Contents[Index] != TEXT('\n'))
		{
			continue;
		}
		Parser.ParseLine(Contents.Mid(LineStart, Index - LineStart), LineNumber);
		LineStart = Index + 1;
		++LineNumber;
	}
}

// ---------------------------------------------------------------------------------------------------------------
// FConfigCacheIni

namespace
{
	// Tells a bare name such as Engine, which stands for a set of layers, from a path to a single
	// file.
	bool IsHierarchyName(const FString& Filename)
	{
		return !Filename.IsEmpty() && !Filename.Contains(TEXT("/")) && !Filename.Contains(TEXT("\\")) && !Filename.Contains(TEXT("."));
	}
}

void FConfigCacheIni::InitializeConfigSystem()
{
	LoadGlobalIniFile(GEngineIni, TEXT("Engine"));
	LoadGlobalIniFile(GGameIni, TEXT("Game"));
	LoadGlobalIniFile(GInputIni, TEXT("Input"));
}

// Builds Name from the Base file, then the Default file, then an optional override, and stores it
// under that name. The entry is stored even when no layer could be read; only the return value
// tells. A null ConfigSystem means GConfig.
bool FConfigCacheIni::LoadGlobalIniFile(FString& OutFinalIniFilename, const TCHAR* BaseIniName, const TCHAR* OverrideFile, FConfigCacheIni* ConfigSystem)
{
	FConfigCacheIni& Config = ConfigSystem ? *ConfigSystem : *GConfig;
	const FString Name = BaseIniName;
	FString CommandLineOverride;
	// An override passed by the caller wins over one on the command line, which for Engine is
	// written EngineIni=path.
	if (!OverrideFile && FParse::Value(FCommandLine::Get(), *(Name + TEXT("Ini=")), CommandLineOverride))
	{
		// Points into CommandLineOverride, which must therefore stay alive and unchanged until the
		// override is combined.
		OverrideFile = *CommandLineOverride;
	}

	FConfigFile File;
	// The |= operator does not short-circuit, so a layer is loaded whether or not an earlier one
	// was found.
	bool bAnyLayerRead = false;
	bAnyLayerRead |= File.Combine(FPaths::EngineConfigDir() + TEXT("Base") + Name + TEXT(".ini"));
	bAnyLayerRead |= File.Combine(FPaths::ProjectConfigDir() + TEXT("Default") + Name + TEXT(".ini"));
	if (OverrideFile && *OverrideFile)
	{
		bAnyLayerRead |= File.Combine(OverrideFile);
	}
	// A reload keeps the object, so that pointers handed out before stay valid.
	TUniquePtr<FConfigFile>& Slot = Config.Files.FindOrAdd(Name);
	if (!Slot)
	{
		Slot = MakeUnique<FConfigFile>();
	}
	*Slot = MoveTemp(File);
	OutFinalIniFilename = Name;
	return bAnyLayerRead;
}

// Tries the cache, then the layered load for a bare name, then the path itself. A bare name gives
// a file even if no layer exists, whatever CreateIfNotFound says.
FConfigFile* FConfigCacheIni::Find(const FString& Filename, bool CreateIfNotFound)
{
	if (TUniquePtr<FConfigFile>* Existing = Files.Find(Filename))
	{
		return Existing->Get();
	}
	if (IsHierarchyName(Filename))
	{
		FString FinalName;
		// Passing this loads into the cache being searched, which need not be GConfig; the lookup
		// below depends on that.
		LoadGlobalIniFile(FinalName, *Filename, nullptr, this);
		return Files.FindChecked(FinalName).Get();
	}
	TUniquePtr<FConfigFile> File = MakeUnique<FConfigFile>();
	// A path that cannot be read is not cached unless CreateIfNotFound is set, so a later call
	// tries the disk again. With the flag set, an empty file is stored.
	if (!File->Read(Filename) && !CreateIfNotFound)
	{
		return nullptr;
	}
	return Files.Add(Filename, MoveTemp(File)).Get();
}

// Creates a missing file entry or section only with Force set and Const clear. The getters pass
// false and true, so asking for an unknown section does not add it.
FConfigSection* FConfigCacheIni::GetSectionPrivate(const TCHAR* Section, bool Force, bool Const, const FString& Filename)
{
	FConfigFile* File = Find(Filename, Force && !Const);
	if (!File)
	{
		return nullptr;
	}
	FConfigSection* Found = File->Find(Section);
	if (!Found && Force && !Const)
	{
		Found = &File->Add(Section, FConfigSection());
	}
	return Found;
}

// Value is written only on success, so a caller can put a default in it beforehand. The scalar
// getters below keep the same rule.
bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	const FConfigSection* Found = GetSectionPrivate(Section, false, true, Filename);
	const FConfigValue* ConfigValue = Found ? Found->Find(FName(Key)) : nullptr;
	if (!ConfigValue)
	{
		return false;
	}
	Value = ConfigValue->GetValue();
	return true;
}

bool FConfigCacheIni::GetText(const TCHAR* Section, const TCHAR* Key, FText& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FText::FromString(MoveTemp(Text));
	return true;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	// The result says that the key exists, not that its text is a number: "abc" gives 0 and true,
	// and values out of range are clamped to int32.
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atof(*Text);
	return true;
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atod(*Text);
	return true;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::ToBool(*Text);
	return true;
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename)
{
	// Cleared before the lookup, so unlike the scalar getters a missing section or key leaves the
	// output empty.
	Value.Reset();
	const FConfigSection* Found = GetSectionPrivate(Section, false, true, Filename);
	if (!Found)
	{
		return 0;
	}
	TArray<FConfigValue> Values;
	Found->MultiFind(FName(Key), Values, true);
	for (const FConfigValue& Entry : Values)
	{
		Value.Add(Entry.GetValue());
	}
	return Value.Num();
}

bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	Result.Reset();
	const FConfigSection* Found = GetSectionPrivate(Section, false, true, Filename);
	if (!Found)
	{
		return false;
	}
	for (const FConfigSection::FPair& Pair : *Found)
	{
		// Values are written as stored, without restoring quotes or escapes, and a repeated key
		// gives one entry per pair.
		Result.Add(Pair.Key.ToString() + TEXT("=") + Pair.Value.GetValue());
	}
	return true;
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames)
{
	OutSectionNames.Reset();
	const FConfigFile* File = Find(Filename);
	if (!File)
	{
		return false;
	}
	for (const auto& Pair : *File)
	{
		OutSectionNames.Add(Pair.Key);
	}
	return true;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	return GetSectionPrivate(Section, false, true, Filename) != nullptr;
}

// Creates the file entry and section if needed. Since it uses Set, a key that held several values
// is left with this one.
void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	if (FConfigSection* Found = GetSectionPrivate(Section, true, false, Filename))
	{
		Found->Set(FName(Key), Value);
	}
}

void FConfigCacheIni::SetText(const TCHAR* Section, const TCHAR* Key, const FText& Value, const FString& Filename)
{
	SetString(Section, Key, *Value.ToString(), Filename);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::FromInt(Value), Filename);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	// Nine significant digits read back as the same float.
	SetString(Section, Key, *FString::Printf(TEXT("%.9g"), double(Value)), Filename);
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	// Seventeen significant digits are enough for a double to read back unchanged.
	SetString(Section, Key, *FString::Printf(TEXT("%.17g"), Value), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	// Both words are among those ToBool recognises, ignoring case.
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename)
{
	if (FConfigSection* Found = GetSectionPrivate(Section, true, false, Filename))
	{
		const FName KeyName(Key);
		// The old values go first, so the array replaces them and keeps its duplicates and order.
		// An empty array leaves the section without the key.
		Found->Remove(KeyName);
		for (const FString& Entry : Value)
		{
			Found->Add(KeyName, Entry);
		}
	}
}
