#include "Kismet/KismetSystemLibrary.h"

#include "CoreGlobals.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"

void UKismetSystemLibrary::QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer,
	TEnumAsByte<EQuitPreference::Type> QuitPreference, bool bIgnorePlatformRestrictions)
{
	FPlatformMisc::RequestExit(false);
}

FString UKismetSystemLibrary::GetObjectName(const UObject* Object)
{
	return GetNameSafe(Object);
}

bool UKismetSystemLibrary::IsServer(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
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
