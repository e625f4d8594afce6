#include "UObject/TextAssetLoader.h"

#include "MalformedInput.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PropertyTextImport.h"
#include "UObject/UnrealType.h"

namespace
{
	struct FAssetLine
	{
		int32 Number = 0;
		bool bAppend = false;
		FString Key;
		FString Value;
	};

	bool IsIgnored(const FString& Line)
	{
		return Line.IsEmpty() || Line[0] == TEXT(';');
	}

	// "[+]Key=Value"; false when the line has no '=' or no key.
	bool SplitLine(const FString& Line, FAssetLine& Out)
	{
		FString Key;
		FString Value;
		if (!Line.Split(TEXT("="), &Key, &Value, ESearchCase::CaseSensitive))
		{
			return false;
		}
		Out.bAppend = Key.StartsWith(TEXT("+"));
		Out.Key = (Out.bAppend ? Key.RightChop(1) : Key).TrimStartAndEnd();
		Out.Value = Value.TrimStartAndEnd();
		return !Out.Key.IsEmpty();
	}

	// The asset's lines, comments and blank lines dropped; false (after the message) on a line that is not "Key=Value".
	bool ReadLines(const FString& Filename, TArray<FAssetLine>& OutLines)
	{
		TArray<FString> Lines;
		if (!FFileHelper::LoadFileToStringArray(Lines, *Filename))
		{
			ReportMalformed(Filename, TEXT("cannot be read"));
			return false;
		}
		for (int32 Index = 0; Index < Lines.Num(); ++Index)
		{
			const FString Line = Lines[Index].TrimStartAndEnd();
			if (IsIgnored(Line))
			{
				continue;
			}
			FAssetLine& Parsed = OutLines.AddDefaulted_GetRef();
			Parsed.Number = Index + 1;
			if (!SplitLine(Line, Parsed))
			{
				ReportMalformedLine(Filename, Parsed.Number, FString::Printf(TEXT("expected Key=Value, found '%s'"), *Line));
				return false;
			}
		}
		return true;
	}

	UClass* FindAssetClass(const FString& Filename, const TArray<FAssetLine>& Lines)
	{
		if (Lines.IsEmpty() || Lines[0].bAppend || !Lines[0].Key.Equals(TEXT("Class"), ESearchCase::IgnoreCase))
		{
			ReportMalformedLine(Filename, Lines.IsEmpty() ? 1 : Lines[0].Number, TEXT("the first line must be Class=<class path>"));
			return nullptr;
		}
		UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Lines[0].Value));
		if (!Class || Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
		{
			ReportMalformedLine(Filename, Lines[0].Number, FString::Printf(TEXT("'%s' is not a class an asset can have"), *Lines[0].Value));
			return nullptr;
		}
		return Class;
	}

	// Sets every property the lines give; false (after the message) at the first value that does not parse.
	bool ImportProperties(UObject* Object, const FString& Filename, const TArray<FAssetLine>& Lines)
	{
		for (int32 Index = 1; Index < Lines.Num(); ++Index)
		{
			const FAssetLine& Line = Lines[Index];
			const FProperty* Property = Object->GetClass()->FindPropertyByName(FName(*Line.Key));
			if (!Property)
			{
				ReportMalformedLine(Filename, Line.Number,
					FString::Printf(TEXT("%s has no property '%s'; line skipped"), *Object->GetClass()->GetName(), *Line.Key));
				continue;
			}
			FString Error;
			const FPropertyTextImport::EMode Mode = Line.bAppend ? FPropertyTextImport::EMode::AppendElement : FPropertyTextImport::EMode::Replace;
			if (!FPropertyTextImport::ImportValue(Property, Object, Line.Value, Mode, Object, Error))
			{
				ReportMalformedLine(Filename, Line.Number, Error);
				return false;
			}
		}
		return true;
	}

	// A failed load leaves nothing findable: the object moves to the transient package and is left to the collector.
	void Discard(UObject* Object)
	{
		Object->Rename(nullptr, GetTransientPackage());
		Object->MarkPendingKill();
	}
}

UObject* FTextAssetLoader::Load(const FString& Filename, const FString& ObjectPath)
{
	TArray<FAssetLine> Lines;
	if (!ReadLines(Filename, Lines))
	{
		return nullptr;
	}
	UClass* Class = FindAssetClass(Filename, Lines);
	if (!Class)
	{
		return nullptr;
	}
	UPackage* Package = CreatePackage(*FPackageName::ObjectPathToPackageName(ObjectPath));
	Package->FileName = Filename;
	UObject* Object = NewObject<UObject>(Package, Class, FName(*FPackageName::ObjectPathToObjectName(ObjectPath)),
		RF_Public | RF_Standalone | RF_WasLoaded | RF_NeedPostLoad);
	if (!ImportProperties(Object, Filename, Lines))
	{
		Discard(Object);
		return nullptr;
	}
	Object->ConditionalPostLoad();
	Object->SetFlags(RF_LoadCompleted);
	Object->AddToRoot();
	Package->AddToRoot();
	Package->MarkAsFullyLoaded();
	return Object;
}
