#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Templates/UniquePtr.h"
#include "UObject/NameTypes.h"
#include "Modules/ModuleInterface.h"

// A module with no start-up or shut-down code of its own.
class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	virtual bool IsGameModule() const override { return true; }
};

/**
 * The modules linked into the program: each registers itself by name while the program's statics are made
 * (IMPLEMENT_MODULE), the engine starts every registered module before the first world and shuts them down in
 * reverse order at exit.
 */
class CORE_API FModuleManager
{
public:
	using FInitializeModuleFunction = IModuleInterface* (*)();

	static FModuleManager& Get();

	// Called by IMPLEMENT_MODULE during static initialisation.
	void RegisterModule(FName ModuleName, FInitializeModuleFunction Initialize);

	// Starts the module (once) and returns it; null for a name no module registered.
	IModuleInterface* LoadModule(FName ModuleName);
	bool IsModuleLoaded(FName ModuleName) const;
	IModuleInterface* GetModule(FName ModuleName) const;

	// Starts every registered module in registration order.
	void LoadAllModules();
	// Shuts the started modules down, the last started first.
	void UnloadAllModules();

	TArray<FName> GetRegisteredModuleNames() const;

private:
	struct FModuleInfo
	{
		FInitializeModuleFunction Initialize = nullptr;
		TUniquePtr<IModuleInterface> Module;
	};

	TMap<FName, FModuleInfo> Modules;
	TArray<FName> StartOrder;
};

// The program's game name, set by the primary game module while statics are made.
struct CORE_API FPrimaryGameModuleName
{
	explicit FPrimaryGameModuleName(const TCHAR* GameName);
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static IModuleInterface* InitializeModule_##ModuleName() { return new ModuleImplClass(); } \
	static const bool GModuleRegistered_##ModuleName = \
		(FModuleManager::Get().RegisterModule(FName(TEXT(#ModuleName)), &InitializeModule_##ModuleName), true);

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
	IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static const FPrimaryGameModuleName GPrimaryGameModuleName_##ModuleName(TEXT(GameName));
