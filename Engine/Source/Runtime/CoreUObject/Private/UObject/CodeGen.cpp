/*
 * Turns static parameter tables into live reflection objects: classes, script structs, enums,
 * functions and delegate signatures. Classes and structs come in two steps: a Create function
 * makes the type object, and the matching Build function queues its description on a shared
 * registry, whose queue is drained once the class of classes exists. Enums and delegate signatures
 * skip the queue and are filled in on the spot. Static registrars only store getters;
 * ProcessNewlyLoadedUObjects later calls them, enums first, then structs, then classes, and makes
 * the default objects last.
 */
#include "UObject/GeneratedCodeHelpers.h"

#include <deque>
#include <unordered_map>
#include <vector>

#include "ObjectSystem.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"
#include "UObject/StructOnScope.h"

namespace
{
	constexpr EObjectFlags NativeTypeFlags = RF_Public | RF_Transient | RF_MarkAsNative;

	// Fields are described once every type they may name exists: the description of a type that is asked for
	// while another one is being described waits its turn, and during start-up everything waits for UClass.
	struct FPendingBuild
	{
		UStruct* Type;
		// One of ClassParams and StructParams is set and the other is null; BuildPending picks the
		// finishing function by testing ClassParams. Both are kept as plain pointers, so the
		// tables must outlive the call that queued them.
		const UE4CodeGen::FClassParams* ClassParams;
		const UE4CodeGen::FStructParams* StructParams;
	};

	struct FRegistry
	{
		// Null until CreateClass is handed UClass's own parameters. While it is null, BuildPending
		// leaves the queue alone.
		UClass* MetaClass = nullptr;
		// Above zero while CreateClass is fetching a superclass, so a BuildClass call reached from
		// there does not start the bootstrap halfway up an inheritance chain.
		int32 CreateClassDepth = 0;
		// Finishing a type can ask for further types; this flag keeps such a nested request from
		// starting a second drain inside the first.
		bool bBuilding = false;
		// Set while BuildClass asks for UClass, so that the classes created on the way only queue
		// themselves and do not ask for it again.
		bool bBootstrapping = false;
		std::deque<FPendingBuild> Pending;
		// Keyed by the address of the parameter table, not by name, so one table yields one enum
		// however often it is asked for.
		std::unordered_map<const UE4CodeGen::FEnumParams*, UEnum*> Enums;
		std::vector<UClass* (*)()> Classes;
		std::vector<UScriptStruct* (*)()> Structs;
		std::vector<UEnum* (*)()> EnumRegistrants;
	};

	// A function-local static is constructed on first use, which matters because registrars in
	// other translation units may run before this one's globals would be initialised.
	FRegistry& Registry()
	{
		static FRegistry Instance;
		return Instance;
	}

	// Declared ahead of its definition because CreateClass compares addresses with it.
	UE4CodeGen::FClassParams& UClassParams();

	void BuildFields(UStruct* Type, void (*Fields)(UE4CodeGen::FFieldBuilder&))
	{
		if (Fields)
		{
			UE4CodeGen::FFieldBuilder Builder(Type);
			Fields(Builder);
		}
	}

	void SetMetaData(UField* Field, const UE4CodeGen::FMetaDataPairParam* MetaData, int32 NumMetaData)
	{
		for (int32 Index = 0; Index < NumMetaData; ++Index)
		{
			Field->SetMetaData(FName(MetaData[Index].Key), FString(MetaData[Index].Value));
		}
	}

	void FinishClass(UClass* Class, const UE4CodeGen::FClassParams& Params)
	{
		// The class was constructed with no class or package of its own, so it receives both here,
		// before functions are created with it as their outer.
		FObjectSystem::CompleteRegistration(Class, Registry().MetaClass, CreatePackage(Params.PackageName));
		Class->SetInternalFlags(EInternalObjectFlags::Native | EInternalObjectFlags::RootSet);
		UClass* SuperClass = Class->GetSuperClass();
		// A class without a superclass is within itself, and the others copy the superclass's
		// value. The superclass therefore has to leave the queue before its subclasses.
		Class->ClassWithin = SuperClass ? SuperClass->ClassWithin : Class;
		for (int32 Index = 0; Index < Params.NumInterfaces; ++Index)
		{
			FImplementedInterface Interface;
			// This getter may create and queue the interface's class. Only the pointer is needed
			// here, so it does not matter that its description may still be waiting.
			Interface.Class = Params.Interfaces[Index].InterfaceClass();
			Interface.PointerOffset = Params.Interfaces[Index].PointerOffset;
			Class->Interfaces.Add(Interface);
		}
		SetMetaData(Class, Params.MetaData, Params.NumMetaData);
		BuildFields(Class, Params.Fields);
		// Runs last, when the class's own properties and functions have been added.
		Class->SetUpRuntimeReplicationData();
	}

	void FinishStruct(UScriptStruct* Struct, const UE4CodeGen::FStructParams& Params)
	{
		SetMetaData(Struct, Params.MetaData, Params.NumMetaData);
		BuildFields(Struct, Params.Fields);
	}

	// Drains the queue in first-in, first-out order, or returns at once if a drain is running or
	// UClass is missing; the entries then wait for the running loop or a later call. For example,
	// if finishing A asks for B, B is pushed, the nested call returns, and the outer loop reaches
	// B after A is complete.
	void BuildPending()
	{
		FRegistry& R = Registry();
		if (R.bBuilding || !R.MetaClass)
		{
			return;
		}
		R.bBuilding = true;
		while (!R.Pending.empty())
		{
			// Copied, because pop_front destroys the queued entry before it is used.
			const FPendingBuild Build = R.Pending.front();
			R.Pending.pop_front();
			if (Build.ClassParams)
			{
				FinishClass(static_cast<UClass*>(Build.Type), *Build.ClassParams);
			}
			else
			{
				FinishStruct(static_cast<UScriptStruct*>(Build.Type), *Build.StructParams);
			}
		}
		R.bBuilding = false;
	}

	// Memory for an object made before UClass and the packages exist; CompleteRegistration finishes it.
	template <typename T>
	T* ConstructTypeObject(FName Name, int32 Size)
	{
		// The order is fixed: allocate, BeginConstruction, the constructor by placement new, then
		// EndConstruction with the same initializer.
		void* Memory = FObjectSystem::Allocate(Size);
		FObjectInitializer Initializer(nullptr, nullptr, false, false);
		FObjectSystem::BeginConstruction(Initializer, Memory, nullptr, nullptr, Name, NativeTypeFlags);
		T* Object = new (Memory) T();
		FObjectSystem::EndConstruction(Initializer);
		return Object;
	}
}

namespace UE4CodeGen
{
	// Makes a shell that has its superclass, size, alignment, flags and constructor, but no
	// package, interfaces, metadata or fields. Those come from FinishClass once BuildClass has
	// queued it.
	UClass* CreateClass(const FClassParams& Params, const FClassCppInfo& Info)
	{
		FRegistry& R = Registry();
		++R.CreateClassDepth;
		// Fetched first, since the flags and config name below are derived from it. The raised
		// depth covers the whole recursive chain of superclasses.
		UClass* SuperClass = Info.SuperClass ? Info.SuperClass() : nullptr;
		UClass* Class = ConstructTypeObject<UClass>(FName(Params.Name), int32(sizeof(UClass)));
		Class->SetSuperStruct(SuperClass);
		Class->SetPropertiesSize(Info.Size);
		FObjectSystem::SetMinAlignment(Class, Info.Alignment);
		Class->ClassConstructor = Info.Constructor;
		Class->ClassAddReferencedObjects = Info.AddReferencedObjects;
		// The class's own flags are joined by just those superclass flags that the inheritance
		// mask lets through.
		Class->ClassFlags = Params.ClassFlags | CLASS_Native | CLASS_Constructed
			| (SuperClass ? (SuperClass->ClassFlags & FObjectSystem::InheritedClassFlags) : CLASS_None);
		// The class's own name wins, then the superclass's, then the empty name.
		Class->ClassConfigName = Params.ConfigName ? FName(Params.ConfigName) : (SuperClass ? SuperClass->ClassConfigName : FName());
		// Compares addresses, so just the one table returned by UClassParams() matches. Setting
		// MetaClass is what allows BuildPending to work from here on.
		if (&Params == &UClassParams())
		{
			R.MetaClass = Class;
		}
		--R.CreateClassDepth;
		return Class;
	}

	void BuildClass(UClass* Class, const FClassParams& Params)
	{
		FRegistry& R = Registry();
		// Queued before the bootstrap. If the first class asked for derives from UObject, UObject
		// is queued at depth 1 without a bootstrap, then the class itself is queued at depth 0 and
		// asks for UClass, after which both can be finished.
		R.Pending.push_back(FPendingBuild{ Class, &Params, nullptr });
		if (!R.MetaClass && R.CreateClassDepth == 0 && !R.bBootstrapping)
		{
			// Start-up: nothing can be finished before the class of classes exists.
			R.bBootstrapping = true;
			UClass::StaticClass();
			R.bBootstrapping = false;
		}
		BuildPending();
	}

	// Unlike a class, a struct goes through NewObject and so gets its class and package straight
	// away. Ops supplies size and alignment and is read unchecked, so it must not be null.
	UScriptStruct* CreateStruct(const FStructParams& Params, const UScriptStruct::ICppStructOps* Ops)
	{
		UScriptStruct* Struct = NewObject<UScriptStruct>(CreatePackage(Params.PackageName), UScriptStruct::StaticClass(), FName(Params.Name),
			NativeTypeFlags);
		Struct->SetInternalFlags(EInternalObjectFlags::Native);
		Struct->SetCppStructOps(Ops);
		Struct->SetPropertiesSize(Ops->GetSize());
		FObjectSystem::SetMinAlignment(Struct, Ops->GetAlignment());
		Struct->StructFlags = Params.StructFlags | STRUCT_Native;
		Struct->SetSuperStruct(Params.SuperStruct ? Params.SuperStruct() : nullptr);
		return Struct;
	}

	// When called while another type is being finished, this returns with the struct still lacking
	// its fields; the running drain adds them later.
	void BuildStruct(UScriptStruct* Struct, const FStructParams& Params)
	{
		Registry().Pending.push_back(FPendingBuild{ Struct, nullptr, &Params });
		BuildPending();
	}

	// Built at once instead of queued, so the parameter callback runs before this returns. The
	// signature lives inside OuterClass if there is one, otherwise in the package.
	UFunction* CreateDelegateSignature(const FDelegateParams& Params, int32 ParmsSize, int32 ParmsAlignment)
	{
		UObject* Outer = Params.OuterClass ? static_cast<UObject*>(Params.OuterClass()) : CreatePackage(Params.PackageName);
		UDelegateFunction* Signature = NewObject<UDelegateFunction>(Outer, UDelegateFunction::StaticClass(), FName(Params.Name),
			NativeTypeFlags);
		Signature->SetInternalFlags(EInternalObjectFlags::Native);
		Signature->FunctionFlags = Params.FunctionFlags;
		Signature->ParmsAlignment = uint16(ParmsAlignment);
		// ParmsSize reaches the signature through AddParam, so without a callback it is not
		// stored.
		if (Params.Params)
		{
			FFunctionBuilder Builder(Signature, ParmsSize);
			Params.Params(Builder);
		}
		return Signature;
	}

	UEnum* ConstructUEnum(const FEnumParams& Params)
	{
		FRegistry& R = Registry();
		if (auto Found = R.Enums.find(&Params); Found != R.Enums.end())
		{
			return Found->second;
		}
		UEnum* Enum = NewObject<UEnum>(CreatePackage(Params.PackageName), UEnum::StaticClass(), FName(Params.Name), NativeTypeFlags);
		Enum->SetInternalFlags(EInternalObjectFlags::Native);
		// Recorded under its table as soon as it exists, so later calls return this same object.
		R.Enums[&Params] = Enum;

		const UEnum::ECppForm Form = Params.Form == EEnumForm::Regular ? UEnum::ECppForm::Regular
			: Params.Form == EEnumForm::Namespaced ? UEnum::ECppForm::Namespaced : UEnum::ECppForm::EnumClass;
		TArray<TPair<FName, int64>> Names;
		for (int32 Index = 0; Index < Params.NumEnumerators; ++Index)
		{
			Names.Add(TPair<FName, int64>(FName(Params.Enumerators[Index].Name), Params.Enumerators[Index].Value));
		}
		// Set a first time because the prefix and the lookup below read the enum's own entries.
		Enum->SetEnums(MoveTemp(Names), Form);
		// The engine appends "<Prefix>_MAX", one past the largest value, unless the enum declares it.
		const FString MaxShort = Enum->GenerateEnumPrefix() + TEXT("_MAX");
		// A regular enum with Foo_A = 0 and Foo_B = 1 has the prefix "Foo" and gets Foo_MAX = 2.
		// An enum class EColor whose largest value is 5 gets EColor::EColor_MAX = 6.
		const FString MaxName = Form == UEnum::ECppForm::Regular ? MaxShort : Enum->GetName() + TEXT("::") + MaxShort;
		if (Enum->GetIndexByNameString(MaxName) == INDEX_NONE)
		{
			// SetEnums replaces the whole list, so the existing entries are copied before the
			// extra one is added.
			TArray<TPair<FName, int64>> WithMax;
			for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
			{
				WithMax.Add(TPair<FName, int64>(Enum->GetNameByIndex(Index), Enum->GetValueByIndex(Index)));
			}
			WithMax.Add(TPair<FName, int64>(FName(*MaxName), Params.NumEnumerators > 0 ? Enum->GetMaxEnumValue() + 1 : 0));
			Enum->SetEnums(MoveTemp(WithMax), Form);
		}
		// Table indices still fit, because an added _MAX entry goes last. That entry gets no
		// display name and falls back to its short name.
		for (int32 Index = 0; Index < Params.NumEnumerators; ++Index)
		{
			if (Params.Enumerators[Index].DisplayName)
			{
				Enum->SetDisplayName(Index, FString(Params.Enumerators[Index].DisplayName));
			}
		}
		SetMetaData(Enum, Params.MetaData, Params.NumMetaData);
		return Enum;
	}

	// Exactly one of LastProperty and LastFunction is non-null after an add, and a following Meta
	// call applies to that field.
	FFieldBuilder& FFieldBuilder::AddProperty(FProperty* Property, const TCHAR* RepNotifyFunc)
	{
		if (RepNotifyFunc && *RepNotifyFunc)
		{
			Property->RepNotifyFunc = FName(RepNotifyFunc);
		}
		Owner->AddCppProperty(Property);
		LastProperty = Property;
		LastFunction = nullptr;
		return *this;
	}

	FFieldBuilder& FFieldBuilder::BoolBitfield(const TCHAR* Name, int32 ContainerSize, void (*SetBit)(void*), EPropertyFlags Flags,
		const TCHAR* RepNotifyFunc)
	{
		FBoolProperty* Property = new FBoolProperty(FFieldVariant(Owner), FName(Name), SetBit, ContainerSize,
			Flags | CPF_IsPlainOldData | CPF_NoDestructor | CPF_ZeroConstructor | CPF_HasGetValueTypeHash);
		// A class's bits are found in its default object once that exists (see StaticConstructObject_Internal);
		// a struct's in a default value now.
		if (UScriptStruct* Struct = Cast<UScriptStruct>(Owner))
		{
			// Needs the struct's operations to be in place, which CreateStruct sees to before the
			// fields are built. A polymorphic struct passes the size of a pointer, 8 on a 64-bit
			// target, instead of 0, to leave out its vtable pointer.
			const UScriptStruct::ICppStructOps* Ops = Struct->GetCppStructOps();
			FStructOnScope Sample(Struct);
			Property->ResolveBitfield(Sample.GetStructMemory(), Ops->IsPolymorphic() ? int32(sizeof(void*)) : 0);
		}
		return AddProperty(Property, RepNotifyFunc);
	}

	FFunctionBuilder FFieldBuilder::Function(const TCHAR* Name, EFunctionFlags Flags, FNativeFuncPtr Thunk, int32 ParmsSize,
		int32 ParmsAlignment)
	{
		UFunction* NewFunction = NewObject<UFunction>(Owner, UFunction::StaticClass(), FName(Name), NativeTypeFlags);
		NewFunction->SetInternalFlags(EInternalObjectFlags::Native);
		NewFunction->FunctionFlags = Flags;
		NewFunction->SetNativeFunc(Thunk);
		NewFunction->ParmsAlignment = uint16(ParmsAlignment);
		// A function is linked as a child of any owner, but just a class also has a function map
		// to enter it in.
		Owner->AddChildField(NewFunction);
		if (UClass* Class = Cast<UClass>(Owner))
		{
			Class->AddFunctionToFunctionMap(NewFunction, NewFunction->GetFName());
		}
		LastFunction = NewFunction;
		LastProperty = nullptr;
		return FFunctionBuilder(NewFunction, ParmsSize);
	}

	// Does nothing when no field has been added yet.
	FFieldBuilder& FFieldBuilder::Meta(const TCHAR* Key, const TCHAR* Value)
	{
		if (LastProperty)
		{
			LastProperty->SetMetaData(FName(Key), FString(Value));
		}
		else if (LastFunction)
		{
			LastFunction->SetMetaData(FName(Key), FString(Value));
		}
		return *this;
	}

	// Parameters are added one by one, the return value among them, so NumParms counts it too. The
	// declared size is written again on each call and is stored in 16 bits, so it must not exceed
	// 65535.
	FFunctionBuilder& FFunctionBuilder::AddParam(FProperty* Param)
	{
		Function->AddCppProperty(Param);
		++Function->NumParms;
		Function->ParmsSize = uint16(DeclaredParmsSize);
		Function->SetPropertiesSize(DeclaredParmsSize);
		if (Param->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Function->ReturnValueOffset = uint16(Param->GetOffset_ForUFunction());
		}
		// The return value is an out parameter too, but only real out parameters mark the function.
		if (Param->HasAnyPropertyFlags(CPF_OutParm) && !Param->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Function->FunctionFlags |= FUNC_HasOutParms;
		}
		return *this;
	}

	FFunctionBuilder& FFunctionBuilder::Meta(const TCHAR* Key, const TCHAR* Value)
	{
		Function->SetMetaData(FName(Key), FString(Value));
		return *this;
	}

	// Runs during static initialisation and only stores the getter; no type is created until
	// ProcessNewlyLoadedUObjects calls it. The two overloads below do the same for structs and
	// enums.
	FRegisterCompiledIn::FRegisterCompiledIn(UClass* (*Register)())
	{
		Registry().Classes.push_back(Register);
	}

	FRegisterCompiledIn::FRegisterCompiledIn(UScriptStruct* (*Register)())
	{
		Registry().Structs.push_back(Register);
	}

	FRegisterCompiledIn::FRegisterCompiledIn(UEnum* (*Register)())
	{
		Registry().EnumRegistrants.push_back(Register);
	}
}

// Can be called again: each call walks the full lists, relying on the getters to hand back types
// that already exist.
void ProcessNewlyLoadedUObjects()
{
	FRegistry& R = Registry();
	// UClass comes first, so the types requested below can be finished as they arrive instead of
	// piling up.
	UClass::StaticClass();
	// Indexing with size() read on each pass stays valid even if a getter registers more entries
	// and the vector reallocates; an iterator would not.
	for (size_t Index = 0; Index < R.EnumRegistrants.size(); ++Index)
	{
		R.EnumRegistrants[Index]();
	}
	for (size_t Index = 0; Index < R.Structs.size(); ++Index)
	{
		R.Structs[Index]();
	}
	for (size_t Index = 0; Index < R.Classes.size(); ++Index)
	{
		R.Classes[Index]();
	}
	TArray<UObject*> Classes;
	// UClass's own default object is a UClass too, but not a class to build: excluded, so that a second call
	// (a later module, another test) does not try to make its default object.
	GetObjectsOfClass(UClass::StaticClass(), Classes, true, RF_ClassDefaultObject);
	// Default objects wait until all registrants have run, so class constructors find the
	// registered types in place.
	for (UObject* Object : Classes)
	{
		UClass* Class = static_cast<UClass*>(Object);
		Class->SetUpRuntimeReplicationData();
		Class->GetDefaultObject();
	}
}

void UObjectInitialize()
{
	ProcessNewlyLoadedUObjects();
}

// ---- the object system's own classes -----------------------------------------------------------------------

#define IMPLEMENT_CORE_INTRINSIC_CLASS(TClass, Name, Flags, ConfigName) \
	UClass* TClass::StaticClass() \
	{ \
		static const UE4CodeGen::FClassParams Params = { TEXT("/Script/CoreUObject"), TEXT(Name), Flags | CLASS_Intrinsic, ConfigName, nullptr }; \
		return UE4CodeGen::TStaticClass<TClass>::Get(Params); \
	}

// Each line defines one StaticClass() with a function-local static table, whose address stays
// valid for the build queue. A class is made on the first call, so the order of these lines does
// not matter. UClass is written out separately below because CreateClass must be able to reach its
// table.
IMPLEMENT_CORE_INTRINSIC_CLASS(UObject, "Object", CLASS_None, TEXT("Engine"))
IMPLEMENT_CORE_INTRINSIC_CLASS(UField, "Field", CLASS_Abstract, nullptr)
IMPLEMENT_CORE_INTRINSIC_CLASS(UStruct, "Struct", CLASS_None, nullptr)
IMPLEMENT_CORE_INTRINSIC_CLASS(UScriptStruct, "ScriptStruct", CLASS_None, nullptr)
IMPLEMENT_CORE_INTRINSIC_CLASS(UEnum, "Enum", CLASS_None, nullptr)
IMPLEMENT_CORE_INTRINSIC_CLASS(UFunction, "Function", CLASS_None, nullptr)
IMPLEMENT_CORE_INTRINSIC_CLASS(UDelegateFunction, "DelegateFunction", CLASS_None, nullptr)
IMPLEMENT_CORE_INTRINSIC_CLASS(UPackage, "Package", CLASS_None, nullptr)
IMPLEMENT_CORE_INTRINSIC_CLASS(UInterface, "Interface", CLASS_Interface | CLASS_Abstract, nullptr)

namespace
{
	// The address of this single static object is what marks UClass in CreateClass; a copy of the
	// table would not be recognised.
	UE4CodeGen::FClassParams& UClassParams()
	{
		static UE4CodeGen::FClassParams Params = { TEXT("/Script/CoreUObject"), TEXT("Class"), CLASS_Intrinsic, nullptr, nullptr };
		return Params;
	}
}

UClass* UClass::StaticClass()
{
	return UE4CodeGen::TStaticClass<UClass>::Get(UClassParams());
}
