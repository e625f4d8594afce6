/*
 * Holds what must survive a change of map, and reaches the current world through the engine's
 * FWorldContext instead of owning it. Init makes the subsystems and Shutdown deinitialises them,
 * so subsystem lookups belong between the two.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "GameInstance.generated.h"

class UEngine;
class UWorld;
class ULocalPlayer;
class APlayerController;
class FTimerManager;
struct FWorldContext;

// The game's state across maps: its subsystems, local players and timer manager.
UCLASS(Config = Game, Transient)
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	UGameInstance();
	virtual ~UGameInstance();

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Makes the game-instance subsystems.
	virtual void Init();
	// Deinitialises them.
	virtual void Shutdown();
	void InitializeStandalone(FWorldContext* InWorldContext);

	virtual UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	FWorldContext* GetWorldContext() const { return WorldContext; }
	// Dereferences without a check, so the timer manager must exist whenever this is called.
	FTimerManager& GetTimerManager() const { return *TimerManager; }

	// Local players: the first is made at start; each gets a player controller in every map.
	ULocalPlayer* CreateInitialPlayer(FString& OutError);
	// Null while there are no local players, so callers running early must check.
	ULocalPlayer* GetFirstGamePlayer() const { return LocalPlayers.Num() > 0 ? LocalPlayers[0] : nullptr; }
	const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
	int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
	ULocalPlayer* GetLocalPlayerByIndex(int32 Index) const { return LocalPlayers.IsValidIndex(Index) ? LocalPlayers[Index] : nullptr; }
	APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		// The class found at compile time is the lookup key, and the result already has that type.
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	UGameInstanceSubsystem* GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const
	{
		// The class is chosen at run time, so the result comes back as the base type and the
		// caller casts it.
		return SubsystemCollection.GetSubsystem<UGameInstanceSubsystem>(SubsystemClass);
	}

protected:
	UPROPERTY(Transient)
	TArray<ULocalPlayer*> LocalPlayers;

private:
	// A plain struct rather than a UObject, hence no UPROPERTY; null until a context is assigned.
	FWorldContext* WorldContext = nullptr;
	FTimerManager* TimerManager = nullptr;
	FSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
};
