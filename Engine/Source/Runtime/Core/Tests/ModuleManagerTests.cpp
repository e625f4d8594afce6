/*
 * Registers two modules through IMPLEMENT_MODULE and checks that loading starts each once and
 * unloading stops them in reverse order. The modules append to one shared event log, which the
 * test clears first and compares as a whole at the end.
 */
#include <gtest/gtest.h>

#include "Containers/UnrealString.h"
#include "Modules/ModuleManager.h"

namespace
{
	TArray<FString>& ModuleEvents()
	{
		// A function-local static is built on first use, so the log does not depend on the order
		// in which statics are initialised.
		static TArray<FString> Events;
		return Events;
	}

	class FRecordingModule : public IModuleInterface
	{
	public:
		explicit FRecordingModule(const TCHAR* InName) : Name(InName) {}
		virtual void StartupModule() override { ModuleEvents().Add(FString(TEXT("start ")) + Name); }
		virtual void ShutdownModule() override { ModuleEvents().Add(FString(TEXT("stop ")) + Name); }

	private:
		// Only the pointer is kept, so the text must outlive the module; the string literals
		// passed in do.
		const TCHAR* Name;
	};

	class FFirstTestModule : public FRecordingModule
	{
	public:
		FFirstTestModule() : FRecordingModule(TEXT("First")) {}
	};

	class FSecondTestModule : public FRecordingModule
	{
	public:
		FSecondTestModule() : FRecordingModule(TEXT("Second")) {}
	};
}

IMPLEMENT_MODULE(FFirstTestModule, ModuleManagerFirst)
IMPLEMENT_MODULE(FSecondTestModule, ModuleManagerSecond)

TEST(ModuleManager, ModulesRegisteredByStaticsStartOnceAndStopInReverse)
{
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_TRUE(Manager.GetRegisteredModuleNames().Contains(FName(TEXT("ModuleManagerFirst"))));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("ModuleManagerFirst")));
	EXPECT_EQ(Manager.LoadModule(TEXT("NoSuchModule")), nullptr);

	ModuleEvents().Empty();
	IModuleInterface* First = Manager.LoadModule(TEXT("ModuleManagerFirst"));
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(Manager.LoadModule(TEXT("ModuleManagerFirst")), First);
	// First is already running here, so a second "start First" in the log would mean it was
	// started again.
	Manager.LoadAllModules();
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("ModuleManagerSecond")));
	Manager.UnloadAllModules();
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("ModuleManagerFirst")));

	const TArray<FString> Expected = { TEXT("start First"), TEXT("start Second"), TEXT("stop Second"), TEXT("stop First") };
	EXPECT_EQ(ModuleEvents(), Expected);
}
