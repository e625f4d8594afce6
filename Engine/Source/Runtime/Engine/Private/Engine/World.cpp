/*
 * Takes a world from creation to teardown: it builds the persistent level with its settings actor,
 * chooses and spawns a game mode, begins play, runs the frame and finally releases its actors and
 * levels. The spawn functions here meet in SpawnActorInternal, which checks the request and lists
 * the actor in a level. Destroying an actor only empties its slot, and Tick compacts the lists at
 * the end of the frame. InitWorld has to come before spawning into the default level, and
 * SetGameMode before BeginPlay if a game mode is to start play. Once CleanupWorld has raised
 * bIsTearingDown, spawns and ticks are refused.
 */
#include "Engine/World.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "TickTaskManager.h"
#include "TimerManager.h"
#include "UObject/Package.h"

UWorld::UWorld()
{
	// The class default object serves as a template and does not run, so it gets no managers.
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		TickTaskManager = new FTickTaskManager();
		TimerManager = new FTimerManager();
	}
}

void UWorld::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UWorld* This = static_cast<UWorld*>(InThis);
	// The collection reports its subsystems itself; without this call the garbage collector could
	// miss references held only there.
	This->SubsystemCollection.AddReferencedObjects(Collector);
	Super::AddReferencedObjects(InThis, Collector);
}

void UWorld::BeginDestroy()
{
	Super::BeginDestroy();
	// The tick manager's destructor clears Manager in the functions still registered, so one
	// destroyed later does not call into freed memory.
	delete TickTaskManager;
	TickTaskManager = nullptr;
	delete TimerManager;
	TimerManager = nullptr;
}

// Creation and play.

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, FName WorldName, UGameInstance* InGameInstance)
{
	// Builds a package path: "Arena" becomes "/Temp/Arena", a name with a leading slash is kept,
	// and no name gives "/Temp/Untitled_0", then "/Temp/Untitled_1". The world object takes the
	// last part as its name.
	FString PackageName = WorldName.IsNone() ? FString() : WorldName.ToString();
	if (PackageName.IsEmpty())
	{
		static int32 UntitledCount = 0;
		PackageName = FString::Printf(TEXT("/Temp/Untitled_%d"), UntitledCount++);
	}
	if (!PackageName.StartsWith(TEXT("/")))
	{
		PackageName = TEXT("/Temp/") + PackageName;
	}
	UPackage* Package = CreatePackage(*PackageName);
	Package->SetFlags(RF_Transient);
	UWorld* World = NewObject<UWorld>(Package, FName(*FPackageName::GetShortName(PackageName)), RF_Transient);
	World->WorldType = InWorldType;
	World->OwningGameInstance = InGameInstance;
	// The root set keeps the world from being garbage collected until DestroyWorld takes it out.
	World->AddToRoot();
	World->InitWorld();
	return World;
}

void UWorld::InitWorld()
{
	if (bIsWorldInitialized)
	{
		return;
	}
	PersistentLevel = NewObject<ULevel>(this, FName(TEXT("PersistentLevel")), RF_Transient);
	// Tick functions find their task manager through this pointer, so it is set before the first
	// actor is spawned into the level.
	PersistentLevel->OwningWorld = this;
	Levels.Add(PersistentLevel);

	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("WorldSettings"));
	PersistentLevel->SetWorldSettings(SpawnActor<AWorldSettings>(Params));

	// Set before the subsystems start, so an InitWorld call from one of them returns at once. By
	// then they can already reach the level and its settings.
	bIsWorldInitialized = true;
	SubsystemCollection.Initialize(this);
}

namespace
{
	UClass* FindGameModeClass(const FString& ClassPath)
	{
		if (ClassPath.IsEmpty())
		{
			return nullptr;
		}
		// Finds only classes already in memory and loads nothing. An unknown path, an abstract
		// class or one that is no game mode gives null, and the caller moves on to its next
		// choice.
		UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *ClassPath));
		return (Class && Class->IsChildOf(AGameModeBase::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract)) ? Class : nullptr;
	}
}

bool UWorld::SetGameMode(const FString& InURL)
{
	// Clients get no game mode, and one that exists is not replaced.
	if (!IsGameWorld() || AuthorityGameMode || NetMode == NM_Client)
	{
		return false;
	}
	FString OptionClass;
	const int32 OptionsStart = InURL.Find(TEXT("?"));
	const FString Options = OptionsStart == INDEX_NONE ? FString() : InURL.Mid(OptionsStart);
	FParse::Value(*Options, TEXT("game="), OptionClass);
	OptionClass.ReplaceInline(TEXT("?"), TEXT(""));

	// Choices in order: the class from the URL, the world settings, the engine's default, and last
	// AGameModeBase, so there is always a class to spawn.
	UClass* GameModeClass = FindGameModeClass(OptionClass);
	AWorldSettings* Settings = GetWorldSettings(false, false);
	if (!GameModeClass && Settings)
	{
		GameModeClass = Settings->DefaultGameMode.Get();
	}
	if (!GameModeClass && GEngine)
	{
		GameModeClass = FindGameModeClass(GEngine->GlobalDefaultGameMode);
	}
	if (!GameModeClass)
	{
		GameModeClass = AGameModeBase::StaticClass();
	}
	CreateGameMode(GameModeClass);
	if (AuthorityGameMode)
	{
		FString Error;
		AuthorityGameMode->InitGame(GetMapName(), Options, Error);
	}
	return AuthorityGameMode != nullptr;
}

void UWorld::CreateGameMode(UClass* GameModeClass)
{
	FActorSpawnParameters Params;
	Params.ObjectFlags |= RF_Transient;
	AuthorityGameMode = Cast<AGameModeBase>(SpawnActor(GameModeClass, static_cast<FVector const*>(nullptr), nullptr, Params));
}

void UWorld::InitializeActorsForPlay(const FString& InURL)
{
	bActorsInitialized = true;
}

void UWorld::BeginPlay()
{
	if (bBegunPlay)
	{
		return;
	}
	if (AuthorityGameMode)
	{
		AuthorityGameMode->StartPlay();
	}
	// Actors spawned by others' BeginPlay begin play in the same pass.
	for (ULevel* Level : Levels)
	{
		for (int32 Index = 0; Index < Level->Actors.Num(); ++Index)
		{
			// A slot is null when its actor was destroyed earlier in the frame.
			if (AActor* Actor = Level->Actors[Index])
			{
				Actor->DispatchBeginPlay();
			}
		}
	}
	// Raised only after the pass: code run from an actor's BeginPlay still sees a world that has
	// not begun, while the game state's handler sees one that has.
	bBegunPlay = true;
	if (GameState)
	{
		GameState->HandleBeginPlay();
	}
}

void UWorld::EndPlay(EEndPlayReason::Type Reason)
{
	for (ULevel* Level : Levels)
	{
		// Walks a copy because EndPlay code may spawn or destroy actors. One destroyed earlier in
		// the walk is still in the copy, and the pending kill test skips it.
		for (AActor* Actor : TArray<AActor*>(Level->Actors))
		{
			if (Actor && !Actor->IsPendingKill())
			{
				Actor->RouteEndPlay(Reason);
			}
		}
	}
	bBegunPlay = false;
}

void UWorld::CleanupWorld()
{
	// Raised first, so that EndPlay code cannot spawn actors into a closing world.
	bIsTearingDown = true;
	if (bBegunPlay)
	{
		EndPlay(EEndPlayReason::Quit);
	}
	// Subsystems go after the actors, so they are still there for EndPlay code.
	SubsystemCollection.Deinitialize();
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld)
{
	// The flag also shows that cleanup has been done, so a caller may run CleanupWorld beforehand
	// without a second pass here.
	if (!bIsTearingDown)
	{
		CleanupWorld();
	}
	for (ULevel* Level : Levels)
	{
		// Does not go through DestroyActor, which refuses the world settings actor in a game
		// world; here that actor goes with the rest.
		for (AActor* Actor : TArray<AActor*>(Level->Actors))
		{
			if (!Actor)
			{
				continue;
			}
			Actor->UnregisterAllComponents();
			Actor->RegisterAllActorTickFunctions(false, true);
			for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetOwnedComponents()))
			{
				Component->MarkPendingKill();
			}
			Actor->MarkPendingKill();
		}
		Level->Actors.Empty();
		Level->MarkPendingKill();
	}
	PlayerControllerList.Empty();
	ControllerList.Empty();
	if (bInformEngineOfWorld && GEngine)
	{
		GEngine->DestroyWorldContext(this);
	}
	// Without this the root set would keep the world alive. The garbage collector can now take it,
	// and BeginDestroy then frees the managers.
	RemoveFromRoot();
	MarkPendingKill();
}

// The frame.

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	if (bIsTearingDown)
	{
		return;
	}
	const AWorldSettings* Settings = GetWorldSettings(false, false);
	// Kept before dilation: at a dilation of 0.5, a frame of 0.02 adds 0.02 to RealTimeSeconds but
	// 0.01 to TimeSeconds.
	const float RealDeltaSeconds = DeltaSeconds;
	DeltaSeconds *= Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
	// Read once, so a pause begun or ended by a tick function changes the groups and timers only
	// from the next frame.
	const bool bIsPaused = IsPaused();

	RealTimeSeconds += RealDeltaSeconds;
	DeltaRealTimeSeconds = RealDeltaSeconds;
	AudioTimeSeconds += DeltaSeconds;
	UnpausedTimeSeconds += DeltaSeconds;
	if (!bIsPaused)
	{
		TimeSeconds += DeltaSeconds;
	}
	DeltaTimeSeconds = DeltaSeconds;

	TickDispatchEvent.Broadcast(DeltaSeconds);

	const ELevelTick GroupTickType = bIsPaused ? LEVELTICK_PauseTick : TickType;
	for (ETickingGroup Group : { TG_PrePhysics, TG_StartPhysics, TG_DuringPhysics, TG_EndPhysics, TG_PostPhysics })
	{
		TickTaskManager->RunTickGroup(Group, DeltaSeconds, GroupTickType, bIsPaused);
	}
	// Timers run after the physics groups and before the cameras, so a camera update sees what a
	// callback has moved. A paused frame does not advance them.
	if (!bIsPaused)
	{
		GetTimerManager().Tick(DeltaSeconds);
	}
	for (FConstPlayerControllerIterator It = GetPlayerControllerIterator(); It; ++It)
	{
		if (APlayerController* PlayerController = It->Get())
		{
			PlayerController->UpdateCameraManager(DeltaSeconds);
		}
	}
	for (ETickingGroup Group : { TG_PostUpdateWork, TG_LastDemotable, TG_NewlySpawned })
	{
		TickTaskManager->RunTickGroup(Group, DeltaSeconds, GroupTickType, bIsPaused);
	}

	TickFlushEvent.Broadcast(DeltaSeconds);

	// The tick groups of this frame are done, so slots may shift now.
	for (ULevel* Level : Levels)
	{
		Level->CompactActors();
	}
}

bool UWorld::IsPaused() const
{
	const AWorldSettings* Settings = GetWorldSettings(false, false);
	return Settings && Settings->PauserController != nullptr;
}

FTimerManager& UWorld::GetTimerManager() const
{
	// Worlds with the same game instance share its timers; the world's own manager serves only
	// when there is no instance.
	return OwningGameInstance ? OwningGameInstance->GetTimerManager() : *TimerManager;
}

// Spawning and destroying.

AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	// A null location means the origin and a null rotation means none.
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	return SpawnActorInternal(Class, Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters)
{
	return SpawnActorInternal(Class, Transform ? *Transform : FTransform::Identity, SpawnParameters);
}

AActor* UWorld::SpawnActorAbsolute(UClass* Class, FTransform const& AbsoluteTransform, const FActorSpawnParameters& SpawnParameters)
{
	return SpawnActorInternal(Class, AbsoluteTransform, SpawnParameters);
}

AActor* UWorld::SpawnActorInternal(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
	{
		return nullptr;
	}
	if (bIsTearingDown || Transform.ContainsNaN())
	{
		return nullptr;
	}
	AActor* Template = SpawnParameters.Template;
	// The template must be of exactly this class, not a subclass, because the new actor takes its
	// initial property values from it.
	if (Template && Template->GetClass() != Class)
	{
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel;
	if (!Level)
	{
		return nullptr;
	}
	FName NewName = SpawnParameters.Name;
	if (!NewName.IsNone() && StaticFindObjectFast(nullptr, Level, NewName))
	{
		// When the name is taken, Requested settles for a unique variant, Required_Fatal stops at
		// the check, or returns null in builds without checks, and the other modes return null.
		switch (SpawnParameters.NameMode)
		{
			case ESpawnActorNameMode::Requested: NewName = MakeUniqueObjectName(Level, Class, NewName); break;
			case ESpawnActorNameMode::Required_Fatal:
				checkf(false, "An actor named %s already exists in %s", *NewName.ToString(), *Level->GetPathName());
				return nullptr;
			default: return nullptr;
		}
	}

	AActor* Actor = NewObject<AActor>(Level, Class, NewName, SpawnParameters.ObjectFlags, Template);
	// Listed before initialization, so that code run there can find the actor in its level, and a
	// destroy from there finds a slot to empty.
	Level->Actors.Add(Actor);
	Actor->PostSpawnInitialize(Transform, SpawnParameters.Owner, SpawnParameters.Instigator, SpawnParameters.bDeferConstruction);
	// An actor destroyed during its own initialization is reported as null.
	return Actor->IsPendingKill() ? nullptr : Actor;
}

bool UWorld::DestroyActor(AActor* ThisActor, bool bNetForce, bool bShouldModifyLevel)
{
	if (!ThisActor || ThisActor->GetWorld() != this)
	{
		return false;
	}
	// An actor already on its way out counts as success.
	if (ThisActor->IsPendingKill() || ThisActor->IsActorBeingDestroyed())
	{
		return true;
	}
	if (IsGameWorld())
	{
		if (GetWorldSettings(false, false) == ThisActor)
		{
			return false;
		}
		// In a game world, an actor without the authority role goes only when bNetForce is set;
		// editor-only worlds skip this test.
		if (ThisActor->GetLocalRole() != ROLE_Authority && !bNetForce)
		{
			return false;
		}
	}
	// Set before Destroyed runs, so that a destroy call from inside it returns at the check above
	// instead of starting over.
	ThisActor->bActorIsBeingDestroyed = true;
	ThisActor->Destroyed();

	// Attached actors are not destroyed along with this one: they are detached and keep their
	// place in the world.
	TArray<AActor*> AttachedActors;
	ThisActor->GetAttachedActors(AttachedActors);
	for (AActor* Attached : AttachedActors)
	{
		Attached->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	}
	if (USceneComponent* Root = ThisActor->GetRootComponent())
	{
		Root->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	// SetOwner changes the owner's list of children, so the loop walks a copy.
	for (AActor* Child : TArray<AActor*>(ThisActor->GetChildren()))
	{
		Child->SetOwner(nullptr);
	}
	ThisActor->SetOwner(nullptr);
	RemoveActor(ThisActor, bShouldModifyLevel);
	ThisActor->UnregisterAllComponents();
	// Takes the tick functions of the actor and its components out of the task manager. If a tick
	// group is running, those still to come in it are skipped.
	ThisActor->RegisterAllActorTickFunctions(false, true);
	for (UActorComponent* Component : TArray<UActorComponent*>(ThisActor->GetOwnedComponents()))
	{
		Component->MarkPendingKill();
	}
	ThisActor->MarkPendingKill();
	return true;
}

void UWorld::RemoveActor(AActor* Actor, bool bShouldModifyLevel)
{
	for (ULevel* Level : Levels)
	{
		const int32 Index = Level->Actors.Find(Actor);
		if (Index != INDEX_NONE)
		{
			// The slot stays until the end of the frame, so that walks by index are not disturbed.
			Level->Actors[Index] = nullptr;
			return;
		}
	}
}

void UWorld::AddToWorld(ULevel* Level)
{
	if (!Level || Levels.Contains(Level))
	{
		return;
	}
	Level->OwningWorld = this;
	Level->bIsVisible = true;
	Levels.Add(Level);
}

void UWorld::RemoveFromWorld(ULevel* Level)
{
	// The persistent level cannot be removed this way; it stays until DestroyWorld.
	if (!Level || Level == PersistentLevel || !Levels.Contains(Level))
	{
		return;
	}
	for (AActor* Actor : TArray<AActor*>(Level->Actors))
	{
		if (Actor && !Actor->IsPendingKill())
		{
			// Routed before the destroy, so that actors see RemovedFromWorld as the reason for
			// their end of play.
			Actor->RouteEndPlay(EEndPlayReason::RemovedFromWorld);
			DestroyActor(Actor, true);
		}
		// Their names are free for the level's next showing even while something still holds them.
		if (Actor)
		{
			Actor->Rename(nullptr, GetTransientPackage());
		}
	}
	Level->Actors.Empty();
	Level->bIsVisible = false;
	// Comes after the destroys because RemoveActor searches only the levels in this list.
	Levels.Remove(Level);
}

// Lookups.

AWorldSettings* UWorld::GetWorldSettings(bool bCheckStreamingPersistent, bool bChecked) const
{
	return PersistentLevel ? PersistentLevel->GetWorldSettings() : nullptr;
}

FString UWorld::GetMapName() const
{
	// The package "/Temp/Arena" gives "Arena".
	return FPackageName::GetShortName(GetOutermost()->GetName());
}

void UWorld::AddController(AController* Controller)
{
	// A player controller goes into both lists, and adding it twice has no further effect.
	ControllerList.AddUnique(Controller);
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.AddUnique(PlayerController);
	}
}

void UWorld::RemoveController(AController* Controller)
{
	ControllerList.Remove(Controller);
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.Remove(PlayerController);
	}
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	for (const TWeakObjectPtr<APlayerController>& PlayerController : PlayerControllerList)
	{
		// The list holds weak pointers, so a controller that is gone is passed over.
		if (PlayerController.IsValid())
		{
			return PlayerController.Get();
		}
	}
	return nullptr;
}

UGameViewportClient* UWorld::GetGameViewport() const
{
	const FWorldContext* Context = GEngine ? GEngine->GetWorldContextFromWorld(this) : nullptr;
	return Context ? Context->GameViewport : nullptr;
}

ULocalPlayer* UWorld::GetFirstLocalPlayerFromController() const
{
	for (const TWeakObjectPtr<APlayerController>& PlayerController : PlayerControllerList)
	{
		if (PlayerController.IsValid())
		{
			// Controllers without a local player, such as those of remote players on a server, are
			// skipped.
			if (ULocalPlayer* LocalPlayer = PlayerController->GetLocalPlayer())
			{
				return LocalPlayer;
			}
		}
	}
	return nullptr;
}

bool UWorld::IsGameWorld() const
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview
		|| WorldType == EWorldType::GameRPC;
}

bool UWorld::IsEditorWorld() const
{
	// PIE counts as both a game world and an editor world, so the two tests do not exclude each
	// other.
	return WorldType == EWorldType::Editor || WorldType == EWorldType::EditorPreview || WorldType == EWorldType::PIE;
}
