#include "TessaryTerrain.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "ProceduralMeshComponent.h"
#include "TessaryScatterActor.h"
#include "TessaryTerrainProfile.h"
#include "UObject/UnrealType.h"

#include <limits>

namespace
{
	// Seconds between scatter updates: actors follow the players without a full pass every frame.
	constexpr float ScatterUpdateInterval = 0.1f;

	// Keep functions take nothing and return a bool; anything with a larger block is not of that form.
	constexpr int32 KeepFunctionParmsSize = 64;

	// A chunk whose centre is further than this from every pawn, less the reach of its half-diagonal, has no
	// instance within the actor distance.
	constexpr float HalfChunkDiagonal = 0.7072f;

	// Actors are kept a little beyond the distance they spawn at, so that a player on the edge does not make them
	// flicker between actor and instance.
	constexpr float KeepDistanceFactor = 1.25f;

	FVector LocationOf(const AActor* Actor)
	{
		return Actor->GetRootComponent() ? Actor->GetActorLocation() : FVector::ZeroVector;
	}

	// The smallest distance from the point to any of the points; the largest float without points.
	template <typename FDistance>
	float Nearest(const TArray<FVector>& Points, const FVector& Point, FDistance Distance)
	{
		float Best = std::numeric_limits<float>::max();
		for (const FVector& Other : Points)
		{
			Best = FMath::Min(Best, Distance(Other, Point));
		}
		return Best;
	}

	// Whether a loaded chunk may hold instances that the rule's mode turns into actors for these pawns.
	bool IsChunkInActorRange(const FTessaryScatterRule& Rule, const FTessaryChunkState& Chunk, const FVector& Centre,
		float ChunkSize, const TArray<FVector>& Pawns)
	{
		if (Rule.ActorMode == ETessaryScatterActorMode::ActorsInCollisionRange)
		{
			return Chunk.bCollision;
		}
		const float Flat = Nearest(Pawns, Centre, [](const FVector& A, const FVector& B) { return FVector::Dist2D(A, B); });
		return Flat - HalfChunkDiagonal * ChunkSize <= Rule.ActorDistance;
	}

	// The name for a new actor: a dying actor that still holds it gives it up; anything else keeps it, and the
	// engine names the new actor instead.
	FName ClaimActorName(ULevel* Level, FName Name)
	{
		UObject* Holder = StaticFindObjectFast(nullptr, Level, Name);
		AActor* Dying = Cast<AActor>(Holder);
		if (Dying && Dying->IsPendingKillPending())
		{
			Dying->Rename(*MakeUniqueObjectName(Level, Dying->GetClass(), Name).ToString(), nullptr, 0);
			return Name;
		}
		return Holder ? NAME_None : Name;
	}

	// The first static mesh that a component of the actor draws.
	UStaticMesh* FirstStaticMeshOf(const AActor* Actor)
	{
		TArray<UStaticMeshComponent*> Components;
		Actor->GetComponents(Components);
		for (const UStaticMeshComponent* Component : Components)
		{
			if (Component->GetStaticMesh())
			{
				return Component->GetStaticMesh();
			}
		}
		return nullptr;
	}

	// The first static mesh of a component that a class made from an asset adds, walking up through the super
	// classes; each class's component is read as that class's defaults give it.
	UStaticMesh* FirstAddedStaticMeshOf(const UClass* Class)
	{
		for (; Class; Class = Class->GetSuperClass())
		{
			for (const FClassAddedSubobject& Added : Class->AddedSubobjects)
			{
				const UStaticMeshComponent* Template =
					Cast<UStaticMeshComponent>(Class->GetDefaultObject()->GetDefaultSubobjectByName(Added.Name));
				if (Template && Template->GetStaticMesh())
				{
					return Template->GetStaticMesh();
				}
			}
		}
		return nullptr;
	}
}

float ATessaryTerrain::NearestDistance(const TArray<FVector>& Points, const FVector& Point)
{
	return Nearest(Points, Point, [](const FVector& A, const FVector& B) { return FVector::Dist(A, B); });
}

int32 ATessaryTerrain::CallBoolFunctionByName(UObject* Object, FName FunctionName)
{
	if (!Object)
	{
		return -1;
	}
	UFunction* Function = Object->FindFunction(FunctionName);
	if (!Function)
	{
		return -1;
	}
	const FBoolProperty* Result = CastField<FBoolProperty>(Function->GetReturnProperty());
	if (Function->NumParms != 1 || Function->ParmsSize > KeepFunctionParmsSize || !Result)
	{
		return -1;
	}
	alignas(16) uint8 Parms[KeepFunctionParmsSize] = {};
	Object->ProcessEvent(Function, Parms);
	return Result->GetPropertyValue(Result->ContainerPtrToValuePtr<void>(Parms)) ? 1 : 0;
}

const TArray<FVector>& ATessaryTerrain::RelevantPawns(const AActor* Actor, const TArray<FVector>& AllPawns,
	const TArray<FVector>& LocalPawns) const
{
	// Only the host spawns replicating actors, for every player; other actors exist per machine for its own players.
	return Actor->GetIsReplicated() ? AllPawns : LocalPawns;
}

bool ATessaryTerrain::ShouldKeepScatterActor(const FIntVector& Key, AActor* Actor, const TArray<FVector>& AllPawns,
	const TArray<FVector>& LocalPawns) const
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse->Scatter.IsValidIndex(Key.Z))
	{
		return false;
	}
	const FTessaryScatterRule& Rule = InUse->Scatter[Key.Z];
	const FVector Location = LocationOf(Actor);
	const FVector Local = Location - GetTerrainOrigin();
	const FIntPoint Under(FMath::FloorToInt(Local.X / ChunkSize), FMath::FloorToInt(Local.Y / ChunkSize));
	const FTessaryChunkState* Chunk = Chunks.Find(Under);
	FIntPoint SlotChunk;
	int32 SlotInstance = INDEX_NONE;
	// The instance is gone from the loaded ground under the actor, for example cleared by an edit.
	if (Chunk && !FindScatterSlot(Key, SlotChunk, SlotInstance))
	{
		return false;
	}
	if (Rule.ActorMode == ETessaryScatterActorMode::ActorsInCollisionRange)
	{
		if (Chunk && Chunk->bCollision)
		{
			return true;
		}
	}
	else if (KeepDistanceFactor * Rule.ActorDistance > NearestDistance(RelevantPawns(Actor, AllPawns, LocalPawns), Location))
	{
		return true;
	}
	if (Actor->GetClass()->ImplementsInterface(UTessaryScatterActor::StaticClass())
		&& ITessaryScatterActor::Execute_ShouldStayActor(Actor))
	{
		return true;
	}
	if (Rule.KeepActorFunction.IsNone())
	{
		return false;
	}
	if (CallBoolFunctionByName(Actor, Rule.KeepActorFunction) == 1)
	{
		return true;
	}
	TArray<UActorComponent*> Components;
	Actor->GetComponents(Components);
	for (UActorComponent* Component : Components)
	{
		if (CallBoolFunctionByName(Component, Rule.KeepActorFunction) == 1)
		{
			return true;
		}
	}
	return false;
}

void ATessaryTerrain::RefreshRemoteActorKeys(double Now)
{
	// The host's actors hide their instances while they are present here; an entry not seen for a second lets its
	// instance show again.
	for (const FTessaryScatterEntry& Entry : ReplicatedActors.Items)
	{
		if (IsValid(Entry.Actor))
		{
			bScatterVisibilityDirty |= !RemoteActorKeys.Contains(Entry.Key);
			RemoteActorKeys.Add(Entry.Key, Now);
		}
	}
	for (auto It = RemoteActorKeys.CreateIterator(); It; ++It)
	{
		if (Now - It->Value > 1.0)
		{
			It.RemoveCurrent();
			bScatterVisibilityDirty = true;
		}
	}
}

void ATessaryTerrain::DespawnUnneededScatterActors(const TArray<FVector>& AllPawns, const TArray<FVector>& LocalPawns)
{
	TArray<FIntVector> ToDespawn;
	for (const TPair<FIntVector, FTessaryScatterActorSlot>& Entry : ScatterActors)
	{
		AActor* Actor = Entry.Value.Actor.Get();
		if (!Actor || !ShouldKeepScatterActor(Entry.Key, Actor, AllPawns, LocalPawns))
		{
			ToDespawn.Add(Entry.Key);
		}
	}
	for (const FIntVector& Key : ToDespawn)
	{
		DespawnScatterActor(Key);
	}
}

void ATessaryTerrain::UpdateScatterActors()
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	UWorld* World = GetWorld();
	if (!InUse || !World || !World->IsGameWorld())
	{
		return;
	}

	if (!HasAuthority())
	{
		RefreshRemoteActorKeys(World->GetTimeSeconds());
	}

	TArray<FVector> AllPawns;
	TArray<FVector> LocalPawns;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		const APlayerController* Controller = It->Get();
		const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
		if (Pawn)
		{
			AllPawns.Add(LocationOf(Pawn));
			if (Controller->IsLocalController())
			{
				LocalPawns.Add(LocationOf(Pawn));
			}
		}
	}

	DespawnUnneededScatterActors(AllPawns, LocalPawns);

	struct FCandidate
	{
		float Distance;
		FIntPoint Chunk;
		int32 Rule;
		int32 Instance;
	};
	TArray<FCandidate> Candidates;
	const bool bAuthority = HasAuthority();
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Chunks)
	{
		if (!Chunk.Value.Mesh)
		{
			continue;
		}
		const FVector Centre =
			Chunk.Value.Mesh->GetComponentTransform().TransformPosition(FVector(ChunkSize * 0.5f, ChunkSize * 0.5f, 0.0f));
		const int32 Rules = FMath::Min(Chunk.Value.Scatter.Num(), InUse->Scatter.Num());
		for (int32 Rule = 0; Rule < Rules; ++Rule)
		{
			const FTessaryScatterRule& ScatterRule = InUse->Scatter[Rule];
			if (!ScatterRule.ActorClass || ScatterRule.ActorMode == ETessaryScatterActorMode::OnRequest)
			{
				continue;
			}
			const AActor* Defaults = ScatterRule.ActorClass->GetDefaultObject<AActor>();
			// Replicating actors come from the host.
			if (!Defaults || (!bAuthority && Defaults->GetIsReplicated()))
			{
				continue;
			}
			const TArray<FVector>& Relevant = RelevantPawns(Defaults, AllPawns, LocalPawns);
			if (Relevant.Num() == 0 || !IsChunkInActorRange(ScatterRule, Chunk.Value, Centre, ChunkSize, Relevant))
			{
				continue;
			}
			const bool bInCollisionRange = ScatterRule.ActorMode == ETessaryScatterActorMode::ActorsInCollisionRange;
			const FTessaryChunkScatter& Scatter = Chunk.Value.Scatter[Rule];
			const int32 Instances = FMath::Min(Scatter.Keys.Num(), Scatter.Transforms.Num());
			for (int32 Instance = 0; Instance < Instances; ++Instance)
			{
				const FIntVector& Key = Scatter.Keys[Instance];
				if (ScatterActors.Contains(Key) || RemovedKeys.Contains(Key))
				{
					continue;
				}
				FTransform Placed;
				GetInstanceWorldTransform(Chunk.Value, Rule, Instance, Placed);
				const float Distance = NearestDistance(Relevant, Placed.GetLocation());
				if (bInCollisionRange || Distance < ScatterRule.ActorDistance)
				{
					Candidates.Add({Distance, Chunk.Key, Rule, Instance});
				}
			}
		}
	}

	Candidates.Sort([](const FCandidate& A, const FCandidate& B) { return A.Distance < B.Distance; });
	const int32 Tries = FMath::Min(Candidates.Num(), MaxScatterActorSpawnsPerUpdate);
	for (int32 Index = 0; Index < Tries; ++Index)
	{
		const FCandidate& Candidate = Candidates[Index];
		const FTessaryChunkState* Chunk = Chunks.Find(Candidate.Chunk);
		FTransform Placed;
		if (Chunk && Chunk->Mesh && Chunk->Scatter.IsValidIndex(Candidate.Rule)
			&& GetInstanceWorldTransform(*Chunk, Candidate.Rule, Candidate.Instance, Placed))
		{
			SpawnScatterActorAt(Chunk->Scatter[Candidate.Rule].Keys[Candidate.Instance], Placed);
		}
	}

	if (bScatterVisibilityDirty)
	{
		RefreshScatterVisibility();
	}
}

AActor* ATessaryTerrain::SpawnScatterActorAt(const FIntVector& Key, const FTransform& WorldTransform)
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	UWorld* World = GetWorld();
	if (!InUse || !World || !World->IsGameWorld() || !InUse->Scatter.IsValidIndex(Key.Z))
	{
		return nullptr;
	}
	UClass* ActorClass = InUse->Scatter[Key.Z].ActorClass;
	if (!ActorClass)
	{
		return nullptr;
	}

	ULevel* Level = GetLevel() ? GetLevel() : World->PersistentLevel;
	FActorSpawnParameters Params;
	Params.Owner = this;
	Params.OverrideLevel = Level;
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	Params.bDeferConstruction = true;
	// Every machine names the actor of a key alike, so that actors of classes that do not replicate match up.
	const FName Name(*FString::Printf(TEXT("TessaryScatter_S%u_R%d_X%d_Y%d"), static_cast<uint32>(Seed), Key.Z, Key.X, Key.Y));
	Params.Name = ClaimActorName(Level, Name);

	AActor* Actor = World->SpawnActor(ActorClass, &WorldTransform, Params);
	if (!Actor)
	{
		return nullptr;
	}
	if (ActorClass->ImplementsInterface(UTessaryScatterActor::StaticClass()))
	{
		ITessaryScatterActor::Execute_OnTessaryScatterSpawned(Actor, this, Key);
	}
	Actor->FinishSpawning(WorldTransform);
	if (Actor->IsPendingKillPending())
	{
		return nullptr;
	}

	ScatterActors.Add(Key, FTessaryScatterActorSlot{Actor});
	ActorKeys.Add(Actor, Key);
	Actor->OnDestroyed.AddUniqueDynamic(this, &ATessaryTerrain::HandleScatterActorDestroyed);
	if (HasAuthority() && Actor->GetIsReplicated())
	{
		ReplicatedActors.AddEntry(Key, Actor);
	}
	FIntPoint ChunkKey;
	int32 Instance = INDEX_NONE;
	if (FindScatterSlot(Key, ChunkKey, Instance))
	{
		SetScatterInstanceHidden(Chunks[ChunkKey], Key.Z, Instance, true);
	}
	OnScatterActorSpawned.Broadcast(Actor, Key);
	return Actor;
}

AActor* ATessaryTerrain::SpawnScatterActor(FIntVector ScatterKey)
{
	if (!HasAuthority() || RemovedKeys.Contains(ScatterKey))
	{
		return nullptr;
	}
	if (const FTessaryScatterActorSlot* Slot = ScatterActors.Find(ScatterKey); Slot && Slot->Actor.IsValid())
	{
		return Slot->Actor.Get();
	}
	FIntPoint ChunkKey;
	int32 Instance = INDEX_NONE;
	if (!FindScatterSlot(ScatterKey, ChunkKey, Instance))
	{
		return nullptr;
	}
	const FTessaryChunkState& Chunk = Chunks[ChunkKey];
	FTransform Placed;
	if (!Chunk.Mesh || !Chunk.Scatter[ScatterKey.Z].Transforms.IsValidIndex(Instance)
		|| !GetInstanceWorldTransform(Chunk, ScatterKey.Z, Instance, Placed))
	{
		return nullptr;
	}
	return SpawnScatterActorAt(ScatterKey, Placed);
}

AActor* ATessaryTerrain::SpawnScatterActorFromHit(const FHitResult& Hit)
{
	FIntVector Key;
	return GetScatterKeyFromHit(Hit, Key) ? SpawnScatterActor(Key) : nullptr;
}

void ATessaryTerrain::DespawnScatterActor(const FIntVector& Key)
{
	FTessaryScatterActorSlot Slot;
	if (!ScatterActors.RemoveAndCopyValue(Key, Slot))
	{
		return;
	}
	if (AActor* Actor = Slot.Actor.Get())
	{
		ActorKeys.Remove(Slot.Actor);
		Actor->OnDestroyed.RemoveDynamic(this, &ATessaryTerrain::HandleScatterActorDestroyed);
		TGuardValue<bool> Suppress(bSuppressRemovalOnDestroy, true);
		Actor->Destroy();
	}
	// The list is the host's: a client's copy changes only by what it receives.
	if (HasAuthority())
	{
		ReplicatedActors.RemoveFirst(Key);
	}
	ApplyScatterVisibility(Key);
}

void ATessaryTerrain::HandleScatterActorDestroyed(AActor* DestroyedActor)
{
	FIntVector Key;
	if (!ActorKeys.RemoveAndCopyValue(DestroyedActor, Key))
	{
		return;
	}
	ScatterActors.Remove(Key);
	if (HasAuthority())
	{
		ReplicatedActors.RemoveFirst(Key);
	}
	// Felled or harvested: gone for good everywhere. Destroyed by the level's end, or on a client: shown again.
	if (!bSuppressRemovalOnDestroy && HasAuthority())
	{
		AddRemovedScatter(Key);
	}
	else
	{
		bScatterVisibilityDirty = true;
	}
}

AActor* ATessaryTerrain::GetScatterActor(FIntVector ScatterKey) const
{
	if (const FTessaryScatterActorSlot* Slot = ScatterActors.Find(ScatterKey))
	{
		return Slot->Actor.Get();
	}
	const FTessaryScatterEntry* Entry = ReplicatedActors.Items.FindByPredicate([&ScatterKey](const FTessaryScatterEntry& Item) {
		return Item.Key == ScatterKey && IsValid(Item.Actor);
	});
	return Entry ? Entry->Actor : nullptr;
}

TArray<AActor*> ATessaryTerrain::GetScatterActors() const
{
	TArray<AActor*> Live;
	for (const TPair<FIntVector, FTessaryScatterActorSlot>& Entry : ScatterActors)
	{
		if (AActor* Actor = Entry.Value.Actor.Get())
		{
			Live.Add(Actor);
		}
	}
	return Live;
}

int32 ATessaryTerrain::GetScatterActorCount() const
{
	return ScatterActors.Num();
}

UStaticMesh* ATessaryTerrain::GetScatterMesh(int32 RuleIndex) const
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse || !InUse->Scatter.IsValidIndex(RuleIndex))
	{
		return nullptr;
	}
	const FTessaryScatterRule& Rule = InUse->Scatter[RuleIndex];
	if (Rule.Mesh)
	{
		return Rule.Mesh;
	}
	if (!Rule.ActorClass)
	{
		return nullptr;
	}
	if (UStaticMesh* const* Cached = ActorMeshes.Find(RuleIndex))
	{
		return *Cached;
	}
	const AActor* Defaults = Rule.ActorClass->GetDefaultObject<AActor>();
	UStaticMesh* Found = Defaults ? FirstStaticMeshOf(Defaults) : nullptr;
	if (!Found)
	{
		Found = FirstAddedStaticMeshOf(Rule.ActorClass);
	}
	// The cache is no part of the world's state: a const query may fill it.
	const_cast<ATessaryTerrain*>(this)->ActorMeshes.Add(RuleIndex, Found);
	return Found;
}

void ATessaryTerrain::TickScatter(float DeltaSeconds)
{
	ScatterUpdateTimer += DeltaSeconds;
	if (ScatterUpdateTimer >= ScatterUpdateInterval)
	{
		ScatterUpdateTimer = 0.0f;
		UpdateScatterActors();
	}
	else if (bScatterVisibilityDirty)
	{
		RefreshScatterVisibility();
	}
}

void ATessaryTerrain::ReleaseScatterActors(bool bKeepActors)
{
	TArray<FIntVector> Keys;
	ScatterActors.GetKeys(Keys);
	for (const FIntVector& Key : Keys)
	{
		if (!bKeepActors || !ScatterActors[Key].Actor.IsValid() || RemovedKeys.Contains(Key))
		{
			DespawnScatterActor(Key);
		}
	}
	if (!bKeepActors)
	{
		RemoteActorKeys.Empty();
	}
}
