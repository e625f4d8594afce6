#pragma once

#include "UObject/Class.h"

// The object system's own bookkeeping: the thread's stack of objects under construction, the name hash
// (outer + name -> object), the outer -> inner index, and object memory.
class FObjectSystem
{
public:
	// Class flags a class takes from its super class.
	static constexpr EClassFlags InheritedClassFlags = CLASS_Transient | CLASS_Config | CLASS_DefaultConfig | CLASS_PerObjectConfig
		| CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated
		| CLASS_DefaultToInstanced | CLASS_GlobalUserConfig | CLASS_ProjectUserConfig;

	static FObjectInitializer*& TopInitializer();
	// Makes Initializer the one the next UObjectBase constructor reads its fields from.
	static void BeginConstruction(FObjectInitializer& Initializer, void* Memory, UClass* Class, UObject* Outer, FName Name,
		EObjectFlags Flags);
	static void EndConstruction(FObjectInitializer& Initializer);

	// Memory for an object of Class, zeroed, with its slot in the object table.
	static void* Allocate(int32 Size);
	// Destructs and frees now, or when the outermost ProcessEvent returns if one is running.
	static void Release(UObjectBase* Object);
	static void ReleasePending();

	static void BeginCall();
	static void EndCall();

	static void Hash(UObjectBase* Object);
	static void Unhash(UObjectBase* Object);
	static bool IsHashed(const UObjectBase* Object);
	static UObject* FindFast(const UObject* Outer, FName Name);
	static void GetInners(const UObject* Outer, TArray<UObject*>& Results);
	static void ForEachObject(void (*Visit)(void* Context, UObject* Object), void* Context);

	// Base fields of an object that was made before its class or package could be named (during start-up).
	static void CompleteRegistration(UObjectBase* Object, UClass* Class, UObject* Outer);
	static void SetName(UObjectBase* Object, FName NewName, UObject* NewOuter);

	static int32 Index(const UObjectBase* Object) { return Object->InternalIndex; }
	static void ClearIndex(UObjectBase* Object) { Object->InternalIndex = INDEX_NONE; }
	static void SetClassDefaultObject(UClass* Class, UObject* Object) { Class->ClassDefaultObject = Object; }
	static void SetMinAlignment(UStruct* Struct, int32 Alignment);
};
