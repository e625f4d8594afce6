#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Field.h"
#include "UObject/StructOpsTypeTraits.h"

class FProperty;
class UFunction;
class FOutputDevice;
struct FSoftObjectPath;
struct FSoftClassPath;
class UPackageMap;
struct FNetDeltaSerializeInfo;

namespace EFieldIteratorFlags
{
	enum SuperClassFlags { ExcludeSuper = 0, IncludeSuper };
}

namespace EIncludeSuperFlag
{
	enum Type { ExcludeSuper, IncludeSuper };
}

// A reflected member that is an object: functions, structs, classes, enums.
class COREUOBJECT_API UField : public UObject
{
	DECLARE_CLASS(UField, UObject)

public:
	UField() = default;

	UClass* GetOwnerClass() const;
	UStruct* GetOwnerStruct() const;

	bool HasMetaData(const FName& Key) const { return MetaData.Contains(Key); }
	const FString& GetMetaData(const FName& Key) const;
	void SetMetaData(const FName& Key, const FString& Value) { MetaData.Add(Key, Value); }

	UField* Next = nullptr;

private:
	TMap<FName, FString> MetaData;
};

// A type with reflected properties: script structs, classes and functions (whose properties are parameters).
class COREUOBJECT_API UStruct : public UField
{
	DECLARE_CLASS(UStruct, UField)

public:
	UStruct() = default;
	virtual ~UStruct();

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template <class T>
	bool IsChildOf() const { return IsChildOf(T::StaticClass()); }

	// Own and inherited properties by name.
	FProperty* FindPropertyByName(FName InName) const;

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 NewSize) { PropertiesSize = NewSize; }

	// Appends a property after the ones already declared.
	void AddCppProperty(FProperty* Property);
	// Appends a function after the ones already declared.
	void AddChildField(UField* Field);

	// True when some property, here or inherited, holds a strong object reference (directly or nested).
	bool ContainsObjectReference() const;

	// Every property in order, derived fields first (as TFieldIterator walks them).
	void SerializeBin(FArchive& Ar, void* Data) const;
	// The form a file stores the properties in. Until the asset layer installs its tagged form through
	// SetTaggedPropertySerializer, this is SerializeBin of the values that differ from nothing in particular.
	void SerializeTaggedProperties(FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct, const uint8* Defaults,
		const UObject* BreakRecursionIfFullyLoad = nullptr) const;
	using FTaggedPropertySerializer = void (*)(const UStruct* Struct, FArchive& Ar, uint8* Data, const UStruct* DefaultsStruct,
		const uint8* Defaults);
	static void SetTaggedPropertySerializer(FTaggedPropertySerializer Serializer);

	FField* ChildProperties = nullptr;
	UField* Children = nullptr;

protected:
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;

private:
	friend class FObjectSystem;
	mutable int8 CachedContainsObjectReference = -1;
};

// A reflected C++ struct (USTRUCT), values of which live inside other values.
class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_CLASS(UScriptStruct, UStruct)

public:
	// The C++ operations of the struct type, so that values can be made, copied and destroyed by reflection.
	struct ICppStructOps
	{
		ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
		virtual ~ICppStructOps() = default;
		virtual void Construct(void* Dest) const = 0;
		virtual void Destruct(void* Dest) const = 0;
		virtual void Copy(void* Dest, const void* Src) const = 0;
		virtual bool IsPlainOldData() const = 0;
		virtual bool HasDestructor() const = 0;
		virtual bool IsPolymorphic() const = 0;
		// Structs with their own text form (member ExportTextItem/ImportTextItem, as the engine's) and binary
		// form (member bool Serialize(FArchive&)).
		virtual bool HasExportTextItem() const { return false; }
		virtual bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
			int32 PortFlags, UObject* ExportRootScope) const { return false; }
		virtual bool HasImportTextItem() const { return false; }
		virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
			FOutputDevice* ErrorText) const { return false; }
		virtual bool HasSerializer() const { return false; }
		virtual bool Serialize(FArchive& Ar, void* Data) const { return false; }
		// From TStructOpsTypeTraits: equality, network forms.
		virtual bool HasIdentical() const { return false; }
		virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) const { return false; }
		virtual bool HasNetSerializer() const { return false; }
		virtual bool NetSerialize(FArchive& Ar, UPackageMap* Map, bool& bOutSuccess, void* Data) const { return false; }
		virtual bool HasNetDeltaSerializer() const { return false; }
		virtual bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms, void* Data) const { return false; }
		int32 GetSize() const { return Size; }
		int32 GetAlignment() const { return Alignment; }

		int32 Size;
		int32 Alignment;
	};

	template <class T>
	struct TCppStructOps final : ICppStructOps
	{
		using FTraits = TStructOpsTypeTraits<T>;
		static_assert(FTraits::WithCopy || std::is_trivially_copyable_v<T>, "only plain old data may be copied as bytes");

		TCppStructOps() : ICppStructOps(int32(sizeof(T)), int32(alignof(T))) {}
		// Zeroed first, so that members the default constructor leaves alone (FVector's) read as zero.
		virtual void Construct(void* Dest) const override
		{
			std::memset(Dest, 0, sizeof(T));
			::new (Dest) T();
		}
		virtual void Destruct(void* Dest) const override { static_cast<T*>(Dest)->~T(); }
		virtual void Copy(void* Dest, const void* Src) const override
		{
			if constexpr (FTraits::WithCopy) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
			else { std::memcpy(Dest, Src, sizeof(T)); }
		}
		virtual bool IsPlainOldData() const override { return std::is_trivially_copyable_v<T>; }
		virtual bool HasDestructor() const override { return !std::is_trivially_destructible_v<T>; }
		virtual bool IsPolymorphic() const override { return std::is_polymorphic_v<T>; }

		static constexpr bool bHasExportText = requires(const T& Value, FString& Out, UObject* Obj) {
			{ Value.ExportTextItem(Out, Value, Obj, int32(0), Obj) } -> std::convertible_to<bool>;
		};
		static constexpr bool bHasImportText = requires(T& Value, const TCHAR*& Buffer, UObject* Obj, FOutputDevice* Err) {
			{ Value.ImportTextItem(Buffer, int32(0), Obj, Err) } -> std::convertible_to<bool>;
		};
		static constexpr bool bHasSerializer = requires(T& Value, FArchive& Ar) { { Value.Serialize(Ar) } -> std::convertible_to<bool>; };

		virtual bool HasExportTextItem() const override { return bHasExportText; }
		virtual bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
			int32 PortFlags, UObject* ExportRootScope) const override
		{
			if constexpr (bHasExportText)
			{
				const T Default{};
				return static_cast<const T*>(PropertyValue)->ExportTextItem(ValueStr,
					DefaultValue ? *static_cast<const T*>(DefaultValue) : Default, Parent, PortFlags, ExportRootScope);
			}
			return false;
		}
		virtual bool HasImportTextItem() const override { return bHasImportText; }
		virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject,
			FOutputDevice* ErrorText) const override
		{
			if constexpr (bHasImportText) { return static_cast<T*>(Data)->ImportTextItem(Buffer, PortFlags, OwnerObject, ErrorText); }
			return false;
		}
		virtual bool HasSerializer() const override { return bHasSerializer; }
		virtual bool Serialize(FArchive& Ar, void* Data) const override
		{
			if constexpr (bHasSerializer) { return static_cast<T*>(Data)->Serialize(Ar); }
			return false;
		}
		virtual bool HasIdentical() const override { return FTraits::WithIdenticalViaEquality; }
		virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) const override
		{
			if constexpr (FTraits::WithIdenticalViaEquality)
			{
				bOutResult = *static_cast<const T*>(A) == *static_cast<const T*>(B);
				return true;
			}
			return false;
		}
		virtual bool HasNetSerializer() const override { return FTraits::WithNetSerializer; }
		virtual bool NetSerialize(FArchive& Ar, UPackageMap* Map, bool& bOutSuccess, void* Data) const override
		{
			if constexpr (FTraits::WithNetSerializer) { return static_cast<T*>(Data)->NetSerialize(Ar, Map, bOutSuccess); }
			return false;
		}
		virtual bool HasNetDeltaSerializer() const override { return FTraits::WithNetDeltaSerializer; }
		virtual bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms, void* Data) const override
		{
			if constexpr (FTraits::WithNetDeltaSerializer) { return static_cast<T*>(Data)->NetDeltaSerialize(DeltaParms); }
			return false;
		}
	};

	UScriptStruct() = default;

	const ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(const ICppStructOps* Ops) { CppStructOps = Ops; }

	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	// Back to the default value.
	void ClearScriptStruct(void* Dest, int32 ArrayDim = 1) const;
	// Property by property.
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const;

	EStructFlags StructFlags = STRUCT_NoFlags;

private:
	const ICppStructOps* CppStructOps = nullptr;
};

struct FImplementedInterface
{
	UClass* Class = nullptr;
	int32 PointerOffset = 0;
	bool bImplementedByK2 = false;
};

// A default subobject that a class made from an asset adds to the ones its C++ constructor makes.
struct FClassAddedSubobject
{
	FName Name;
	UClass* Class = nullptr;
};

struct FRepRecord
{
	FProperty* Property = nullptr;
	int32 Index = 0;
};

// A reflected class: its properties and functions, its default object and how to construct instances.
class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_CLASS(UClass, UStruct)

public:
	using ClassConstructorType = void (*)(const FObjectInitializer&);
	using ClassAddReferencedObjectsType = void (*)(UObject*, FReferenceCollector&);

	UClass() = default;

	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }

	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) != 0; }
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) == FlagsToCheck; }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }

	// The class default object, made on first request.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T>
	T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }
	FName GetDefaultObjectName() const;

	// The engine's "Default__<Class>" naming, findable in the class's package.
	bool ImplementsInterface(const UClass* SomeInterface) const;

	// Own functions, then the super classes', then the implemented interfaces'.
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName) { FuncMap.Add(FuncName, Function); }
	// No scripting language here: always false, so native implementations run.
	bool IsFunctionImplementedInScript(FName InFunctionName) const { return false; }

	// Assigns RepIndex to every CPF_Net property (inherited ones first) and fills ClassReps.
	void SetUpRuntimeReplicationData();

	FString GetConfigName() const { return ClassConfigName.ToString(); }
	// "A" for actor classes, "U" for other objects: the prefix of the class's C++ name.
	const TCHAR* GetPrefixCPP() const;

	EClassFlags ClassFlags = CLASS_None;
	UClass* ClassWithin = nullptr;
	FName ClassConfigName;
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	TArray<FImplementedInterface> Interfaces;
	TArray<FRepRecord> ClassReps;
	// Made for each object of the class after its constructor's own, as default subobjects of that name.
	TArray<FClassAddedSubobject> AddedSubobjects;
	int32 FirstOwnedClassRep = 0;

private:
	friend class FObjectSystem;

	UObject* CreateDefaultObject() const;

	mutable UObject* ClassDefaultObject = nullptr;
	TMap<FName, UFunction*> FuncMap;
};

// A reflected enum: names (as declared, "EMyEnum::Value" for enum classes) and values.
class COREUOBJECT_API UEnum : public UField
{
	DECLARE_CLASS(UEnum, UField)

public:
	enum class ECppForm : uint8 { Regular, Namespaced, EnumClass };

	UEnum() = default;

	// Names and values in declaration order; the generated "<Enum>_MAX" is last.
	void SetEnums(TArray<TPair<FName, int64>>&& InNames, ECppForm InCppForm);
	ECppForm GetCppForm() const { return CppForm; }

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	int64 GetValueByIndex(int32 Index) const;
	// The name as declared ("EMyEnum::Value").
	FName GetNameByValue(int64 InValue) const;
	// Without the "EMyEnum::" prefix; empty for unknown values.
	FString GetNameStringByValue(int64 InValue) const;
	FString GetNameStringByIndex(int32 InIndex) const;
	FString GetAuthoredNameStringByValue(int64 InValue) const { return GetNameStringByValue(InValue); }
	// Accepts the declared name or the short one; INDEX_NONE when neither matches.
	int32 GetIndexByName(FName InName) const;
	int32 GetIndexByNameString(const FString& SearchString) const;
	int32 GetIndexByValue(int64 InValue) const;
	int64 GetValueByName(FName InName) const;
	int64 GetValueByNameString(const FString& SearchString) const;
	bool IsValidEnumValue(int64 InValue) const { return GetIndexByValue(InValue) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }
	int64 GetMaxEnumValue() const;

	// UMETA(DisplayName = "...") or the short name.
	FText GetDisplayNameTextByValue(int64 InValue) const;
	FText GetDisplayNameTextByIndex(int32 InIndex) const;
	void SetDisplayName(int32 Index, const FString& DisplayName);

	// "EMyEnum" for enum classes and namespaced enums, the common prefix of the names otherwise.
	FString GenerateEnumPrefix() const;

	// The declared name of an enum value: UEnum::GetValueAsString(EMyEnum::Value) == "EMyEnum::Value".
	template <typename TEnum>
	static FString GetValueAsString(TEnum EnumValue)
	{
		return StaticEnum<TEnum>()->GetNameByValue(int64(EnumValue)).ToString();
	}
	template <typename TEnum>
	static FName GetValueAsName(TEnum EnumValue)
	{
		return StaticEnum<TEnum>()->GetNameByValue(int64(EnumValue));
	}
	template <typename TEnum>
	static FText GetDisplayValueAsText(TEnum EnumValue)
	{
		return StaticEnum<TEnum>()->GetDisplayNameTextByValue(int64(EnumValue));
	}

private:
	TArray<TPair<FName, int64>> Names;
	TArray<FString> DisplayNames;
	ECppForm CppForm = ECppForm::Regular;
};

// A reflected function: its parameters are its properties, in order, the return value last.
class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_CLASS(UFunction, UStruct)

public:
	UFunction() = default;

	bool HasAnyFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) == FlagsToCheck; }

	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
	// Calls the thunk; a function without one (an event nobody implements natively) does nothing.
	void Invoke(UObject* Obj, void* Parms) const;

	FProperty* GetReturnProperty() const;
	UFunction* GetSuperFunction() const { return static_cast<UFunction*>(SuperStruct); }
	// Same parameter kinds and parameter flags (ignoring CPF_ReturnParm-free differences of no consequence).
	bool IsSignatureCompatibleWith(const UFunction* OtherFunction) const;

	// Initialises every parameter of a ParmsSize block (aligned to ParmsAlignment); DestroyParms undoes it.
	void InitializeParms(void* Parms) const;
	void DestroyParms(void* Parms) const;

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ParmsAlignment = 1;
	uint16 ReturnValueOffset = uint16(0xFFFF);
	uint16 RPCId = 0;
	uint16 RPCResponseId = 0;

private:
	FNativeFuncPtr Func = nullptr;
};

// The signature of a dynamic delegate type.
class COREUOBJECT_API UDelegateFunction : public UFunction
{
	DECLARE_CLASS(UDelegateFunction, UFunction)

public:
	UDelegateFunction() = default;
};

// Script structs of the core types that are not declared with USTRUCT (FVector, FRotator, ...).
template <typename T>
struct TBaseStructure;

#define DECLARE_BASE_STRUCTURE(T) \
	template <> \
	struct COREUOBJECT_API TBaseStructure<T> \
	{ \
		static UScriptStruct* Get(); \
	};

DECLARE_BASE_STRUCTURE(FVector)
DECLARE_BASE_STRUCTURE(FVector2D)
DECLARE_BASE_STRUCTURE(FVector4)
DECLARE_BASE_STRUCTURE(FRotator)
DECLARE_BASE_STRUCTURE(FQuat)
DECLARE_BASE_STRUCTURE(FTransform)
DECLARE_BASE_STRUCTURE(FLinearColor)
DECLARE_BASE_STRUCTURE(FColor)
DECLARE_BASE_STRUCTURE(FIntPoint)
DECLARE_BASE_STRUCTURE(FIntVector)
DECLARE_BASE_STRUCTURE(FBox)
DECLARE_BASE_STRUCTURE(FBox2D)
DECLARE_BASE_STRUCTURE(FBoxSphereBounds)
DECLARE_BASE_STRUCTURE(FPlane)
DECLARE_BASE_STRUCTURE(FMatrix)
DECLARE_BASE_STRUCTURE(FRandomStream)
DECLARE_BASE_STRUCTURE(FSoftObjectPath)
DECLARE_BASE_STRUCTURE(FSoftClassPath)

template <class T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

template <class T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

template <class T>
const T* GetDefault(UClass* Class)
{
	check(Class && Class->IsChildOf(T::StaticClass()));
	return static_cast<const T*>(Class->GetDefaultObject());
}

#include "Templates/SubclassOf.h"
