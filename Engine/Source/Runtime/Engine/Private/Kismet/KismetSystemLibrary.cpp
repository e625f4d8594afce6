/*
 * Offers system-level helpers: quitting, console commands, object names, network role and game
 * time. Those that need a world take it from the context object and fall back to false or zero
 * without one.
 */
#include "Kismet/KismetSystemLibrary.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMisc.h"

void UKismetSystemLibrary::QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer,
	TEnumAsByte<EQuitPreference::Type> QuitPreference, bool bIgnorePlatformRestrictions)
{
	// False asks for an orderly exit instead of ending the process on the spot.
	FPlatformMisc::RequestExit(false);
}

void UKismetSystemLibrary::ExecuteConsoleCommand(const UObject* WorldContextObject, const FString& Command, APlayerController* SpecificPlayer)
{
	UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	// An explicit player wins, then the world's first controller. With neither, the engine runs
	// the command, possibly with a null world.
	APlayerController* Player = SpecificPlayer ? SpecificPlayer : (World ? World->GetFirstPlayerController() : nullptr);
	if (Player)
	{
		Player->ConsoleCommand(Command, true);
	}
	else if (GEngine)
	{
		GEngine->Exec(World, *Command);
	}
}

FString UKismetSystemLibrary::GetObjectName(const UObject* Object)
{
	// Null gives the text None instead of a crash.
	return GetNameSafe(Object);
}

bool UKismetSystemLibrary::IsServer(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	// Standalone, listen and dedicated servers all count, so in a standalone game both this and
	// IsStandalone are true.
	return World && World->GetNetMode() != NM_Client;
}

bool UKismetSystemLibrary::IsStandalone(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	return World && World->GetNetMode() == NM_Standalone;
}

float UKismetSystemLibrary::GetGameTimeInSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	return World ? World->GetTimeSeconds() : 0.0f;
}
