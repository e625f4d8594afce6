/*
 * Gives reflected properties a lightweight type system of their own, separate from UObject
 * classes. Each field type has one static descriptor linked to its super's, and a field's virtual
 * GetClass returns the descriptor of its actual type. IsA walks that chain, and the CastField
 * helpers rely on it before they static_cast. A field also records its owner, its metadata and a
 * link to the next field.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UStruct;
class UClass;
class FField;

// The kind of a field (FIntProperty, FArrayProperty, ...), named as the engine names it ("IntProperty").
class COREUOBJECT_API FFieldClass
{
public:
	FFieldClass(const TCHAR* InName, FFieldClass* InSuper) : Name(InName), SuperClass(InSuper) {}

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FFieldClass* GetSuperClass() const { return SuperClass; }
	bool IsChildOf(const FFieldClass* Other) const
	{
		// Starts at this class, so a class counts as a child of itself. The walk ends at the
		// root's null super, so a null Other gives false.
		for (const FFieldClass* Class = this; Class; Class = Class->SuperClass)
		{
			if (Class == Other)
			{
				return true;
			}
		}
		return false;
	}

private:
	FName Name;
	FFieldClass* SuperClass;
};

// What owns a field: a struct (class, script struct, function) or another field (a container's inner).
class FFieldVariant
{
public:
	FFieldVariant() = default;
	// The constructors are implicit and set one pointer at most, so a struct or a field can be
	// passed directly as an owner. A null argument leaves the variant invalid.
	FFieldVariant(UStruct* InStruct) : Struct(InStruct) {}
	FFieldVariant(FField* InField) : Field(InField) {}

	bool IsUObject() const { return Struct != nullptr; }
	UStruct* ToUObject() const { return Struct; }
	FField* ToField() const { return Field; }
	bool IsValid() const { return Struct || Field; }

private:
	UStruct* Struct = nullptr;
	FField* Field = nullptr;
};

#define DECLARE_FIELD(TClass, TSuperClass) \
public: \
	using Super = TSuperClass; \
	using ThisClass = TClass; \
	static FFieldClass* StaticClass(); \
	virtual FFieldClass* GetClass() const override { return StaticClass(); }

// The + 1 skips the prefix letter, so FIntProperty registers as "IntProperty". The function-local
// static gives one descriptor address per type, which IsChildOf compares, and initialising it
// first builds the super's descriptor.
#define IMPLEMENT_FIELD(TClass) \
	FFieldClass* TClass::StaticClass() \
	{ \
		static FFieldClass Class(TEXT(#TClass) + 1, TClass::Super::StaticClass()); \
		return &Class; \
	}

// A reflected member that is not an object: properties.
class COREUOBJECT_API FField
{
public:
	using ThisClass = FField;

	FField(FFieldVariant InOwner, FName InName) : Owner(InOwner), NamePrivate(InName) {}
	virtual ~FField() = default;

	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	// Declared by hand because the root has no Super for DECLARE_FIELD to name.
	static FFieldClass* StaticClass();
	virtual FFieldClass* GetClass() const { return StaticClass(); }

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	FString GetAuthoredName() const { return GetName(); }

	FFieldVariant GetOwnerVariant() const { return Owner; }
	// The struct, class or function this field (or the container it is the inner of) belongs to.
	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;
	FString GetPathName() const;
	FString GetFullName() const;

	bool IsA(const FFieldClass* FieldClass) const { return GetClass()->IsChildOf(FieldClass); }
	template <typename T>
	bool IsA() const { return IsA(T::StaticClass()); }

	// Metadata from UPROPERTY(meta=(...)) and friends.
	bool HasMetaData(const FName& Key) const { return MetaData.Contains(Key); }
	const FString& GetMetaData(const FName& Key) const;
	// Setting a key that is already present replaces its value.
	void SetMetaData(const FName& Key, const FString& Value) { MetaData.Add(Key, Value); }

	// A plain link: destroying a field does not delete the one after it.
	FField* Next = nullptr;

protected:
	FFieldVariant Owner;

private:
	FName NamePrivate;
	TMap<FName, FString> MetaData;
};

// Returns null for a null Src as well as for a field of another type, so callers can test the
// result alone.
template <typename FieldType>
FieldType* CastField(FField* Src)
{
	return Src && Src->IsA<FieldType>() ? static_cast<FieldType*>(Src) : nullptr;
}
template <typename FieldType>
const FieldType* CastField(const FField* Src)
{
	return Src && Src->IsA<FieldType>() ? static_cast<const FieldType*>(Src) : nullptr;
}
template <typename FieldType>
FieldType* CastFieldChecked(FField* Src)
{
	// Null fails here too, whereas CastField accepts it.
	check(Src && Src->IsA<FieldType>());
	return static_cast<FieldType*>(Src);
}
template <typename FieldType>
const FieldType* CastFieldChecked(const FField* Src)
{
	check(Src && Src->IsA<FieldType>());
	return static_cast<const FieldType*>(Src);
}
