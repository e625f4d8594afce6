#pragma once

/*
 * Registration API for generated reflection code: what <Header>.generated.h and <Module>.gen.cpp call.
 *
 * Changes after the first version are additive only and are listed here:
 *   - FFunctionBuilder takes the parameter block size as an optional second constructor argument.
 *   - "UObject/ScriptMacros.h" exists for generated headers to include (it only includes ObjectMacros.h).
 *   - ObjectMacros.h brings TEnumAsByte (Containers/EnumAsByte.h).
 *
 * Rules the runtime relies on
 * - The generator processes only headers that include their own "<Header>.generated.h" (as the last include);
 *   CoreUObject's own headers carry reflection macros only inside #defines and comments.
 * - Property kinds come from the C++ type: every descriptor is written with decltype, never with a kind name.
 *   Flags passed by the generator are the semantic ones (CPF_Edit, CPF_BlueprintVisible, CPF_BlueprintReadOnly,
 *   CPF_Net, CPF_RepNotify, CPF_Transient, CPF_Config, CPF_SaveGame, CPF_Parm, CPF_OutParm, CPF_ReturnParm,
 *   CPF_ConstParm, CPF_ReferenceParm, CPF_NativeAccessSpecifier*, ...); the runtime adds the type-derived ones
 *   (CPF_ZeroConstructor, CPF_IsPlainOldData, CPF_NoDestructor, CPF_HasGetValueTypeHash) and CPF_ExportObject /
 *   CPF_InstancedReference for instanced object references only when the generator passes them.
 * - Parameter flags as the engine sets them: by value CPF_Parm; const T& CPF_Parm|CPF_OutParm|CPF_ConstParm|
 *   CPF_ReferenceParm; T& CPF_Parm|CPF_OutParm (plus CPF_ReferenceParm with UPARAM(ref)); the return value is
 *   the last parameter, named "ReturnValue", CPF_Parm|CPF_OutParm|CPF_ReturnParm.
 * - Function flags: FUNC_Native means "has a thunk"; a function with no thunk (BlueprintImplementableEvent) does
 *   nothing when processed. FUNC_Net* route ProcessEvent through the object's callspace. NumParms, ParmsSize,
 *   ReturnValueOffset and FUNC_HasOutParms are derived by the runtime from the parameters.
 * - Parameter blocks are plain structs with one member per parameter, references and const stripped, the return
 *   value last; their members are exactly what the Param descriptors describe.
 * - Fields are described in declaration order; functions may be interleaved with properties.
 * - Registration runs lazily: StaticClass()/StaticStruct()/StaticEnum() build the type on first call;
 *   ProcessNewlyLoadedUObjects() (the launcher and tests call it) builds every registered type and its class
 *   default object.
 *
 * ---- MyObject.h (user header, module MyModule) --------------------------------------------------------------
 *
 *   #include "UObject/Object.h"
 *   #include "MyObject.generated.h"
 *
 *   UENUM(BlueprintType)
 *   enum class EMyMode : uint8 { Off, Slow UMETA(DisplayName = "Slow Mode"), Fast };
 *
 *   USTRUCT(BlueprintType)
 *   struct FMyItem
 *   {
 *       GENERATED_BODY()                                   // line 12
 *       UPROPERTY(EditAnywhere) int32 Count = 0;
 *   };
 *
 *   DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMyChanged, int32, NewValue);
 *
 *   UCLASS()
 *   class MYMODULE_API UMyObject : public UObject, public IMyInterface
 *   {
 *       GENERATED_BODY()                                   // line 21
 *   public:
 *       UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FMyItem> Items;
 *       UPROPERTY(BlueprintAssignable) FOnMyChanged OnChanged;
 *       UPROPERTY() uint8 bFlag : 1;
 *       UFUNCTION(BlueprintCallable) int32 Add(int32 A, const FString& B, FVector& Out);
 *       UFUNCTION(Server, Reliable) void ServerPing(int32 Seq);
 *   };
 *
 * ---- MyObject.generated.h -------------------------------------------------------------------------------------
 *
 *   #pragma once
 *   #include "UObject/ObjectMacros.h"
 *
 *   #undef CURRENT_FILE_ID
 *   #define CURRENT_FILE_ID FID_MyModule_MyObject_h
 *
 *   template <> MYMODULE_API UEnum* StaticEnum<EMyMode>();
 *
 *   #define FID_MyModule_MyObject_h_12_GENERATED_BODY \
 *       friend struct Z_Construct_UScriptStruct_FMyItem_Statics; \
 *       DECLARE_STRUCT(FMyItem)
 *   template <> MYMODULE_API UScriptStruct* StaticStruct<FMyItem>();
 *
 *   #define FID_MyModule_MyObject_h_21_GENERATED_BODY \
 *       DECLARE_CLASS(UMyObject, UObject) \
 *       DECLARE_INTERFACE_OWNER() \
 *       static void execAdd(UObject* Context, void* Parms); \
 *       static void execServerPing(UObject* Context, void* Parms); \
 *       virtual void ServerPing_Implementation(int32 Seq); \
 *       friend struct Z_Construct_UClass_UMyObject_Statics; \
 *   private:
 *
 *   A native interface I-class body:   DECLARE_INTERFACE(IMyInterface, UMyInterface) + its Execute_ statics.
 *   GENERATED_UCLASS_BODY() bodies are the same plus "UMyObject(const FObjectInitializer& ObjectInitializer);"
 *   and end in "public:".
 *
 * ---- MyModule.gen.cpp -----------------------------------------------------------------------------------------
 *
 *   #include "MyObject.h"
 *   #include "UObject/GeneratedCodeHelpers.h"
 *
 *   // enum: names are "EMyMode::Off" for enum class and namespaced enums, "Off" for plain enums; the runtime
 *   // appends EMyMode_MAX unless the enum declares it
 *   static UEnum* Z_Construct_UEnum_MyModule_EMyMode()
 *   {
 *       static const UE4CodeGen::FEnumeratorParam Enumerators[] = {
 *           { TEXT("EMyMode::Off"), (int64)EMyMode::Off, nullptr },
 *           { TEXT("EMyMode::Slow"), (int64)EMyMode::Slow, TEXT("Slow Mode") },
 *           { TEXT("EMyMode::Fast"), (int64)EMyMode::Fast, nullptr },
 *       };
 *       static const UE4CodeGen::FEnumParams Params = { TEXT("/Script/MyModule"), TEXT("EMyMode"),
 *           UE4CodeGen::EEnumForm::EnumClass, Enumerators, UE_ARRAY_COUNT(Enumerators) };
 *       return UE4CodeGen::ConstructUEnum(Params);     // builds once, then returns the same object
 *   }
 *   template <> UEnum* StaticEnum<EMyMode>() { return Z_Construct_UEnum_MyModule_EMyMode(); }
 *   static UE4CodeGen::FRegisterCompiledIn Z_Register_EMyMode(&Z_Construct_UEnum_MyModule_EMyMode);
 *
 *   // struct (a USTRUCT deriving from another passes &FBase::StaticStruct as the super)
 *   struct Z_Construct_UScriptStruct_FMyItem_Statics
 *   {
 *       static void Fields(UE4CodeGen::FFieldBuilder& B)
 *       {
 *           B.Property<decltype(FMyItem::Count)>(TEXT("Count"), STRUCT_OFFSET(FMyItem, Count),
 *               CPF_Edit | CPF_NativeAccessSpecifierPublic);
 *       }
 *   };
 *   UScriptStruct* FMyItem::StaticStruct()
 *   {
 *       static const UE4CodeGen::FStructParams Params = { TEXT("/Script/MyModule"), TEXT("MyItem"), nullptr,
 *           STRUCT_NoFlags, &Z_Construct_UScriptStruct_FMyItem_Statics::Fields };
 *       return UE4CodeGen::TStaticStruct<FMyItem>::Get(Params);
 *   }
 *   template <> UScriptStruct* StaticStruct<FMyItem>() { return FMyItem::StaticStruct(); }
 *   static UE4CodeGen::FRegisterCompiledIn Z_Register_FMyItem(&FMyItem::StaticStruct);
 *
 *   // dynamic delegate: the DECLARE_ macro defines FOnMyChanged::FParms (one member per parameter, value types)
 *   // and declares StaticSignature(); the signature's name is "<Name without F>__DelegateSignature"
 *   struct Z_Construct_Delegate_FOnMyChanged_Statics
 *   {
 *       static void Params(UE4CodeGen::FFunctionBuilder& F)
 *       {
 *           F.Param<decltype(FOnMyChanged::FParms::NewValue)>(TEXT("NewValue"),
 *               STRUCT_OFFSET(FOnMyChanged::FParms, NewValue), CPF_Parm);
 *       }
 *   };
 *   UFunction* FOnMyChanged::StaticSignature()
 *   {
 *       static const UE4CodeGen::FDelegateParams Params = { TEXT("/Script/MyModule"),
 *           TEXT("OnMyChanged__DelegateSignature"), FUNC_MulticastDelegate | FUNC_Public | FUNC_Delegate,
 *           &Z_Construct_Delegate_FOnMyChanged_Statics::Params, nullptr };  // last: &UOuter::StaticClass when
 *       return UE4CodeGen::TStaticDelegate<FOnMyChanged>::Get(Params);      // declared inside a class
 *   }
 *
 *   // function: parameter block and thunk
 *   struct MyObject_eventAdd_Parms { int32 A; FString B; FVector Out; int32 ReturnValue; };
 *   void UMyObject::execAdd(UObject* Context, void* Parms)
 *   {
 *       MyObject_eventAdd_Parms& P = *static_cast<MyObject_eventAdd_Parms*>(Parms);
 *       P.ReturnValue = static_cast<UMyObject*>(Context)->Add(P.A, P.B, P.Out);
 *   }
 *   // RPC (and BlueprintNativeEvent) stub: pack, ProcessEvent, unpack out parameters
 *   struct MyObject_eventServerPing_Parms { int32 Seq; };
 *   void UMyObject::ServerPing(int32 Seq)
 *   {
 *       MyObject_eventServerPing_Parms P; P.Seq = Seq;
 *       static const FName NAME_ServerPing(TEXT("ServerPing"));
 *       ProcessEvent(FindFunctionChecked(NAME_ServerPing), &P);
 *   }
 *   void UMyObject::execServerPing(UObject* Context, void* Parms)
 *   {
 *       static_cast<UMyObject*>(Context)->ServerPing_Implementation(static_cast<MyObject_eventServerPing_Parms*>(Parms)->Seq);
 *   }
 *
 *   struct Z_Construct_UClass_UMyObject_Statics
 *   {
 *       static void Fields(UE4CodeGen::FFieldBuilder& B)
 *       {
 *           B.Property<decltype(UMyObject::Items)>(TEXT("Items"), STRUCT_OFFSET(UMyObject, Items),
 *               CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic);
 *           B.Property<decltype(UMyObject::OnChanged)>(TEXT("OnChanged"), STRUCT_OFFSET(UMyObject, OnChanged),
 *               CPF_BlueprintAssignable | CPF_NativeAccessSpecifierPublic);
 *           // bitfield bools: the runtime finds the byte and mask by setting the bit in a zeroed buffer
 *           B.BoolBitfield(TEXT("bFlag"), sizeof(UMyObject), [](void* Obj) { static_cast<UMyObject*>(Obj)->bFlag = 1; },
 *               CPF_NativeAccessSpecifierPublic);
 *           B.Function(TEXT("Add"), FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_HasOutParms,
 *                   &UMyObject::execAdd, sizeof(MyObject_eventAdd_Parms), alignof(MyObject_eventAdd_Parms))
 *               .Param<decltype(MyObject_eventAdd_Parms::A)>(TEXT("A"), STRUCT_OFFSET(MyObject_eventAdd_Parms, A), CPF_Parm)
 *               .Param<decltype(MyObject_eventAdd_Parms::B)>(TEXT("B"), STRUCT_OFFSET(MyObject_eventAdd_Parms, B),
 *                   CPF_Parm | CPF_OutParm | CPF_ConstParm | CPF_ReferenceParm)
 *               .Param<decltype(MyObject_eventAdd_Parms::Out)>(TEXT("Out"), STRUCT_OFFSET(MyObject_eventAdd_Parms, Out),
 *                   CPF_Parm | CPF_OutParm)
 *               .Param<decltype(MyObject_eventAdd_Parms::ReturnValue)>(TEXT("ReturnValue"),
 *                   STRUCT_OFFSET(MyObject_eventAdd_Parms, ReturnValue), CPF_Parm | CPF_OutParm | CPF_ReturnParm);
 *           B.Function(TEXT("ServerPing"), FUNC_Net | FUNC_NetReliable | FUNC_NetServer | FUNC_Native | FUNC_Event | FUNC_Public,
 *                   &UMyObject::execServerPing, sizeof(MyObject_eventServerPing_Parms), alignof(MyObject_eventServerPing_Parms))
 *               .Param<decltype(MyObject_eventServerPing_Parms::Seq)>(TEXT("Seq"), STRUCT_OFFSET(MyObject_eventServerPing_Parms, Seq), CPF_Parm);
 *           // metadata on the last property or function: B.Property<...>(...).Meta(TEXT("ClampMin"), TEXT("0"));
 *       }
 *   };
 *   UClass* UMyObject::StaticClass()
 *   {
 *       static const UE4CodeGen::FImplementedInterfaceParams Interfaces[] = {
 *           { &UMyInterface::StaticClass, UE4CodeGen::InterfaceOffset<UMyObject, IMyInterface>() } };
 *       static const UE4CodeGen::FClassParams Params = { TEXT("/Script/MyModule"), TEXT("MyObject"),
 *           CLASS_Native | CLASS_MatchedSerializers | CLASS_RequiredAPI, nullptr,   // config name, e.g. TEXT("Game")
 *           &Z_Construct_UClass_UMyObject_Statics::Fields, Interfaces, UE_ARRAY_COUNT(Interfaces) };
 *       return UE4CodeGen::TStaticClass<UMyObject>::Get(Params);   // super class is UMyObject::Super
 *   }
 *   static UE4CodeGen::FRegisterCompiledIn Z_Register_UMyObject(&UMyObject::StaticClass);
 *
 *   A UINTERFACE's U-class is registered like any class (its flags include CLASS_Interface | CLASS_Abstract); its
 *   BlueprintNativeEvent functions get thunks that call Cast<IMyInterface>(Context)->X_Implementation(...), and
 *   IMyInterface::Execute_X(UObject* O, ...) does: if (UFunction* F = O->FindFunction(NAME_X)) ProcessEvent it,
 *   else if (IMyInterface* I = Cast<IMyInterface>(O)) call I->X_Implementation(...).
 */

#include "UObject/ObjectMacros.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "UObject/PropertyFactory.h"
#include "UObject/ScriptDelegates.h"

namespace UE4CodeGen
{
	enum class EEnumForm : uint8
	{
		Regular,    // enum EFoo { A };             names "A"
		Namespaced, // namespace EFoo { enum Type { A }; }  names "EFoo::A"
		EnumClass,  // enum class EFoo : uint8 { A };       names "EFoo::A"
	};

	struct FMetaDataPairParam
	{
		const TCHAR* Key;
		const TCHAR* Value;
	};

	struct FEnumeratorParam
	{
		const TCHAR* Name;
		int64 Value;
		const TCHAR* DisplayName; // UMETA(DisplayName = "..."), or nullptr
	};

	struct FEnumParams
	{
		const TCHAR* PackageName;
		const TCHAR* Name;
		EEnumForm Form;
		const FEnumeratorParam* Enumerators;
		int32 NumEnumerators;
		const FMetaDataPairParam* MetaData = nullptr;
		int32 NumMetaData = 0;
	};

	class FFieldBuilder;
	class FFunctionBuilder;

	struct FStructParams
	{
		const TCHAR* PackageName;
		const TCHAR* Name;
		UScriptStruct* (*SuperStruct)(); // nullptr when the struct has no reflected base
		EStructFlags StructFlags;
		void (*Fields)(FFieldBuilder&);
		const FMetaDataPairParam* MetaData = nullptr;
		int32 NumMetaData = 0;
	};

	struct FImplementedInterfaceParams
	{
		UClass* (*InterfaceClass)();
		int32 PointerOffset; // from the object to its I-class base
	};

	struct FClassParams
	{
		const TCHAR* PackageName;
		const TCHAR* Name;
		EClassFlags ClassFlags;
		const TCHAR* ConfigName; // nullptr: inherited from the super class
		void (*Fields)(FFieldBuilder&);
		const FImplementedInterfaceParams* Interfaces = nullptr;
		int32 NumInterfaces = 0;
		const FMetaDataPairParam* MetaData = nullptr;
		int32 NumMetaData = 0;
	};

	struct FDelegateParams
	{
		const TCHAR* PackageName;
		const TCHAR* Name;
		EFunctionFlags FunctionFlags;
		void (*Params)(FFunctionBuilder&);
		UClass* (*OuterClass)(); // nullptr: the delegate lives in the package
	};

	template <typename TClass, typename TInterface>
	int32 InterfaceOffset()
	{
		alignas(TClass) static char Probe[sizeof(TClass)];
		TClass* AsClass = reinterpret_cast<TClass*>(Probe);
		return static_cast<int32>(reinterpret_cast<char*>(static_cast<TInterface*>(AsClass)) - Probe);
	}

	// C++ facts about a class that only its own type knows.
	struct FClassCppInfo
	{
		int32 Size;
		int32 Alignment;
		void (*Constructor)(const FObjectInitializer&);
		void (*AddReferencedObjects)(UObject*, FReferenceCollector&);
		UClass* (*SuperClass)(); // nullptr for UObject
	};

	COREUOBJECT_API UClass* CreateClass(const FClassParams& Params, const FClassCppInfo& Info);
	COREUOBJECT_API void BuildClass(UClass* Class, const FClassParams& Params);
	COREUOBJECT_API UScriptStruct* CreateStruct(const FStructParams& Params, const UScriptStruct::ICppStructOps* Ops);
	COREUOBJECT_API void BuildStruct(UScriptStruct* Struct, const FStructParams& Params);
	COREUOBJECT_API UFunction* CreateDelegateSignature(const FDelegateParams& Params, int32 ParmsSize, int32 ParmsAlignment);
	COREUOBJECT_API UEnum* ConstructUEnum(const FEnumParams& Params);

	// StaticClass(): the class object exists (and is findable) before its fields are described, so that
	// fields of mutually referring classes can name each other.
	template <typename T>
	struct TStaticClass
	{
		static UClass* Get(const FClassParams& Params)
		{
			static UClass* Class = nullptr;
			if (!Class)
			{
				FClassCppInfo Info;
				Info.Size = static_cast<int32>(sizeof(T));
				Info.Alignment = static_cast<int32>(alignof(T));
				Info.Constructor = &T::template __DefaultConstructor<T>;
				Info.AddReferencedObjects = &T::AddReferencedObjects;
				if constexpr (std::is_same_v<typename T::Super, T>) { Info.SuperClass = nullptr; }
				else { Info.SuperClass = &T::Super::StaticClass; }
				Class = CreateClass(Params, Info);
				BuildClass(Class, Params);
			}
			return Class;
		}
	};

	template <typename T>
	struct TStaticStruct
	{
		static UScriptStruct* Get(const FStructParams& Params)
		{
			static UScriptStruct* Struct = nullptr;
			if (!Struct)
			{
				static const UScriptStruct::TCppStructOps<T> Ops;
				Struct = CreateStruct(Params, &Ops);
				BuildStruct(Struct, Params);
			}
			return Struct;
		}
	};

	template <typename TDelegate>
	struct TStaticDelegate
	{
		static UFunction* Get(const FDelegateParams& Params)
		{
			static UFunction* Signature = CreateDelegateSignature(Params,
				static_cast<int32>(sizeof(typename TDelegate::FParms)), static_cast<int32>(alignof(typename TDelegate::FParms)));
			return Signature;
		}
	};

	// Describes the fields of a class, struct or function in declaration order.
	class COREUOBJECT_API FFieldBuilder
	{
	public:
		explicit FFieldBuilder(UStruct* InOwner) : Owner(InOwner) {}

		template <typename T>
		FFieldBuilder& Property(const TCHAR* Name, int32 Offset, EPropertyFlags Flags, const TCHAR* RepNotifyFunc = nullptr)
		{
			return AddProperty(MakeProperty<T>(FFieldVariant(Owner), FName(Name), Offset, Flags), RepNotifyFunc);
		}

		// uint8 bFlag : 1 members: SetBit sets the member in an object-sized zeroed buffer.
		FFieldBuilder& BoolBitfield(const TCHAR* Name, int32 ContainerSize, void (*SetBit)(void*), EPropertyFlags Flags,
			const TCHAR* RepNotifyFunc = nullptr);

		FFunctionBuilder Function(const TCHAR* Name, EFunctionFlags Flags, FNativeFuncPtr Thunk, int32 ParmsSize,
			int32 ParmsAlignment);

		// Metadata of the field added last.
		FFieldBuilder& Meta(const TCHAR* Key, const TCHAR* Value);

		UStruct* GetOwner() const { return Owner; }

	private:
		FFieldBuilder& AddProperty(FProperty* Property, const TCHAR* RepNotifyFunc);

		UStruct* Owner;
		FProperty* LastProperty = nullptr;
		UFunction* LastFunction = nullptr;
	};

	// Describes the parameters of a function or delegate signature in order.
	class COREUOBJECT_API FFunctionBuilder
	{
	public:
		// DeclaredParmsSize: sizeof the parameter struct (used once the first parameter is described).
		explicit FFunctionBuilder(UFunction* InFunction, int32 InDeclaredParmsSize = 0)
			: Function(InFunction), DeclaredParmsSize(InDeclaredParmsSize)
		{
		}

		template <typename T>
		FFunctionBuilder& Param(const TCHAR* Name, int32 Offset, EPropertyFlags Flags)
		{
			return AddParam(MakeProperty<T>(FFieldVariant(Function), FName(Name), Offset, Flags | CPF_Parm));
		}

		FFunctionBuilder& Meta(const TCHAR* Key, const TCHAR* Value);

		UFunction* GetFunction() const { return Function; }

	private:
		FFunctionBuilder& AddParam(FProperty* Param);

		UFunction* Function;
		int32 DeclaredParmsSize;
	};

	// Queues a type for ProcessNewlyLoadedUObjects(); only stores the function pointer.
	struct COREUOBJECT_API FRegisterCompiledIn
	{
		explicit FRegisterCompiledIn(UClass* (*Register)());
		explicit FRegisterCompiledIn(UScriptStruct* (*Register)());
		explicit FRegisterCompiledIn(UEnum* (*Register)());
	};
}
