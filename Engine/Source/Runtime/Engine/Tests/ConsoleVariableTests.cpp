/*
 * Exercises console variables through typed text, code and a running engine. The tests register
 * variables under names starting with "test." as locals, feed command lines to the console manager
 * and read the values back. The manager is one shared instance that keeps a value even after its
 * variable is unregistered, so each test uses names of its own.
 */
#include "Containers/StringConv.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "StartedEngine.h"

#include <gtest/gtest.h>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}

	// Runs one command and returns what it printed. It also expects the command to be recognised,
	// so input that should be refused has to call ProcessUserConsoleInput directly.
	FString Console(const TCHAR* Command)
	{
		FStringOutputDevice Output;
		EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(Command, Output, nullptr)) << Utf8(Command);
		return MoveTemp(Output);
	}
}

TEST(ConsoleVariables, TypedTextSetsEachKindAndWhatDoesNotParseChangesNothing)
{
	TAutoConsoleVariable<int32> Int(TEXT("test.Int"), 3, TEXT("an int"));
	TAutoConsoleVariable<float> Float(TEXT("test.Float"), 1.5f, TEXT("a float"));
	TAutoConsoleVariable<bool> Bool(TEXT("test.Bool"), false, TEXT("a bool"));
	TAutoConsoleVariable<FString> String(TEXT("test.String"), FString(TEXT("a")), TEXT("a string"));
	// Lookup ignores case, and an unknown name gives null.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("TEST.INT")), Int.AsVariable());
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Missing")), nullptr);

	struct FCase
	{
		const TCHAR* Command;
		int32 Int;
		float Float;
		bool bBool;
		const char* String;
	};
	// The rows build on each other: each lists all four values after its command, so a rejected
	// command repeats the row before. "9.75" is cut to 9 for the int, while "many", "inf", "nan"
	// and "maybe" change nothing. The string takes the rest of the line, space included.
	const FCase Cases[] = {
		{TEXT("test.Int 42"), 42, 1.5f, false, "a"},
		{TEXT("  test.Int \t -7  "), -7, 1.5f, false, "a"},
		{TEXT("test.Int 9.75"), 9, 1.5f, false, "a"},
		{TEXT("test.Int many"), 9, 1.5f, false, "a"},
		{TEXT("test.Float 0.1"), 9, 0.1f, false, "a"},
		{TEXT("test.Float inf"), 9, 0.1f, false, "a"},
		{TEXT("test.Float nan"), 9, 0.1f, false, "a"},
		{TEXT("test.Bool true"), 9, 0.1f, true, "a"},
		{TEXT("test.Bool 0"), 9, 0.1f, false, "a"},
		{TEXT("test.Bool On"), 9, 0.1f, true, "a"},
		{TEXT("test.Bool maybe"), 9, 0.1f, true, "a"},
		{TEXT("test.String two words"), 9, 0.1f, true, "two words"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Utf8(Case.Command));
		Console(Case.Command);
		EXPECT_EQ(Int.GetValueOnGameThread(), Case.Int);
		EXPECT_EQ(Float.GetValueOnGameThread(), Case.Float);
		EXPECT_EQ(Bool.GetValueOnGameThread(), Case.bBool);
		EXPECT_EQ(Utf8(String.GetValueOnGameThread()), Case.String);
	}
	// Each reads as the other kinds; a float's text gives the same float back.
	EXPECT_EQ(Float->GetString(), TEXT("0.100000001"));
	EXPECT_EQ(Int->GetFloat(), 9.f);
	EXPECT_EQ(Utf8(Console(TEXT("test.Int"))), "test.Int = \"9\"");
	EXPECT_EQ(Utf8(Console(TEXT("test.Int ?"))), "an int");

	FOutputDeviceNull Ignored;
	EXPECT_FALSE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("test.Missing 1"), Ignored, nullptr));
	EXPECT_FALSE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT(""), Ignored, nullptr));
}

TEST(ConsoleVariables, ALowerPrioritySetterAndTheConsoleOnAReadOnlyVariableAreIgnored)
{
	TAutoConsoleVariable<int32> Variable(TEXT("test.Priority"), 1, TEXT(""));
	// The command line outranks a project setting, so the later 3 is dropped.
	Variable->Set(2, ECVF_SetByCommandline);
	Variable->Set(3, ECVF_SetByProjectSetting);
	EXPECT_EQ(Variable.GetValueOnGameThread(), 2);
	Console(TEXT("test.Priority 4"));
	// Set without a priority ranks below the console, so the typed 4 stays.
	Variable->Set(5);
	EXPECT_EQ(Variable.GetValueOnGameThread(), 4);

	TAutoConsoleVariable<int32> ReadOnly(TEXT("test.ReadOnly"), 1, TEXT(""), ECVF_ReadOnly);
	Console(TEXT("test.ReadOnly 2"));
	EXPECT_EQ(ReadOnly.GetValueOnGameThread(), 1);
	// Read-only shuts out the console, not code.
	ReadOnly->Set(3, ECVF_SetByCode);
	EXPECT_EQ(ReadOnly.GetValueOnGameThread(), 3);
}

TEST(ConsoleVariables, AReferenceWritesTheOwnersStorageAndTheValueOutlivesTheRegistration)
{
	float Storage = 2.f;
	{
		FAutoConsoleVariableRef Ref(TEXT("test.Ref"), Storage, TEXT(""));
		Console(TEXT("test.Ref 8"));
		EXPECT_EQ(Storage, 8.f);
		// Written straight to the storage, past the variable. Reading 9 through Ref shows that it
		// keeps no copy of its own.
		Storage = 9.f;
		EXPECT_EQ(Ref->GetFloat(), 9.f);
	}
	// Unregistered, the variable no longer touches the storage but keeps its value for a new registration.
	Console(TEXT("test.Ref 10"));
	// Console expected the input to be accepted, so the unregistered name still took the 10,
	// though Storage did not.
	EXPECT_EQ(Storage, 9.f);
	float Reloaded = 0.f;
	FAutoConsoleVariableRef Again(TEXT("test.Ref"), Reloaded, TEXT(""));
	// The kept value wins over the 0 that Reloaded started with.
	EXPECT_EQ(Reloaded, 10.f);

	// A name taken by another kind of variable gives none, and reads as the default.
	TAutoConsoleVariable<int32> Clash(TEXT("test.Ref"), 5, TEXT(""));
	EXPECT_EQ(Clash.AsVariable(), nullptr);
	EXPECT_EQ(Clash.GetValueOnGameThread(), 0);
}

TEST(ConsoleVariables, CommandsRunThroughTheEngineAndThePlayerController)
{
	// Declared outside the engine's scope, so it can still be read after the engine is gone.
	TAutoConsoleVariable<int32> Variable(TEXT("test.Exec"), 0, TEXT(""));
	{
		FStartedEngine Engine;
		UWorld* World = Engine->GetGameWorld();
		ASSERT_NE(World, nullptr);
		APlayerController* Controller = UGameplayStatics::GetPlayerController(World, 0);
		ASSERT_NE(Controller, nullptr);

		UKismetSystemLibrary::ExecuteConsoleCommand(World, TEXT("test.Exec 5"));
		EXPECT_EQ(Variable.GetValueOnGameThread(), 5);
		EXPECT_EQ(Utf8(Controller->ConsoleCommand(TEXT("test.Exec"))), "test.Exec = \"5\"");
		// Exec returns whether anything handled the command; an unknown name gives false and
		// leaves the value alone.
		EXPECT_TRUE(Engine->Exec(World, TEXT("test.Exec 6")));
		EXPECT_FALSE(Engine->Exec(World, TEXT("no.SuchThing 6")));
		EXPECT_EQ(Variable.GetValueOnGameThread(), 6);
	}
	// Without an engine or world the command is dropped quietly.
	UKismetSystemLibrary::ExecuteConsoleCommand(nullptr, TEXT("test.Exec 7"));
	EXPECT_EQ(Variable.GetValueOnGameThread(), 6);
}
