#include "UObject/PropertyTextImport.h"

#include "Misc/OutputDevice.h"
#include "UObject/PropertyPortFlags.h"
#include "UObject/Object.h"
#include "UObject/PropertyText.h"
#include "UObject/UnrealType.h"

namespace
{
	// Strings inside structs and containers are quoted; a top-level value is quoted only when the author quoted it.
	int32 PortFlagsFor(const TCHAR* Buffer)
	{
		return *PropertyText::SkipWhitespace(Buffer) == TEXT('"') ? PPF_Delimited : PPF_None;
	}

	// Reads one value of Property at Buffer; null with OutError set when it does not parse.
	const TCHAR* ImportOne(const FProperty* Property, const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FString& OutError)
	{
		FStringOutputDevice Errors;
		const TCHAR* End = Property->ImportText(PropertyText::SkipWhitespace(Buffer), Data, PortFlags, OwnerObject, &Errors);
		if (!End)
		{
			// The property kinds' messages start with the property's name.
			OutError = Errors.IsEmpty()
				? FString::Printf(TEXT("%s: '%s' is not a valid %s"), *Property->GetName(), Buffer, *Property->GetCPPType())
				: static_cast<const FString&>(Errors).Replace(TEXT("\n"), TEXT("; "));
		}
		return End;
	}

	bool ExpectEnd(const FProperty* Property, const TCHAR* Buffer, FString& OutError)
	{
		Buffer = PropertyText::SkipWhitespace(Buffer);
		if (*Buffer)
		{
			OutError = FString::Printf(TEXT("%s: unexpected text after the value: '%s'"), *Property->GetName(), Buffer);
			return false;
		}
		return true;
	}

	// Parses Text as one value of Property, starting from Initial (or the type's default), and hands the result to
	// Use only when all of it parsed: a failed import never leaves the real value half-written.
	template <typename UseFunction>
	bool ImportParsed(const FProperty* Property, const void* Initial, const FString& Text, UObject* OwnerObject, FString& OutError,
		UseFunction Use)
	{
		FTempPropertyValue Parsed(Property);
		if (Initial)
		{
			Property->CopyCompleteValue(Parsed.Get(), Initial);
		}
		const TCHAR* End = ImportOne(Property, *Text, Parsed.Get(), PortFlagsFor(*Text), OwnerObject, OutError);
		if (!End || !ExpectEnd(Property, End, OutError))
		{
			return false;
		}
		Use(Parsed.Get());
		return true;
	}

	bool AppendElement(const FProperty* Property, void* Value, const FString& Text, UObject* OwnerObject, FString& OutError)
	{
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			return ImportParsed(Array->Inner, nullptr, Text, OwnerObject, OutError, [Array, Value](const void* Element)
				{
					FScriptArrayHelper Helper(Array, Value);
					Array->Inner->CopySingleValue(Helper.GetRawPtr(Helper.AddValue()), Element);
				});
		}
		if (const FSetProperty* Set = CastField<FSetProperty>(Property))
		{
			return ImportParsed(Set->ElementProp, nullptr, Text, OwnerObject, OutError,
				[Set, Value](const void* Element) { FScriptSetHelper(Set, Value).AddElement(Element); });
		}
		if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		{
			// "(Key,Value)", read by the map's own text form as a map of one pair; a key already there takes the new value.
			return ImportParsed(Map, nullptr, TEXT("(") + Text + TEXT(")"), OwnerObject, OutError, [Map, Value](const void* Pair)
				{
					FScriptMapHelper Source(Map, Pair);
					FScriptMapHelper Target(Map, Value);
					for (int32 Index = 0; Index < Source.Num(); ++Index)
					{
						Map->ValueProp->CopySingleValue(Target.FindOrAddValue(Source.GetKeyPtr(Index)), Source.GetValuePtr(Index));
					}
				});
		}
		OutError = FString::Printf(TEXT("%s: '+' adds only to arrays, sets and maps, not to %s"), *Property->GetName(),
			*Property->GetCPPType());
		return false;
	}

	// Every message names the property it is about first, however deep inside its value the mistake sits.
	bool NameProperty(const FProperty* Property, bool bImported, FString& OutError)
	{
		const FString Prefix = Property->GetName() + TEXT(": ");
		if (!bImported && !OutError.StartsWith(Prefix, ESearchCase::CaseSensitive))
		{
			OutError = Prefix + OutError;
		}
		return bImported;
	}
}

UObject* FPropertyTextImport::FindKeyOwner(UObject* Object, const FString& Key, FString& OutPropertyName)
{
	FString SubobjectName;
	if (!Key.Split(TEXT("."), &SubobjectName, &OutPropertyName))
	{
		OutPropertyName = Key;
		return Object;
	}
	return Object->GetDefaultSubobjectByName(FName(*SubobjectName));
}

bool FPropertyTextImport::IsContainer(const FProperty* Property)
{
	return Property->IsA<FArrayProperty>() || Property->IsA<FSetProperty>() || Property->IsA<FMapProperty>();
}

bool FPropertyTextImport::ImportValue(const FProperty* Property, void* Container, const FString& Text, EMode Mode,
	UObject* OwnerObject, FString& OutError)
{
	void* Value = Property->ContainerPtrToValuePtr<void>(Container);
	auto Replace = [Property, Value](const void* Parsed) { Property->CopyCompleteValue(Value, Parsed); };
	const bool bImported = Mode == EMode::Replace ? ImportParsed(Property, Value, Text, OwnerObject, OutError, Replace)
												  : AppendElement(Property, Value, Text, OwnerObject, OutError);
	return NameProperty(Property, bImported, OutError);
}

bool FPropertyTextImport::ImportElements(const FProperty* Property, void* Container, const TArray<FString>& Elements,
	UObject* OwnerObject, FString& OutError)
{
	FTempPropertyValue Scratch(Property);
	for (const FString& Element : Elements)
	{
		if (!AppendElement(Property, Scratch.Get(), Element, OwnerObject, OutError))
		{
			return NameProperty(Property, false, OutError);
		}
	}
	Property->CopyCompleteValue(Property->ContainerPtrToValuePtr<void>(Container), Scratch.Get());
	return true;
}
