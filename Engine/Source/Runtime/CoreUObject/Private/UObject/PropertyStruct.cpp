/*
 * Compares, prints, parses and serializes struct values by walking the fields of Struct. Text and
 * binary paths first offer the value to the struct's native operations and fall back to the
 * generic route when those are absent or decline. The generic text form is
 * "(Name=Value,Name[1]=Value)": export writes it and import reads it back, each handing a field's
 * value to that field's own property, so nested structs recurse.
 */
#include "UObject/UnrealType.h"

#include "PropertyText.h"
#include "Serialization/Archive.h"

IMPLEMENT_FIELD(FStructProperty)

FStructProperty::FStructProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
	const FCppValueOps* InCppOps, UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), Struct(InStruct)
{
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A null B means "compare with a default-initialised value", built in a temporary that lives
	// until the comparison has returned.
	if (!B)
	{
		// Against the struct's default value.
		const FTempPropertyValue Default(this);
		return Struct->CompareScriptStruct(A, Default.Get(), PortFlags);
	}
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

void FStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	const UScriptStruct::ICppStructOps* Ops = Struct->GetCppStructOps();
	// A native exporter that returns false falls through to the generic form. ValueStr is not
	// reset in between, so text it had already appended would stay in front of the parenthesis.
	if (Ops && Ops->HasExportTextItem() && Ops->ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope))
	{
		return;
	}
	ValueStr += TEXT("(");
	bool bFirst = true;
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		// Elements of a fixed-size array are compared and written separately. If just element 1 of
		// A differs from its default, the output is "(A[1]=5)".
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			const void* Value = It->ContainerPtrToValuePtr<void>(PropertyValue, Index);
			// Without DefaultValue there is nothing to compare with, so no field is skipped. With
			// it, a struct equal to its defaults comes out as "()".
			const void* Default = DefaultValue ? It->ContainerPtrToValuePtr<void>(DefaultValue, Index) : nullptr;
			if (Default && It->Identical(Value, Default, PortFlags))
			{
				continue;
			}
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			// Cleared after the skip above, so commas separate written fields and a skipped
			// leading field leaves no stray comma.
			bFirst = false;
			ValueStr += It->GetName();
			if (It->ArrayDim > 1)
			{
				ValueStr += FString::Printf(TEXT("[%d]"), Index);
			}
			ValueStr += TEXT("=");
			// PPF_Delimited asks for quoted strings, which keeps a comma or parenthesis inside a
			// string from ending the field on import.
			It->ExportTextItem(ValueStr, Value, Default, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		}
	}
	ValueStr += TEXT(")");
}

const TCHAR* FStructProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	const UScriptStruct::ICppStructOps* Ops = Struct->GetCppStructOps();
	Buffer = PropertyText::SkipWhitespace(Buffer);
	if (Ops && Ops->HasImportTextItem())
	{
		// The native importer advances a copy, so Buffer still marks the start of the value if it
		// declines.
		const TCHAR* Cursor = Buffer;
		if (Ops->ImportTextItem(Cursor, Data, PortFlags, OwnerObject, ErrorText))
		{
			return Cursor;
		}
		// Text without '(' cannot be the generic form either, so the refusal stands and no message
		// is added here.
		if (*Buffer != TEXT('('))
		{
			return nullptr;
		}
	}
	if (*Buffer != TEXT('('))
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected '(' for %s"), *GetName(), *Struct->GetName()));
		return nullptr;
	}
	// "()" is valid and leaves Data as it was. A trailing comma, as in "(A=1,)", is accepted too,
	// because the loop test sees ')' right after it.
	const TCHAR* Cursor = PropertyText::SkipWhitespace(Buffer + 1);
	while (*Cursor != TEXT(')'))
	{
		FString FieldName;
		// If the text ends before ')', the empty bare word makes ReadToken return null, which
		// stops the loop at the terminator.
		Cursor = PropertyText::ReadToken(Cursor, FieldName);
		if (!Cursor)
		{
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected a field name"), *GetName()));
			return nullptr;
		}
		// A name without brackets means element 0, so "A=1" and "A[0]=1" set the same value.
		int32 ArrayIndex = 0;
		Cursor = PropertyText::SkipWhitespace(Cursor);
		if (*Cursor == TEXT('['))
		{
			Cursor = PropertyText::ParseNumber(Cursor + 1, ArrayIndex);
			if (!Cursor || *Cursor != TEXT(']'))
			{
				PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: malformed index of %s"), *GetName(), *FieldName));
				return nullptr;
			}
			Cursor = PropertyText::SkipWhitespace(Cursor + 1);
		}
		if (*Cursor != TEXT('='))
		{
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected '=' after %s"), *GetName(), *FieldName));
			return nullptr;
		}
		Cursor = PropertyText::SkipWhitespace(Cursor + 1);
		// FNAME_Find looks the name up without adding it to the name table, so misspelt fields
		// leave no entry behind.
		FProperty* Field = Struct->FindPropertyByName(FName(*FieldName, FNAME_Find));
		// The index must be checked before the address below is computed, since it comes straight
		// from the text.
		if (!Field || ArrayIndex < 0 || ArrayIndex >= Field->ArrayDim)
		{
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: %s has no field %s"), *GetName(), *Struct->GetName(), *FieldName));
			return nullptr;
		}
		// Fields are written in place as they parse. After a later failure the earlier ones keep
		// their new values, so a caller that needs all or nothing must import into a temporary.
		Cursor = Field->ImportText(Cursor, Field->ContainerPtrToValuePtr<void>(Data, ArrayIndex), PortFlags | PPF_Delimited, OwnerObject,
			ErrorText);
		if (!Cursor)
		{
			return nullptr;
		}
		Cursor = PropertyText::SkipWhitespace(Cursor);
		if (*Cursor == TEXT(','))
		{
			Cursor = PropertyText::SkipWhitespace(Cursor + 1);
		}
		else if (*Cursor != TEXT(')'))
		{
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected ',' or ')'"), *GetName()));
			return nullptr;
		}
	}
	return Cursor + 1;
}

void FStructProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	const UScriptStruct::ICppStructOps* Ops = Struct->GetCppStructOps();
	// A serializer that returns false hands over to SerializeBin on the same archive, so it should
	// not have moved the archive by then.
	if (Ops && Ops->HasSerializer() && Ops->Serialize(Ar, Value))
	{
		return;
	}
	Struct->SerializeBin(Ar, Value);
}

FString FStructProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// A struct named Vector gives "FVector".
	return TEXT("F") + Struct->GetName();
}

bool FStructProperty::ContainsObjectReference() const
{
	return Struct && Struct->ContainsObjectReference();
}

void FStructProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	Collector.AddStructReferences(Struct, Value, Referencer);
}
