/*
 * Carries what outlives a single map: the local players, the timer manager and the game instance
 * subsystems. InitializeStandalone must run before GetWorld can return anything, as the world is
 * reached through the context. Init and Shutdown start and stop the subsystems.
 */
#include "Engine/GameInstance.h"

#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "TimerManager.h"

UGameInstance::UGameInstance()
{
	// The class default object gets no timer manager; deleting its null pointer in the destructor
	// does nothing.
	if (!HasAnyFlags(RF_ClassDefaultObject))
	{
		TimerManager = new FTimerManager();
	}
}

UGameInstance::~UGameInstance()
{
	delete TimerManager;
}

void UGameInstance::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	static_cast<UGameInstance*>(InThis)->SubsystemCollection.AddReferencedObjects(Collector);
	Super::AddReferencedObjects(InThis, Collector);
}

void UGameInstance::InitializeStandalone(FWorldContext* InWorldContext)
{
	WorldContext = InWorldContext;
	// The link runs both ways: the engine finds the players through the context, and the instance
	// finds its world.
	WorldContext->OwningGameInstance = this;
}

void UGameInstance::Init()
{
	SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown()
{
	SubsystemCollection.Deinitialize();
	LocalPlayers.Empty();
}

UWorld* UGameInstance::GetWorld() const
{
	return WorldContext ? WorldContext->World() : nullptr;
}

UEngine* UGameInstance::GetEngine() const
{
	return Cast<UEngine>(GetOuter());
}

ULocalPlayer* UGameInstance::CreateInitialPlayer(FString& OutError)
{
	ULocalPlayer* Player = NewObject<ULocalPlayer>(this);
	// The id is taken before the player is added, so the first player gets 0 and the next one 1.
	Player->ControllerId = LocalPlayers.Num();
	LocalPlayers.Add(Player);
	return Player;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
	// A null World means this instance's current world. Players without a controller there are
	// passed over.
	const UWorld* SearchWorld = World ? World : GetWorld();
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (APlayerController* Controller = Player ? Player->GetPlayerController(SearchWorld) : nullptr)
		{
			return Controller;
		}
	}
	return nullptr;
}
