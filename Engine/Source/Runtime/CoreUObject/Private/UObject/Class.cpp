/*
 * Implements the reflection types: lookup of properties and functions along the chain of super
 * types, handling of struct values in raw memory, default objects, replication tables and function
 * parameters. Properties and child fields hang in linked lists, and most queries walk the struct
 * itself and then its supers. Some results are kept after first use, namely the default object and
 * whether a struct holds object references. Tagged serialization is handed to a function set from
 * outside, with plain binary as the fallback.
 */
#include "UObject/Class.h"

#include "ObjectSystem.h"
#include "Serialization/Archive.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
	// GetMetaData returns a reference, so a missing key needs a string that outlives the call.
	const FString& EmptyString()
	{
		static const FString Empty;
		return Empty;
	}

	// Held inside a function so that it is ready even if another file's static initialiser sets it
	// first.
	UStruct::FTaggedPropertySerializer& TaggedPropertySerializer()
	{
		static UStruct::FTaggedPropertySerializer Serializer = nullptr;
		return Serializer;
	}
}

// ---- UField ------------------------------------------------------------------------------------------------

UClass* UField::GetOwnerClass() const
{
	// Starts with the field itself, so a class is its own owner class.
	for (const UObject* Object = this; Object; Object = Object->GetOuter())
	{
		if (const UClass* Class = Cast<UClass>(Object))
		{
			return const_cast<UClass*>(Class);
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	for (const UObject* Object = this; Object; Object = Object->GetOuter())
	{
		if (const UStruct* Struct = Cast<UStruct>(Object))
		{
			return const_cast<UStruct*>(Struct);
		}
	}
	return nullptr;
}

const FString& UField::GetMetaData(const FName& Key) const
{
	const FString* Found = MetaData.Find(Key);
	return Found ? *Found : EmptyString();
}

// ---- UStruct -----------------------------------------------------------------------------------------------

UStruct::~UStruct()
{
	// The struct owns its properties. Next is read before the delete, since the field is gone
	// afterwards.
	for (FField* Field = ChildProperties; Field;)
	{
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
}

// A struct counts as a child of itself; a null base gives false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

// A struct's own properties are searched before those of its supers, so on a shared name the most
// derived one is found.
FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			if (Field->GetFName() == InName)
			{
				return static_cast<FProperty*>(Field);
			}
		}
	}
	return nullptr;
}

// Appends at the end to keep the order in which properties are added, which binary serialization
// and signature checks follow. Tail points at the link to fill, so an empty list needs no special
// case. The struct deletes the property later, so it must be heap allocated and belong to no other
// list.
void UStruct::AddCppProperty(FProperty* Property)
{
	FField** Tail = &ChildProperties;
	while (*Tail)
	{
		Tail = &(*Tail)->Next;
	}
	*Tail = Property;
	Property->Next = nullptr;
	// An answer worked out without this property may be wrong now, so it is marked as unknown.
	CachedContainsObjectReference = -1;
}

void UStruct::AddChildField(UField* Field)
{
	UField** Tail = &Children;
	while (*Tail)
	{
		Tail = &(*Tail)->Next;
	}
	*Tail = Field;
	Field->Next = nullptr;
}

bool UStruct::ContainsObjectReference() const
{
	// The cache holds -1 for not yet known, 0 for no and 1 for yes.
	if (CachedContainsObjectReference < 0)
	{
		// Guards against a struct reached again through its own fields while this is computed.
		CachedContainsObjectReference = 0;
		bool bContains = false;
		for (TFieldIterator<FProperty> It(this); It && !bContains; ++It)
		{
			bContains = It->ContainsObjectReference();
		}
		CachedContainsObjectReference = bContains ? 1 : 0;
	}
	return CachedContainsObjectReference == 1;
}

// No names or sizes are written, so the reader must have the same properties in the same order and
// the same save-game setting.
void UStruct::SerializeBin(FArchive& Ar, void* Data) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (Ar.ArIsSaveGame && !It->HasAnyPropertyFlags(CPF_SaveGame))
		{
			continue;
		}
		for (int32 Index = 0; Index < It->ArrayDim && !Ar.IsError(); ++Index)
		{
			It->SerializeItem(Ar, It->ContainerPtrToValuePtr<void>(Data, Index));
		}
	}
}

void UStruct::SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults,
	const UObject* BreakRecursionIfFullyLoad) const
{
	// Without an installed serializer the defaults are not used and each value is written.
	if (TaggedPropertySerializer())
	{
		TaggedPropertySerializer()(this, Ar, Data, DefaultsStruct, Defaults);
		return;
	}
	SerializeBin(Ar, Data);
}

void UStruct::SetTaggedPropertySerializer(FTaggedPropertySerializer Serializer)
{
	TaggedPropertySerializer() = Serializer;
}

// ---- UScriptStruct -----------------------------------------------------------------------------------------

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	uint8* Bytes = static_cast<uint8*>(Dest);
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// Elements lie PropertiesSize bytes apart: with a size of 24, element 2 starts at byte 48.
		// Widening to int64 first keeps the product from overflowing 32 bits.
		CppStructOps->Construct(Bytes + int64(Index) * PropertiesSize);
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	uint8* Bytes = static_cast<uint8*>(Dest);
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Destruct(Bytes + int64(Index) * PropertiesSize);
	}
}

// Copies onto existing values, so Dest must already hold initialised elements.
void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	uint8* DestBytes = static_cast<uint8*>(Dest);
	const uint8* SrcBytes = static_cast<const uint8*>(Src);
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Copy(DestBytes + int64(Index) * PropertiesSize, SrcBytes + int64(Index) * PropertiesSize);
	}
}

// Dest must hold live values, because they are destroyed before fresh ones are built in the same
// memory.
void UScriptStruct::ClearScriptStruct(void* Dest, int32 ArrayDim) const
{
	DestroyStruct(Dest, ArrayDim);
	InitializeStruct(Dest, ArrayDim);
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	bool bIdentical = false;
	// Identical returns whether it could compare at all and puts the answer in bIdentical. If it
	// could not, the properties are compared one by one.
	if (CppStructOps && CppStructOps->HasIdentical() && CppStructOps->Identical(A, B, PortFlags, bIdentical))
	{
		return bIdentical;
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			if (!It->Identical_InContainer(A, B, Index, PortFlags))
			{
				return false;
			}
		}
	}
	return true;
}

// ---- UClass ------------------------------------------------------------------------------------------------

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		CreateDefaultObject();
	}
	return ClassDefaultObject;
}

FName UClass::GetDefaultObjectName() const
{
	return FName(*(FString(TEXT("Default__")) + GetName()));
}

UObject* UClass::CreateDefaultObject() const
{
	// The super class gets its default object first, so that it is there when this one is built.
	if (UClass* SuperClass = GetSuperClass())
	{
		SuperClass->GetDefaultObject();
	}
	// Tested again because creating the super's default object may have led to this one being
	// created.
	if (!ClassDefaultObject)
	{
		FStaticConstructObjectParameters Params(this);
		Params.Outer = GetOuter();
		Params.Name = GetDefaultObjectName();
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		// The result is not stored here; ClassDefaultObject has to be filled in during
		// construction for the return below to find it.
		StaticConstructObject_Internal(Params);
	}
	return ClassDefaultObject;
}

const TCHAR* UClass::GetPrefixCPP() const
{
	static const FName NAME_Actor(TEXT("Actor"));
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// The package is compared too, so a class that is merely called Actor elsewhere does not
		// get the prefix.
		if (Class->GetFName() == NAME_Actor && Class->GetOutermost()->GetFName() == FName(TEXT("/Script/Engine")))
		{
			return TEXT("A");
		}
	}
	return HasAnyClassFlags(CLASS_Interface) ? TEXT("I") : TEXT("U");
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	if (!SomeInterface || !SomeInterface->HasAnyClassFlags(CLASS_Interface))
	{
		return false;
	}
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			// An interface derived from the one asked for counts as well. Interfaces of super
			// classes are covered by the outer loop.
			if (Interface.Class && Interface.Class->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	return false;
}

// Functions of the class and its supers come before those of interfaces, so an implementation wins
// over the interface's declaration. With ExcludeSuper only this class's own map is searched, and
// interfaces are not reached.
UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
		if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
		{
			return nullptr;
		}
	}
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Interface : Class->Interfaces)
		{
			if (UFunction* Found = Interface.Class ? Interface.Class->FindFunctionByName(InName) : nullptr)
			{
				return Found;
			}
		}
	}
	return nullptr;
}

// Rebuilds the table from nothing, so it can be called again after properties change.
void UClass::SetUpRuntimeReplicationData()
{
	ClassReps.Reset();
	TArray<UClass*> Chain;
	for (UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// Inserting at the front puts the root class first, so inherited properties get the same
		// indices in every derived class.
		Chain.Insert(Class, 0);
	}
	for (UClass* Class : Chain)
	{
		if (Class == this)
		{
			FirstOwnedClassRep = ClassReps.Num();
		}
		for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_Net))
			{
				continue;
			}
			// RepIndex is the position of the property's first record, and each array element
			// takes one record. If the base has one replicated property of 3 elements, it gets
			// index 0 and records 0 to 2; the first one of the derived class gets 3, and
			// FirstOwnedClassRep is 3.
			It->RepIndex = uint16(ClassReps.Num());
			for (int32 Index = 0; Index < It->ArrayDim; ++Index)
			{
				ClassReps.Add(FRepRecord{ *It, Index });
			}
		}
	}
	ClassFlags |= CLASS_ReplicationDataIsSetUp;
}

// ---- UFunction ---------------------------------------------------------------------------------------------

void UFunction::Invoke(UObject* Obj, void* Parms) const
{
	// A function without a native body does nothing, and Parms is left as it was.
	if (Func)
	{
		Func(Obj, Parms);
	}
}

FProperty* UFunction::GetReturnProperty() const
{
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

// Compares parameters pairwise in order, by type and by the flags below. Their names play no part.
bool UFunction::IsSignatureCompatibleWith(const UFunction* OtherFunction) const
{
	if (!OtherFunction)
	{
		return false;
	}
	const uint64 Relevant = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm | CPF_ConstParm;
	TFieldIterator<FProperty> A(this, EFieldIteratorFlags::ExcludeSuper);
	TFieldIterator<FProperty> B(OtherFunction, EFieldIteratorFlags::ExcludeSuper);
	for (; A && B; ++A, ++B)
	{
		if (!A->SameType(*B) || (uint64(A->PropertyFlags) & Relevant) != (uint64(B->PropertyFlags) & Relevant))
		{
			return false;
		}
	}
	// Both lists must end together; if one has parameters left over, the signatures differ.
	return !A && !B;
}

void UFunction::InitializeParms(void* Parms) const
{
	// Clearing first gives padding and any gaps between parameters a known value; the loop then
	// initialises each one properly.
	if (ParmsSize > 0)
	{
		std::memset(Parms, 0, ParmsSize);
	}
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		It->InitializeValue_InContainer(Parms);
	}
}

// Pairs with InitializeParms and must run once for each call of it, after the return value has
// been copied out, since that is destroyed too.
void UFunction::DestroyParms(void* Parms) const
{
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		It->DestroyValue_InContainer(Parms);
	}
}
