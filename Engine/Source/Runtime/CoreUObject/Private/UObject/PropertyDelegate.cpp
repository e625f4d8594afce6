/*
 * Handles single and multicast script delegates as property values: comparison, text, archive and
 * C++ type name. Both kinds share two text helpers that turn one binding into an object path with
 * a function name and back. The multicast version wraps them in a parenthesized, comma-separated
 * list. Reading text resolves the object and checks that the function exists before binding,
 * whereas archives rely on the delegate types' own stream operators.
 */
#include "UObject/UnrealType.h"

#include "PropertyText.h"
#include "Serialization/Archive.h"
#include "UObject/ScriptDelegates.h"

namespace
{
	// "ObjectPath.FunctionName", the object resolved as an object reference would be.
	void ExportBinding(FString& ValueStr, const FScriptDelegate& Delegate)
	{
		UObject* Object = Delegate.GetUObject();
		// A delegate without an object, or whose object can no longer be reached, is written as
		// "None", which ImportBinding reads back as unbound.
		if (!Object)
		{
			ValueStr += TEXT("None");
			return;
		}
		ValueStr += Object->GetPathName() + TEXT(".") + Delegate.GetFunctionName().ToString();
	}

	// Returns the position after the binding, or null on failure. The delegate is changed only on
	// success, so a caller that passes a live delegate keeps its old binding when the text is bad.
	const TCHAR* ImportBinding(const TCHAR* Buffer, FScriptDelegate& Delegate, UObject* OwnerObject)
	{
		FString Token;
		const TCHAR* End = PropertyText::ReadToken(PropertyText::SkipWhitespace(Buffer), Token);
		if (!End)
		{
			return nullptr;
		}
		if (Token == TEXT("None"))
		{
			Delegate.Unbind();
			return End;
		}
		int32 Dot = INDEX_NONE;
		// Object paths contain dots themselves, so the split is at the last one:
		// "/Game/M.M:Door.OnHit" gives the object "/Game/M.M:Door" and the function "OnHit". Text
		// without a dot names no function and is refused.
		if (!Token.FindLastChar(TEXT('.'), Dot))
		{
			return nullptr;
		}
		UObject* Object = FObjectTextResolver::Resolve(UObject::StaticClass(), Token.Left(Dot), OwnerObject);
		const FName FunctionName(*Token.Mid(Dot + 1));
		// The function is looked up on the resolved object, so a name the object does not have is
		// reported at import and not first when the delegate fires.
		if (!Object || !Object->FindFunction(FunctionName))
		{
			return nullptr;
		}
		Delegate.BindUFunction(Object, FunctionName);
		return End;
	}
}

IMPLEMENT_FIELD(FDelegateProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)
IMPLEMENT_FIELD(FMulticastInlineDelegateProperty)

FDelegateProperty::FDelegateProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
	const FCppValueOps* InCppOps, UFunction* InSignatureFunction)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), SignatureFunction(InSignatureFunction)
{
}

bool FDelegateProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A null B means the default, an unbound delegate. Both branches of the conditional are const
	// references, so nothing is copied for the comparison.
	const FScriptDelegate Unbound;
	return *static_cast<const FScriptDelegate*>(A) == (B ? *static_cast<const FScriptDelegate*>(B) : Unbound);
}

void FDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	ExportBinding(ValueStr, *static_cast<const FScriptDelegate*>(PropertyValue));
}

const TCHAR* FDelegateProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	const TCHAR* End = ImportBinding(Buffer, *static_cast<FScriptDelegate*>(Data), OwnerObject);
	if (!End)
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: no function to bind: %s"), *GetName(), Buffer));
	}
	return End;
}

void FDelegateProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<FScriptDelegate*>(Value);
}

// The signature function's suffix is dropped, so "OnHit__DelegateSignature" becomes "FOnHit". With
// no signature the result is "FDelegate".
FString FDelegateProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	FString Name = SignatureFunction ? SignatureFunction->GetName() : FString(TEXT("Delegate"));
	Name.RemoveFromEnd(TEXT("__DelegateSignature"));
	return TEXT("F") + Name;
}

FMulticastDelegateProperty::FMulticastDelegateProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
	const FCppValueOps* InCppOps, UFunction* InSignatureFunction)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), SignatureFunction(InSignatureFunction)
{
}

bool FMulticastDelegateProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// As with single delegates, a null B compares against a delegate with no bindings.
	const FMulticastScriptDelegate Unbound;
	return *static_cast<const FMulticastScriptDelegate*>(A) == (B ? *static_cast<const FMulticastScriptDelegate*>(B) : Unbound);
}

void FMulticastDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	const TArray<FScriptDelegate>& List = static_cast<const FMulticastScriptDelegate*>(PropertyValue)->GetInvocationList();
	ValueStr += TEXT("(");
	bool bFirst = true;
	for (const FScriptDelegate& Binding : List)
	{
		// Bindings whose object is gone are left out, since ExportBinding would otherwise put
		// "None" entries into the list.
		if (!Binding.GetUObject())
		{
			continue;
		}
		// The comma depends on what has been written and not on the position in the list. If the
		// first of three bindings is skipped, the output is still "(A.F,B.G)" without a leading
		// comma.
		if (!bFirst)
		{
			ValueStr += TEXT(",");
		}
		bFirst = false;
		ExportBinding(ValueStr, Binding);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FMulticastDelegateProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FMulticastScriptDelegate& Delegate = *static_cast<FMulticastScriptDelegate*>(Data);
	// Clearing comes before parsing, so a failed import leaves only the bindings read before the
	// failure, unlike the single delegate, which keeps its old one.
	Delegate.Clear();
	const TCHAR* Cursor = PropertyText::SkipWhitespace(Buffer);
	if (*Cursor != TEXT('('))
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: expected '('"), *GetName()));
		return nullptr;
	}
	Cursor = PropertyText::SkipWhitespace(Cursor + 1);
	while (*Cursor != TEXT(')'))
	{
		// A new binding for each pass keeps one entry's object and function from carrying over to
		// the next.
		FScriptDelegate Binding;
		Cursor = ImportBinding(Cursor, Binding, OwnerObject);
		if (!Cursor)
		{
			// Cursor is null by now, so the message shows the text from the start of the list.
			PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: no function to bind: %s"), *GetName(), Buffer));
			return nullptr;
		}
		// A binding listed twice is added once.
		Delegate.AddUnique(Binding);
		Cursor = PropertyText::SkipWhitespace(Cursor);
		if (*Cursor == TEXT(','))
		{
			Cursor = PropertyText::SkipWhitespace(Cursor + 1);
		}
		else if (*Cursor != TEXT(')'))
		{
			return nullptr;
		}
	}
	return Cursor + 1;
}

void FMulticastDelegateProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	Ar << *static_cast<FMulticastScriptDelegate*>(Value);
}

// Same naming as for single delegates, with "FMulticastDelegate" when there is no signature.
FString FMulticastDelegateProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	FString Name = SignatureFunction ? SignatureFunction->GetName() : FString(TEXT("MulticastDelegate"));
	Name.RemoveFromEnd(TEXT("__DelegateSignature"));
	return TEXT("F") + Name;
}
