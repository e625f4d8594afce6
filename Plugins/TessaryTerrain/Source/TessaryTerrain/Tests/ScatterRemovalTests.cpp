/*
 * Checks what happens when scatter is removed or hidden, and how instances are found by key, by
 * trace hit and by distance. FScatterWorld settles a terrain with two rules of solid boxes;
 * helpers then list the drawn instances, pick the one nearest the pawn and read it back from its
 * component. The tests remove that instance and compare the terrain's answers with the component,
 * the listener and a search done by hand. A key outlives a rebuild of its chunk, while a chunk and
 * instance index must be looked up again.
 */
#include "ScatterTestTypes.h"
#include "TerrainTestWorld.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

using namespace TerrainTestWorld;

namespace
{
	const FVector PawnAt(1500.0f, 500.0f, 0.0f);

	// A dense rule of tall boxes that traces can hit.
	FTessaryScatterRule MakeBoxRule(int32 SeedOffset)
	{
		FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
		UStaticMesh* Mesh = NewObject<UStaticMesh>();
		FKBoxElem& Box = Mesh->AggGeom.BoxElems.AddDefaulted_GetRef();
		// Half the height of 400, so the box stands on the pivot and reaches from 0 to 400 above
		// it.
		Box.Center = FVector(0.0f, 0.0f, 200.0f);
		Box.X = 40.0f;
		Box.Y = 40.0f;
		Box.Z = 400.0f;
		Rule.Mesh = Mesh;
		// Without collision the downward traces would pass through the boxes and hit the ground.
		Rule.bCollision = true;
		Rule.SeedOffset = SeedOffset;
		return Rule;
	}

	// A world whose terrain scatters two rules of boxes, settled around the pawn.
	struct FScatterWorld : FTerrainWorld
	{
		FScatterWorld()
			: FTerrainWorld(PawnAt, APawn::StaticClass(),
				[](ATessaryTerrain& Terrain) { Terrain.Profile->Scatter = {MakeBoxRule(0), MakeBoxRule(7)}; })
		{
			TickUntilSettled();
		}
	};

	// Names an instance by its slot and by its key. The slot holds until the chunk is rebuilt; the
	// key stays the same.
	struct FInstanceRef
	{
		FIntPoint Chunk;
		int32 Rule = 0;
		int32 Instance = 0;
		FIntVector Key;
	};

	// Every drawn instance of the loaded chunks.
	TArray<FInstanceRef> DrawnInstances(const ATessaryTerrain& Terrain)
	{
		TArray<FInstanceRef> Found;
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain.Chunks)
		{
			for (int32 Rule = 0; Rule < Chunk.Value.Scatter.Num(); ++Rule)
			{
				const FTessaryChunkScatter& Scatter = Chunk.Value.Scatter[Rule];
				// The component is part of the loop condition, so a rule that draws nothing in
				// this chunk adds nothing. Hidden instances are still listed, since they keep
				// their slot.
				for (int32 Instance = 0; Scatter.Component && Instance < Scatter.Keys.Num(); ++Instance)
				{
					Found.Add({Chunk.Key, Rule, Instance, Scatter.Keys[Instance]});
				}
			}
		}
		return Found;
	}

	// The drawn instance nearest the pawn, of a chunk with collision.
	FInstanceRef NearestDrawn(const ATessaryTerrain& Terrain)
	{
		// Comes back with its default values if nothing qualifies; the tests notice this when they
		// ask for the placement of its key.
		FInstanceRef Best;
		float BestDistance = TNumericLimits<float>::Max();
		for (const FInstanceRef& Ref : DrawnInstances(Terrain))
		{
			FTransform Placed;
			// Chunks without collision are passed over because some tests trace against the
			// result. The distance is flat, as PawnAt has a height of 0 and the ground does not.
			if (Terrain.Chunks[Ref.Chunk].bCollision && Terrain.GetScatterTransform(Ref.Key, Placed)
				&& FVector::Dist2D(Placed.GetLocation(), PawnAt) < BestDistance)
			{
				BestDistance = FVector::Dist2D(Placed.GetLocation(), PawnAt);
				Best = Ref;
			}
		}
		return Best;
	}

	// Reads what is drawn, unlike GetScatterTransform, which gives the placement; a removed
	// instance differs between the two. The chunk must be loaded and the rule must have a
	// component there.
	FTransform InstanceOnComponent(const ATessaryTerrain& Terrain, const FInstanceRef& Ref)
	{
		FTransform Drawn;
		EXPECT_TRUE(Terrain.Chunks[Ref.Chunk].Scatter[Ref.Rule].Component->GetInstanceTransform(Ref.Instance, Drawn));
		return Drawn;
	}

	// Traces from 3000 units above to 3000 below, so a box is met at its top before the ground. A
	// miss gives an empty hit.
	FHitResult TraceDownAt(UWorld* World, const FVector& Location)
	{
		FHitResult Hit;
		World->LineTraceSingleByChannel(Hit, Location + FVector(0.0f, 0.0f, 3000.0f), Location - FVector(0.0f, 0.0f, 3000.0f),
			ECC_Visibility);
		return Hit;
	}
}

class ScatterRemoval : public testing::Test
{
};

// Follows one key through removal and a full rebuild, and compares the record, the drawn scale and
// the placement at both stages.
TEST_F(ScatterRemoval, ARemovedInstanceIsHiddenAtOnceAndAgainWhenItsChunkIsRebuilt)
{
	FScatterWorld Game;
	ATessaryTerrain& Terrain = *Game.Terrain;
	UScatterTestListener* Listener = NewObject<UScatterTestListener>();
	Listener->Listen(Terrain);
	const FInstanceRef Ref = NearestDrawn(Terrain);
	FTransform Placed;
	ASSERT_TRUE(Terrain.GetScatterTransform(Ref.Key, Placed));
	EXPECT_TRUE(Terrain.IsScatterInstanceVisible(Ref.Key));
	EXPECT_EQ(Terrain.GetHiddenInstanceCount(), 0);

	EXPECT_TRUE(Terrain.RemoveScatter(Ref.Key));
	// A second removal reports false and is not announced again, which is why the listener holds
	// the key once.
	EXPECT_FALSE(Terrain.RemoveScatter(Ref.Key));
	EXPECT_EQ(Listener->Removed, TArray<FIntVector>({Ref.Key}));
	EXPECT_TRUE(Terrain.IsScatterRemoved(Ref.Key));
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Ref.Key));
	EXPECT_EQ(Terrain.GetHiddenInstanceCount(), 1);
	EXPECT_EQ(Terrain.GetRemovedScatter(), TArray<FIntVector>({Ref.Key}));
	// Hiding sets the scale to zero and leaves the instance in its slot, so the indices of the
	// others still match their keys.
	EXPECT_EQ(InstanceOnComponent(Terrain, Ref).GetScale3D(), FVector::ZeroVector);
	// The query still knows where it stood, at its placed size; the near search no longer finds it.
	FTransform AfterRemoval;
	ASSERT_TRUE(Terrain.GetScatterTransform(Ref.Key, AfterRemoval));
	// A tolerance of 0 demands the very same placement, not a close one.
	EXPECT_TRUE(AfterRemoval.Equals(Placed, 0.0f));
	EXPECT_FALSE(Terrain.FindScatterNear(Placed.GetLocation(), 500.0f, -1).Contains(Ref.Key));

	Terrain.Regenerate();
	Game.TickUntilSettled();
	FIntPoint Chunk;
	int32 Instance = INDEX_NONE;
	// The rebuild may have put the key in another slot, so the old reference cannot be reused.
	ASSERT_TRUE(Terrain.FindScatterSlot(Ref.Key, Chunk, Instance));
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Ref.Key));
	EXPECT_EQ(Terrain.GetHiddenInstanceCount(), 1);
	EXPECT_EQ(InstanceOnComponent(Terrain, {Chunk, Ref.Rule, Instance, Ref.Key}).GetScale3D(), FVector::ZeroVector);
	FTransform AfterRebuild;
	ASSERT_TRUE(Terrain.GetScatterTransform(Ref.Key, AfterRebuild));
	EXPECT_TRUE(AfterRebuild.Equals(Placed, 0.0f));

	// A key that no loaded chunk holds is recorded and announced; nothing is drawn differently.
	const FIntVector Elsewhere(100000, 100000, 0);
	EXPECT_TRUE(Terrain.RemoveScatter(Elsewhere));
	EXPECT_EQ(Listener->Removed, TArray<FIntVector>({Ref.Key, Elsewhere}));
	EXPECT_EQ(Terrain.GetRemovedScatterCount(), 2);
	// Two keys are removed but one instance is hidden: this count covers loaded instances, not
	// recorded keys.
	EXPECT_EQ(Terrain.GetHiddenInstanceCount(), 1);
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Elsewhere));
}

// Keys are tied to the layout that a seed produces, so a changed seed drops the record, while
// setting the current seed again must not.
TEST_F(ScatterRemoval, ANewSeedForgetsRemovedScatterAndTheSameSeedKeepsIt)
{
	FScatterWorld Game;
	ATessaryTerrain& Terrain = *Game.Terrain;
	const FIntVector Key = NearestDrawn(Terrain).Key;
	ASSERT_TRUE(Terrain.RemoveScatter(Key));
	Terrain.SetSeed(Terrain.Seed);
	EXPECT_TRUE(Terrain.IsScatterRemoved(Key));
	Terrain.SetSeed(Terrain.Seed + 1);
	EXPECT_FALSE(Terrain.IsScatterRemoved(Key));
	EXPECT_EQ(Terrain.GetRemovedScatterCount(), 0);
}

// Traces down at a placement, turns the hit into a key and removes it, then repeats the trace at
// the same spot.
TEST_F(ScatterRemoval, AHitOnAnInstanceNamesItsKeyAndRemovesIt)
{
	FScatterWorld Game;
	ATessaryTerrain& Terrain = *Game.Terrain;
	const FInstanceRef Ref = NearestDrawn(Terrain);
	FTransform Placed;
	ASSERT_TRUE(Terrain.GetScatterTransform(Ref.Key, Placed));

	// The hit's actor is the terrain itself, which is no scatter actor: the instance names the key.
	const FHitResult Hit = TraceDownAt(Game.World, Placed.GetLocation());
	// Asserts that the box was hit and not the ground, since the key is to be read from this
	// component.
	ASSERT_EQ(Hit.GetComponent(), Terrain.Chunks[Ref.Chunk].Scatter[Ref.Rule].Component);
	EXPECT_EQ(Hit.GetActor(), &Terrain);
	FIntVector Key;
	ASSERT_TRUE(Terrain.GetScatterKeyFromHit(Hit, Key));
	EXPECT_EQ(Key, Ref.Key);
	EXPECT_TRUE(Terrain.RemoveScatterFromHit(Hit));
	EXPECT_TRUE(Terrain.IsScatterRemoved(Ref.Key));

	// The hidden instance is not hit again: the same trace now finds the ground, which is no scatter.
	const FHitResult Ground = TraceDownAt(Game.World, Placed.GetLocation());
	EXPECT_EQ(Ground.GetComponent(), Terrain.Chunks[Ref.Chunk].Mesh);
	EXPECT_FALSE(Terrain.GetScatterKeyFromHit(Ground, Key));
	EXPECT_FALSE(Terrain.RemoveScatterFromHit(Ground));
}

// The cases break one link at a time between a hit and an instance: the actor, the component or
// the item number.
TEST_F(ScatterRemoval, HitsThatNameNoInstanceOfThisTerrainGiveNoKey)
{
	FScatterWorld Game;
	ATessaryTerrain& Terrain = *Game.Terrain;
	const FInstanceRef Ref = NearestDrawn(Terrain);
	UHierarchicalInstancedStaticMeshComponent* Component = Terrain.Chunks[Ref.Chunk].Scatter[Ref.Rule].Component;
	AActor* Other = Game.World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	UHierarchicalInstancedStaticMeshComponent* OthersComponent = NewObject<UHierarchicalInstancedStaticMeshComponent>(Other);
	OthersComponent->RegisterComponent();
	// Gives the foreign component a valid instance 0, so its hit can be refused for no other
	// reason than that it belongs to another actor.
	OthersComponent->AddInstance(FTransform::Identity);

	struct FCase
	{
		const char* Name;
		AActor* Actor;
		UPrimitiveComponent* Component;
		int32 Item;
	};
	const FCase Cases[] = {
		{"nothing hit", nullptr, nullptr, INDEX_NONE},
		{"item past the instances", &Terrain, Component, Terrain.Chunks[Ref.Chunk].Scatter[Ref.Rule].Keys.Num()},
		{"negative item", &Terrain, Component, -1},
		{"another actor's instances", Other, OthersComponent, 0},
		{"the ground", &Terrain, Terrain.Chunks[Ref.Chunk].Mesh, 0},
	};
	for (const FCase& Case : Cases)
	{
		FHitResult Hit;
		Hit.Actor = Case.Actor;
		Hit.Component = Case.Component;
		Hit.Item = Case.Item;
		FIntVector Key;
		EXPECT_FALSE(Terrain.GetScatterKeyFromHit(Hit, Key)) << Case.Name;
		EXPECT_FALSE(Terrain.RemoveScatterFromHit(Hit)) << Case.Name;
	}
	EXPECT_EQ(Terrain.GetRemovedScatterCount(), 0);
}

// Compares the search with a plain walk over the drawn instances, for different centres, radii and
// rules.
TEST_F(ScatterRemoval, NearSearchFindsEveryDrawnInstanceInTheSphereNearestFirst)
{
	FScatterWorld Game;
	ATessaryTerrain& Terrain = *Game.Terrain;
	const FIntVector Removed = NearestDrawn(Terrain).Key;
	// Removed first, so that the search has an instance inside its sphere that it must leave out.
	ASSERT_TRUE(Terrain.RemoveScatter(Removed));

	struct FCase
	{
		FVector Centre;
		float Radius;
		int32 RuleIndex;
	};
	// A rule index of -1 stands for all rules. A radius of 0 and the rule index 2, which this
	// two-rule profile lacks, are there as cases that may find nothing.
	const FCase Cases[] = {
		{FVector(1500.0f, 500.0f, 1300.0f), 900.0f, -1},
		{FVector(1500.0f, 500.0f, 1300.0f), 900.0f, 1},
		{FVector(-800.0f, 2300.0f, 1000.0f), 1700.0f, 0},
		{FVector(1500.0f, 500.0f, 1300.0f), 0.0f, -1},
		{FVector(1500.0f, 500.0f, 1300.0f), 900.0f, 2},
	};
	for (const FCase& Case : Cases)
	{
		TArray<TPair<float, FIntVector>> Expected;
		for (const FInstanceRef& Ref : DrawnInstances(Terrain))
		{
			FTransform Placed;
			ASSERT_TRUE(Terrain.GetScatterTransform(Ref.Key, Placed));
			const float Distance = FVector::Dist(Placed.GetLocation(), Case.Centre);
			// The edge of the sphere counts as inside, and the distance is measured in three
			// dimensions to the placement.
			if ((Case.RuleIndex < 0 || Ref.Rule == Case.RuleIndex) && Distance <= Case.Radius && Ref.Key != Removed)
			{
				Expected.Add(TPair<float, FIntVector>(Distance, Ref.Key));
			}
		}
		Expected.Sort([](const TPair<float, FIntVector>& A, const TPair<float, FIntVector>& B) { return A.Key < B.Key; });
		TArray<FIntVector> ExpectedKeys;
		for (const TPair<float, FIntVector>& Entry : Expected)
		{
			ExpectedKeys.Add(Entry.Value);
		}
		// Comparing the arrays as a whole checks the order as well as the contents.
		EXPECT_EQ(Terrain.FindScatterNear(Case.Centre, Case.Radius, Case.RuleIndex), ExpectedKeys)
			<< Case.Radius << " rule " << Case.RuleIndex;
	}
	// Guards against empty lists that agree by accident: rule 1 must find something, and all rules
	// together must find more.
	EXPECT_GT(Terrain.FindScatterNear(Cases[0].Centre, Cases[0].Radius, -1).Num(),
		Terrain.FindScatterNear(Cases[1].Centre, Cases[1].Radius, 1).Num());
	EXPECT_GT(Terrain.FindScatterNear(Cases[1].Centre, Cases[1].Radius, 1).Num(), 0);

	// Non-finite or negative input finds nothing rather than walking the world.
	EXPECT_EQ(Terrain.FindScatterNear(FVector(NAN, 0.0f, 0.0f), 900.0f, -1).Num(), 0);
	EXPECT_EQ(Terrain.FindScatterNear(PawnAt, NAN, -1).Num(), 0);
	EXPECT_EQ(Terrain.FindScatterNear(PawnAt, -1.0f, -1).Num(), 0);
}

// Hides an instance directly, without going through RemoveScatter, to show what depends on a kept
// placement.
TEST_F(ScatterRemoval, AnInstanceHiddenWithoutAKeptPlacementIsStillFoundNearButHasNoTransform)
{
	FScatterWorld Game;
	ATessaryTerrain& Terrain = *Game.Terrain;
	const FInstanceRef Ref = NearestDrawn(Terrain);
	FTransform Placed;
	ASSERT_TRUE(Terrain.GetScatterTransform(Ref.Key, Placed));
	FTessaryChunkState& Chunk = Terrain.Chunks[Ref.Chunk];
	// Rules without an actor class keep no separate placements here, so the one read above came
	// from the component.
	ASSERT_EQ(Chunk.Scatter[Ref.Rule].Transforms.Num(), 0);

	Terrain.SetScatterInstanceHidden(Chunk, Ref.Rule, Ref.Instance, true);
	EXPECT_EQ(Chunk.Scatter[Ref.Rule].Transforms.Num(), 0);
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Ref.Key));
	FTransform Hidden;
	// The component now holds a zero scale and no other copy exists, so the terrain reports
	// failure instead of a placement without size.
	EXPECT_FALSE(Terrain.GetScatterTransform(Ref.Key, Hidden));
	// The drawn instance lost its scale, not its place.
	EXPECT_TRUE(Terrain.FindScatterNear(Placed.GetLocation(), 1.0f, Ref.Rule).Contains(Ref.Key));

	// With nothing kept to restore, it cannot be shown again.
	Terrain.SetScatterInstanceHidden(Chunk, Ref.Rule, Ref.Instance, false);
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Ref.Key));
}

TEST_F(ScatterRemoval, KeysOfUnloadedChunksOrUnknownRulesAreNeitherVisibleNorPlaced)
{
	FScatterWorld Game;
	ATessaryTerrain& Terrain = *Game.Terrain;
	const FIntVector Drawn = NearestDrawn(Terrain).Key;
	// Starts from a key that is drawn and changes one part at a time: a cell far outside the
	// loaded chunks, then rule indices on either side of the valid 0 and 1. The last key takes the
	// extreme integers, which must also end in a plain refusal.
	const FIntVector Keys[] = {
		FIntVector(Drawn.X + 1000, Drawn.Y, Drawn.Z),
		FIntVector(Drawn.X, Drawn.Y, 2),
		FIntVector(Drawn.X, Drawn.Y, -1),
		FIntVector(MAX_int32, MIN_int32, 0),
	};
	for (const FIntVector& Key : Keys)
	{
		FTransform Placed;
		FIntPoint Chunk;
		int32 Instance = INDEX_NONE;
		EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Key)) << Key.X;
		EXPECT_FALSE(Terrain.GetScatterTransform(Key, Placed)) << Key.X;
		EXPECT_FALSE(Terrain.FindScatterSlot(Key, Chunk, Instance)) << Key.X;
	}
}
