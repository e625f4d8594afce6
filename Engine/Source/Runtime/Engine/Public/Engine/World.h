#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "WorldCollision.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/WorldSubsystem.h"
#include "World.generated.h"

class ULevel;
class ULevelStreaming;
class AActor;
class APawn;
class AController;
class APlayerController;
class AGameModeBase;
class AGameStateBase;
class AWorldSettings;
class UGameInstance;
class FTimerManager;
class FTickTaskManager;
class UNetDriver;

enum class ESpawnActorNameMode : uint8
{
	// A taken name is fatal.
	Required_Fatal,
	// A taken name gives no actor.
	Required_ErrorAndReturnNull,
	Required_ReturnNull,
	// A taken name gives a unique name instead.
	Requested,
};

struct ENGINE_API FActorSpawnParameters
{
	FName Name;
	// Properties are copied from it instead of the class defaults.
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	// The persistent level when null.
	ULevel* OverrideLevel = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	ESpawnActorNameMode NameMode = ESpawnActorNameMode::Required_Fatal;
	EObjectFlags ObjectFlags = RF_Transactional;
	bool bNoFail = false;
	// Stops before construction: the caller finishes with FinishSpawning.
	bool bDeferConstruction = false;
	bool bAllowDuringConstructionScript = false;
};

DECLARE_MULTICAST_DELEGATE_OneParam(FOnNetTickEvent, float);

using FConstPlayerControllerIterator = TArray<TWeakObjectPtr<APlayerController>>::TConstIterator;

// A world: levels of actors with their clock, ticks, timers, subsystems and the game framework (game mode,
// game state, player controllers).
UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld();

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
	virtual void BeginDestroy() override;
	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// A world in a package of that name with an empty persistent level and its world settings; its world
	// subsystems are made and initialised.
	static UWorld* CreateWorld(EWorldType::Type InWorldType, FName WorldName = NAME_None, UGameInstance* InGameInstance = nullptr);
	void InitWorld();
	// Makes the game mode (game worlds only): from the URL's "game=" option, else the world settings, else
	// the configured default.
	bool SetGameMode(const FString& InURL);
	void InitializeActorsForPlay(const FString& InURL);
	void BeginPlay();
	// Ends play of every actor with the reason, deinitialises the world subsystems and stops ticking.
	void EndPlay(EEndPlayReason::Type Reason);
	void CleanupWorld();
	// Destroys every actor of the world and the world itself.
	void DestroyWorld(bool bInformEngineOfWorld = false);

	void Tick(ELevelTick TickType, float DeltaSeconds);

	// Spawning.
	AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActorAbsolute(UClass* Class, FTransform const& AbsoluteTransform,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), static_cast<FVector const*>(nullptr), nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, static_cast<FVector const*>(nullptr), nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, FVector const& Location, FRotator const& Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}
	template <class T>
	T* SpawnActorDeferred(UClass* Class, FTransform const& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
		ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters Params;
		Params.Owner = Owner;
		Params.Instigator = Instigator;
		Params.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
		Params.bDeferConstruction = true;
		return (Class && Class->IsChildOf(T::StaticClass())) ? Cast<T>(SpawnActor(Class, &Transform, Params)) : nullptr;
	}

	// Runs the actor's Destroyed (and with it its end of play) at once and takes it out of the world. False
	// when it may not be destroyed here (the world settings, or a replicated copy without bNetForce).
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);
	void RemoveActor(AActor* Actor, bool bShouldModifyLevel);

	// Levels.
	ULevel* PersistentLevel = nullptr;
	ULevel* GetCurrentLevel() const { return PersistentLevel; }
	const TArray<ULevel*>& GetLevels() const { return Levels; }
	// Adds a loaded level to the world's levels; its actors tick, are found and begin play from here on.
	void AddToWorld(ULevel* Level);
	// Ends play of the level's actors with RemovedFromWorld, removes them and takes the level out of the world.
	void RemoveFromWorld(ULevel* Level);
	const TArray<ULevelStreaming*>& GetStreamingLevels() const { return StreamingLevels; }
	void AddStreamingLevel(ULevelStreaming* StreamingLevel) { StreamingLevels.AddUnique(StreamingLevel); }
	void RemoveStreamingLevel(ULevelStreaming* StreamingLevel) { StreamingLevels.Remove(StreamingLevel); }
	AWorldSettings* GetWorldSettings(bool bCheckStreamingPersistent = false, bool bChecked = true) const;
	FString GetMapName() const;

	// The game framework.
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
	template <class T>
	T* GetAuthGameMode() const { return Cast<T>(AuthorityGameMode); }
	AGameStateBase* GetGameState() const { return GameState; }
	template <class T>
	T* GetGameState() const { return Cast<T>(GameState); }
	void SetGameState(AGameStateBase* NewGameState) { GameState = NewGameState; }
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template <class T>
	T* GetGameInstance() const { return Cast<T>(OwningGameInstance); }
	void SetGameInstance(UGameInstance* NewGI) { OwningGameInstance = NewGI; }

	void AddController(AController* Controller);
	void RemoveController(AController* Controller);
	FConstPlayerControllerIterator GetPlayerControllerIterator() const { return PlayerControllerList.CreateConstIterator(); }
	int32 GetNumPlayerControllers() const { return PlayerControllerList.Num(); }
	APlayerController* GetFirstPlayerController() const;
	template <class T>
	T* GetFirstPlayerController() const { return Cast<T>(GetFirstPlayerController()); }
	class ULocalPlayer* GetFirstLocalPlayerFromController() const;
	// The viewport this world is shown in (its world context's); null for a world no viewport shows.
	class UGameViewportClient* GetGameViewport() const;

	// Types and net mode. The net driver sets the net mode when it listens or connects.
	EWorldType::Type WorldType = EWorldType::None;
	bool IsGameWorld() const;
	bool IsEditorWorld() const;
	bool IsPreviewWorld() const { return WorldType == EWorldType::EditorPreview || WorldType == EWorldType::GamePreview; }
	ENetMode GetNetMode() const { return NetMode; }
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
	void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
	// Called with the frame's delta before the actors tick (receive) and after everything ticked (send).
	FOnNetTickEvent TickDispatchEvent;
	FOnNetTickEvent TickFlushEvent;
	// The world's net driver while it listens or is connected; the driver sets and clears it.
	UNetDriver* NetDriver = nullptr;

	// Time. Game time stops while paused; real time is the undilated wall of frame deltas.
	UFUNCTION(BlueprintPure, Category = "Utilities|Time")
	float GetTimeSeconds() const { return TimeSeconds; }
	UFUNCTION(BlueprintPure, Category = "Utilities|Time")
	float GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	UFUNCTION(BlueprintPure, Category = "Utilities|Time")
	float GetRealTimeSeconds() const { return RealTimeSeconds; }
	UFUNCTION(BlueprintPure, Category = "Utilities|Time")
	float GetAudioTimeSeconds() const { return AudioTimeSeconds; }
	UFUNCTION(BlueprintPure, Category = "Utilities|Time")
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	float GetDeltaRealTimeSeconds() const { return DeltaRealTimeSeconds; }
	float TimeSince(float Time) const { return TimeSeconds - Time; }
	bool IsPaused() const;

	float TimeSeconds = 0.0f;
	float UnpausedTimeSeconds = 0.0f;
	float RealTimeSeconds = 0.0f;
	float AudioTimeSeconds = 0.0f;
	float DeltaTimeSeconds = 0.0f;
	float DeltaRealTimeSeconds = 0.0f;

	FTimerManager& GetTimerManager() const;

	// Subsystems, one of each kind per world.
	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	UWorldSubsystem* GetSubsystemBase(TSubclassOf<UWorldSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<UWorldSubsystem>(SubsystemClass);
	}

	// State.
	bool HasBegunPlay() const { return bBegunPlay; }
	bool GetBegunPlay() const { return bBegunPlay; }
	bool AreActorsInitialized() const { return bActorsInitialized; }
	bool bIsWorldInitialized = false;
	bool bIsTearingDown = false;
	bool bActorsInitialized = false;
	bool bBegunPlay = false;

	FTickTaskManager& GetTickTaskManager() const { return *TickTaskManager; }

	// Collision queries against the registered primitive components. Single queries give the first blocking hit;
	// multi queries give the overlaps met before it, by time, and the blocking hit last.
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
		const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// True when a blocking overlap was found; OutOverlaps also holds the overlapping (not blocking) ones.
	bool OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool OverlapMultiByObjectType(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
		const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// True for any overlapping or blocking component.
	bool OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

private:
	AActor* SpawnActorInternal(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters);
	void CreateGameMode(UClass* GameModeClass);

	UPROPERTY(Transient)
	TArray<ULevel*> Levels;

	UPROPERTY(Transient)
	TArray<ULevelStreaming*> StreamingLevels;

	UPROPERTY(Transient)
	AGameModeBase* AuthorityGameMode = nullptr;

	UPROPERTY(Transient)
	AGameStateBase* GameState = nullptr;

	UPROPERTY(Transient)
	UGameInstance* OwningGameInstance = nullptr;

	TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;
	TArray<TWeakObjectPtr<AController>> ControllerList;
	FSubsystemCollection<UWorldSubsystem> SubsystemCollection;
	FTickTaskManager* TickTaskManager = nullptr;
	FTimerManager* TimerManager = nullptr;
	ENetMode NetMode = NM_Standalone;
};
