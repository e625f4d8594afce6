/*
 * Checks how the terrain swaps scatter instances for actors and back again. FActorWorld settles a
 * world with a spawn budget of zero, so a test starts with instances and no actors; the test then
 * raises the budget and runs scatter updates itself, or asks for a single key. The key ties the
 * parts together: it leads to the placement, the actor, the hidden instance and the removal
 * record, and the tests compare these after spawning, despawning, destroying, editing and
 * removing. A listener attached after settling collects the keys that are announced as spawned or
 * removed.
 */
#include "ScatterTestTypes.h"
#include "TerrainTestWorld.h"

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Containers/StringConv.h"
#include "Engine/Level.h"

#include <gtest/gtest.h>

using namespace TerrainTestWorld;

namespace
{
	const FVector PawnAt(1500.0f, 500.0f, 0.0f);

	// Builds on the dense rule so that enough instances lie near the pawn to fill several updates.
	// ActorDistance matters for spawning in SwapNearPlayers alone; tests of the other modes pass
	// extreme values such as 1 or 100000 to show that it does not decide who spawns.
	FTessaryScatterRule MakeActorRule(UClass* ActorClass, ETessaryScatterActorMode Mode, float ActorDistance)
	{
		FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
		Rule.ActorClass = ActorClass;
		Rule.ActorMode = Mode;
		Rule.ActorDistance = ActorDistance;
		return Rule;
	}

	// A settled world whose one scatter rule is an actor rule; the scatter update spawns nothing until a test lets it.
	struct FActorWorld : FTerrainWorld
	{
		// The rule is captured by copy, so the setup function does not depend on the lifetime of
		// the argument.
		explicit FActorWorld(const FTessaryScatterRule& Rule)
			: FTerrainWorld(PawnAt, APawn::StaticClass(),
				[Rule](ATessaryTerrain& Terrain) {
					Terrain.Profile->Scatter = {Rule};
					// The zero has to be in place before the world settles: the listener is
					// attached afterwards, and an actor spawned during settling would be missing
					// from its list.
					Terrain.MaxScatterActorSpawnsPerUpdate = 0;
				})
		{
			TickUntilSettled();
			Listener = NewObject<UScatterTestListener>();
			Listener->Listen(*Terrain);
		}

		// Keys of the loaded instances by 3-D distance from the pawn, nearest first.
		TArray<FIntVector> KeysByDistance(float Below) const
		{
			TArray<TPair<float, FIntVector>> Near;
			for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain->Chunks)
			{
				// Reading Scatter[0] is enough because this world has exactly one rule.
				for (const FIntVector& Key : Chunk.Value.Scatter[0].Keys)
				{
					FTransform Placed;
					EXPECT_TRUE(Terrain->GetScatterTransform(Key, Placed));
					// Measured from where the pawn stands now, not from PawnAt, so a test that
					// moves the pawn must fetch its keys beforehand if it means the old
					// surroundings.
					const float Distance = FVector::Dist(Placed.GetLocation(), Pawn->GetActorLocation());
					if (Distance < Below)
					{
						Near.Add(TPair<float, FIntVector>(Distance, Key));
					}
				}
			}
			Near.Sort([](const TPair<float, FIntVector>& A, const TPair<float, FIntVector>& B) { return A.Key < B.Key; });
			TArray<FIntVector> Keys;
			for (const TPair<float, FIntVector>& Entry : Near)
			{
				Keys.Add(Entry.Value);
			}
			return Keys;
		}

		// Runs scatter updates until one spawns nothing more.
		void SpawnAll()
		{
			// The budget stays at 8 after this returns. A test that wants no further spawns has to
			// set it back to 0.
			Terrain->MaxScatterActorSpawnsPerUpdate = 8;
			// The bound ends the loop even if the count keeps changing; at 8 spawns an update it
			// allows up to 800 actors.
			for (int32 Update = 0; Update < 100; ++Update)
			{
				const int32 Before = Terrain->GetScatterActorCount();
				Terrain->UpdateScatterActors();
				if (Terrain->GetScatterActorCount() == Before)
				{
					return;
				}
			}
		}

		// Null means either that the key has no actor or that its actor is not an
		// AScatterTestActor, so use it with rules whose class derives from that one.
		AScatterTestActor* ActorOf(const FIntVector& Key) const { return Cast<AScatterTestActor>(Terrain->GetScatterActor(Key)); }

		UScatterTestListener* Listener = nullptr;
	};
}

class ScatterActors : public testing::Test
{
protected:
	// The flags are static and outlive the test's world. One left set would make the actors of
	// later tests destroy themselves.
	void TearDown() override
	{
		AScatterTestActor::bDestroyWhenTold = false;
		AScatterTestActor::bDestroyWhenConstructed = false;
	}
};

// Steps the updates by hand to see the budget and the order at work: two updates of 8 must take
// the 16 nearest keys in order of distance, and SpawnAll then brings in the rest.
TEST_F(ScatterActors, NearPlayersTheNearestInstancesBecomeActorsAFewPerUpdate)
{
	constexpr float Distance = 2500.0f;
	FActorWorld Game(MakeActorRule(AScatterTestReplicatedActor::StaticClass(), ETessaryScatterActorMode::SwapNearPlayers, Distance));
	ATessaryTerrain& Terrain = *Game.Terrain;
	const TArray<FIntVector> Wanted = Game.KeysByDistance(Distance);
	// More than 16 are needed so that both updates fill their budget of 8 and something is left
	// for SpawnAll.
	ASSERT_GT(Wanted.Num(), 16);

	Terrain.MaxScatterActorSpawnsPerUpdate = 8;
	Terrain.UpdateScatterActors();
	EXPECT_EQ(Game.Listener->Spawned, TArray<FIntVector>(Wanted.GetData(), 8));
	Terrain.UpdateScatterActors();
	// The listener's list accumulates, so comparing it with the first 16 keys also proves that the
	// second update went on where the first one stopped.
	EXPECT_EQ(Game.Listener->Spawned, TArray<FIntVector>(Wanted.GetData(), 16));
	EXPECT_EQ(Terrain.GetScatterActorCount(), 16);
	EXPECT_EQ(Terrain.GetScatterActors().Num(), 16);

	for (int32 Index = 0; Index < 16; ++Index)
	{
		const FIntVector& Key = Wanted[Index];
		AScatterTestActor* Actor = Game.ActorOf(Key);
		ASSERT_NE(Actor, nullptr);
		FTransform Placed;
		ASSERT_TRUE(Terrain.GetScatterTransform(Key, Placed));
		EXPECT_TRUE(Actor->GetActorTransform().Equals(Placed, 0.01f));
		// The name is built from seed, rule and cell, so it can be worked out from the key alone.
		// With seed 7, key (12, -3, 0) gives TessaryScatter_S7_R0_X12_Y-3; the cast prints a
		// negative seed as a large positive number.
		EXPECT_EQ(Actor->GetFName().ToString(),
			FString::Printf(TEXT("TessaryScatter_S%u_R0_X%d_Y%d"), static_cast<uint32>(Terrain.Seed), Key.X, Key.Y));
		EXPECT_EQ(Actor->GetOwner(), &Terrain);
		EXPECT_EQ(Actor->SpawnedBy, &Terrain);
		EXPECT_EQ(Actor->SpawnedKey, Key);
		// The actor must learn its key before BeginPlay, so that its BeginPlay can already rely on
		// it.
		EXPECT_TRUE(Actor->bToldBeforeBeginPlay);
		EXPECT_TRUE(Actor->HasActorBegunPlay());
		FIntVector Found;
		EXPECT_TRUE(Terrain.GetScatterKeyOfActor(Actor, Found));
		EXPECT_EQ(Found, Key);
		// The actor stands in for its instance, which stays in the world but is drawn hidden.
		EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Key));
		EXPECT_FALSE(Terrain.IsScatterRemoved(Key));
		EXPECT_TRUE(Terrain.FindScatterNear(Placed.GetLocation(), 1.0f, 0).Contains(Key));
	}
	EXPECT_EQ(Terrain.GetHiddenInstanceCount(), 16);
	EXPECT_EQ(Terrain.GetRemovedScatterCount(), 0);

	// A hit on an actor names its key.
	FHitResult Hit;
	// Only the actor is filled in. With no component or item in the hit, the key has to come from
	// the actor itself.
	Hit.Actor = Game.ActorOf(Wanted[0]);
	FIntVector Key;
	EXPECT_TRUE(Terrain.GetScatterKeyFromHit(Hit, Key));
	EXPECT_EQ(Key, Wanted[0]);

	Game.SpawnAll();
	// Equal counts show that nothing at or beyond the distance became an actor.
	EXPECT_EQ(Terrain.GetScatterActorCount(), Wanted.Num());
}

// Sets up one actor for each way of staying, through bStay, a flag on the actor and a flag on one
// of its components, plus a plain actor with no reason to stay, and then moves the pawn away.
TEST_F(ScatterActors, ActorsStayWhileAPlayerIsNearOrTheyAskToAndGoBackToInstancesOtherwise)
{
	constexpr float Distance = 2500.0f;
	FActorWorld Game(MakeActorRule(AScatterTestReplicatedActor::StaticClass(), ETessaryScatterActorMode::SwapNearPlayers, Distance));
	ATessaryTerrain& Terrain = *Game.Terrain;
	Game.SpawnAll();
	// Taken before the pawn moves, because the distances are measured from its current place.
	const TArray<FIntVector> Keys = Game.KeysByDistance(Distance);
	ASSERT_GE(Keys.Num(), 4);
	const FIntVector& Stays = Keys[0];
	const FIntVector& Depleted = Keys[1];
	const FIntVector& ComponentDepleted = Keys[2];
	const FIntVector& Plain = Keys[3];
	Game.ActorOf(Stays)->bStay = true;
	Game.ActorOf(Depleted)->bDepleted = true;
	// The actor is the outer of the component and registration completes the attachment, so the
	// keep check can find it among the actor's components.
	UScatterTestKeepComponent* Keep = NewObject<UScatterTestKeepComponent>(Game.ActorOf(ComponentDepleted));
	Keep->RegisterComponent();
	Keep->bDepleted = true;

	// Within 1.25 times the distance the actor stays; beyond it, only what asks to stay does.
	FTransform PlainPlaced;
	ASSERT_TRUE(Terrain.GetScatterTransform(Plain, PlainPlaced));
	// The offset is along X alone, so the distance to the plain actor is 1.2 * 2500 = 3000: past
	// the spawn distance of 2500 but inside the limit of 1.25 * 2500 = 3125.
	Game.Pawn->SetActorLocation(PlainPlaced.GetLocation() + FVector(1.2f * Distance, 0.0f, 0.0f));
	Terrain.UpdateScatterActors();
	EXPECT_NE(Game.ActorOf(Plain), nullptr);

	Game.Pawn->SetActorLocation(FVector(0.0f, 0.0f, 1.0e6f));
	// A budget of 0 limits spawning, not despawning: the same update still sends the other actors
	// back and leaves 3.
	Terrain.MaxScatterActorSpawnsPerUpdate = 0;
	Terrain.UpdateScatterActors();
	EXPECT_EQ(Terrain.GetScatterActorCount(), 3);
	EXPECT_NE(Game.ActorOf(Stays), nullptr);
	EXPECT_NE(Game.ActorOf(Depleted), nullptr);
	EXPECT_NE(Game.ActorOf(ComponentDepleted), nullptr);
	// A despawned actor gives its instance back; its key is not removed.
	EXPECT_EQ(Game.ActorOf(Plain), nullptr);
	EXPECT_TRUE(Terrain.IsScatterInstanceVisible(Plain));
	EXPECT_EQ(Terrain.GetRemovedScatterCount(), 0);

	// Keep functions of the wrong form, or none at all, keep nothing; the interface still does.
	const FName Names[] = {FName(TEXT("IsDepletedBy")), FName(TEXT("CountDepleted")), FName(TEXT("NoSuchFunction")), NAME_None};
	for (const FName& Name : Names)
	{
		// The profile is changed while the world runs, and the next update already uses the new
		// name. The first pass takes the count from 3 to 1, since a depleted flag counts for
		// nothing without a usable function; the later passes must leave the one actor that stays
		// through the interface.
		Terrain.Profile->Scatter[0].KeepActorFunction = Name;
		Terrain.UpdateScatterActors();
		EXPECT_EQ(Terrain.GetScatterActorCount(), 1) << TCHAR_TO_UTF8(*Name.ToString());
		EXPECT_NE(Game.ActorOf(Stays), nullptr) << TCHAR_TO_UTF8(*Name.ToString());
	}
	EXPECT_TRUE(Terrain.IsScatterInstanceVisible(Depleted));
	EXPECT_TRUE(Terrain.IsScatterInstanceVisible(ComponentDepleted));
	// With the last reason to stay gone, one more update must clear the remaining actor and show
	// its instance again.
	Game.ActorOf(Stays)->bStay = false;
	Terrain.UpdateScatterActors();
	EXPECT_EQ(Terrain.GetScatterActorCount(), 0);
	EXPECT_EQ(Terrain.GetHiddenInstanceCount(), 0);
	EXPECT_EQ(Terrain.GetRemovedScatterCount(), 0);
}

// Separates the two ways an actor can end: destroyed from outside, which counts as felling and
// records the key as removed, and despawned by the terrain, which gives the instance back.
TEST_F(ScatterActors, AFelledActorRemovesItsScatterForGoodButADespawnedOneDoesNot)
{
	FActorWorld Game(MakeActorRule(AScatterTestReplicatedActor::StaticClass(), ETessaryScatterActorMode::SwapNearPlayers, 2500.0f));
	ATessaryTerrain& Terrain = *Game.Terrain;
	Game.SpawnAll();
	const TArray<FIntVector> Keys = Game.KeysByDistance(2500.0f);
	ASSERT_GE(Keys.Num(), 2);
	const int32 Spawned = Terrain.GetScatterActorCount();

	Game.ActorOf(Keys[0])->Destroy();
	EXPECT_TRUE(Terrain.IsScatterRemoved(Keys[0]));
	EXPECT_EQ(Game.Listener->Removed, TArray<FIntVector>({Keys[0]}));
	EXPECT_EQ(Terrain.GetScatterActorCount(), Spawned - 1);
	// The felled key's instance stays hidden although its actor is gone; showing it again would
	// make the felled thing reappear.
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Keys[0]));

	Terrain.DespawnScatterActor(Keys[1]);
	EXPECT_FALSE(Terrain.IsScatterRemoved(Keys[1]));
	EXPECT_TRUE(Terrain.IsScatterInstanceVisible(Keys[1]));
	EXPECT_EQ(Terrain.GetScatterActorCount(), Spawned - 2);

	// The player is still near: the despawned key comes back as an actor, the felled one never does.
	Game.SpawnAll();
	EXPECT_NE(Game.ActorOf(Keys[1]), nullptr);
	EXPECT_EQ(Game.ActorOf(Keys[0]), nullptr);
	// One of the two lost actors returned: Spawned - 2 + 1 = Spawned - 1.
	EXPECT_EQ(Terrain.GetScatterActorCount(), Spawned - 1);
	// An explicit request is refused as well, so removal holds for updates and callers alike.
	EXPECT_EQ(Terrain.SpawnScatterActor(Keys[0]), nullptr);

	// Removing the key of a live actor takes the actor away with it.
	EXPECT_TRUE(Terrain.RemoveScatter(Keys[1]));
	EXPECT_EQ(Game.ActorOf(Keys[1]), nullptr);
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Keys[1]));

	// Actors that end with the world keep their scatter.
	AActor* Survivor = Terrain.GetScatterActors()[0];
	FIntVector SurvivorKey;
	// The key is read while the terrain still records the actor, since the terrain ends before the
	// last check.
	ASSERT_TRUE(Terrain.GetScatterKeyOfActor(Survivor, SurvivorKey));
	// The order matters: the terrain ends play first, and the destruction that follows must then
	// no longer count as felling.
	Terrain.EndPlay(EEndPlayReason::EndPlayInEditor);
	Survivor->Destroy();
	EXPECT_FALSE(Terrain.IsScatterRemoved(SurvivorKey));
}

// Uses OnRequest so that the two actors asked for are the only ones. An edit then rebuilds their
// shared chunk so that one key vanishes and the other stays.
TEST_F(ScatterActors, AnActorWhoseInstanceAnEditClearsGoesAndOneInTheSameRebuiltChunkStaysHidden)
{
	FActorWorld Game(MakeActorRule(AScatterTestReplicatedActor::StaticClass(), ETessaryScatterActorMode::OnRequest, 2500.0f));
	ATessaryTerrain& Terrain = *Game.Terrain;
	const TArray<FIntVector> Keys = Game.KeysByDistance(2500.0f);
	FIntPoint Chunk;
	int32 Instance = INDEX_NONE;
	ASSERT_TRUE(Terrain.FindScatterSlot(Keys[0], Chunk, Instance));
	FTransform Cleared;
	ASSERT_TRUE(Terrain.GetScatterTransform(Keys[0], Cleared));
	// The neighbour must come from the same chunk, so that the rebuild touches it, but lie more
	// than 100 units away, so that the 40-unit edit leaves it alone. The distance test also rules
	// out the cleared key itself, which is at distance 0.
	const FIntVector* Neighbour = Terrain.Chunks[Chunk].Scatter[0].Keys.FindByPredicate([&](const FIntVector& Key) {
		FTransform Placed;
		return Terrain.GetScatterTransform(Key, Placed) && FVector::Dist2D(Placed.GetLocation(), Cleared.GetLocation()) > 100.0f;
	});
	ASSERT_NE(Neighbour, nullptr);
	// Copied because Neighbour points into the chunk's key array, whose contents are replaced when
	// the chunk is rebuilt.
	const FIntVector Kept = *Neighbour;
	ASSERT_NE(Terrain.SpawnScatterActor(Keys[0]), nullptr);
	AActor* KeptActor = Terrain.SpawnScatterActor(Kept);
	ASSERT_NE(KeptActor, nullptr);
	const int32 BuiltWith = Terrain.Chunks[Chunk].EditVersion;

	ASSERT_TRUE(Terrain.EditTerrain(Cleared.GetLocation(), 40.0f, 0.0f, ETessaryEditMode::Raise, true));
	Game.TickUntilSettled();
	Terrain.UpdateScatterActors();
	// Proves that the chunk really was rebuilt with the edit; otherwise the checks below would say
	// nothing about rebuilding.
	ASSERT_GT(Terrain.Chunks[Chunk].EditVersion, BuiltWith);
	EXPECT_FALSE(Terrain.Chunks[Chunk].Scatter[0].Keys.Contains(Keys[0]));
	EXPECT_EQ(Terrain.GetScatterActor(Keys[0]), nullptr);
	// An instance cleared by an edit is not a felled one, so its actor goes without the key being
	// recorded as removed.
	EXPECT_FALSE(Terrain.IsScatterRemoved(Keys[0]));
	EXPECT_EQ(Terrain.GetScatterActor(Kept), KeptActor);
	// The rebuilt chunk draws its instances afresh, so the kept actor's instance has to be hidden
	// again or both would be seen in one place.
	EXPECT_FALSE(Terrain.IsScatterInstanceVisible(Kept));
}

TEST_F(ScatterActors, EachModeSpawnsWhereItsRuleSays)
{
	{
		// Every instance of a chunk with collision, however far, and none elsewhere.
		FActorWorld Game(MakeActorRule(AScatterTestReplicatedActor::StaticClass(), ETessaryScatterActorMode::ActorsInCollisionRange, 1.0f));
		Game.SpawnAll();
		int32 Expected = 0;
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
		{
			for (const FIntVector& Key : Chunk.Value.Scatter[0].Keys)
			{
				EXPECT_EQ(Game.ActorOf(Key) != nullptr, Chunk.Value.bCollision);
				Expected += Chunk.Value.bCollision ? 1 : 0;
			}
		}
		// More than 8 means that the spawning took more than one update.
		EXPECT_GT(Expected, 8);
		EXPECT_EQ(Game.Terrain->GetScatterActorCount(), Expected);
	}
	{
		// Only on request, whatever the distance.
		FActorWorld Game(MakeActorRule(AScatterTestActor::StaticClass(), ETessaryScatterActorMode::OnRequest, 100000.0f));
		ATessaryTerrain& Terrain = *Game.Terrain;
		Game.SpawnAll();
		EXPECT_EQ(Terrain.GetScatterActorCount(), 0);
		const TArray<FIntVector> Keys = Game.KeysByDistance(100000.0f);
		AActor* Requested = Terrain.SpawnScatterActor(Keys.Last());
		ASSERT_NE(Requested, nullptr);
		// A second request for the same key hands back the living actor instead of spawning
		// another.
		EXPECT_EQ(Terrain.SpawnScatterActor(Keys.Last()), Requested);
		FHitResult OnActor;
		OnActor.Actor = Requested;
		EXPECT_EQ(Terrain.SpawnScatterActorFromHit(OnActor), Requested);
		EXPECT_EQ(Terrain.SpawnScatterActorFromHit(FHitResult()), nullptr);
		EXPECT_EQ(Terrain.GetScatterActorCount(), 1);
		// Kept while the player is near, as near players keep theirs.
		Terrain.UpdateScatterActors();
		EXPECT_EQ(Terrain.GetScatterActor(Keys.Last()), Requested);

		// Moving X by 1000 leaves the loaded chunks, so there is no instance to stand in for.
		const FIntVector Unloaded(Keys[0].X + 1000, Keys[0].Y, 0);
		EXPECT_EQ(Terrain.SpawnScatterActor(Unloaded), nullptr);
		// The third part of a key is the rule index; this profile has rule 0 alone, so 1 names no
		// rule.
		EXPECT_EQ(Terrain.SpawnScatterActor(FIntVector(Keys[0].X, Keys[0].Y, 1)), nullptr);
		ASSERT_TRUE(Terrain.RemoveScatter(Keys[0]));
		EXPECT_EQ(Terrain.SpawnScatterActor(Keys[0]), nullptr);
		EXPECT_EQ(Terrain.GetScatterActorCount(), 1);
	}
}

// Checks which mesh is drawn for an actor rule: the rule's own mesh first, then the one of its
// actor class, and no instances if neither gives one.
TEST_F(ScatterActors, ActorRulesDrawTheMeshOfTheirActorClass)
{
	// An empty mesh will do, because the checks compare pointers and not shapes.
	UStaticMesh* RuleMesh = NewObject<UStaticMesh>();
	FTessaryScatterRule WithMesh = MakeActorRule(AScatterTestActor::StaticClass(), ETessaryScatterActorMode::OnRequest, 1.0f);
	WithMesh.Mesh = RuleMesh;
	FTessaryScatterRule FromClass = MakeActorRule(AScatterTestReplicatedActor::StaticClass(), ETessaryScatterActorMode::OnRequest, 1.0f);
	FromClass.SeedOffset = 4;
	FTessaryScatterRule Meshless = MakeActorRule(AScatterTestActor::StaticClass(), ETessaryScatterActorMode::OnRequest, 1.0f);
	Meshless.SeedOffset = 9;
	FTerrainWorld Game(PawnAt, APawn::StaticClass(),
		[&](ATessaryTerrain& Terrain) { Terrain.Profile->Scatter = {WithMesh, FromClass, Meshless}; });
	Game.TickUntilSettled();
	ATessaryTerrain& Terrain = *Game.Terrain;

	// Read from the class default object, so no actor has to be spawned to learn the mesh.
	UStaticMesh* ClassMesh = GetDefault<AScatterTestReplicatedActor>()->Look->GetStaticMesh();
	ASSERT_NE(ClassMesh, nullptr);
	EXPECT_EQ(Terrain.GetScatterMesh(0), RuleMesh);
	EXPECT_EQ(Terrain.GetScatterMesh(1), ClassMesh);
	EXPECT_EQ(Terrain.GetScatterMesh(2), nullptr);
	// Index 3 is one past the three rules and -1 lies before them; both must give null rather than
	// read outside the array.
	EXPECT_EQ(Terrain.GetScatterMesh(3), nullptr);
	EXPECT_EQ(Terrain.GetScatterMesh(-1), nullptr);

	int32 Drawn[3] = {0, 0, 0};
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain.Chunks)
	{
		for (int32 Rule = 0; Rule < 3; ++Rule)
		{
			const FTessaryChunkScatter& Scatter = Chunk.Value.Scatter[Rule];
			// Actor rules keep their placements for the actors, with or without instances.
			EXPECT_EQ(Scatter.Transforms.Num(), Scatter.Keys.Num());
			// The meshless rule has no component in a chunk, which is why its count must end at 0
			// while its placements are still kept.
			if (Scatter.Component)
			{
				++Drawn[Rule];
				EXPECT_EQ(Scatter.Component->GetStaticMesh(), Rule == 0 ? RuleMesh : ClassMesh);
			}
		}
	}
	EXPECT_GT(Drawn[0], 0);
	EXPECT_GT(Drawn[1], 0);
	EXPECT_EQ(Drawn[2], 0);
}

// Covers actors that die before SpawnScatterActor returns. The terrain must hand back null and
// leave no trace: no record, no announcement, a visible instance and no removal.
TEST_F(ScatterActors, AnActorThatDestroysItselfWhenToldItsKeyOrInItsConstructionIsNotRecorded)
{
	FActorWorld Game(MakeActorRule(AScatterTestReplicatedActor::StaticClass(), ETessaryScatterActorMode::OnRequest, 2500.0f));
	ATessaryTerrain& Terrain = *Game.Terrain;
	const FIntVector Key = Game.KeysByDistance(2500.0f)[0];
	// Loops over pointers to the two static flags, so each is set for a single spawn and cleared
	// before the other is tried.
	for (bool* bDestroy : {&AScatterTestActor::bDestroyWhenTold, &AScatterTestActor::bDestroyWhenConstructed})
	{
		*bDestroy = true;
		EXPECT_EQ(Terrain.SpawnScatterActor(Key), nullptr);
		*bDestroy = false;
		EXPECT_EQ(Terrain.GetScatterActorCount(), 0);
		EXPECT_TRUE(Game.Listener->Spawned.IsEmpty());
		EXPECT_TRUE(Terrain.IsScatterInstanceVisible(Key));
		// A death during spawning must not be mistaken for felling, or the key would be lost for
		// good.
		EXPECT_FALSE(Terrain.IsScatterRemoved(Key));
	}

	// The dying actors give the key's name to the next actor of the key.
	AActor* Next = Terrain.SpawnScatterActor(Key);
	ASSERT_NE(Next, nullptr);
	EXPECT_EQ(Next->GetFName().ToString(),
		FString::Printf(TEXT("TessaryScatter_S%u_R0_X%d_Y%d"), static_cast<uint32>(Terrain.Seed), Key.X, Key.Y));

	// An object that is not a dying actor keeps the name, and the actor of the key is named by the engine.
	const FIntVector Other = Game.KeysByDistance(2500.0f)[1];
	const FName OthersName(*FString::Printf(TEXT("TessaryScatter_S%u_R0_X%d_Y%d"), static_cast<uint32>(Terrain.Seed), Other.X, Other.Y));
	// Created in the terrain's level, where spawned actors also live, because names clash only
	// within the same outer object.
	UObject* Squatter = NewObject<UScatterTestListener>(Terrain.GetLevel(), OthersName);
	AActor* Renamed = Terrain.SpawnScatterActor(Other);
	ASSERT_NE(Renamed, nullptr);
	EXPECT_NE(Renamed->GetFName(), OthersName);
	EXPECT_EQ(Squatter->GetFName(), OthersName);
	// The record goes by key and not by name, so the actor is still found under its key.
	EXPECT_EQ(Terrain.GetScatterActor(Other), Renamed);
}

TEST_F(ScatterActors, KeepFunctionsAreCalledByNameOnlyWhenTheyTakeNothingAndReturnABool)
{
	FActorWorld Game(MakeActorRule(AScatterTestActor::StaticClass(), ETessaryScatterActorMode::OnRequest, 1.0f));
	// Spawned directly rather than through a rule, since the function under test is static and
	// needs nothing but an object and a name.
	AScatterTestActor* Actor = Game.World->SpawnActor<AScatterTestActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	struct FCase
	{
		UObject* Object;
		const TCHAR* Function;
		bool bDepleted;
		// 1 and 0 are the bool the function returned; -1 means that nothing was called.
		int32 Expected;
	};
	const FCase Cases[] = {
		{Actor, TEXT("IsDepleted"), true, 1},
		{Actor, TEXT("IsDepleted"), false, 0},
		{Actor, TEXT("IsDepletedBy"), true, -1},
		{Actor, TEXT("CountDepleted"), true, -1},
		{Actor, TEXT("NoSuchFunction"), true, -1},
		{nullptr, TEXT("IsDepleted"), true, -1},
	};
	for (const FCase& Case : Cases)
	{
		// The flag is true in the cases that expect -1, so -1 cannot be confused with a function
		// that ran and reported false.
		Actor->bDepleted = Case.bDepleted;
		EXPECT_EQ(ATessaryTerrain::CallBoolFunctionByName(Case.Object, FName(Case.Function)), Case.Expected) << TCHAR_TO_UTF8(Case.Function);
	}
}
