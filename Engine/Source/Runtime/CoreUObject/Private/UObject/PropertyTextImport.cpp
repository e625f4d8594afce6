#include "UObject/PropertyTextImport.h"

#include "Misc/OutputDevice.h"
#include "UObject/PropertyPortFlags.h"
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

	bool ImportWhole(const FProperty* Property, void* Value, const FString& Text, UObject* OwnerObject, FString& OutError)
	{
		// Parsed into a copy, so that a failed import never leaves the real value half-written.
		FTempPropertyValue Scratch(Property);
		Property->CopyCompleteValue(Scratch.Get(), Value);
		const TCHAR* End = ImportOne(Property, *Text, Scratch.Get(), PortFlagsFor(*Text), OwnerObject, OutError);
		if (!End || !ExpectEnd(Property, End, OutError))
		{
			return false;
		}
		Property->CopyCompleteValue(Value, Scratch.Get());
		return true;
	}

	bool AppendArrayElement(const FArrayProperty* Array, void* Value, const FString& Text, UObject* OwnerObject, FString& OutError)
	{
		FTempPropertyValue Element(Array->Inner);
		const TCHAR* End = ImportOne(Array->Inner, *Text, Element.Get(), PortFlagsFor(*Text), OwnerObject, OutError);
		if (!End || !ExpectEnd(Array, End, OutError))
		{
			return false;
		}
		FScriptArrayHelper Helper(Array, Value);
		const int32 Index = Helper.AddValue();
		Array->Inner->CopySingleValue(Helper.GetRawPtr(Index), Element.Get());
		return true;
	}

	bool AppendSetElement(const FSetProperty* Set, void* Value, const FString& Text, UObject* OwnerObject, FString& OutError)
	{
		FTempPropertyValue Element(Set->ElementProp);
		const TCHAR* End = ImportOne(Set->ElementProp, *Text, Element.Get(), PortFlagsFor(*Text), OwnerObject, OutError);
		if (!End || !ExpectEnd(Set, End, OutError))
		{
			return false;
		}
		FScriptSetHelper(Set, Value).AddElement(Element.Get());
		return true;
	}

	// "(Key,Value)", read by the map's own text form as a map of one pair; a key already present takes the new value.
	bool AppendMapPair(const FMapProperty* Map, void* Value, const FString& Text, UObject* OwnerObject, FString& OutError)
	{
		FTempPropertyValue Pair(Map);
		const FString OnePairMap = TEXT("(") + Text + TEXT(")");
		const TCHAR* End = ImportOne(Map, *OnePairMap, Pair.Get(), PPF_None, OwnerObject, OutError);
		if (!End || !ExpectEnd(Map, End, OutError))
		{
			return false;
		}
		FScriptMapHelper Source(Map, Pair.Get());
		FScriptMapHelper Target(Map, Value);
		for (int32 Index = 0; Index < Source.Num(); ++Index)
		{
			Map->ValueProp->CopySingleValue(Target.FindOrAddValue(Source.GetKeyPtr(Index)), Source.GetValuePtr(Index));
		}
		return true;
	}

	bool AppendElement(const FProperty* Property, void* Value, const FString& Text, UObject* OwnerObject, FString& OutError)
	{
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			return AppendArrayElement(Array, Value, Text, OwnerObject, OutError);
		}
		if (const FSetProperty* Set = CastField<FSetProperty>(Property))
		{
			return AppendSetElement(Set, Value, Text, OwnerObject, OutError);
		}
		if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		{
			return AppendMapPair(Map, Value, Text, OwnerObject, OutError);
		}
		OutError = FString::Printf(TEXT("%s: '+' adds only to arrays, sets and maps, not to %s"), *Property->GetName(),
			*Property->GetCPPType());
		return false;
	}
}

namespace
{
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

bool FPropertyTextImport::IsContainer(const FProperty* Property)
{
	return Property->IsA<FArrayProperty>() || Property->IsA<FSetProperty>() || Property->IsA<FMapProperty>();
}

bool FPropertyTextImport::ImportValue(const FProperty* Property, void* Container, const FString& Text, EMode Mode,
	UObject* OwnerObject, FString& OutError)
{
	void* Value = Property->ContainerPtrToValuePtr<void>(Container);
	return NameProperty(Property, Mode == EMode::Replace ? ImportWhole(Property, Value, Text, OwnerObject, OutError)
														 : AppendElement(Property, Value, Text, OwnerObject, OutError), OutError);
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
