/*
 * Implements properties that refer to objects: hard, class, weak, soft and interface references.
 * The base class does comparison, text, archive and hashing through a getter and setter for the
 * stored form, which the weak and soft kinds replace. Soft references also bypass the base for
 * text and archives and work on the path, so a target that is not loaded keeps its identity.
 * Interface references stand apart from that base but borrow its path printing and parsing.
 * Objects named in text are found through a replaceable lookup function, with a search of objects
 * in memory as the fallback.
 */
#include "UObject/UnrealType.h"

#include "PropertyText.h"
#include "Serialization/Archive.h"
#include "UObject/ScriptInterface.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
	// Holds the single lookup function that Install writes and Resolve reads. Being a local
	// static, it is ready whenever the first call comes.
	FObjectTextResolver::FResolveFunction& Resolver()
	{
		static FObjectTextResolver::FResolveFunction Function = nullptr;
		return Function;
	}

	// "Class'Path'" or "Class'"Path"'" -> "Path".
	FString StripClassPrefix(const FString& Text)
	{
		int32 Quote = INDEX_NONE;
		// For "Texture2D'/Game/T.T'" the first quote is at 9 and the length is 20, so 9 characters
		// from index 10 remain: "/Game/T.T". The length test keeps a lone quote from counting as
		// its own closing one. The class name is dropped without being checked, and text in
		// another form is returned unchanged.
		if (Text.FindChar(TEXT('\''), Quote) && Text.Len() > Quote + 1 && Text[Text.Len() - 1] == TEXT('\''))
		{
			FString Path = Text.Mid(Quote + 1, Text.Len() - Quote - 2);
			if (Path.Len() >= 2 && Path[0] == TEXT('"') && Path[Path.Len() - 1] == TEXT('"'))
			{
				Path = Path.Mid(1, Path.Len() - 2);
			}
			return Path;
		}
		return Text;
	}
}

// Passing null brings back the built-in search in Resolve.
void FObjectTextResolver::Install(FResolveFunction Resolve)
{
	Resolver() = Resolve;
}

UObject* FObjectTextResolver::Resolve(UClass* ExpectedClass, const FString& Path, UObject* OwnerObject)
{
	// An installed function has the final word: when it returns null, the search below is not
	// tried.
	if (Resolver())
	{
		return Resolver()(ExpectedClass, Path, OwnerObject);
	}
	// The path is first taken as complete. StaticFindObject looks only among objects already in
	// memory and loads nothing.
	if (UObject* Found = StaticFindObject(ExpectedClass, nullptr, *Path))
	{
		return Found;
	}
	// A name relative to the owner or one of its outers.
	for (UObject* Outer = OwnerObject; Outer; Outer = Outer->GetOuter())
	{
		// The search goes outwards from the owner, so the nearest match wins when several outers
		// hold an object of that name.
		if (UObject* Found = StaticFindObject(ExpectedClass, Outer, *Path))
		{
			return Found;
		}
	}
	return nullptr;
}

// ---- FObjectPropertyBase -----------------------------------------------------------------------------------

IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FWeakObjectProperty)
IMPLEMENT_FIELD(FSoftObjectProperty)
IMPLEMENT_FIELD(FSoftClassProperty)
IMPLEMENT_FIELD(FInterfaceProperty)

FObjectPropertyBase::FObjectPropertyBase(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
	const FCppValueOps* InCppOps, UClass* InPropertyClass)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), PropertyClass(InPropertyClass)
{
}

// Compares object identity, not contents. A null B stands for a null reference.
bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return GetObjectPropertyValue(A) == (B ? GetObjectPropertyValue(B) : nullptr);
}

// Produces the form that StripClassPrefix takes apart, such as "StaticMesh'/Game/M.M'", or "None"
// for null.
FString FObjectPropertyBase::GetExportPath(const UObject* Object)
{
	if (!Object)
	{
		return TEXT("None");
	}
	return Object->GetClass()->GetName() + TEXT("'") + Object->GetPathName() + TEXT("'");
}

void FObjectPropertyBase::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += GetExportPath(GetObjectPropertyValue(PropertyValue));
}

// Reads one object reference and moves Buffer past it. OutObject is written only on success,
// whereas Buffer has already moved if the token was readable but the lookup failed, so callers
// pass a copy. An empty token or "None" succeeds with a null object.
bool FObjectPropertyBase::ParseObjectPropertyValue(const FProperty* Property, UObject* OwnerObject, UClass* RequiredMetaClass,
	uint32 PortFlags, const TCHAR*& Buffer, UObject*& OutObject)
{
	const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property);
	FString Token;
	const TCHAR* End = PropertyText::ReadToken(PropertyText::SkipWhitespace(Buffer), Token);
	if (!End)
	{
		return false;
	}
	Buffer = End;
	if (Token.IsEmpty() || Token == TEXT("None"))
	{
		OutObject = nullptr;
		return true;
	}
	// A property that is not an object property, as when FInterfaceProperty calls this, accepts
	// any UObject here and has to narrow the result itself.
	UClass* RequiredClass = ObjectProperty ? ObjectProperty->PropertyClass : UObject::StaticClass();
	UObject* Object = FObjectTextResolver::Resolve(RequiredClass, StripClassPrefix(Token), OwnerObject);
	// The class is tested again because an installed lookup function may return an object of
	// another class.
	if (!Object || !Object->IsA(RequiredClass))
	{
		return false;
	}
	// For class references the object found must itself be a class, and be the meta class or
	// derive from it. A null meta class skips this test.
	if (RequiredMetaClass)
	{
		UClass* AsClass = Cast<UClass>(Object);
		if (!AsClass || !AsClass->IsChildOf(RequiredMetaClass))
		{
			return false;
		}
	}
	OutObject = Object;
	return true;
}

const TCHAR* FObjectPropertyBase::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	UObject* Object = nullptr;
	// Parsing runs on a copy so that the error message can still show the original text. Data
	// stays untouched on failure.
	const TCHAR* Cursor = Buffer;
	if (!ParseObjectPropertyValue(this, OwnerObject, GetImportMetaClass(), PortFlags, Cursor, Object))
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: no %s named %s"), *GetName(),
			PropertyClass ? *PropertyClass->GetName() : TEXT("object"), Buffer));
		return nullptr;
	}
	SetObjectPropertyValue(Data, Object);
	return Cursor;
}

void FObjectPropertyBase::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	UObject* Object = GetObjectPropertyValue(Value);
	Ar << Object;
	if (Ar.IsLoading())
	{
		// The stored object may no longer fit the property's class, so a mismatch loads as null
		// instead of putting an object of the wrong type into a typed pointer.
		SetObjectPropertyValue(Value, Object && Object->IsA(PropertyClass) ? Object : nullptr);
	}
}

// Hashes the object's address, in line with Identical, so equal references hash alike. The result
// means nothing outside the running process.
uint32 FObjectPropertyBase::GetValueTypeHashInternal(const void* Src) const
{
	return GetTypeHash(reinterpret_cast<UPTRINT>(GetObjectPropertyValue(Src)));
}

// The prefix comes from the class, so the class Actor gives "AActor*".
FString FObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return PropertyClass->GetPrefixCPP() + PropertyClass->GetName() + TEXT("*");
}

// The stored pointer itself is passed by reference, which lets the collector clear it in place.
// This requires the value to be a plain object pointer.
void FObjectProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	Collector.HandleObjectReference(*static_cast<UObject**>(Value), Referencer, this);
}

// The value is a class object, so the base checks it against UClass, while MetaClass keeps the
// narrower type used in the C++ name.
FClassProperty::FClassProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
	UClass* InMetaClass)
	: FObjectProperty(InOwner, InName, InOffset, InFlags, InCppOps, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TSubclassOf<%s%s>"), MetaClass->GetPrefixCPP(), *MetaClass->GetName());
}

// ---- weak and soft -----------------------------------------------------------------------------------------

UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	// Gives null once the object has been destroyed, so the base methods then treat the reference
	// as empty.
	return static_cast<const FWeakObjectPtr*>(PropertyValueAddress)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FWeakObjectPtr*>(PropertyValueAddress) = Value;
}

// Compares the weak pointers by their own rule instead of resolving them first; a null B stands
// for an empty weak pointer.
bool FWeakObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FWeakObjectPtr Null;
	return *static_cast<const FWeakObjectPtr*>(A) == (B ? *static_cast<const FWeakObjectPtr*>(B) : Null);
}

FString FWeakObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TWeakObjectPtr<%s%s>"), PropertyClass->GetPrefixCPP(), *PropertyClass->GetName());
}

// The base hash uses the resolved address, which would turn to null when the object goes away, so
// the weak pointer's own hash is used instead.
uint32 FWeakObjectProperty::GetValueTypeHashInternal(const void* Src) const
{
	return GetTypeHash(*static_cast<const FWeakObjectPtr*>(Src));
}

UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	// Null can mean an empty reference or a path whose object is not loaded. The methods below
	// therefore avoid this getter where the difference matters.
	return static_cast<const FSoftObjectPtr*>(PropertyValueAddress)->Get();
}

void FSoftObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FSoftObjectPtr*>(PropertyValueAddress) = Value;
}

// Resolved objects would not do here: two different paths that are both unloaded would give null
// and count as equal.
bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FSoftObjectPtr Null;
	return *static_cast<const FSoftObjectPtr*>(A) == (B ? *static_cast<const FSoftObjectPtr*>(B) : Null);
}

// Writes the path, so the target need not be loaded. The empty path is passed as the default
// value.
void FSoftObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	static_cast<const FSoftObjectPtr*>(PropertyValue)->ToSoftObjectPath().ExportTextItem(ValueStr, FSoftObjectPath(), Parent, PortFlags,
		ExportRootScope);
}

const TCHAR* FSoftObjectProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	FSoftObjectPath Path;
	const TCHAR* Cursor = PropertyText::SkipWhitespace(Buffer);
	// ImportTextItem advances Cursor past the path. Only its form can fail here; neither the
	// existence nor the class of the target is checked in this method.
	if (!Path.ImportTextItem(Cursor, PortFlags, OwnerObject, ErrorText))
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: malformed object path: %s"), *GetName(), Buffer));
		return nullptr;
	}
	*static_cast<FSoftObjectPtr*>(Data) = Path;
	return Cursor;
}

void FSoftObjectProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	// Going through the path keeps references to unloaded objects; the base version would save the
	// resolved pointer, which is null for them. The local copy is stored back only when loading.
	FSoftObjectPath Path = static_cast<FSoftObjectPtr*>(Value)->ToSoftObjectPath();
	Ar << Path;
	if (Ar.IsLoading())
	{
		*static_cast<FSoftObjectPtr*>(Value) = Path;
	}
}

FString FSoftObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TSoftObjectPtr<%s%s>"), PropertyClass->GetPrefixCPP(), *PropertyClass->GetName());
}

// Must agree with Identical above, so it too hashes the soft pointer and not the object.
uint32 FSoftObjectProperty::GetValueTypeHashInternal(const void* Src) const
{
	return GetTypeHash(*static_cast<const FSoftObjectPtr*>(Src));
}

// As with FClassProperty, the target is a class object and MetaClass names the type shown in C++.
FSoftClassProperty::FSoftClassProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
	const FCppValueOps* InCppOps, UClass* InMetaClass)
	: FSoftObjectProperty(InOwner, InName, InOffset, InFlags, InCppOps, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

FString FSoftClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TSoftClassPtr<%s%s>"), MetaClass->GetPrefixCPP(), *MetaClass->GetName());
}

// ---- interfaces --------------------------------------------------------------------------------------------

FInterfaceProperty::FInterfaceProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
	const FCppValueOps* InCppOps, UClass* InInterfaceClass)
	: FProperty(InOwner, InName, InOffset, InFlags, InCppOps), InterfaceClass(InInterfaceClass)
{
}

// Only the object is compared, as the interface pointer is derived from it.
bool FInterfaceProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const UObject* ObjectA = static_cast<const FScriptInterface*>(A)->GetObject();
	return ObjectA == (B ? static_cast<const FScriptInterface*>(B)->GetObject() : nullptr);
}

void FInterfaceProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	ValueStr += FObjectPropertyBase::GetExportPath(static_cast<const FScriptInterface*>(PropertyValue)->GetObject());
}

const TCHAR* FInterfaceProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
	FOutputDevice* ErrorText) const
{
	UObject* Object = nullptr;
	const TCHAR* Cursor = Buffer;
	// The parser accepts any object for this property, so the interface test follows here. A null
	// object passes, which makes "None" a valid value.
	if (!FObjectPropertyBase::ParseObjectPropertyValue(this, OwnerObject, nullptr, PortFlags, Cursor, Object)
		|| (Object && !Object->GetClass()->ImplementsInterface(InterfaceClass)))
	{
		PropertyText::Error(ErrorText, FString::Printf(TEXT("%s: no object implementing %s named %s"), *GetName(),
			*InterfaceClass->GetName(), Buffer));
		return nullptr;
	}
	FScriptInterface& Interface = *static_cast<FScriptInterface*>(Data);
	// Object and interface pointer are set together. The second is the address of the interface
	// part within the object, so leaving an old one beside a new object would send calls to the
	// wrong place.
	Interface.SetObject(Object);
	Interface.SetInterface(Object ? Object->GetInterfaceAddress(InterfaceClass) : nullptr);
	return Cursor;
}

void FInterfaceProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	FScriptInterface& Interface = *static_cast<FScriptInterface*>(Value);
	UObject* Object = Interface.GetObject();
	// Only the object goes through the archive. The interface address is valid just for the live
	// object and is worked out again after loading.
	Ar << Object;
	if (Ar.IsLoading())
	{
		// An object that does not implement the interface loads as null, which clears both
		// pointers below.
		Object = Object && Object->GetClass()->ImplementsInterface(InterfaceClass) ? Object : nullptr;
		Interface.SetObject(Object);
		Interface.SetInterface(Object ? Object->GetInterfaceAddress(InterfaceClass) : nullptr);
	}
}

// The class name gets an "I" in front because C++ code uses the interface type, so Usable gives
// "TScriptInterface<IUsable>".
FString FInterfaceProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	return FString::Printf(TEXT("TScriptInterface<I%s>"), *InterfaceClass->GetName());
}

void FInterfaceProperty::AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const
{
	FScriptInterface& Interface = *static_cast<FScriptInterface*>(Value);
	Collector.HandleObjectReference(Interface.GetObjectRef(), Referencer, this);
	// The collector may have cleared the object through the reference it was given. The interface
	// pointer leads into that object, so it has to be cleared with it.
	if (!Interface.GetObject())
	{
		Interface.SetInterface(nullptr);
	}
}
