/*
 * Keeps one process-wide table from module name to a factory function and the module it made. A
 * factory has to be registered first; loading calls it if no instance exists yet, starts the
 * module and appends its name to StartOrder. Unloading pops that list from the end, so modules
 * stop in reverse order, and their registrations stay for a later load.
 */
#include "Modules/ModuleManager.h"

#include "Misc/App.h"

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Manager;
	return Manager;
}

void FModuleManager::RegisterModule(FName ModuleName, FInitializeModuleFunction Initialize)
{
	Modules.FindOrAdd(ModuleName).Initialize = Initialize;
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
	FModuleInfo* Info = Modules.Find(ModuleName);
	if (!Info || !Info->Initialize)
	{
		return nullptr;
	}
	if (!Info->Module)
	{
		Info->Module.Reset(Info->Initialize());
		StartOrder.Add(ModuleName);
		Info->Module->StartupModule();
	}
	return Info->Module.Get();
}

bool FModuleManager::IsModuleLoaded(FName ModuleName) const
{
	return GetModule(ModuleName) != nullptr;
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
	const FModuleInfo* Info = Modules.Find(ModuleName);
	return Info ? Info->Module.Get() : nullptr;
}

void FModuleManager::LoadAllModules()
{
	// Goes through a copy of the names, so a module that registers another while starting up does
	// not change the map being iterated.
	for (const FName& Name : GetRegisteredModuleNames())
	{
		LoadModule(Name);
	}
}

void FModuleManager::UnloadAllModules()
{
	while (!StartOrder.IsEmpty())
	{
		const FName Name = StartOrder.Pop();
		if (FModuleInfo* Info = Modules.Find(Name); Info && Info->Module)
		{
			Info->Module->ShutdownModule();
			Info->Module.Reset();
		}
	}
}

TArray<FName> FModuleManager::GetRegisteredModuleNames() const
{
	TArray<FName> Names;
	for (const TPair<FName, FModuleInfo>& Pair : Modules)
	{
		Names.Add(Pair.Key);
	}
	return Names;
}

FPrimaryGameModuleName::FPrimaryGameModuleName(const TCHAR* GameName)
{
	FApp::SetProjectName(GameName);
}
