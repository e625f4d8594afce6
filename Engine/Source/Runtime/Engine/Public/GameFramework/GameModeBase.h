#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "GameModeBase.generated.h"

class AGameStateBase;
class AHUD;
class APawn;
class APlayerController;
class UPlayer;

// The rules of a game, on the authority only: which classes play, how players log in, where they start and
// which pawn they get.
UCLASS()
class ENGINE_API AGameModeBase : public AInfo
{
	GENERATED_BODY()

public:
	AGameModeBase();

	// Spawns the game state, before the world's actors begin play.
	virtual void PreInitializeComponents() override;
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	virtual void StartPlay();

	// Login of a player: a player controller for it, then its pawn at a player start.
	virtual APlayerController* Login(UPlayer* NewPlayer, const FString& Portal, const FString& Options, FString& ErrorMessage);
	virtual void PostLogin(APlayerController* NewPlayer);
	virtual void Logout(AController* Exiting);
	virtual APlayerController* SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation);

	UFUNCTION(BlueprintCallable, Category = "Game")
	virtual void RestartPlayer(AController* NewPlayer);
	virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
	UFUNCTION(BlueprintPure, Category = "Game")
	UClass* GetDefaultPawnClassForController(AController* InController);
	// The player start with that tag when one is given, else the first usable one, else the world settings.
	UFUNCTION(BlueprintCallable, Category = "Game")
	AActor* FindPlayerStart(AController* Player, const FString& IncomingName = TEXT(""));
	virtual AActor* ChoosePlayerStart(AController* Player);
	virtual bool ShouldSpawnAtStartSpot(AController* Player) { return false; }
	virtual bool PlayerCanRestart(APlayerController* Player);

	// Pausing: the world is paused while a pauser is set.
	virtual bool SetPause(APlayerController* PC);
	virtual bool ClearPause();
	virtual bool IsPaused() const;
	virtual bool AllowPausing(APlayerController* PC = nullptr) { return true; }

	AGameStateBase* GetGameState() const { return GameState; }
	template <class T>
	T* GetGameState() const { return Cast<T>(GameState); }
	int32 GetNumPlayers() const;

	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<AGameStateBase> GameStateClass;
	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<APlayerController> PlayerControllerClass;
	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<APawn> DefaultPawnClass;
	UPROPERTY(EditAnywhere, Category = "Classes")
	TSubclassOf<AHUD> HUDClass;

	UPROPERTY(Transient)
	AGameStateBase* GameState = nullptr;

	FString OptionsString;
};
