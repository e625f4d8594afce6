/*
 * Decides which scatter instances are drawn, hidden or removed, and maps between scatter keys,
 * actors, hits and instances. A key carries its cell in X and Y and its rule in Z; FindScatterSlot
 * turns it into a loaded chunk and an instance index. Hiding scales an instance to zero and leaves
 * it in its component, so instance k keeps matching key k. ShouldHideScatter derives the state
 * from the removed keys, the host's actors and this machine's actors; it is applied at once for
 * one key or, through bScatterVisibilityDirty, in a later full refresh. The host records removals
 * in a replicated list, and clients follow through HandleReplicatedScatter.
 */
#include "TessaryTerrain.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "ProceduralMeshComponent.h"
#include "TessaryTerrainProfile.h"

namespace
{
	// The chunk index of a terrain-local coordinate, the quotient rounded to single precision first.
	int32 ChunkIndexOf(double Coordinate, float ChunkSize)
	{
		// Floors instead of truncating, so that negative coordinates get a chunk of their own: -50
		// with a ChunkSize of 100 gives -1, not 0.
		return FMath::FloorToInt(static_cast<float>(Coordinate / static_cast<double>(ChunkSize)));
	}

	// Where an instance of a chunk with a mesh stands: its cached placement taken onto the chunk mesh, else the
	// component's instance, drawn hidden or not.
	bool InstanceWorldLocation(const FTessaryChunkState& Chunk, int32 Rule, int32 Instance, FVector& OutLocation)
	{
		// Rule and Chunk.Mesh are used unchecked here; FindScatterNear skips chunks without a mesh
		// and passes only rules the chunk has.
		const FTessaryChunkScatter& Scatter = Chunk.Scatter[Rule];
		if (Scatter.Transforms.IsValidIndex(Instance))
		{
			OutLocation = Chunk.Mesh->GetComponentTransform().TransformPosition(Scatter.Transforms[Instance].GetTranslation());
			return true;
		}
		FTransform Drawn;
		if (!Scatter.Component || !Scatter.Component->GetInstanceTransform(Instance, Drawn, true))
		{
			return false;
		}
		OutLocation = Drawn.GetLocation();
		return true;
	}
}

bool ATessaryTerrain::FindScatterSlot(const FIntVector& Key, FIntPoint& OutChunk, int32& OutInstance) const
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse || !InUse->Scatter.IsValidIndex(Key.Z))
	{
		return false;
	}
	// The side of one scatter cell: a Density of 100 gives sqrt(1e6) = 1000. The floor of 0.01
	// avoids a division by zero and limits the side to about 100000.
	const double Cell = FMath::Sqrt(1e8f / FMath::Max(InUse->Scatter[Key.Z].Density, 0.01f));
	const int32 MinX = ChunkIndexOf(Key.X * Cell, ChunkSize);
	// One unit is taken off the far edge so that a cell ending on a chunk border does not reach
	// into the next chunk. With a cell of 1000 and a ChunkSize of 5000, X = 4 ends at 4999 and
	// stays in chunk 0.
	const int32 MaxX = ChunkIndexOf((Key.X + 1.0) * Cell - 1.0, ChunkSize);
	const int32 MinY = ChunkIndexOf(Key.Y * Cell, ChunkSize);
	const int32 MaxY = ChunkIndexOf((Key.Y + 1.0) * Cell - 1.0, ChunkSize);
	// A cell spans few chunks; looking only at loaded ones keeps a tiny ChunkSize from walking a huge range.
	FIntPoint Best;
	// If several chunks hold the key, the map's iteration order must not decide which one answers,
	// so the best match is tracked over the whole loop.
	int32 BestInstance = INDEX_NONE;
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Chunks)
	{
		const FIntPoint& At = Chunk.Key;
		if (At.X < MinX || At.X > MaxX || At.Y < MinY || At.Y > MaxY || !Chunk.Value.Scatter.IsValidIndex(Key.Z))
		{
			continue;
		}
		const int32 Instance = Chunk.Value.Scatter[Key.Z].Keys.Find(Key);
		// Rows first, then columns: the first chunk in that order wins.
		const bool bEarlier = BestInstance == INDEX_NONE || At.Y < Best.Y || (At.Y == Best.Y && At.X < Best.X);
		if (Instance != INDEX_NONE && bEarlier)
		{
			Best = At;
			BestInstance = Instance;
		}
	}
	if (BestInstance == INDEX_NONE)
	{
		return false;
	}
	// The outputs are written on success only; after a failure the caller's values are unchanged.
	OutChunk = Best;
	OutInstance = BestInstance;
	return true;
}

void ATessaryTerrain::SetScatterInstanceHidden(FTessaryChunkState& Chunk, int32 Rule, int32 Instance, bool bHidden)
{
	if (!Chunk.Scatter.IsValidIndex(Rule))
	{
		return;
	}
	FTessaryChunkScatter& Scatter = Chunk.Scatter[Rule];
	// An instance already in the wanted state returns here, so the full refresh can call this for
	// each instance without causing render updates.
	if (!Scatter.Component || !Scatter.Hidden.IsValidIndex(Instance) || (Scatter.Hidden[Instance] != 0) == bHidden)
	{
		return;
	}
	FTransform Transform;
	if (Scatter.Transforms.IsValidIndex(Instance))
	{
		Transform = Scatter.Transforms[Instance];
	}
	// Without a cached transform there is nothing to restore a hidden instance to.
	else if (!bHidden || !Scatter.Component->GetInstanceTransform(Instance, Transform))
	{
		return;
	}
	if (bHidden)
	{
		// Only the local copy is scaled; the cached transform keeps the placed scale for showing
		// the instance again.
		Transform.SetScale3D(FVector::ZeroVector);
	}
	// The transform is relative to the component, hence no world space. The render state is marked
	// dirty with each update, and the move counts as a teleport.
	Scatter.Component->UpdateInstanceTransform(Instance, Transform, false, true, true);
	Scatter.Hidden[Instance] = bHidden ? 1 : 0;
}

bool ATessaryTerrain::ShouldHideScatter(const FIntVector& Key) const
{
	if (RemovedKeys.Contains(Key) || RemoteActorKeys.Contains(Key))
	{
		return true;
	}
	const FTessaryScatterActorSlot* Slot = ScatterActors.Find(Key);
	// A slot whose actor is gone does not hide the instance, so it is drawn again at the next
	// refresh.
	return Slot && Slot->Actor.IsValid();
}

// Does nothing for a key whose chunk is not loaded; ApplyChunkScatter asks ShouldHideScatter
// itself when the chunk arrives.
void ATessaryTerrain::ApplyScatterVisibility(const FIntVector& Key)
{
	FIntPoint ChunkKey;
	int32 Instance = INDEX_NONE;
	if (FindScatterSlot(Key, ChunkKey, Instance))
	{
		SetScatterInstanceHidden(Chunks[ChunkKey], Key.Z, Instance, ShouldHideScatter(Key));
	}
}

// Shared by the host's removals and by clients that receive one. The key is recorded even if its
// chunk is not loaded; the instance is then hidden when the chunk is built.
void ATessaryTerrain::AddRemovedScatter(const FIntVector& Key)
{
	if (RemovedKeys.Contains(Key))
	{
		return;
	}
	RemovedKeys.Add(Key);
	if (HasAuthority())
	{
		ReplicatedRemoved.AddEntry(Key, nullptr);
	}
	FIntPoint ChunkKey;
	int32 Instance = INDEX_NONE;
	if (FindScatterSlot(Key, ChunkKey, Instance))
	{
		FTessaryChunkScatter& Scatter = Chunks[ChunkKey].Scatter[Key.Z];
		// Every instance of the record keeps its placement from now on, so that a hidden one can come back.
		if (Scatter.Component && Scatter.Transforms.Num() == 0)
		{
			// This has to happen before the instance is hidden below, because the component would
			// then return a zero scale for it.
			Scatter.Transforms.SetNum(Scatter.Keys.Num());
			for (int32 Index = 0; Index < Scatter.Keys.Num(); ++Index)
			{
				Scatter.Component->GetInstanceTransform(Index, Scatter.Transforms[Index]);
			}
		}
		SetScatterInstanceHidden(Chunks[ChunkKey], Key.Z, Instance, true);
	}
	OnScatterRemoved.Broadcast(Key);
}

bool ATessaryTerrain::RemoveScatter(FIntVector ScatterKey)
{
	if (!HasAuthority() || RemovedKeys.Contains(ScatterKey))
	{
		return false;
	}
	// The key is recorded before the despawn because DespawnScatterActor reapplies the visibility:
	// in the other order the instance would be shown again for a moment. OnScatterRemoved
	// therefore fires while the actor still exists.
	AddRemovedScatter(ScatterKey);
	if (ScatterActors.Contains(ScatterKey))
	{
		DespawnScatterActor(ScatterKey);
	}
	return true;
}

bool ATessaryTerrain::RemoveScatterFromHit(const FHitResult& Hit)
{
	FIntVector Key;
	return GetScatterKeyFromHit(Hit, Key) && RemoveScatter(Key);
}

void ATessaryTerrain::RebuildRemovedList()
{
	ReplicatedRemoved.Items.Reset();
	for (const FIntVector& Key : RemovedKeys)
	{
		FTessaryScatterEntry& Entry = ReplicatedRemoved.Items.AddDefaulted_GetRef();
		Entry.Key = Key;
	}
	// Items was edited directly, so the array must be marked dirty for the change to replicate.
	ReplicatedRemoved.MarkArrayDirty();
}

void ATessaryTerrain::RefreshScatterVisibility()
{
	// Cleared before the profile check, so a request made without a profile is dropped and not
	// repeated every tick.
	bScatterVisibilityDirty = false;
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse)
	{
		return;
	}
	for (TPair<FIntPoint, FTessaryChunkState>& Chunk : Chunks)
	{
		const int32 Rules = FMath::Min(InUse->Scatter.Num(), Chunk.Value.Scatter.Num());
		for (int32 Rule = 0; Rule < Rules; ++Rule)
		{
			const FTessaryChunkScatter& Scatter = Chunk.Value.Scatter[Rule];
			// Only actor rules are refreshed here; instances of mesh-only rules change one key at
			// a time, in AddRemovedScatter and HandleReplicatedScatter.
			if (!Scatter.Component || !InUse->Scatter[Rule].ActorClass)
			{
				continue;
			}
			for (int32 Instance = 0; Instance < Scatter.Keys.Num(); ++Instance)
			{
				SetScatterInstanceHidden(Chunk.Value, Rule, Instance, ShouldHideScatter(Scatter.Keys[Instance]));
			}
		}
	}
}

// Applies one list change on a client. bRemovedList tells which list changed, and bRemoved whether
// the entry left it or was added or updated.
void ATessaryTerrain::HandleReplicatedScatter(const FTessaryScatterEntry& Entry, bool bRemovedList, bool bRemoved)
{
	if (HasAuthority())
	{
		return;
	}
	const FIntVector& Key = Entry.Key;
	if (bRemovedList && !bRemoved)
	{
		AddRemovedScatter(Key);
		return;
	}
	if (bRemovedList)
	{
		RemovedKeys.Remove(Key);
		// Instances of mesh-only rules are not refreshed with the actor rules: show this one now.
		ApplyScatterVisibility(Key);
	}
	else if (bRemoved)
	{
		RemoteActorKeys.Remove(Key);
	}
	else if (IsValid(Entry.Actor))
	{
		// The time stamp lets RefreshRemoteActorKeys drop the key once the actor has not been seen
		// for a second. An entry without a valid actor is skipped here and picked up there when
		// the actor is present.
		RemoteActorKeys.Add(Key, GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0);
	}
	bScatterVisibilityDirty = true;
}

bool ATessaryTerrain::IsScatterRemoved(FIntVector ScatterKey) const
{
	return RemovedKeys.Contains(ScatterKey);
}

bool ATessaryTerrain::IsScatterInstanceVisible(FIntVector ScatterKey) const
{
	FIntPoint ChunkKey;
	int32 Instance = INDEX_NONE;
	if (!FindScatterSlot(ScatterKey, ChunkKey, Instance))
	{
		return false;
	}
	const FTessaryChunkScatter& Scatter = Chunks[ChunkKey].Scatter[ScatterKey.Z];
	return Scatter.Component && Scatter.Hidden.IsValidIndex(Instance) && Scatter.Hidden[Instance] == 0;
}

// Covers loaded chunks only and includes instances hidden behind actors, so it can differ from
// GetRemovedScatterCount in either direction.
int32 ATessaryTerrain::GetHiddenInstanceCount() const
{
	int32 Count = 0;
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Chunks)
	{
		for (const FTessaryChunkScatter& Scatter : Chunk.Value.Scatter)
		{
			for (const uint8 bHidden : Scatter.Hidden)
			{
				Count += bHidden ? 1 : 0;
			}
		}
	}
	return Count;
}

TArray<FIntVector> ATessaryTerrain::GetRemovedScatter() const
{
	return RemovedKeys.Array();
}

int32 ATessaryTerrain::GetRemovedScatterCount() const
{
	return RemovedKeys.Num();
}

bool ATessaryTerrain::GetScatterKeyOfActor(const AActor* Actor, FIntVector& OutScatterKey) const
{
	if (!Actor)
	{
		return false;
	}
	// The map is keyed by non-const weak pointers, hence the cast; the actor is not changed.
	// Actors spawned on this machine are found here, the host's actors in the replicated list
	// below.
	if (const FIntVector* Key = ActorKeys.Find(TWeakObjectPtr<AActor>(const_cast<AActor*>(Actor))))
	{
		OutScatterKey = *Key;
		return true;
	}
	const FTessaryScatterEntry* Entry =
		ReplicatedActors.Items.FindByPredicate([Actor](const FTessaryScatterEntry& Item) { return Item.Actor == Actor; });
	if (!Entry)
	{
		return false;
	}
	OutScatterKey = Entry->Key;
	return true;
}

bool ATessaryTerrain::GetScatterKeyFromHit(const FHitResult& Hit, FIntVector& OutScatterKey) const
{
	// A hit on an instance names the terrain as its actor, so the instance is looked at whenever the actor is
	// no scatter actor.
	const AActor* HitActor = Hit.GetActor();
	if (IsValid(HitActor) && GetScatterKeyOfActor(HitActor, OutScatterKey))
	{
		return true;
	}
	const UPrimitiveComponent* HitComponent = Hit.GetComponent();
	if (!HitComponent || HitComponent->IsPendingKill() || HitComponent->GetOwner() != this)
	{
		return false;
	}
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Chunks)
	{
		for (const FTessaryChunkScatter& Scatter : Chunk.Value.Scatter)
		{
			// Hit.Item is the index of the instance that was hit, and it is a valid index into
			// Keys because hidden instances keep their place.
			if (Scatter.Component == HitComponent && Scatter.Keys.IsValidIndex(Hit.Item))
			{
				OutScatterKey = Scatter.Keys[Hit.Item];
				return true;
			}
		}
	}
	return false;
}

bool ATessaryTerrain::GetInstanceWorldTransform(const FTessaryChunkState& Chunk, int32 Rule, int32 Instance,
	FTransform& OutTransform) const
{
	if (!Chunk.Mesh || !Chunk.Scatter.IsValidIndex(Rule))
	{
		return false;
	}
	const FTessaryChunkScatter& Scatter = Chunk.Scatter[Rule];
	// The cache keeps the placed scale also while the instance is drawn hidden.
	if (Scatter.Transforms.IsValidIndex(Instance))
	{
		// The cached placement is chunk-local: it is applied first, then the transform of the
		// chunk mesh.
		OutTransform = Scatter.Transforms[Instance] * Chunk.Mesh->GetComponentTransform();
		return true;
	}
	// A hidden instance without a cached placement only has its zero scale left in the component,
	// so the call fails instead of returning that.
	const bool bHidden = Scatter.Hidden.IsValidIndex(Instance) && Scatter.Hidden[Instance] != 0;
	return Scatter.Component && !bHidden && Scatter.Component->GetInstanceTransform(Instance, OutTransform, true);
}

bool ATessaryTerrain::GetScatterTransform(FIntVector ScatterKey, FTransform& OutTransform) const
{
	FIntPoint ChunkKey;
	int32 Instance = INDEX_NONE;
	return FindScatterSlot(ScatterKey, ChunkKey, Instance)
		&& GetInstanceWorldTransform(Chunks[ChunkKey], ScatterKey.Z, Instance, OutTransform);
}

// Returns keys sorted nearest first; a negative RuleIndex searches all rules. Instances replaced
// by an actor are still found, removed ones are not.
TArray<FIntVector> ATessaryTerrain::FindScatterNear(FVector WorldLocation, float Radius, int32 RuleIndex) const
{
	TArray<FIntVector> Found;
	// Written as a negated comparison so that a NaN radius is rejected along with negative ones.
	if (WorldLocation.ContainsNaN() || !(Radius >= 0.0f))
	{
		return Found;
	}
	const FVector Origin = GetTerrainOrigin();
	// The chunks touched by the square around the circle: a local X of 200 with a Radius of 300
	// and a ChunkSize of 1000 spans chunks -1 to 0.
	const int32 MinX = FMath::FloorToInt((WorldLocation.X - Radius - Origin.X) / ChunkSize);
	const int32 MaxX = FMath::FloorToInt((WorldLocation.X + Radius - Origin.X) / ChunkSize);
	const int32 MinY = FMath::FloorToInt((WorldLocation.Y - Radius - Origin.Y) / ChunkSize);
	const int32 MaxY = FMath::FloorToInt((WorldLocation.Y + Radius - Origin.Y) / ChunkSize);
	TArray<TPair<float, FIntVector>> Near;
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Chunks)
	{
		const FIntPoint& At = Chunk.Key;
		if (!Chunk.Value.Mesh || At.X < MinX || At.X > MaxX || At.Y < MinY || At.Y > MaxY)
		{
			continue;
		}
		for (int32 Rule = 0; Rule < Chunk.Value.Scatter.Num(); ++Rule)
		{
			if (RuleIndex >= 0 && Rule != RuleIndex)
			{
				continue;
			}
			const TArray<FIntVector>& Keys = Chunk.Value.Scatter[Rule].Keys;
			for (int32 Instance = 0; Instance < Keys.Num(); ++Instance)
			{
				FVector Location;
				if (RemovedKeys.Contains(Keys[Instance]) || !InstanceWorldLocation(Chunk.Value, Rule, Instance, Location))
				{
					continue;
				}
				const float Distance = FVector::Dist(Location, WorldLocation);
				if (Distance <= Radius)
				{
					Near.Add(TPair<float, FIntVector>(Distance, Keys[Instance]));
				}
			}
		}
	}
	Near.Sort([](const TPair<float, FIntVector>& A, const TPair<float, FIntVector>& B) { return A.Key < B.Key; });
	for (const TPair<float, FIntVector>& Entry : Near)
	{
		Found.Add(Entry.Value);
	}
	return Found;
}

void ATessaryTerrain::BindScatterLists()
{
	ReplicatedRemoved.OwnerTerrain = this;
	// Both lists hold the same type of entry; this flag tells which of them is the removed list.
	ReplicatedRemoved.bRemovedList = true;
	ReplicatedActors.OwnerTerrain = this;
	ReplicatedActors.bRemovedList = false;
}
