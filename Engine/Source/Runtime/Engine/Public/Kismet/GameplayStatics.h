/*
 * Gives Blueprints and C++ one flat set of world-level calls: players and game objects, actor
 * search, level travel and streaming, clocks and pause, save slots, and effects. The functions are
 * static and the class declares no state, so calls that concern a world take a WorldContextObject
 * from which to find it. The save functions take none, since a slot is a file and not part of a
 * world. A save runs from CreateSaveGameObject through filling in the object to SaveGameToSlot,
 * and comes back through LoadGameFromSlot, whose null result the caller has to handle.
 */
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Class.h"
#include "Engine/LatentActionManager.h"
#include "Components/AudioComponent.h"
#include "Particles/ParticleSystemComponent.h"
#include "GameplayStatics.generated.h"

class AActor;
class ACharacter;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class UGameInstance;
class ULevelStreaming;
class UCameraShakeBase;
class UParticleSystem;
class USaveGame;
class USoundBase;

UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// BlueprintPure nodes have no execution pin and may be evaluated again for each node that uses
	// the result, so functions marked this way should stay free of side effects. The WorldContext
	// entry names the parameter that Blueprints can fill in on their own.
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
	// ACharacter is a subclass of APawn, so a player can have a pawn and yet no character; check
	// for null.
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
	// Unreal keeps the game mode on the server only, so code that also runs on clients has to
	// expect null and use GetGameState for shared data.
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static AGameStateBase* GetGameState(const UObject* WorldContextObject);

	// Every live actor of the class, in the world's actor order.
	UFUNCTION(BlueprintCallable, Category = "Utilities", meta = (WorldContext = "WorldContextObject"))
	static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors);
	UFUNCTION(BlueprintCallable, Category = "Utilities", meta = (WorldContext = "WorldContextObject"))
	static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);

	// Travels to the level at the next frame boundary; Options are appended as "?Options".
	UFUNCTION(BlueprintCallable, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString(TEXT("")));

	// Streamed levels, by package name or short name. Loading is synchronous here, so the latent action completes
	// (its callback runs) before the call returns.
	UFUNCTION(BlueprintCallable, Category = "Game", meta = (WorldContext = "WorldContextObject", Latent, LatentInfo = "LatentInfo"))
	static void LoadStreamLevel(const UObject* WorldContextObject, FName LevelName, bool bMakeVisibleAfterLoad, bool bShouldBlockOnLoad,
		FLatentActionInfo LatentInfo);
	// LatentInfo stands before bShouldBlockOnLoad here, the reverse of LoadStreamLevel, so
	// arguments cannot be copied over in the same order.
	UFUNCTION(BlueprintCallable, Category = "Game", meta = (WorldContext = "WorldContextObject", Latent, LatentInfo = "LatentInfo"))
	static void UnloadStreamLevel(const UObject* WorldContextObject, FName LevelName, FLatentActionInfo LatentInfo, bool bShouldBlockOnLoad);
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static ULevelStreaming* GetStreamingLevel(const UObject* WorldContextObject, FName PackageName);

	// Three clocks differ in what they count: this one stops in a pause and follows time dilation,
	// the unpaused one runs on through a pause but follows dilation, and the real one ignores
	// both. With dilation 0.5 and 4 of 10 real seconds spent paused, they advance by 3, 5 and 10.
	UFUNCTION(BlueprintPure, Category = "Utilities|Time", meta = (WorldContext = "WorldContextObject"))
	static float GetTimeSeconds(const UObject* WorldContextObject);
	UFUNCTION(BlueprintPure, Category = "Utilities|Time", meta = (WorldContext = "WorldContextObject"))
	static float GetUnpausedTimeSeconds(const UObject* WorldContextObject);
	UFUNCTION(BlueprintPure, Category = "Utilities|Time", meta = (WorldContext = "WorldContextObject"))
	static float GetRealTimeSeconds(const UObject* WorldContextObject);
	UFUNCTION(BlueprintPure, Category = "Utilities|Time", meta = (WorldContext = "WorldContextObject"))
	static float GetWorldDeltaSeconds(const UObject* WorldContextObject);

	// False when the game mode refuses.
	UFUNCTION(BlueprintCallable, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static bool IsGamePaused(const UObject* WorldContextObject);
	UFUNCTION(BlueprintCallable, Category = "Utilities|Time", meta = (WorldContext = "WorldContextObject"))
	static void SetGlobalTimeDilation(const UObject* WorldContextObject, float TimeDilation);
	UFUNCTION(BlueprintPure, Category = "Utilities|Time", meta = (WorldContext = "WorldContextObject"))
	static float GetGlobalTimeDilation(const UObject* WorldContextObject);

	// The prefix is the one the editor puts before map names in play sessions, so UEDPIE_0_Arena
	// becomes Arena; keep the default when comparing with an asset's name.
	UFUNCTION(BlueprintPure, Category = "Game", meta = (WorldContext = "WorldContextObject"))
	static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

	// Save games: <Saved>/SaveGames/<SlotName>.sav. A slot name is one file name (no separators, no ".."); any
	// other name is refused. A file that is truncated, corrupt or not a save game loads as null.
	UFUNCTION(BlueprintCallable, Category = "SaveGame")
	static USaveGame* CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass);
	// By the path above the file name comes from SlotName alone, so UserIndex does not keep two
	// users apart; give each user a slot name of their own.
	UFUNCTION(BlueprintCallable, Category = "SaveGame")
	static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex);
	UFUNCTION(BlueprintCallable, Category = "SaveGame")
	static USaveGame* LoadGameFromSlot(const FString& SlotName, const int32 UserIndex);
	// True does not replace the null check after LoadGameFromSlot, because a file can exist and
	// still be corrupt.
	UFUNCTION(BlueprintCallable, Category = "SaveGame")
	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
	UFUNCTION(BlueprintCallable, Category = "SaveGame")
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);

	// Sounds, emitters and shakes are recorded in FPlayedEffectsLog; the spawn calls have no component to return.
	UFUNCTION(BlueprintCallable, Category = "Audio", meta = (WorldContext = "WorldContextObject"))
	static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
		float VolumeMultiplier = 1.0f, float PitchMultiplier = 1.0f, float StartTime = 0.0f);
	// As noted above there is no component to hand back, so a caller must not use the result
	// without a null check.
	UFUNCTION(BlueprintCallable, Category = "Audio", meta = (WorldContext = "WorldContextObject"))
	static UAudioComponent* SpawnSoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
		FRotator Rotation = FRotator::ZeroRotator, float VolumeMultiplier = 1.0f, float PitchMultiplier = 1.0f, float StartTime = 0.0f);
	UFUNCTION(BlueprintCallable, Category = "Effects", meta = (WorldContext = "WorldContextObject"))
	static UParticleSystemComponent* SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate,
		FVector Location, FRotator Rotation = FRotator::ZeroRotator, FVector Scale = FVector(1.0f), bool bAutoDestroy = true);
	// Returns nothing, so the entry in the log named above is the trace a caller can check for.
	UFUNCTION(BlueprintCallable, Category = "Camera", meta = (WorldContext = "WorldContextObject"))
	static void PlayWorldCameraShake(const UObject* WorldContextObject, TSubclassOf<UCameraShakeBase> Shake, FVector Epicenter,
		float InnerRadius, float OuterRadius, float Falloff = 1.0f, bool bOrientShakeTowardsEpicenter = false);
};
