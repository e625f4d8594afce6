#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectBaseUtility.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/CoreNet.h"
#include "UObject/ScriptDelegates.h"

class UWorld;
class FProperty;
class FArchive;
struct FFrame;
struct FOutParmRec;
struct FPropertyChangedEvent;

// The base of every reflected class.
class COREUOBJECT_API UObject : public UObjectBaseUtility
{
	DECLARE_CLASS(UObject, UObject)

public:
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();

	// Extra references the collector cannot see through reflected properties; chain to Super's.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Life cycle. PostInitProperties runs once the constructor finished and the properties came from the
	// archetype; BeginDestroy/FinishDestroy run when the collector destroys the object.
	virtual void PostInitProperties();
	virtual void PostLoad();
	virtual void PostDuplicate(bool bDuplicateForPIE) {}
	virtual void PostRename(UObject* OldOuter, const FName OldName) {}
	virtual void BeginDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	virtual void FinishDestroy();
	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();
	void ConditionalPostLoad();

	virtual void PreEditChange(FProperty* PropertyAboutToChange) {}
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) {}
	virtual bool Modify(bool bAlwaysMarkDirty = true) { return false; }

	// Binary form of the reflected properties (see UStruct::SerializeTaggedProperties).
	virtual void Serialize(FArchive& Ar);

	// NewName null keeps the name (made unique in the new outer); NewOuter null keeps the outer.
	virtual bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, uint32 Flags = 0);

	// The world this object lives in: by default its outer's.
	virtual UWorld* GetWorld() const;

	// Networking hooks. The net driver overrides the callspace on actors and components; ProcessEvent asks it
	// for every FUNC_Net function and hands remote calls to CallRemoteFunction.
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const {}
	virtual bool IsSupportedForNetworking() const { return false; }
	virtual bool IsNameStableForNetworking() const;
	// This object's name and every outer's are stable: the path means the same object on every machine.
	virtual bool IsFullNameStableForNetworking() const;
	virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack);
	virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) { return false; }

	// Runs a reflected function on this object from a parameter block laid out as its parameter struct.
	virtual void ProcessEvent(UFunction* Function, void* Parms);

	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;

	UObject* GetArchetype() const;
	void* GetInterfaceAddress(UClass* InterfaceClass);
	const void* GetInterfaceAddress(UClass* InterfaceClass) const
	{
		return const_cast<UObject*>(this)->GetInterfaceAddress(InterfaceClass);
	}

	// Default subobjects are the objects a constructor made with CreateDefaultSubobject.
	UObject* GetDefaultSubobjectByName(FName ToFind) const;
	void GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const;

	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, TReturnType::StaticClass(),
			TReturnType::StaticClass(), /*bIsRequired=*/true, bTransient));
	}
	UObject* CreateDefaultSubobject(FName SubobjectFName, UClass* ReturnType, UClass* ClassToCreateByDefault,
		bool bIsRequired, bool bIsTransient);

	// Config: implemented by whoever installs FObjectConfigHooks (the config importer); no-ops before.
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr, uint32 PropagationFlags = 0,
		FProperty* PropertyToLoad = nullptr);
	void SaveConfig(uint64 Flags = CPF_Config, const TCHAR* Filename = nullptr);
	void UpdateDefaultConfigFile(const FString& SpecificFileLocation = FString());
	void ReloadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr, uint32 PropagationFlags = 0,
		FProperty* PropertyToLoad = nullptr);
	FString GetDefaultConfigFilename() const;

	bool MarkPackageDirty() const;
};

// Hooks for the config importer, which lives above the property system.
struct FObjectConfigHooks
{
	void (*LoadConfig)(UObject* Object, UClass* ConfigClass, const TCHAR* Filename, uint32 PropagationFlags,
		FProperty* PropertyToLoad) = nullptr;
	void (*SaveConfig)(UObject* Object, uint64 Flags, const TCHAR* Filename) = nullptr;
	void (*UpdateDefaultConfigFile)(UObject* Object, const FString& SpecificFileLocation) = nullptr;
	FString (*GetDefaultConfigFilename)(const UObject* Object) = nullptr;
};
COREUOBJECT_API FObjectConfigHooks& GetObjectConfigHooks();

// Live, not pending kill, not unreachable. Safe to ask about a pointer to an object that was destroyed.
COREUOBJECT_API bool IsValid(const UObject* Test);

#include "Templates/Casts.h"
