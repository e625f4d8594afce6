/*
 * Builds the FProperty descriptor for a C++ member type, choosing its kind entirely at compile
 * time. MakeProperty peels off a C array and cv-qualifiers, adds the flags TypeFlags derives from
 * the type, fetches the value operations and then takes the first matching branch of an
 * if-constexpr chain. Enum and container kinds call MakeProperty again for their underlying,
 * element, key or value type, passing the new property as owner. The container tables wrap typed
 * calls in lambdas, so code holding only void pointers can still drive the real container.
 */
#pragma once

#include <type_traits>

#include "Containers/EnumAsByte.h"
#include "UObject/UnrealType.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/ScriptInterface.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Templates/SubclassOf.h"

// Property descriptors from C++ types: MakeProperty<decltype(Member)> picks the kind, the referenced class,
// struct or enum, and the container operations, so generated code only names members.
namespace UE4CodeGen_Private
{
	// Each trait pairs a false primary template with one partial specialisation that exposes the
	// wrapped argument: TArray<int32> gives true and Element = int32. The match is on the exact
	// type, so a class derived from TArray or a const TArray does not count; MakeProperty strips
	// cv-qualifiers before asking.
	template <typename T> struct TIsTArray : std::false_type {};
	template <typename E, typename A> struct TIsTArray<TArray<E, A>> : std::true_type { using Element = E; };
	template <typename T> struct TIsTMap : std::false_type {};
	// All four template arguments are matched, so a map with its own allocator or key functions is
	// still recognised.
	template <typename K, typename V, typename A, typename F> struct TIsTMap<TMap<K, V, A, F>> : std::true_type
	{
		using Key = K;
		using Value = V;
	};
	template <typename T> struct TIsTSet : std::false_type {};
	template <typename E, typename F, typename A> struct TIsTSet<TSet<E, F, A>> : std::true_type { using Element = E; };
	template <typename T> struct TIsSubclassOf : std::false_type {};
	template <typename C> struct TIsSubclassOf<TSubclassOf<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsWeakObjectPtr : std::false_type {};
	template <typename C, typename B> struct TIsWeakObjectPtr<TWeakObjectPtr<C, B>> : std::true_type { using Class = C; };
	template <typename T> struct TIsSoftObjectPtr : std::false_type {};
	template <typename C> struct TIsSoftObjectPtr<TSoftObjectPtr<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsSoftClassPtr : std::false_type {};
	template <typename C> struct TIsSoftClassPtr<TSoftClassPtr<C>> : std::true_type { using Class = C; };
	template <typename T> struct TIsScriptInterface : std::false_type {};
	// Interface is the native I-class, not a UObject class; MakeProperty goes through its
	// UClassType alias to reach the UClass.
	template <typename I> struct TIsScriptInterface<TScriptInterface<I>> : std::true_type { using Interface = I; };
	template <typename T> struct TIsEnumAsByte : std::false_type {};
	template <typename E> struct TIsEnumAsByte<TEnumAsByte<E>> : std::true_type { using Enum = E; };

	// A type without a suitable StaticStruct(), including a non-class type, makes the concept
	// false instead of causing an error.
	template <typename T>
	concept HasStaticStruct = requires { { T::StaticStruct() } -> std::convertible_to<UScriptStruct*>; };
	// Covers structs that have no StaticStruct() member but are described by a TBaseStructure
	// specialisation.
	template <typename T>
	concept HasBaseStructure = requires { { TBaseStructure<T>::Get() } -> std::convertible_to<UScriptStruct*>; };
	template <typename T>
	concept HasTypeHash = requires(const T& Value) { { GetTypeHash(Value) } -> std::convertible_to<uint32>; };

	// Kinds whose all-zero bytes are a valid default value.
	template <typename T>
	constexpr bool IsZeroConstructible()
	{
		// Trivially constructible types cover numbers, raw pointers and simple structs; the rest
		// have constructors and are therefore listed by hand. Adding a type here is a promise that
		// zeroed memory equals a default-constructed value. TMap, TSet and FText are not listed.
		return std::is_trivially_default_constructible_v<T> || std::is_same_v<T, FName> || std::is_same_v<T, FString>
			|| TIsTArray<T>::value || TIsSubclassOf<T>::value || TIsWeakObjectPtr<T>::value || TIsEnumAsByte<T>::value;
	}

	// Derives the flags that follow from the type alone. int32 gets at least the zero-constructor,
	// plain-data and no-destructor flags, while TArray<int32> gets the zero-constructor flag but
	// neither of the other two.
	template <typename T>
	constexpr EPropertyFlags TypeFlags()
	{
		EPropertyFlags Flags = CPF_None;
		if (IsZeroConstructible<T>()) { Flags |= CPF_ZeroConstructor; }
		// Says nothing about construction: a struct with its own default constructor but trivial
		// copying gets this flag without CPF_ZeroConstructor.
		if (std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>) { Flags |= CPF_IsPlainOldData; }
		// Tested apart from plain data, because a type may have a custom copy constructor and
		// still need no destruction.
		if (std::is_trivially_destructible_v<T>) { Flags |= CPF_NoDestructor; }
		if (HasTypeHash<T>) { Flags |= CPF_HasGetValueTypeHash; }
		// TWeakObjectPtr is not among these wrappers, so weak members do not get the flag.
		if (TIsSubclassOf<T>::value || TIsSoftObjectPtr<T>::value || TIsSoftClassPtr<T>::value || TIsScriptInterface<T>::value)
		{
			Flags |= CPF_UObjectWrapper;
		}
		return Flags;
	}

	// T is the whole array type, not its element type, since the lambdas cast the void pointer
	// back to the array itself.
	template <typename T>
	const FScriptArrayOps* GetArrayOps()
	{
		// Initialised on the first call and alive until the program ends, so properties can keep
		// the returned pointer without owning it. The entries are positional and must stay in the
		// field order of FScriptArrayOps.
		static const FScriptArrayOps Ops = {
			[](const void* A) { return static_cast<const T*>(A)->Num(); },
			[](void* A) -> void* { return static_cast<T*>(A)->GetData(); },
			[](void* A, int32 NewNum) { static_cast<T*>(A)->SetNum(NewNum); },
			[](void* A, int32 Index, int32 Count) { static_cast<T*>(A)->RemoveAt(Index, Count); },
		};
		return &Ops;
	}

	template <typename T, typename K, typename V>
	const FScriptMapOps* GetMapOps()
	{
		// The add entry returns the address of the value whether it was found or just created,
		// while the find entry returns null for a missing key. Such addresses hold only until the
		// map next changes.
		static const FScriptMapOps Ops = {
			[](const void* M) { return static_cast<const T*>(M)->Num(); },
			[](const void* M, void (*Visit)(void*, void*, void*), void* Context)
			{
				// The const_cast lets the visitor edit values in place. It must not change a key,
				// whose hash decides where the pair is found, nor add or remove pairs during the
				// loop.
				for (auto& Pair : *const_cast<T*>(static_cast<const T*>(M)))
				{
					// Context is handed through untouched and takes the place of a lambda capture,
					// which a plain function pointer cannot carry.
					Visit(Context, &Pair.Key, &Pair.Value);
				}
			},
			[](void* M, const void* Key) -> void* { return &static_cast<T*>(M)->FindOrAdd(*static_cast<const K*>(Key)); },
			[](const void* M, const void* Key) -> void*
			{
				return const_cast<V*>(static_cast<const T*>(M)->Find(*static_cast<const K*>(Key)));
			},
			[](void* M, const void* Key) { return static_cast<T*>(M)->Remove(*static_cast<const K*>(Key)) > 0; },
			[](void* M) { static_cast<T*>(M)->Empty(); },
		};
		return &Ops;
	}

	template <typename T, typename E>
	const FScriptSetOps* GetSetOps()
	{
		static const FScriptSetOps Ops = {
			[](const void* S) { return static_cast<const T*>(S)->Num(); },
			[](const void* S, void (*Visit)(void*, void*), void* Context)
			{
				for (auto& Element : *const_cast<T*>(static_cast<const T*>(S)))
				{
					// Elements are themselves the hashed keys, so a visitor may write through this
					// pointer only if the element's hash and equality stay the same.
					Visit(Context, const_cast<E*>(&Element));
				}
			},
			[](void* S, const void* Element)
			{
				// Add reports duplicates through this out value, and the entry returns its
				// opposite: adding 5 to an empty set gives true, adding 5 again gives false.
				bool bAlreadyInSet = false;
				static_cast<T*>(S)->Add(*static_cast<const E*>(Element), &bAlreadyInSet);
				return !bAlreadyInSet;
			},
			[](const void* S, const void* Element) { return static_cast<const T*>(S)->Contains(*static_cast<const E*>(Element)); },
			[](void* S, const void* Element) { return static_cast<T*>(S)->Remove(*static_cast<const E*>(Element)) > 0; },
			[](void* S) { static_cast<T*>(S)->Empty(); },
		};
		return &Ops;
	}

	// Depends on T so that the static_assert using it fires only when that branch is instantiated,
	// not when the template is merely parsed.
	template <typename T>
	constexpr bool AlwaysFalse = false;
}

namespace UE4CodeGen
{
	// The property describing a member of type T at Offset in its owner.
	template <typename InT>
	FProperty* MakeProperty(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
	{
		using namespace UE4CodeGen_Private;

		// A C array becomes its element's property with a count: int32[4] gives an FIntProperty at
		// the same Offset with ArrayDim 4.
		if constexpr (std::is_array_v<InT>)
		{
			FProperty* Property = MakeProperty<std::remove_extent_t<InT>>(Owner, Name, Offset, Flags);
			Property->ArrayDim = int32(std::extent_v<InT>);
			return Property;
		}
		else
		{
			using T = std::remove_cv_t<InT>;
			// The caller's flags are kept and the type's are added. Nested calls pass CPF_None, so
			// inner properties carry type flags alone.
			Flags |= TypeFlags<T>();
			const FCppValueOps* Ops = GetCppValueOps<T>();

			// The first match wins. int64 and long long are both tested because they can be
			// distinct types of the same width, depending on the platform; the same goes for the
			// unsigned pair. FBoolProperty is the one kind built without Ops.
			if constexpr (std::is_same_v<T, bool>) { return new FBoolProperty(Owner, Name, Offset, Flags); }
			else if constexpr (std::is_same_v<T, int8>) { return new FInt8Property(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, uint8>) { return new FByteProperty(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, int16>) { return new FInt16Property(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, uint16>) { return new FUInt16Property(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, int32>) { return new FIntProperty(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, uint32>) { return new FUInt32Property(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, int64> || std::is_same_v<T, long long>) { return new FInt64Property(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, uint64> || std::is_same_v<T, unsigned long long>) { return new FUInt64Property(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, float>) { return new FFloatProperty(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, double>) { return new FDoubleProperty(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (TIsEnumAsByte<T>::value)
			{
				// A plain uint8 member also gives an FByteProperty; the Enum set here is what
				// tells the two apart.
				FByteProperty* Property = new FByteProperty(Owner, Name, Offset, Flags, Ops);
				Property->Enum = StaticEnum<typename TIsEnumAsByte<T>::Enum>();
				return Property;
			}
			else if constexpr (std::is_enum_v<T>)
			{
				using FUnderlying = std::underlying_type_t<T>;
				// An enum over uint8 becomes an FEnumProperty whose underlying property is an
				// FByteProperty. That child sits at offset 0 because it describes the same bytes
				// as the enum value.
				FEnumProperty* Property = new FEnumProperty(Owner, Name, Offset, Flags, Ops, StaticEnum<T>());
				Property->SetUnderlyingProperty(static_cast<FNumericProperty*>(
					MakeProperty<FUnderlying>(FFieldVariant(Property), FName(TEXT("UnderlyingType")), 0, CPF_None)));
				return Property;
			}
			else if constexpr (std::is_same_v<T, FName>) { return new FNameProperty(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, FString>) { return new FStrProperty(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (std::is_same_v<T, FText>) { return new FTextProperty(Owner, Name, Offset, Flags, Ops); }
			else if constexpr (TIsSubclassOf<T>::value)
			{
				return new FClassProperty(Owner, Name, Offset, Flags, Ops, TIsSubclassOf<T>::Class::StaticClass());
			}
			else if constexpr (std::is_pointer_v<T>)
			{
				using FPointee = std::remove_cv_t<std::remove_pointer_t<T>>;
				// The check needs the full definition of the pointed-to class, so a forward
				// declaration is not enough where the property is made.
				static_assert(std::is_base_of_v<UObject, FPointee>, "reflected pointers must point at objects");
				// Only UClass itself matches. A pointer to a class derived from UClass takes the
				// object branch below.
				if constexpr (std::is_same_v<FPointee, UClass>)
				{
					return new FClassProperty(Owner, Name, Offset, Flags, Ops, UObject::StaticClass());
				}
				else
				{
					return new FObjectProperty(Owner, Name, Offset, Flags, Ops, FPointee::StaticClass());
				}
			}
			else if constexpr (TIsWeakObjectPtr<T>::value)
			{
				return new FWeakObjectProperty(Owner, Name, Offset, Flags, Ops, TIsWeakObjectPtr<T>::Class::StaticClass());
			}
			else if constexpr (TIsSoftObjectPtr<T>::value)
			{
				return new FSoftObjectProperty(Owner, Name, Offset, Flags, Ops, TIsSoftObjectPtr<T>::Class::StaticClass());
			}
			else if constexpr (TIsSoftClassPtr<T>::value)
			{
				return new FSoftClassProperty(Owner, Name, Offset, Flags, Ops, TIsSoftClassPtr<T>::Class::StaticClass());
			}
			else if constexpr (TIsScriptInterface<T>::value)
			{
				return new FInterfaceProperty(Owner, Name, Offset, Flags, Ops,
					TIsScriptInterface<T>::Interface::UClassType::StaticClass());
			}
			else if constexpr (TIsTArray<T>::value)
			{
				using FElement = typename TIsTArray<T>::Element;
				FArrayProperty* Property = new FArrayProperty(Owner, Name, Offset, Flags, Ops, GetArrayOps<T>());
				// The inner offset is 0 because it counts from the start of each element, not from
				// the owner of the array.
				Property->Inner = MakeProperty<FElement>(FFieldVariant(Property), Name, 0, CPF_None);
				return Property;
			}
			else if constexpr (TIsTMap<T>::value)
			{
				using FKey = typename TIsTMap<T>::Key;
				using FValue = typename TIsTMap<T>::Value;
				FMapProperty* Property = new FMapProperty(Owner, Name, Offset, Flags, Ops, GetMapOps<T, FKey, FValue>());
				// A map called Scores gets a key property Scores_Key, while the value property
				// keeps the name Scores. Both offsets are 0, as GetMapOps hands out separate key
				// and value pointers.
				Property->KeyProp = MakeProperty<FKey>(FFieldVariant(Property), FName(*(Name.ToString() + TEXT("_Key"))), 0, CPF_None);
				Property->ValueProp = MakeProperty<FValue>(FFieldVariant(Property), Name, 0, CPF_None);
				return Property;
			}
			else if constexpr (TIsTSet<T>::value)
			{
				using FElement = typename TIsTSet<T>::Element;
				FSetProperty* Property = new FSetProperty(Owner, Name, Offset, Flags, Ops, GetSetOps<T, FElement>());
				Property->ElementProp = MakeProperty<FElement>(FFieldVariant(Property), Name, 0, CPF_None);
				return Property;
			}
			else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>)
			{
				// StaticSignature() comes from the DECLARE_DYNAMIC macros, so a member must have a
				// declared delegate type; the bare base class has no such function and does not
				// compile.
				return new FMulticastInlineDelegateProperty(Owner, Name, Offset, Flags, Ops, T::StaticSignature());
			}
			else if constexpr (std::is_base_of_v<FScriptDelegate, T>)
			{
				return new FDelegateProperty(Owner, Name, Offset, Flags, Ops, T::StaticSignature());
			}
			else if constexpr (HasStaticStruct<T>) { return new FStructProperty(Owner, Name, Offset, Flags, Ops, T::StaticStruct()); }
			else if constexpr (HasBaseStructure<T>) { return new FStructProperty(Owner, Name, Offset, Flags, Ops, TBaseStructure<T>::Get()); }
			else
			{
				// Reached by any type no branch above accepts, which stops the build at the member
				// concerned. The return after it never runs.
				static_assert(AlwaysFalse<T>, "this type cannot be a reflected property");
				return nullptr;
			}
		}
	}
}
