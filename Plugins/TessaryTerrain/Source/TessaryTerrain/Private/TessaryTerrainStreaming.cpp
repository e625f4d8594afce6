/*
 * Keeps terrain chunks loaded around cameras and pawns. Each tick works out the wanted chunks,
 * unloads the others, applies finished builds and starts new ones. Builds run on a thread pool
 * from a copied request, while meshes and scatter components are created and changed in the apply
 * step. PendingBuilds and PendingGenerations are filled and emptied together, and a result whose
 * generation is no longer current is dropped. Mesh components of unloaded chunks wait in MeshPool
 * for reuse, with AllMeshes listing pooled and used ones alike. ClearChunks waits for running
 * builds before it discards anything, and BuildChunksBlocking bypasses the queue altogether.
 */
#include "TessaryTerrain.h"

#include "Async/Async.h"
#include "Async/ParallelFor.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "ProceduralMeshComponent.h"
#include "TessaryTerrainProfile.h"
#include "TessaryViewDisc.h"

namespace
{
	// Everything one build needs, copied when it starts so that the worker never touches the actor.
	struct FTessaryChunkRequest
	{
		// Held by pointer, not copied: the profile has to stay alive and unchanged until the build
		// has finished.
		const UTessaryTerrainProfile* Profile = nullptr;
		int32 Seed = 0;
		FIntPoint Key = FIntPoint(0, 0);
		float ChunkSize = 0.0f;
		int32 ChunkResolution = 0;
		int32 Lod = 0;
		bool bCollision = false;
		TArray<FTessaryTerrainEdit> Edits;
		int32 EditVersion = 0;
	};

	FTessaryChunkDataPtr BuildRequest(const FTessaryChunkRequest& Request)
	{
		return BuildChunkData(Request.Profile, Request.Seed, Request.Key, Request.ChunkSize, Request.ChunkResolution,
			Request.Lod, Request.bCollision, Request.Edits, Request.EditVersion);
	}

	// A request that cannot be built comes back with default fields and no vertices.
	bool IsResultFor(const FTessaryChunkDataPtr& Data, const FIntPoint& Key)
	{
		return Data && Data->Key == Key && Data->Vertices.Num() > 0;
	}

	FVector LocationOf(const AActor* Actor)
	{
		return Actor->GetRootComponent() ? Actor->GetActorLocation() : FVector::ZeroVector;
	}

	// Ground under the pawns first, then the view from the nearest ring out.
	int32 BuildPriority(const FTessaryWantedChunk& Want)
	{
		return Want.bCollision ? -1 : Want.Ring;
	}
}

int32 ATessaryTerrain::MaxLodForResolution() const
{
	int32 MaxLod = 0;
	// Each level halves the resolution, and the coarsest one must keep more than one step: 64
	// gives level 5, as 64 >> 5 is 2 and 64 >> 6 is 1. The limit of 31 keeps the shift within the
	// width of an int32.
	while (MaxLod < 31 && (ChunkResolution >> (MaxLod + 1)) > 1)
	{
		++MaxLod;
	}
	return MaxLod;
}

void ATessaryTerrain::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UWorld* World = GetWorld();
	if (!GetProfileInUse() || !World)
	{
		return;
	}

	TArray<FVector> Cameras;
	TArray<FVector> Pawns;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		const APlayerController* Controller = It->Get();
		if (!Controller)
		{
			continue;
		}
		// Cameras count for local players only, but pawns for every controller, so a host also
		// builds collision ground under remote players.
		if (Controller->IsLocalController() && Controller->PlayerCameraManager)
		{
			Cameras.Add(Controller->PlayerCameraManager->GetCameraLocation());
		}
		if (const APawn* Pawn = Controller->GetPawn())
		{
			Pawns.Add(LocationOf(Pawn));
		}
	}
	// Before the first viewer exists nothing is known about what to keep.
	if (Cameras.Num() == 0 && Pawns.Num() == 0)
	{
		return;
	}

	TMap<FIntPoint, FTessaryWantedChunk> Wanted;
	ComputeWantedChunks(Cameras, Pawns, Wanted);
	if (Cameras.Num() > 0)
	{
		MoveWater(Cameras[0]);
	}
	UpdateUnderwater(Cameras);
	if (bHoldPawnsUntilGroundReady)
	{
		UpdateHeldPawns();
	}
	// The order matters: unloading returns meshes to the pool for the uploads of this same tick,
	// and uploading frees pending slots before new builds are started. Scatter actors come
	// afterwards and so see the chunks just applied.
	UnloadUnwantedChunks(Wanted);
	UploadFinishedBuilds(Wanted);
	StartBuilds(Wanted);
	TickScatter(DeltaSeconds);
	UpdateWorldReady(Wanted, Pawns);
}

void ATessaryTerrain::ComputeWantedChunks(const TArray<FVector>& Cameras, const TArray<FVector>& Pawns,
	TMap<FIntPoint, FTessaryWantedChunk>& Wanted) const
{
	const int32 MaxLod = MaxLodForResolution();
	for (const FVector& Camera : Cameras)
	{
		const FIntPoint Centre = GetChunkAt(Camera);
		for (int32 DY = -ViewDistance; DY <= ViewDistance; ++DY)
		{
			for (int32 DX = -ViewDistance; DX <= ViewDistance; ++DX)
			{
				if (!TessaryViewDisc::Contains(DX, DY, ViewDistance))
				{
					continue;
				}
				// Rings are square: DX = 3, DY = -2 lies in ring 3, which a LodStep of 2 puts at
				// level 1. A LodStep below 1 turns levels off and avoids the division by zero.
				const int32 Ring = FMath::Max(FMath::Abs(DX), FMath::Abs(DY));
				const int32 Lod = LodStep < 1 ? 0 : FMath::Min(MaxLod, Ring / LodStep);
				const FIntPoint Key(Centre.X + DX, Centre.Y + DY);
				if (FTessaryWantedChunk* Existing = Wanted.Find(Key))
				{
					// Where the views of several cameras overlap, the nearest ring and the finest
					// level win.
					Existing->Ring = FMath::Min(Existing->Ring, Ring);
					Existing->Lod = FMath::Min(Existing->Lod, Lod);
				}
				else
				{
					FTessaryWantedChunk& Entry = Wanted.Add(Key);
					Entry.Ring = Ring;
					Entry.Lod = Lod;
				}
			}
		}
	}
	for (const FVector& Pawn : Pawns)
	{
		const FIntPoint Centre = GetChunkAt(Pawn);
		for (int32 DY = -CollisionDistance; DY <= CollisionDistance; ++DY)
		{
			for (int32 DX = -CollisionDistance; DX <= CollisionDistance; ++DX)
			{
				// A pawn outside every view disc adds entries of its own. Their Ring is not set
				// here, which does no harm because BuildPriority ignores it for collision chunks.
				FTessaryWantedChunk& Entry = Wanted.FindOrAdd(FIntPoint(Centre.X + DX, Centre.Y + DY));
				Entry.bCollision = true;
				Entry.Lod = 0;
			}
		}
	}
}

void ATessaryTerrain::UnloadUnwantedChunks(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted)
{
	for (auto It = Chunks.CreateIterator(); It; ++It)
	{
		if (Wanted.Contains(It->Key))
		{
			continue;
		}
		FTessaryChunkState& Record = It->Value;
		// Only the drawn instances go here; actors standing in for them are judged separately by
		// ShouldKeepScatterActor.
		ReleaseChunkScatter(Record);
		if (Record.Mesh)
		{
			Record.Mesh->ClearAllMeshSections();
			Record.Mesh->SetVisibility(false, true);
			MeshPool.Add(Record.Mesh);
		}
		It.RemoveCurrent();
	}
}

void ATessaryTerrain::UploadFinishedBuilds(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted)
{
	// Results are taken in build priority, unwanted ones first as they cost nothing. In the map's own order the
	// slots that new builds keep refilling would come first, and the ground under a pawn could wait behind the
	// whole view disc.
	struct FFinished
	{
		FIntPoint Key;
		int32 Priority;
	};
	// Collected into a list first, because the loop below removes entries from PendingBuilds.
	TArray<FFinished> Finished;
	for (const TPair<FIntPoint, TFuture<FTessaryChunkDataPtr>>& Pending : PendingBuilds)
	{
		if (Pending.Value.IsReady())
		{
			const FTessaryWantedChunk* Want = Wanted.Find(Pending.Key);
			Finished.Add({Pending.Key, Want ? BuildPriority(*Want) : MIN_int32});
		}
	}
	Finished.StableSort([](const FFinished& A, const FFinished& B) { return A.Priority < B.Priority; });

	int32 Applied = 0;
	for (const FFinished& Entry : Finished)
	{
		// Results beyond the limit stay in PendingBuilds for a later tick and keep counting
		// towards MaxPendingBuilds until then.
		if (Applied >= MaxChunkUploadsPerFrame)
		{
			break;
		}
		const FIntPoint Key = Entry.Key;
		const FTessaryChunkDataPtr Data = PendingBuilds[Key].Get();
		const int32* StartedAt = PendingGenerations.Find(Key);
		// A null, stale or no longer wanted result is dropped without counting towards the limit.
		if (IsResultFor(Data, Key) && StartedAt && *StartedAt == Generation && Wanted.Contains(Key))
		{
			ApplyChunkResult(*Data);
			++Applied;
		}
		// Also done for dropped results: the key is free again, and StartBuilds can request a
		// fresh build in the same tick.
		PendingGenerations.Remove(Key);
		PendingBuilds.Remove(Key);
	}
}

bool ATessaryTerrain::IsChunkUpToDate(const FIntPoint& Key, const FTessaryWantedChunk& Want) const
{
	const FTessaryChunkState* Record = Chunks.Find(Key);
	// Collision has to match exactly, so a chunk is also rebuilt when a pawn leaves it. A result
	// built for an outdated level or edit version is still applied first, then fails this check
	// and is built again.
	return Record && Record->Lod == Want.Lod && Record->bCollision == Want.bCollision
		&& Record->EditVersion >= GetChunkEditVersion(Key);
}

int32 ATessaryTerrain::GetChunkEditVersion(const FIntPoint& Key) const
{
	const int32* Version = ChunkEditVersions.Find(Key);
	// A chunk without an entry counts as version 0.
	return Version ? *Version : 0;
}

void ATessaryTerrain::StartBuilds(const TMap<FIntPoint, FTessaryWantedChunk>& Wanted)
{
	if (PendingBuilds.Num() >= MaxPendingBuilds)
	{
		return;
	}
	struct FCandidate
	{
		FIntPoint Key;
		// Points into Wanted, which is not changed while the candidates are in use.
		const FTessaryWantedChunk* Want;
		int32 Priority;
	};
	TArray<FCandidate> Candidates;
	for (const TPair<FIntPoint, FTessaryWantedChunk>& Entry : Wanted)
	{
		// One build per key at a time: an edit made during a build waits for its result, whose
		// older version then triggers the next one.
		if (!PendingBuilds.Contains(Entry.Key) && !IsChunkUpToDate(Entry.Key, Entry.Value))
		{
			Candidates.Add({Entry.Key, &Entry.Value, BuildPriority(Entry.Value)});
		}
	}
	Candidates.Sort([](const FCandidate& A, const FCandidate& B) { return A.Priority < B.Priority; });

	for (const FCandidate& Candidate : Candidates)
	{
		if (PendingBuilds.Num() >= MaxPendingBuilds)
		{
			break;
		}
		FTessaryChunkRequest Request;
		Request.Profile = GetProfileInUse();
		Request.Seed = Seed;
		Request.Key = Candidate.Key;
		Request.ChunkSize = ChunkSize;
		Request.ChunkResolution = ChunkResolution;
		Request.Lod = Candidate.Want->Lod;
		Request.bCollision = Candidate.Want->bCollision;
		Request.Edits = EditsForChunk(Candidate.Key);
		// Taken together with the edits, so that the result tells which edits it contains.
		Request.EditVersion = GetChunkEditVersion(Candidate.Key);
		PendingBuilds.Add(Candidate.Key,
			Async(EAsyncExecution::ThreadPool, [Request = MoveTemp(Request)]() { return BuildRequest(Request); }));
		PendingGenerations.Add(Candidate.Key, Generation);
	}
}

void ATessaryTerrain::WaitForPendingBuilds()
{
	for (const TPair<FIntPoint, TFuture<FTessaryChunkDataPtr>>& Pending : PendingBuilds)
	{
		// Waiting is only allowed on a future that has a shared state. The results stay in the
		// map; the caller decides what becomes of them.
		if (Pending.Value.IsValid())
		{
			Pending.Value.Wait();
		}
	}
}

UProceduralMeshComponent* ATessaryTerrain::AcquireChunkMesh()
{
	if (MeshPool.Num() > 0)
	{
		UProceduralMeshComponent* Mesh = MeshPool.Pop();
		Mesh->SetVisibility(true, true);
		return Mesh;
	}
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(this, NAME_None, RF_Transient);
	// Collision is cooked in the background so that a chunk upload stays cheap.
	Mesh->bUseAsyncCooking = true;
	Mesh->SetupAttachment(GetRootComponent());
	Mesh->RegisterComponent();
	// Listed once at creation and kept while pooled, so that ClearChunks can destroy every mesh
	// through this array.
	AllMeshes.Add(Mesh);
	return Mesh;
}

void ATessaryTerrain::ApplyChunkResult(const FTessaryChunkData& Data)
{
	FTessaryChunkState& Record = Chunks.FindOrAdd(Data.Key);
	if (!Record.Mesh)
	{
		Record.Mesh = AcquireChunkMesh();
	}
	// These three fields are what IsChunkUpToDate compares with the wanted chunk.
	Record.Lod = Data.Lod;
	Record.bCollision = Data.bCollision;
	Record.EditVersion = Data.EditVersion;

	UProceduralMeshComponent* Mesh = Record.Mesh;
	// Vertices are chunk-local; the component carries the chunk's place relative to the actor.
	Mesh->SetRelativeLocation(FVector(Data.Key.X * ChunkSize, Data.Key.Y * ChunkSize, 0.0f));
	// A rebuilt chunk keeps its component, and section 0 is replaced in place.
	Mesh->CreateMeshSection_LinearColor(0, Data.Vertices, Data.Triangles, Data.Normals, Data.UV0, Data.UV1, Data.UV2,
		Data.UV3, Data.Colors, TArray<FProcMeshTangent>(), Data.bCollision);
	Mesh->SetCollisionEnabled(Data.bCollision ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
	Mesh->SetCastShadow(Data.Lod <= 1);
	if (UMaterialInterface* InUse = GetTerrainMaterialInUse())
	{
		Mesh->SetMaterial(0, InUse);
	}
	ApplyChunkScatter(Record, Data);
	// Sent last, when ground and scatter are both in place; collision may still be cooking in the
	// background.
	OnChunkReady.Broadcast(Data.Key);
}

void ATessaryTerrain::ApplyChunkScatter(FTessaryChunkState& Record, const FTessaryChunkData& Data)
{
	// A rebuild starts from nothing: the old components would otherwise stay attached beside the
	// new ones.
	ReleaseChunkScatter(Record);
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse || !Record.Mesh)
	{
		return;
	}
	const int32 RuleCount = InUse->Scatter.Num();
	// One record per rule, even where nothing was placed, so that the index always equals the rule
	// index in a key's Z.
	Record.Scatter.SetNum(RuleCount);
	const int32 Rules = FMath::Min(RuleCount, Data.ScatterTransforms.Num());
	for (int32 RuleIndex = 0; RuleIndex < Rules; ++RuleIndex)
	{
		const TArray<FTransform>& Built = Data.ScatterTransforms[RuleIndex];
		if (Built.Num() == 0)
		{
			continue;
		}
		const FTessaryScatterRule& Rule = InUse->Scatter[RuleIndex];
		FTessaryChunkScatter& Scatter = Record.Scatter[RuleIndex];
		// Keys are taken only if they pair up one to one with the placements; without them the
		// instances are drawn but cannot be looked up or hidden.
		if (Data.ScatterKeys.IsValidIndex(RuleIndex) && Data.ScatterKeys[RuleIndex].Num() == Built.Num())
		{
			Scatter.Keys = Data.ScatterKeys[RuleIndex];
		}
		// Actor rules keep their placements for the actors that stand in for instances, and draw their class's mesh.
		const bool bActorRule = Rule.ActorClass.Get() != nullptr;
		if (bActorRule)
		{
			Scatter.Transforms = Built;
		}
		UStaticMesh* Mesh = bActorRule ? GetScatterMesh(RuleIndex) : Rule.Mesh;
		// Skipping here leaves Keys and, for actor rules, Transforms filled, so actors can still
		// spawn on a chunk too coarse to draw the rule.
		if (!Mesh || Rule.MaxLod < Data.Lod)
		{
			continue;
		}
		// Hidden instances are added at zero scale, so that instance k always stands for key k.
		TArray<FTransform> Local = Built;
		Scatter.Hidden.Init(0, Built.Num());
		const int32 Keyed = FMath::Min(Built.Num(), Scatter.Keys.Num());
		for (int32 Index = 0; Index < Keyed; ++Index)
		{
			if (ShouldHideScatter(Scatter.Keys[Index]))
			{
				// Mesh-only rules cache their placements only once an instance is hidden, which
				// spares the memory for the others.
				if (Scatter.Transforms.Num() == 0)
				{
					Scatter.Transforms = Built;
				}
				Local[Index].SetScale3D(FVector::ZeroVector);
				Scatter.Hidden[Index] = 1;
			}
		}

		UHierarchicalInstancedStaticMeshComponent* Instances =
			NewObject<UHierarchicalInstancedStaticMeshComponent>(this, NAME_None, RF_Transient);
		Instances->SetStaticMesh(Mesh);
		Instances->SetupAttachment(Record.Mesh);
		Instances->SetCollisionEnabled(Rule.bCollision ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
		Instances->SetCastShadow(Rule.bCastShadow && Data.Lod <= 1);
		if (Rule.CullDistance > 0.0f)
		{
			// Culling begins at 80 percent of the distance: 5000 gives a range from 4000 to 5000.
			// Zero or less sets no cull distances.
			Instances->SetCullDistances(static_cast<int32>(0.8f * Rule.CullDistance), static_cast<int32>(Rule.CullDistance));
		}
		Instances->RegisterComponent();
		Instances->AddInstances(Local, false);
		Scatter.Component = Instances;
		AllInstances.Add(Instances);
	}
}

void ATessaryTerrain::ReleaseChunkScatter(FTessaryChunkState& Record)
{
	for (FTessaryChunkScatter& Scatter : Record.Scatter)
	{
		if (Scatter.Component)
		{
			AllInstances.Remove(Scatter.Component);
			Scatter.Component->DestroyComponent();
		}
	}
	Record.Scatter.Empty();
}

void ATessaryTerrain::ClearChunks(bool bKeepActors)
{
	// Running builds still read the profile through a plain pointer, so they have to end before
	// the caller may replace or release it.
	WaitForPendingBuilds();
	PendingBuilds.Empty();
	PendingGenerations.Empty();
	for (TPair<FIntPoint, FTessaryChunkState>& Chunk : Chunks)
	{
		ReleaseChunkScatter(Chunk.Value);
	}
	// The chunks' scatter records are already empty at this point, so the visibility update in
	// DespawnScatterActor finds no slot and touches no destroyed component.
	ReleaseScatterActors(bKeepActors);
	for (UProceduralMeshComponent* Mesh : AllMeshes)
	{
		if (Mesh)
		{
			Mesh->DestroyComponent();
		}
	}
	AllMeshes.Empty();
	MeshPool.Empty();
	Chunks.Empty();
}

void ATessaryTerrain::BuildChunksBlocking(const TArray<FVector>& Locations, int32 Radius, bool bCollision)
{
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	if (!InUse || Locations.Num() == 0)
	{
		return;
	}
	// Overlapping squares build each chunk once, in the order the keys were first met.
	TArray<FIntPoint> Keys;
	TSet<FIntPoint> Seen;
	for (const FVector& Location : Locations)
	{
		const FIntPoint Centre = GetChunkAt(Location);
		for (int32 DY = -Radius; DY <= Radius; ++DY)
		{
			for (int32 DX = -Radius; DX <= Radius; ++DX)
			{
				const FIntPoint Key(Centre.X + DX, Centre.Y + DY);
				if (!Seen.Contains(Key))
				{
					Seen.Add(Key);
					Keys.Add(Key);
				}
			}
		}
	}
	// Levels are measured from the first location only; chunks around the others get coarser with
	// their distance from it.
	const FIntPoint Centre = GetChunkAt(Locations[0]);
	TArray<FTessaryChunkDataPtr> Results;
	// Sized beforehand so that each worker writes its own element and the array never reallocates
	// during the loop.
	Results.SetNum(Keys.Num());
	ParallelFor(Keys.Num(), [&](int32 Index) {
		const FIntPoint& Key = Keys[Index];
		const int32 Ring = FMath::Max(FMath::Abs(Key.X - Centre.X), FMath::Abs(Key.Y - Centre.Y));
		// Capped at 3 rather than at the streaming limit: the preview never needs coarser levels.
		const int32 Lod = (bCollision || LodStep < 1) ? 0 : FMath::Min(3, Ring / LodStep);
		Results[Index] = BuildChunkData(InUse, Seed, Key, ChunkSize, ChunkResolution, Lod, bCollision, EditsForChunk(Key),
			GetChunkEditVersion(Key));
	});
	// Applied after the parallel part because components must not be created on worker threads. A
	// failed build leaves an already loaded chunk as it was.
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		if (IsResultFor(Results[Index], Keys[Index]))
		{
			ApplyChunkResult(*Results[Index]);
		}
	}
}
