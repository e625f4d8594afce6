/*
 * Carries match state from server to clients: the world clock and whether play has begun. On the
 * authority, Tick refreshes the replicated time at intervals. Elsewhere, GetServerWorldTimeSeconds
 * adds an offset to the local clock, which SetReplicatedWorldTimeSeconds has to set first.
 */
#include "GameFramework/GameStateBase.h"

#include "Engine/World.h"
#include "Net/UnrealNetwork.h"

AGameStateBase::AGameStateBase()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bTickEvenWhenPaused = true;
	bReplicates = true;
	bAlwaysRelevant = true;
}

void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AGameStateBase, ReplicatedWorldTimeSeconds);
	DOREPLIFETIME(AGameStateBase, bReplicatedHasBegunPlay);
}

void AGameStateBase::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		// Clients have no game mode to register the state for them, so it registers itself.
		World->SetGameState(this);
		ReplicatedWorldTimeSeconds = World->GetTimeSeconds();
	}
}

void AGameStateBase::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UWorld* World = GetWorld();
	if (!World || !HasAuthority())
	{
		return;
	}
	TimeSinceTimeUpdate += DeltaSeconds;
	// Despite its name the threshold is an interval in seconds, so a larger value means fewer
	// updates.
	if (TimeSinceTimeUpdate >= ServerWorldTimeSecondsUpdateFrequency)
	{
		TimeSinceTimeUpdate = 0.0f;
		ReplicatedWorldTimeSeconds = World->GetTimeSeconds();
	}
}

float AGameStateBase::GetServerWorldTimeSeconds() const
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return 0.0f;
	}
	return HasAuthority() ? World->GetTimeSeconds() : World->GetTimeSeconds() + ServerWorldTimeSecondsDelta;
}

void AGameStateBase::SetReplicatedWorldTimeSeconds(float InServerWorldTimeSeconds)
{
	ReplicatedWorldTimeSeconds = InServerWorldTimeSeconds;
	if (UWorld* World = GetWorld())
	{
		// Server time 120 at local time 20 stores 100; at local time 25 the estimate is then 125.
		ServerWorldTimeSecondsDelta = InServerWorldTimeSeconds - World->GetTimeSeconds();
	}
}

void AGameStateBase::HandleBeginPlay()
{
	bReplicatedHasBegunPlay = true;
}
