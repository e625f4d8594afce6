#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "Templates/Tuple.h"
#include "Templates/UniquePtr.h"
#include "UObject/NameTypes.h"

// The text of one config value as the file gave it (quotes removed from a quoted string; a struct or array value
// such as "(A=1,B="x")" kept whole, for the property-text importer).
class CORE_API FConfigValue
{
public:
	FConfigValue() = default;
	explicit FConfigValue(const FString& InValue) : Value(InValue) {}

	const FString& GetValue() const { return Value; }

	bool operator==(const FConfigValue& Other) const { return Value == Other.Value; }

private:
	FString Value;
};

// The keys and values of one [Section], in file order; a key may repeat (array entries). Keys ignore case.
class CORE_API FConfigSection
{
public:
	using FPair = TPair<FName, FConfigValue>;

	// The first value of the key, or null.
	const FConfigValue* Find(FName Key) const;
	FConfigValue* Find(FName Key);
	// Every value of the key: in file order with bMaintainOrder, else last first (as the engine's multi-map).
	void MultiFind(FName Key, TArray<FConfigValue>& OutValues, bool bMaintainOrder = false) const;
	bool Contains(FName Key) const { return Find(Key) != nullptr; }
	int32 Num() const { return Pairs.Num(); }

	void Add(FName Key, const FString& Value);
	// Adds the pair unless the key already holds that value.
	void AddUnique(FName Key, const FString& Value);
	// Leaves the key with this one value, where its first value stood (at the end when it had none).
	void Set(FName Key, const FString& Value);
	// Removes every value of the key; returns how many went.
	int32 Remove(FName Key);
	// Removes the first pair with this key and value; returns 1 when one went.
	int32 RemoveSingle(FName Key, const FString& Value);

	const FPair* begin() const { return Pairs.GetData(); }
	const FPair* end() const { return Pairs.GetData() + Pairs.Num(); }

private:
	TArray<FPair> Pairs;
};

// One config file as the engine sees it: the sections of every layer of its hierarchy, merged. Section names
// ignore case.
//
// A layer's lines: "[Section]"; "; comment" and "# comment"; "Key=Value" (the first such line of a layer replaces
// what earlier layers gave the key, later ones in the same layer add to it); "+Key=Value" (adds unless present);
// ".Key=Value" (adds, duplicates allowed); "-Key=Value" (removes that value); "!Key=" (removes every value). A
// value in double quotes loses them, with \" \' \\ \n \r \t unescaped; nothing may follow the closing quote.
// Values match without regard to case for '+' and '-', as the engine's do. A line that fits none of these (and
// every key below a broken section header) prints one message to stderr naming the file and line, and is
// skipped. Values are never expanded or trimmed inside; lines do not continue onto the next.
class CORE_API FConfigFile : public TMap<FString, FConfigSection>
{
public:
	// The files applied so far, lowest layer first.
	TArray<FString> SourceFiles;

	// Replaces the contents with one file; false when it cannot be read.
	bool Read(const FString& Filename);
	// Applies one more layer from a file; false when it cannot be read (the contents stay as they were).
	bool Combine(const FString& Filename);
	// Applies one more layer from text; SourceName names it in messages.
	void ProcessInputFileContents(const FString& Contents, const FString& SourceName);

	const FConfigSection* FindSection(const FString& SectionName) const { return Find(SectionName); }
};

// Every config file of the process, by name: "Engine", "Game" and "Input" (GEngineIni, GGameIni, GInputIni) and
// any other base name load their hierarchy on first use; a path to an .ini file loads that file alone.
class CORE_API FConfigCacheIni
{
public:
	// (Re)loads the Engine, Game and Input hierarchies into GConfig, taking overrides from the command line.
	static void InitializeConfigSystem();

	// Builds the file BaseIniName from <root>/Engine/Config/Base<Name>.ini, then <root>/Config/Default<Name>.ini,
	// then OverrideFile, which defaults to -<Name>Ini=<path> on the command line. Missing layers are skipped.
	// OutFinalIniFilename receives the name to pass to the getters. False when no layer could be read.
	// ConfigSystem defaults to GConfig.
	static bool LoadGlobalIniFile(FString& OutFinalIniFilename, const TCHAR* BaseIniName, const TCHAR* OverrideFile = nullptr, FConfigCacheIni* ConfigSystem = nullptr);

	FConfigCacheIni() = default;
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	// The file, loading it on first use; null for a path that cannot be read unless CreateIfNotFound.
	FConfigFile* Find(const FString& Filename, bool CreateIfNotFound = false);
	// The section, or null; Force creates a missing one (not allowed with Const).
	FConfigSection* GetSectionPrivate(const TCHAR* Section, bool Force, bool Const, const FString& Filename);

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	// The value as display text, not localised.
	bool GetText(const TCHAR* Section, const TCHAR* Key, FText& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	// "True", "Yes", "On" and non-zero numbers are true, ignoring case.
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	// Every value of the key in file order; returns their count.
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename);
	// The section as "Key=Value" lines in file order.
	bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename);
	bool GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames);
	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);

	// Setters change the loaded file only; nothing is written to disk. SetString and the other single-value
	// setters leave the key with that one value.
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	void SetText(const TCHAR* Section, const TCHAR* Key, const FText& Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename);

private:
	TMap<FString, TUniquePtr<FConfigFile>> Files;
};

extern CORE_API FConfigCacheIni* GConfig;
extern CORE_API FString GEngineIni;
extern CORE_API FString GGameIni;
extern CORE_API FString GInputIni;
