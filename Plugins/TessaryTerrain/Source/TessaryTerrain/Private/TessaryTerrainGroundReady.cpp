/*
 * Holds characters above ground that has no collision yet, and announces when the wanted ground is
 * solid. Both methods read the collision flag of the entries in Chunks. HeldPawns records whom
 * this code stopped, so a character halted for another reason is not set falling here.
 */
#include "TessaryTerrain.h"

#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"

namespace
{
	// A server holds every player's character, a client its own.
	bool IsHeldByThisMachine(const APawn* Pawn)
	{
		return Pawn->GetLocalRole() == ROLE_Authority || Pawn->IsLocallyControlled();
	}
}

void ATessaryTerrain::UpdateHeldPawns()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		const APlayerController* Controller = It->Get();
		ACharacter* Character = Controller ? Cast<ACharacter>(Controller->GetPawn()) : nullptr;
		UCharacterMovementComponent* Movement = Character ? Character->GetCharacterMovement() : nullptr;
		if (!Movement || !IsHeldByThisMachine(Character))
		{
			continue;
		}
		// Only the chunk right under the character counts: that is the ground it would fall through.
		const FTessaryChunkState* Chunk = Chunks.Find(GetChunkAt(Character->GetActorLocation()));
		const bool bReady = Chunk && Chunk->bCollision;
		const TWeakObjectPtr<APawn> Entry(Character);
		const bool bHeld = HeldPawns.Contains(Entry);
		if (bReady && bHeld)
		{
			// Falling rather than walking: the movement component finds the floor itself and
			// changes to walking on landing.
			Movement->SetMovementMode(MOVE_Falling, 0);
			HeldPawns.Remove(Entry);
		}
		else if (!bReady && !bHeld && Movement->MovementMode != MOVE_None && Movement->MovementMode != MOVE_Flying)
		{
			// A flying character needs no ground, and one already in MOVE_None was stopped
			// elsewhere, so neither gets here.
			Movement->StopMovementImmediately();
			Movement->DisableMovement();
			HeldPawns.Add(Entry);
		}
	}
	for (auto It = HeldPawns.CreateIterator(); It; ++It)
	{
		// Entries are weak, so a destroyed pawn leaves a stale one behind.
		if (!It->IsValid())
		{
			It.RemoveCurrent();
		}
	}
}

void ATessaryTerrain::UpdateWorldReady(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted, const TArray<FVector>& Pawns)
{
	if (bWorldReady || Pawns.Num() == 0)
	{
		return;
	}
	for (const TPair<FIntPoint, FTessaryWantedChunk>& Entry : Wanted)
	{
		if (!Entry.Value.bCollision)
		{
			continue;
		}
		const FTessaryChunkState* Chunk = Chunks.Find(Entry.Key);
		if (!Chunk || !Chunk->bCollision)
		{
			return;
		}
	}
	// Set before the broadcast, so a listener that calls back in returns early.
	bWorldReady = true;
	OnWorldReady.Broadcast();
}
