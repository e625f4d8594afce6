/*
 * Describes member variables at run time, so that code holding only a void* can construct, copy,
 * compare, print, parse and serialize a value and report its object references. A property turns a
 * container address into a value address with its offset, then virtual functions of the concrete
 * kind work on that address. Tables of function pointers carry the operations that need the real
 * C++ type. Array, map and set properties pair such a table with child properties for their
 * elements, and the script helpers use both. TFieldIterator and FindFProperty find the properties
 * of a struct.
 */
#pragma once

#include <cstring>
#include <new>

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/CoreNet.h"
#include "UObject/Field.h"
#include "UObject/PropertyPortFlags.h"

class FArchive;
class FOutputDevice;
class FReferenceCollector;

// Construction, destruction and copy of one C++ value, so a property can handle values of its type without
// knowing it at compile time.
struct FCppValueOps
{
	int32 Size;
	int32 Alignment;
	// Dest is raw memory of at least Size bytes, aligned to Alignment. A live value there would be
	// overwritten without being destroyed.
	void (*Construct)(void* Dest);
	void (*Destruct)(void* Dest);
	// Assigns, so Dest must already hold a live value; raw memory needs Construct first. For a
	// string or an array, assignment to raw bytes would treat garbage as a buffer to release.
	void (*Copy)(void* Dest, const void* Src);
	// True when T is trivially copyable, so that copying the bytes is as good as calling Copy.
	bool bIsPlainOldData;
	// When false, Destruct has no effect and may be skipped, for instance over a long run of
	// elements.
	bool bHasDestructor;
	// True when T has no default constructor code to run; Construct then leaves just a zeroed
	// value.
	bool bZeroConstructor;
};

// T must be default constructible, copy assignable and destructible, because filling the table
// instantiates all three operations.
template <typename T>
const FCppValueOps* GetCppValueOps()
{
	// Function-local static: the table is built on the first call for T and its address stays good
	// from then on. Callers can therefore keep the pointer without owning it.
	static const FCppValueOps Ops = {
		int32(sizeof(T)), int32(alignof(T)),
		// Zeroed first, so that members the default constructor leaves alone (FVector's) read as zero.
		[](void* Dest) { std::memset(Dest, 0, sizeof(T)); ::new (Dest) T(); },
		[](void* Dest) { static_cast<T*>(Dest)->~T(); },
		[](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); },
		std::is_trivially_copyable_v<T>, !std::is_trivially_destructible_v<T>, std::is_trivially_default_constructible_v<T>,
	};
	return &Ops;
}

// A reflected member variable (or function parameter, or container element) with its kind and flags.
class COREUOBJECT_API FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)

public:
	FProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps);

	// Layout.
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	// Same number as the other offset getters: one layout serves the collector, function
	// parameters and replication.
	int32 GetOffset_ForGC() const { return Offset_Internal; }
	int32 GetOffset_ForUFunction() const { return Offset_Internal; }
	int32 GetOffset_ForReplication() const { return Offset_Internal; }
	// Covers the whole member. For int32 Values[4], ElementSize is 4 and ArrayDim is 4, so the
	// size is 16.
	int32 GetSize() const { return ElementSize * ArrayDim; }
	int32 GetMinAlignment() const { return Alignment; }

	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		// With offset 16 and element size 4, index 2 lies at 16 + 4 * 2 = 24 bytes from the
		// container. Container must be the start of the object or struct that the offset counts
		// from; passing a value pointer would add the offset a second time. The caller keeps
		// ArrayIndex between 0 and ArrayDim - 1. ValueType is not compared with the real type of
		// the property.
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}

	// Flags.
	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	bool HasAnyPropertyFlags(uint64 FlagsToCheck) const { return (uint64(PropertyFlags) & FlagsToCheck) != 0; }
	// An empty mask gives true here and false in HasAnyPropertyFlags.
	bool HasAllPropertyFlags(uint64 FlagsToCheck) const { return (uint64(PropertyFlags) & FlagsToCheck) == FlagsToCheck; }
	void SetPropertyFlags(EPropertyFlags NewFlags) { PropertyFlags |= NewFlags; }
	void ClearPropertyFlags(EPropertyFlags FlagsToClear) { PropertyFlags &= ~FlagsToClear; }
	ELifetimeCondition GetBlueprintReplicationCondition() const { return BlueprintReplicationCondition; }
	void SetBlueprintReplicationCondition(ELifetimeCondition Condition) { BlueprintReplicationCondition = Condition; }

	// Values: whole value (all ArrayDim elements) unless named Single.
	void InitializeValue(void* Dest) const;
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	// The counterpart of InitializeValue. Afterwards Dest is to be treated as raw memory, which
	// needs InitializeValue again before it is read, assigned or destroyed once more.
	void DestroyValue(void* Dest) const;
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	void ClearValue(void* Dest) const;
	void ClearValue_InContainer(void* Container, int32 ArrayIndex = 0) const;
	// One element against the whole member: for int32 Values[4] this copies 4 bytes and
	// CopyCompleteValue copies 16. Container elements, which stand alone, are handled one at a
	// time.
	void CopySingleValue(void* Dest, const void* Src) const;
	void CopyCompleteValue(void* Dest, const void* Src) const;
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		// The same offset is applied to both sides, so Dest and Src must be containers of the same
		// layout.
		CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src));
	}
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const;
	uint32 GetValueTypeHash(const void* Src) const { return GetValueTypeHashInternal(Src); }

	// One element.
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	// Appends the engine's property-text form of the value; DefaultValue (may be null) lets structs skip equal
	// fields.
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	// Reads the text form into Data; returns the position after the parsed text, or nullptr (ErrorText told why)
	// on malformed text, leaving Data valid.
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText = nullptr) const;
	// Binary form; Defaults may be null.
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const = 0;
	// The C++ type as written in a header ("int32", "TArray<FVector>", "UStaticMesh*").
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const = 0;

	bool ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const;
	bool ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const
	{
		// A null Delta has to stay null. Adding the offset to it would give a small non-null
		// address, and the export would read that as a real default value.
		return ExportText_Direct(ValueStr, ContainerPtrToValuePtr<void>(Data, Index),
			Delta ? ContainerPtrToValuePtr<void>(Delta, Index) : nullptr, Parent, PortFlags, ExportRootScope);
	}

	// Garbage collection: strong references held by one element.
	virtual bool ContainsObjectReference() const { return false; }
	// Goes together with ContainsObjectReference: a kind that holds strong references overrides
	// both, as object, interface, struct, array, map and set properties do. With the defaults
	// kept, the collector learns of no reference from this property.
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const {}

	bool SameType(const FProperty* Other) const;

	// Number of elements of a C-style array member, 1 for a plain member. It has nothing to do
	// with the element count of a TArray, which is part of the value.
	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	uint16 RepIndex = 0;
	FName RepNotifyFunc;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const = 0;
	// These hooks can be replaced by a kind whose value is not a whole C++ object. FBoolProperty
	// does so, because its bit may share a byte with other members.
	virtual void InitializeValueInternal(void* Dest) const;
	virtual void DestroyValueInternal(void* Dest) const;
	virtual void CopyValueInternal(void* Dest, const void* Src) const;
	// Has a body instead of being pure, so a kind without a hash of its own still compiles and
	// falls back on this one. An override must give equal hashes for values that Identical calls
	// equal, or lookups by key will miss.
	virtual uint32 GetValueTypeHashInternal(const void* Src) const;

	// Not owned, and it has to outlive the property, which the static tables from GetCppValueOps
	// do. FBoolProperty's constructors are not given one, which fits with its own versions of the
	// value hooks.
	const FCppValueOps* CppOps;
	// Bytes from the start of the container to the first element.
	int32 Offset_Internal;
	int32 Alignment = 1;
	ELifetimeCondition BlueprintReplicationCondition = COND_None;
};

// Typed access to properties whose value is one C++ type.
#define DECLARE_PROPERTY_VALUE_ACCESS(TCppTypeArg) \
	using TCppType = TCppTypeArg; \
	static const TCppType& GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); } \
	static void SetPropertyValue(void* A, const TCppType& Value) { *static_cast<TCppType*>(A) = Value; } \
	static TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); } \
	static const TCppType* GetPropertyValuePtr(const void* A) { return static_cast<const TCppType*>(A); } \
	const TCppType& GetPropertyValue_InContainer(const void* C, int32 I = 0) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(C, I)); } \
	void SetPropertyValue_InContainer(void* C, const TCppType& V, int32 I = 0) const { SetPropertyValue(ContainerPtrToValuePtr<void>(C, I), V); } \
	TCppType* GetPropertyValuePtr_InContainer(void* C, int32 I = 0) const { return GetPropertyValuePtr(ContainerPtrToValuePtr<void>(C, I)); }

class UEnum;

// Integers and floating point numbers.
class COREUOBJECT_API FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)

public:
	using FProperty::FProperty;

	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const = 0;
	virtual bool IsSigned() const = 0;
	// FByteProperty overrides this to return its enum. FEnumProperty is not a numeric property, so
	// a cast to FNumericProperty does not reach it; its number is handled through
	// GetUnderlyingProperty.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }

	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	// A plain int argument converts equally well to int64 and uint64, so such a call is ambiguous
	// and does not compile. Cast the argument to the one that is meant.
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const = 0;
};

// Shared implementation for the number types, which leaves the concrete classes little more to add
// than their C++ type name. Data pointers are cast straight to T*, so they must point at a value
// of exactly this type.
template <typename T>
class TProperty_Numeric : public FNumericProperty
{
public:
	DECLARE_PROPERTY_VALUE_ACCESS(T)

	using FNumericProperty::FNumericProperty;

	virtual bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	virtual bool IsInteger() const override { return std::is_integral_v<T>; }
	// Also true for float and double, since std::is_signed covers floating point types. Ask
	// IsInteger first when choosing between signed and unsigned integer access.
	virtual bool IsSigned() const override { return std::is_signed_v<T>; }
	// No range check: an integer T keeps only the low bits, so 300 written to a uint8 property
	// reads back as 44. A floating point T may round large values.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	virtual void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = T(Value); }
	// For an integer T the fraction is dropped towards zero, so 2.9 becomes 2 and -2.9 becomes -2.
	// The truncated value must fit in T, because C++ leaves the conversion undefined otherwise.
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = T(Value); }
	// A uint64 above the int64 maximum comes back negative, the largest one as -1. The reverse
	// happens in the unsigned getter, where -1 reads as 18446744073709551615.
	virtual int64 GetSignedIntPropertyValue(const void* Data) const override { return int64(*static_cast<const T*>(Data)); }
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return uint64(*static_cast<const T*>(Data)); }
	// A double holds integers exactly only up to 2^53, so a 64-bit value of 9007199254740993 reads
	// as 9007199254740992. Use the integer getters where each digit counts.
	virtual double GetFloatingPointPropertyValue(const void* Data) const override { return double(*static_cast<const T*>(Data)); }
	virtual FString GetNumericPropertyValueToString(const void* Data) const override;
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const override;

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override
	{
		// A null B stands for the default value, which is zero. For floating point types the usual
		// == rules apply: 0.0 equals -0.0, and a NaN is not identical even to itself.
		return *static_cast<const T*>(A) == (B ? *static_cast<const T*>(B) : T());
	}
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;
};

// Makes one concrete number property. DECLARE_FIELD names FNumericProperty as the parent and not
// the template between them, which has no DECLARE_FIELD of its own. CppName must be a string
// literal, since TEXT is applied to it.
#define DECLARE_NUMERIC_PROPERTY(TClass, TCpp, CppName) \
	class COREUOBJECT_API TClass : public TProperty_Numeric<TCpp> \
	{ \
		DECLARE_FIELD(TClass, FNumericProperty) \
	public: \
		using TProperty_Numeric<TCpp>::TProperty_Numeric; \
		virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT(CppName); } \
	};

// There is no uint8 line in this list because FByteProperty covers that type, with enum names as
// an addition.
DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float")
DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double")

// uint8, optionally the storage of an old-style enum (TEnumAsByte<E>), whose names it then reads and writes.
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
	DECLARE_FIELD(FByteProperty, FNumericProperty)

public:
	using TProperty_Numeric<uint8>::TProperty_Numeric;

	virtual UEnum* GetIntPropertyEnum() const override { return Enum; }
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	// Only the text forms are overridden. SerializeItem stays the one for a plain uint8, so
	// attaching an enum does not change the binary form.
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

	// Null for a plain uint8, which makes IsEnum false. The inherited constructors do not take it,
	// so it is assigned after construction.
	UEnum* Enum = nullptr;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
};

// An enum class (or other enum with a sized underlying type): the value is stored as its underlying integer.
class COREUOBJECT_API FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)

public:
	FEnumProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		UEnum* InEnum);
	virtual ~FEnumProperty();

	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	// A plain store: a property set earlier is not deleted here.
	void SetUnderlyingProperty(FNumericProperty* InUnderlyingProp) { UnderlyingProp = InUnderlyingProp; }
	UEnum* GetEnum() const { return Enum; }

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;

private:
	UEnum* Enum;
	FNumericProperty* UnderlyingProp = nullptr;
};

// bool, or one bit of a uint8 bitfield.
class COREUOBJECT_API FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)

public:
	// A native bool.
	FBoolProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags);
	// One bit of a bitfield, found later by ResolveBitfield: SetBit sets the member in a container.
	FBoolProperty(FFieldVariant InOwner, FName InName, void (*InSetBit)(void*), int32 InContainerSize, EPropertyFlags InFlags);

	// A full mask marks a bool that has its byte to itself. A bitfield bit has a mask of just that
	// bit, for example 0x04 for the third one.
	bool IsNativeBool() const { return FieldMask == 0xFF; }
	uint8 GetByteMask() const { return ByteMask; }

	// Locates the bit by setting it in a copy of Sample (a live container) whose bytes after the first
	// PreservedPrefix (the virtual table pointer of polymorphic containers) are zeroed.
	bool NeedsBitfieldResolve() const { return SetBit != nullptr && !bBitfieldResolved; }
	// Has to run before the first read or write of a bitfield bool, because the constructor
	// receives neither its offset nor its mask. NeedsBitfieldResolve tells whether the call is
	// still due; it is false for a native bool.
	void ResolveBitfield(const void* Sample, int32 PreservedPrefix);

	// Value pointers point at the property's byte (ContainerPtrToValuePtr gives it).
	bool GetPropertyValue(const void* A) const { return (*static_cast<const uint8*>(A) & FieldMask) != 0; }
	void SetPropertyValue(void* A, bool Value) const
	{
		// A bitfield write must keep the neighbouring bits. With both masks 0x04 and a byte of
		// 0x13, true gives (0x13 & 0xFB) | 0x04 = 0x17, and false turns 0x17 back into 0x13. A
		// native bool is written whole, as 0 or 1. The bitfield case reads the byte before writing
		// it, so threads that write different bits of one byte need a lock between them.
		uint8* Byte = static_cast<uint8*>(A);
		*Byte = IsNativeBool() ? uint8(Value ? 1 : 0) : uint8((*Byte & ~FieldMask) | (Value ? ByteMask : 0));
	}
	bool GetPropertyValue_InContainer(const void* C, int32 I = 0) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(C, I)); }
	void SetPropertyValue_InContainer(void* C, bool V, int32 I = 0) const { SetPropertyValue(ContainerPtrToValuePtr<void>(C, I), V); }

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
	virtual void InitializeValueInternal(void* Dest) const override;
	// Empty because neither a bool nor a single bit holds anything to release.
	virtual void DestroyValueInternal(void* Dest) const override {}
	// Assigning the byte would carry the neighbouring bits of a bitfield over to Dest, so the
	// general copy does not suit this kind.
	virtual void CopyValueInternal(void* Dest, const void* Src) const override;
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;

private:
	uint8 FieldSize = 1;
	// ByteMask is the bit written for true, FieldMask the bits that are tested and cleared. The
	// defaults of 1 and 0xFF describe a native bool.
	uint8 ByteMask = 1;
	uint8 FieldMask = 0xFF;
	bool bBitfieldResolved = false;
	// Stays null for a native bool, whose constructor takes no such function; that is how
	// NeedsBitfieldResolve tells the two forms apart.
	void (*SetBit)(void*) = nullptr;
	int32 ContainerSize = 0;
};

class COREUOBJECT_API FNameProperty : public FProperty
{
	DECLARE_FIELD(FNameProperty, FProperty)

public:
	// The typed accessors do not check the kind: the bytes are read as an FName whatever they are.
	// Code that starts from an FProperty* should go through CastField<FNameProperty> first.
	DECLARE_PROPERTY_VALUE_ACCESS(FName)
	using FProperty::FProperty;

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FName"); }

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;
};

// An FString holds a heap buffer, so its bytes must not be moved about with memcpy: two strings
// would then release the same memory. Copy it through the value functions or SetPropertyValue,
// with a constructed string as the destination.
class COREUOBJECT_API FStrProperty : public FProperty
{
	DECLARE_FIELD(FStrProperty, FProperty)

public:
	DECLARE_PROPERTY_VALUE_ACCESS(FString)
	using FProperty::FProperty;

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FString"); }

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;
};

// Built like the name and string properties, but with no hash override, so hashing a text value
// ends up in the base version of the hook.
class COREUOBJECT_API FTextProperty : public FProperty
{
	DECLARE_FIELD(FTextProperty, FProperty)

public:
	DECLARE_PROPERTY_VALUE_ACCESS(FText)
	using FProperty::FProperty;

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FText"); }

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
};

// A USTRUCT or core struct value.
class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)

public:
	FStructProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		UScriptStruct* InStruct);

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	// The kind alone does not decide this, as it does for FObjectProperty: a struct of plain
	// numbers holds no reference, while one with a UObject* member does. The answer has to come
	// from Struct.
	virtual bool ContainsObjectReference() const override;
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;

	// Describes the fields inside the value. Their offsets count from the start of the struct
	// value, so reaching one takes two steps: a field at 8 in a struct member at 32 lies 40 bytes
	// into the outer container.
	UScriptStruct* Struct;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
};

// Where object paths in property text are resolved. The asset layer installs a resolver that loads what is not
// in memory yet; without one, objects are only found among the loaded ones.
struct FObjectTextResolver
{
	using FResolveFunction = UObject* (*)(UClass* ExpectedClass, const FString& Path, UObject* OwnerObject);
	// Takes a plain function pointer, so a lambda can be installed only if it captures nothing.
	static void Install(FResolveFunction Resolve);
	static UObject* Resolve(UClass* ExpectedClass, const FString& Path, UObject* OwnerObject);
};

// Common to every kind of object reference.
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)

public:
	FObjectPropertyBase(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		UClass* InPropertyClass);

	// Pure virtual because the storage differs by kind: a raw pointer, a weak pointer or a path.
	// Code that works for any object reference must use this pair and not read the bytes as a
	// UObject*.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* C, int32 I = 0) const { return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(C, I)); }
	void SetObjectPropertyValue_InContainer(void* C, UObject* V, int32 I = 0) const { SetObjectPropertyValue(ContainerPtrToValuePtr<void>(C, I), V); }

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;

	// "Class'/Path/To.Object'" or "None".
	static FString GetExportPath(const UObject* Object);
	// An object of (a subclass of) ClassRequired: the text is a path, "Class'Path'" or "None".
	static bool ParseObjectPropertyValue(const FProperty* Property, UObject* OwnerObject, UClass* RequiredMetaClass,
		uint32 PortFlags, const TCHAR*& Buffer, UObject*& OutObject);

	// A plain store; values already held in objects are not checked against the new class.
	void SetPropertyClass(UClass* NewPropertyClass) { PropertyClass = NewPropertyClass; }

	UClass* PropertyClass;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;
	// Classes the imported object must derive from, beyond PropertyClass (a class reference's meta class).
	virtual UClass* GetImportMetaClass() const { return nullptr; }
};

// UObject* (strong, cleared by the collector when the object goes).
class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)

public:
	using FObjectPropertyBase::FObjectPropertyBase;
	DECLARE_PROPERTY_VALUE_ACCESS(UObject*)

	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override
	{
		// Reads a member declared as T* as if it were a UObject*. This holds as long as the
		// UObject part lies at the start of T, which FReferenceCollector::AddReferencedObject
		// relies on as well.
		return *static_cast<UObject* const*>(PropertyValueAddress);
	}
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override
	{
		*static_cast<UObject**>(PropertyValueAddress) = Value;
	}
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	virtual bool ContainsObjectReference() const override { return true; }
	// Value is writable because the collector takes the pointer by reference, and so can clear the
	// member itself when the object is destroyed.
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;
};

// TSubclassOf<T> / UClass*: an object reference to a class deriving from MetaClass.
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)

public:
	FClassProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		UClass* InMetaClass);

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

	// Two limits apply to a class reference. The inherited PropertyClass concerns the kind of
	// object stored, which is itself a class; MetaClass concerns which classes may be chosen, and
	// import gets it through GetImportMetaClass.
	UClass* MetaClass;

protected:
	virtual UClass* GetImportMetaClass() const override { return MetaClass; }
};

// TWeakObjectPtr<T>: no strong reference.
class COREUOBJECT_API FWeakObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase)

public:
	using FObjectPropertyBase::FObjectPropertyBase;

	// A weak pointer yields null once its object is gone, so check the result at each use. This
	// kind derives from FObjectPropertyBase and not from FObjectProperty, hence it inherits the
	// answer that it holds no strong reference.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

protected:
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;
};

// TSoftObjectPtr<T> / FSoftObjectPath-backed: a path, resolved when the object is loaded.
class COREUOBJECT_API FSoftObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase)

public:
	using FObjectPropertyBase::FObjectPropertyBase;

	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	// Soft references have text and binary overrides of their own, while weak ones keep those of
	// FObjectPropertyBase. Going through the resolved object would lose a path whose object is not
	// in memory.
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
	virtual uint32 GetValueTypeHashInternal(const void* Src) const override;
};

// TSoftClassPtr<T>.
class COREUOBJECT_API FSoftClassProperty : public FSoftObjectProperty
{
	DECLARE_FIELD(FSoftClassProperty, FSoftObjectProperty)

public:
	FSoftClassProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		UClass* InMetaClass);

	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

	// Kept separately from FClassProperty::MetaClass, since this class shares the path storage of
	// FSoftObjectProperty and is not derived from FClassProperty.
	UClass* MetaClass;
};

// TScriptInterface<I>: the object and its native interface pointer.
class COREUOBJECT_API FInterfaceProperty : public FProperty
{
	DECLARE_FIELD(FInterfaceProperty, FProperty)

public:
	FInterfaceProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		UClass* InInterfaceClass);

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	virtual bool ContainsObjectReference() const override { return true; }
	// The value holds two pointers into one object, and they can differ in address. Whatever
	// changes the object pointer must bring the interface pointer into line, or calls through the
	// interface would reach the old object.
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;

	UClass* InterfaceClass;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
};

// The C++ operations of one TArray<T> type.
struct FScriptArrayOps
{
	int32 (*Num)(const void* Array);
	// The result is good only until the array next changes size, because growing it can move the
	// elements to new memory.
	void* (*GetData)(void* Array);
	// New elements are default values of the element type.
	void (*SetNum)(void* Array, int32 NewNum);
	void (*RemoveAt)(void* Array, int32 Index, int32 Count);
};

// A TArray<T> member, described in two halves: ArrayOps handles the container (count, storage,
// size) and Inner handles a single element. The constructor takes the table but not Inner, which
// must be assigned before element access; FScriptArrayHelper reads it without a null check.
class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)

public:
	FArrayProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		const FScriptArrayOps* InArrayOps);
	virtual ~FArrayProperty();

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	// Asks the element kind, so an array of structs with a UObject* inside answers as the struct
	// property does. The null test makes the answer false while Inner is still unassigned.
	virtual bool ContainsObjectReference() const override { return Inner && Inner->ContainsObjectReference(); }
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;

	const FScriptArrayOps* GetArrayOps() const { return ArrayOps; }

	FProperty* Inner = nullptr;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;

private:
	const FScriptArrayOps* ArrayOps;
};

// Element access to one array value through its property.
class FScriptArrayHelper
{
public:
	// The const_cast lets one helper type serve reading and writing. A helper made from an array
	// that is really const may only be used to read. ElementSize is taken once here, so Inner must
	// be complete by now.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty), Array(const_cast<void*>(InArray)), ElementSize(InProperty->Inner->ElementSize)
	{
	}

	int32 Num() const { return Property->GetArrayOps()->Num(Array); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	uint8* GetRawPtr(int32 Index = 0)
	{
		// The index is widened to int64 before multiplying: 300000000 elements of 16 bytes are
		// 4800000000 bytes, more than an int32 holds. Index is not checked, so ask IsValidIndex
		// first when it comes from outside.
		return static_cast<uint8*>(Property->GetArrayOps()->GetData(Array)) + int64(Index) * ElementSize;
	}
	// A negative count is treated as zero and empties the array.
	void Resize(int32 NewNum) { Property->GetArrayOps()->SetNum(Array, NewNum < 0 ? 0 : NewNum); }
	int32 AddValue() { return AddValues(1); }
	// Returns the index of the first new element: with 3 elements, AddValues(2) resizes to 5 and
	// returns 3, so the new ones are 3 and 4. Pointers from GetRawPtr taken before the call may be
	// stale afterwards. Count is expected to be zero or more.
	int32 AddValues(int32 Count)
	{
		const int32 OldNum = Num();
		Resize(OldNum + Count);
		return OldNum;
	}
	// Index and Count go straight to the array's own operation; the caller keeps the range inside
	// 0 to Num() - 1.
	void RemoveValues(int32 Index, int32 Count = 1) { Property->GetArrayOps()->RemoveAt(Array, Index, Count); }
	void EmptyValues() { Resize(0); }

	// Expects the array property, not its Inner, which the constructor reads from it.
	static FScriptArrayHelper CreateHelperFormInnerProperty(const FArrayProperty* InProperty, const void* InArray)
	{
		return FScriptArrayHelper(InProperty, InArray);
	}

private:
	const FArrayProperty* Property;
	void* Array;
	int32 ElementSize;
};

// The C++ operations of one TMap<K, V> type. Pairs are visited in the map's iteration order.
struct FScriptMapOps
{
	int32 (*Num)(const void* Map);
	// Visit is a plain function pointer and cannot capture anything, so Context carries the
	// caller's state, such as a list being filled, into each call.
	void (*ForEach)(const void* Map, void (*Visit)(void* Context, void* Key, void* Value), void* Context);
	void* (*FindOrAdd)(void* Map, const void* Key);
	void* (*Find)(const void* Map, const void* Key);
	bool (*Remove)(void* Map, const void* Key);
	void (*Empty)(void* Map);
};

// A TMap<K, V> member: MapOps works on the whole map, KeyProp and ValueProp on a single key or
// value. Neither child is a constructor argument, so both must be assigned before pairs are
// handled. The table offers visiting and lookup by key but no access by index, which
// FScriptMapHelper adds.
class COREUOBJECT_API FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty)

public:
	FMapProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		const FScriptMapOps* InMapOps);
	virtual ~FMapProperty();

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	virtual bool ContainsObjectReference() const override;
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;

	const FScriptMapOps* GetMapOps() const { return MapOps; }

	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;

private:
	const FScriptMapOps* MapOps;
};

// Pair access to one map value through its property. Indices run 0..Num()-1 in iteration order; a change
// to the map through the helper refreshes them.
class COREUOBJECT_API FScriptMapHelper
{
public:
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap);

	// Counts the collected pairs, not the live map. If other code changes the map, the helper does
	// not notice and its pointers may dangle, so make a new helper after such a change.
	int32 Num() const { return Pairs.Num(); }
	int32 GetMaxIndex() const { return Pairs.Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Pairs.Num(); }
	// Do not change a key in place: the map files the pair under the hash of the old key and would
	// no longer find it. Remove the pair and add it again under the new key.
	uint8* GetKeyPtr(int32 Index) { return static_cast<uint8*>(Pairs[Index].Key); }
	uint8* GetValuePtr(int32 Index) { return static_cast<uint8*>(Pairs[Index].Value); }
	// The value stored under Key, added as a default value when missing.
	uint8* FindOrAddValue(const void* Key);
	uint8* FindValueFromKey(const void* Key) const;
	// Later pairs can take over lower indices after a removal, so a loop that removes by index
	// must read Num() again and must not step past the pair that moved in. Key and value pointers
	// fetched earlier should be fetched anew.
	bool RemovePair(const void* Key);
	void EmptyValues();

	FProperty* GetKeyProperty() const { return Property->KeyProp; }
	FProperty* GetValueProperty() const { return Property->ValueProp; }

private:
	// Collects the pair pointers afresh. It is needed after each change made through the helper,
	// because adding or removing can move pairs and leave the old pointers dangling.
	void Refresh();

	const FMapProperty* Property;
	void* Map;
	// Points into the map's own storage and holds no copies, so writing through a value pointer
	// changes the map.
	TArray<TPair<void*, void*>> Pairs;
};

// The C++ operations of one TSet<T> type.
struct FScriptSetOps
{
	int32 (*Num)(const void* Set);
	// Works like the map's ForEach, with Context for the caller's state. Element arrives writable
	// although Set is const; a change that alters its hash or equality would break later lookups.
	void (*ForEach)(const void* Set, void (*Visit)(void* Context, void* Element), void* Context);
	bool (*Add)(void* Set, const void* Element);
	bool (*Contains)(const void* Set, const void* Element);
	bool (*Remove)(void* Set, const void* Element);
	void (*Empty)(void* Set);
};

// A TSet<T> member, put together like FArrayProperty: SetOps for the container and ElementProp for
// one element, which has to be assigned after construction.
class COREUOBJECT_API FSetProperty : public FProperty
{
	DECLARE_FIELD(FSetProperty, FProperty)

public:
	FSetProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		const FScriptSetOps* InSetOps);
	virtual ~FSetProperty();

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	virtual bool ContainsObjectReference() const override { return ElementProp && ElementProp->ContainsObjectReference(); }
	virtual void AddReferencedObjects(void* Value, FReferenceCollector& Collector, const UObject* Referencer) const override;

	const FScriptSetOps* GetSetOps() const { return SetOps; }

	FProperty* ElementProp = nullptr;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;

private:
	const FScriptSetOps* SetOps;
};

// Gives a set the index access that its operations table lacks, by keeping a list of element
// pointers. The rules of FScriptMapHelper apply here too: the list does not follow changes made
// elsewhere, and an element must not be edited in a way that changes its hash.
class COREUOBJECT_API FScriptSetHelper
{
public:
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet);

	int32 Num() const { return Elements.Num(); }
	int32 GetMaxIndex() const { return Elements.Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Elements.Num(); }
	uint8* GetElementPtr(int32 Index) { return static_cast<uint8*>(Elements[Index]); }
	bool AddElement(const void* Element);
	bool Contains(const void* Element) const;
	bool RemoveElement(const void* Element);
	void EmptyElements();

	FProperty* GetElementProperty() const { return Property->ElementProp; }

private:
	void Refresh();

	const FSetProperty* Property;
	void* Set;
	TArray<void*> Elements;
};

// A dynamic single-cast delegate (bound object + function name).
class COREUOBJECT_API FDelegateProperty : public FProperty
{
	DECLARE_FIELD(FDelegateProperty, FProperty)

public:
	FDelegateProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags, const FCppValueOps* InCppOps,
		UFunction* InSignatureFunction);

	// Neither this kind nor the multicast one overrides ContainsObjectReference, so a binding is
	// not reported as a strong reference and does not keep the bound object alive.
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

	// The value stores only an object and a function name. The parameter list that a bound
	// function has to match is known from here.
	UFunction* SignatureFunction;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
};

// A dynamic multicast delegate (its invocation list).
class COREUOBJECT_API FMulticastDelegateProperty : public FProperty
{
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty)

public:
	FMulticastDelegateProperty(FFieldVariant InOwner, FName InName, int32 InOffset, EPropertyFlags InFlags,
		const FCppValueOps* InCppOps, UFunction* InSignatureFunction);

	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

	// One signature for the whole invocation list.
	UFunction* SignatureFunction;

protected:
	virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
		FOutputDevice* ErrorText) const override;
};

// The kind the engine gives multicast delegates declared as class members.
class COREUOBJECT_API FMulticastInlineDelegateProperty : public FMulticastDelegateProperty
{
	// Adds no behaviour, only a kind of its own, so that CastField can tell it from the general
	// multicast property. A cast to FMulticastDelegateProperty accepts it as well.
	DECLARE_FIELD(FMulticastInlineDelegateProperty, FMulticastDelegateProperty)

public:
	using FMulticastDelegateProperty::FMulticastDelegateProperty;
};

// Walks the fields of a struct: its own in declaration order, then (by default) its super struct's.
template <class T>
class TFieldIterator
{
public:
	// A null struct gives an iterator that is at its end from the start.
	explicit TFieldIterator(const UStruct* InStruct,
		EFieldIteratorFlags::SuperClassFlags SuperClassFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct), bIncludeSuper(SuperClassFlags == EFieldIteratorFlags::IncludeSuper)
	{
		// First returns the head of the chain whatever its kind. Settle therefore has to follow,
		// here and after each step, to keep the rule that Field is either null or a T.
		Field = Struct ? First(Struct) : nullptr;
		Settle();
	}

	explicit operator bool() const { return Field != nullptr; }
	bool operator!() const { return Field == nullptr; }
	TFieldIterator& operator++()
	{
		// Reads through Field, so the iterator must not be advanced once it has become false.
		Field = Next(Field);
		Settle();
		return *this;
	}
	// A static_cast is enough, because Settle stops only at null or at a field that passed IsA for
	// T.
	T* operator*() const { return static_cast<T*>(Field); }
	T* operator->() const { return static_cast<T*>(Field); }
	// The struct that declares the current field, which is not always the one passed in: it moves
	// to the super struct as the walk does. After a full walk with supers included it is null.
	const UStruct* GetStruct() const { return Struct; }

private:
	using FieldType = std::conditional_t<std::is_base_of_v<FField, T>, FField, UField>;

	static FieldType* First(const UStruct* InStruct)
	{
		// Properties and the other fields hang on two separate chains, so a walk over FProperty
		// never meets a function. The branch has to be if constexpr: the chains have different
		// pointer types, and the unused return would not compile.
		if constexpr (std::is_base_of_v<FField, T>) { return InStruct->ChildProperties; }
		else { return InStruct->Children; }
	}
	static FieldType* Next(FieldType* InField) { return InField->Next; }
	static bool Matches(FieldType* InField)
	{
		if constexpr (std::is_base_of_v<FField, T>) { return InField->IsA(T::StaticClass()); }
		else { return InField->IsA(T::StaticClass()); }
	}

	// Skips fields of other kinds and moves on to the super struct at the end of each struct.
	void Settle()
	{
		// Take T as FIntProperty, a struct with an int A and a float B, and a super struct with an
		// int C. The walk stops at A, skips B, reaches the end of the chain, moves to the super
		// struct and stops at C. A loop is needed because a super struct may have no matching
		// field, in which case the search goes on to the next one up.
		for (;;)
		{
			while (Field && !Matches(Field))
			{
				Field = Next(Field);
			}
			// Stops on a match, at the end of the chain when supers are not wanted, or when there
			// was no struct to begin with.
			if (Field || !bIncludeSuper || !Struct)
			{
				return;
			}
			Struct = Struct->GetSuperStruct();
			// The top of the hierarchy. Field is already null here, so the iterator reads as
			// finished.
			if (!Struct)
			{
				return;
			}
			Field = First(Struct);
		}
	}

	const UStruct* Struct;
	FieldType* Field;
	bool bIncludeSuper;
};

// Gives null when Owner is null, when no property has that name, or when the one found is of
// another kind, so a null result does not prove that the name is free. The first case relies on
// CastField accepting null.
template <typename T>
T* FindFProperty(const UStruct* Owner, FName FieldName)
{
	return CastField<T>(Owner ? Owner->FindPropertyByName(FieldName) : nullptr);
}

// What PostEditChangeProperty is told.
namespace EPropertyChangeType
{
	// Each value has its own bit, so several can be tested at once, as in ChangeType & (ArrayAdd |
	// ArrayRemove). Combining values yields an integer, which must be cast back to Type before it
	// can be stored in an event.
	enum Type : uint32
	{
		Unspecified = 1 << 0,
		ArrayAdd = 1 << 1,
		ValueSet = 1 << 2,
		Duplicate = 1 << 3,
		Interactive = 1 << 4,
		Redirected = 1 << 5,
		ArrayRemove = 1 << 6,
		ArrayClear = 1 << 7,
	};
}

struct FPropertyChangedEvent
{
	// Sets both properties to the same one, which is right for a direct member. When a field
	// inside a struct member changed, the sender has to set MemberProperty to the outer member
	// afterwards.
	explicit FPropertyChangedEvent(FProperty* InProperty, EPropertyChangeType::Type InChangeType = EPropertyChangeType::Unspecified)
		: Property(InProperty), MemberProperty(InProperty), ChangeType(InChangeType)
	{
	}

	// A null property gives NAME_None, so a listener can compare names without testing the pointer
	// first.
	FName GetPropertyName() const { return Property ? Property->GetFName() : NAME_None; }
	FName GetMemberPropertyName() const { return MemberProperty ? MemberProperty->GetFName() : NAME_None; }

	FProperty* Property;
	FProperty* MemberProperty;
	EPropertyChangeType::Type ChangeType;
};
