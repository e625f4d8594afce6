/*
 * Exposes small engine services as static functions without state: quitting, console commands,
 * object checks, network role and game time. Blueprints reach only those marked UFUNCTION.
 * QuitGame and ExecuteConsoleCommand are for C++ callers.
 */
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class APlayerController;

namespace EQuitPreference
{
	// An unscoped enum inside a namespace, so values read EQuitPreference::Quit and the type
	// itself is EQuitPreference::Type.
	enum Type
	{
		Quit,
		Background,
	};
}

UCLASS()
class ENGINE_API UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Asks the engine loop to exit after the current frame.
	static void QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, TEnumAsByte<EQuitPreference::Type> QuitPreference,
		bool bIgnorePlatformRestrictions);
	// A console command as typed ("r.ScreenPercentage 50"), through SpecificPlayer, else the world's first player
	// controller, else the engine.
	static void ExecuteConsoleCommand(const UObject* WorldContextObject, const FString& Command, APlayerController* SpecificPlayer = nullptr);

	// The leading :: picks the engine's global IsValid; without it the name would resolve to this
	// member, which would call itself without end.
	UFUNCTION(BlueprintPure, Category = "Utilities")
	static bool IsValid(const UObject* Object) { return ::IsValid(Object); }
	UFUNCTION(BlueprintPure, Category = "Utilities")
	static FString GetObjectName(const UObject* Object);
	UFUNCTION(BlueprintPure, Category = "Utilities", meta = (WorldContext = "WorldContextObject"))
	static bool IsServer(const UObject* WorldContextObject);
	UFUNCTION(BlueprintPure, Category = "Utilities", meta = (WorldContext = "WorldContextObject"))
	static bool IsStandalone(const UObject* WorldContextObject);
	UFUNCTION(BlueprintPure, Category = "Utilities", meta = (WorldContext = "WorldContextObject"))
	static float GetGameTimeInSeconds(const UObject* WorldContextObject);
};
