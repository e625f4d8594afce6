/*
 * Writes one actor's state for one connection and reads such an update back onto the receiving
 * copy. An update is a role byte, a movement flag with optional movement, then a counted list of
 * sections, each with a sub-object index, a byte length and the properties one FObjectReplicator
 * wrote. WriteUpdate and ReadUpdate mirror each other field for field and must change together.
 * The channel remembers the movement it sent and keeps one replicator per object, so unchanged
 * state can be left out later.
 */
#include "Engine/ActorChannel.h"

#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PawnMovementComponent.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"

namespace
{
// WriteUpdate leaves out objects from index 256 on, and ReadUpdate uses the same number as the
// bound of the section count.
constexpr int32 MaxSubObjects = 256;

void WriteVector(FNetPacketWriter& Writer, const FVector& Value)
{
	Writer.WriteFloat(Value.X);
	Writer.WriteFloat(Value.Y);
	Writer.WriteFloat(Value.Z);
}

// The reads are separate statements because C++ leaves the evaluation order of function arguments
// open; inside the constructor call X, Y and Z could be swapped.
FVector ReadVector(FNetPacketReader& Reader)
{
	const float X = Reader.ReadFloat();
	const float Y = Reader.ReadFloat();
	const float Z = Reader.ReadFloat();
	return FVector(X, Y, Z);
}

// The role byte has to pass this test before ReadUpdate casts it, so an update can never give the
// receiving copy ROLE_Authority.
bool IsKnownRole(uint8 Role)
{
	return Role == ROLE_SimulatedProxy || Role == ROLE_AutonomousProxy;
}
}

FActorChannel::FActorChannel(AActor* InActor, uint32 InActorId) : Actor(InActor), ActorId(InActorId)
{
}

// The order of this list is part of the protocol: sections and calls name a component by its place
// here plus one. With components A (not replicated), B and C, B is 1 and C is 2, so both sides
// must own them in the same order.
TArray<UActorComponent*> FActorChannel::GetReplicatedComponents(const AActor* InActor)
{
	TArray<UActorComponent*> Result;
	for (UActorComponent* Component : InActor->GetOwnedComponents())
	{
		if (Component && Component->GetIsReplicated())
		{
			Result.Add(Component);
		}
	}
	return Result;
}

// Grows the array on demand and leaves gaps null. If another object now sits at the index, its
// replicator is replaced and the old one's memory of sent values goes with it.
FObjectReplicator& FActorChannel::GetReplicator(int32 SubObjectIndex, UObject* Object)
{
	if (Replicators.Num() <= SubObjectIndex)
	{
		Replicators.SetNum(SubObjectIndex + 1);
	}
	TUniquePtr<FObjectReplicator>& Replicator = Replicators[SubObjectIndex];
	if (!Replicator || Replicator->GetObject() != Object)
	{
		Replicator = MakeUnique<FObjectReplicator>(Object);
	}
	return *Replicator;
}

FRepMovement FActorChannel::CaptureMovement(const AActor* InActor)
{
	FRepMovement Movement;
	Movement.Location = InActor->GetActorLocation();
	Movement.Rotation = InActor->GetActorRotation();
	if (const APawn* Pawn = Cast<APawn>(InActor))
	{
		Movement.LinearVelocity = Pawn->GetVelocity();
	}
	return Movement;
}

void FActorChannel::ApplyMovement(AActor* InActor, const FRepMovement& Movement)
{
	// A character glides there; anything else is put there.
	const ACharacter* Character = Cast<ACharacter>(InActor);
	if (UCharacterMovementComponent* CharacterMovement = Character ? Character->GetCharacterMovement() : nullptr)
	{
		CharacterMovement->SmoothCorrection(Movement.Location, Movement.Rotation, Movement.LinearVelocity);
		return;
	}
	InActor->SetActorLocationAndRotation(Movement.Location, Movement.Rotation, false, nullptr, ETeleportType::TeleportPhysics);
	const APawn* Pawn = Cast<APawn>(InActor);
	if (UPawnMovementComponent* PawnMovement = Pawn ? Pawn->GetMovementComponent() : nullptr)
	{
		PawnMovement->Velocity = Movement.LinearVelocity;
	}
}

// Returns whether the bytes are worth sending: true for the first update, changed movement or at
// least one section. Writer is filled even when nothing changed, so the caller must drop it on
// false.
bool FActorChannel::WriteUpdate(FNetPacketWriter& Writer, ENetRole RemoteRole, const FReplicationFlags& Flags, INetObjectResolver& Resolver)
{
	AActor* Source = Actor.Get();
	if (!Source)
	{
		return false;
	}
	bool bChanged = !bInitialSent;
	Writer.WriteUInt8(uint8(RemoteRole));

	// Movement goes to simulated proxies only: an autonomous proxy moves itself.
	const bool bSendMovement = Source->IsReplicatingMovement() && RemoteRole == ROLE_SimulatedProxy;
	const FRepMovement Movement = bSendMovement ? CaptureMovement(Source) : FRepMovement();
	const bool bMovementChanged = bSendMovement && (!bMovementSent || !(Movement == SentMovement));
	Writer.WriteUInt8(bMovementChanged ? 1 : 0);
	if (bMovementChanged)
	{
		WriteVector(Writer, Movement.Location);
		WriteVector(Writer, FVector(Movement.Rotation.Pitch, Movement.Rotation.Yaw, Movement.Rotation.Roll));
		WriteVector(Writer, Movement.LinearVelocity);
		SentMovement = Movement;
		bMovementSent = true;
		bChanged = true;
	}

	TArray<UObject*> Objects;
	Objects.Add(Source);
	for (UActorComponent* Component : GetReplicatedComponents(Source))
	{
		Objects.Add(Component);
	}
	TArray<int32> ChangedIndices;
	// Sections are written apart first, because the count and each length come before the bytes
	// they describe.
	TArray<FNetPacketWriter> Sections;
	for (int32 Index = 0; Index < Objects.Num() && Index < MaxSubObjects; ++Index)
	{
		FNetPacketWriter Section;
		if (GetReplicator(Index, Objects[Index]).ReplicateProperties(Section, Flags, Resolver))
		{
			ChangedIndices.Add(Index);
			Sections.Add(MoveTemp(Section));
		}
	}
	Writer.WritePackedUInt32(uint32(Sections.Num()));
	for (int32 Index = 0; Index < Sections.Num(); ++Index)
	{
		Writer.WritePackedUInt32(uint32(ChangedIndices[Index]));
		Writer.WritePackedUInt32(uint32(Sections[Index].Num()));
		Writer.WriteBytes(Sections[Index].GetBytes().GetData(), Sections[Index].Num());
	}
	bInitialSent = true;
	return bChanged || Sections.Num() > 0;
}

// Role and movement are read completely before anything is applied, so a truncated start or an
// unknown role leaves the actor untouched. A failure in a later section does not undo the sections
// before it.
bool FActorChannel::ReadUpdate(FNetPacketReader& Reader, INetObjectResolver& Resolver)
{
	AActor* Target = Actor.Get();
	if (!Target)
	{
		return false;
	}
	const uint8 Role = Reader.ReadUInt8();
	const bool bHasMovement = Reader.ReadUInt8() != 0;
	FRepMovement Movement;
	if (bHasMovement)
	{
		Movement.Location = ReadVector(Reader);
		const FVector Rotation = ReadVector(Reader);
		Movement.Rotation = FRotator(Rotation.X, Rotation.Y, Rotation.Z);
		Movement.LinearVelocity = ReadVector(Reader);
	}
	if (Reader.IsError() || !IsKnownRole(Role))
	{
		return false;
	}
	// The roles travel as the server sees them; here they are the other way round. They are in place before any
	// property arrives, so that what the properties' callbacks do already knows it has no authority.
	Target->SetRole(ENetRole(Role));
	Target->SetRemoteRoleForBackwardsCompat(ROLE_Authority);

	TArray<UObject*> Objects;
	Objects.Add(Target);
	for (UActorComponent* Component : GetReplicatedComponents(Target))
	{
		Objects.Add(Component);
	}
	const uint32 NumSections = Reader.ReadPackedBounded(uint32(MaxSubObjects));
	bool bClean = !Reader.IsError();
	for (uint32 Section = 0; bClean && Section < NumSections; ++Section)
	{
		// Objects holds at least the actor, so the bound cannot wrap below zero.
		const uint32 Index = Reader.ReadPackedBounded(uint32(Objects.Num() - 1));
		const uint32 Length = Reader.ReadPackedBounded(uint32(Reader.GetBytesLeft()));
		const uint8* Bytes = Reader.ReadBytes(int32(Length));
		if (Reader.IsError())
		{
			return false;
		}
		// A reader of its own keeps one section's properties from running into the next; bytes
		// left over count as an error.
		FNetPacketReader SectionReader(Bytes, int32(Length));
		bClean = GetReplicator(int32(Index), Objects[Index]).ReceiveProperties(SectionReader, Resolver) && SectionReader.AtEnd();
	}
	if (bHasMovement)
	{
		ApplyMovement(Target, Movement);
	}
	return bClean;
}

void FActorChannel::ResolvePendingReferences(INetObjectResolver& Resolver)
{
	for (TUniquePtr<FObjectReplicator>& Replicator : Replicators)
	{
		if (Replicator && Replicator->HasPendingReferences())
		{
			Replicator->ResolvePendingReferences(Resolver);
		}
	}
}
