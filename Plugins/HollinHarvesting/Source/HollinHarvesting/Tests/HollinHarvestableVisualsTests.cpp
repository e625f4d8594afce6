/*
 * Checks what players see and hear of a harvestable: falling, stumps, swapped meshes, regrowth,
 * hit wobble, sounds and particles. Meshes with known bounds are built in memory, and a
 * process-wide log of played effects takes the place of watching and listening. Tests trigger a
 * hit, a load or a replicated state, advance the world, and read mesh visibility, transform and
 * the component's tick, which is on only while something moves. The same changes are also tried on
 * a dedicated server and on a simulated client, where fewer or later visuals are expected.
 */
#include "HollinHarvestSettings.h"
#include "HollinHarvestableComponent.h"
#include "HollinTestFeatures.h"
#include "HollinTestPrinters.h"
#include "HollinTestWorld.h"

#include "Engine/PlayedEffectsLog.h"
#include "Engine/StaticMesh.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundBase.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// A mesh whose bounds are the box Min..Max.
	UStaticMesh* MakeBoxMesh(const FVector& Min, const FVector& Max)
	{
		UStaticMesh* Mesh = NewObject<UStaticMesh>();
		FStaticMeshGeometry Geometry;
		// Two opposite corners are enough to span the box; the third point only completes a
		// triangle, so that the mesh has valid geometry.
		Geometry.Positions = {Min, Max, FVector(Max.X, Min.Y, Min.Z)};
		Geometry.Normals = {FVector(0.0f, 0.0f, 1.0f), FVector(0.0f, 0.0f, 1.0f), FVector(0.0f, 0.0f, 1.0f)};
		Geometry.UVs = {FVector2D(0.0f, 0.0f), FVector2D(1.0f, 1.0f), FVector2D(1.0f, 0.0f)};
		Geometry.Indices = {0, 1, 2};
		FStaticMeshSection Section;
		Section.NumTriangles = 1;
		Geometry.Sections.Add(Section);
		Mesh->SetGeometry(MoveTemp(Geometry), {NAME_None});
		return Mesh;
	}

	// Matches kind and asset together, so other effects in the shared log do not disturb the
	// count. The comparison adds 1 or 0.
	int32 CountEffects(FPlayedEffect::EKind Kind, const UObject* Asset)
	{
		int32 Count = 0;
		for (const FPlayedEffect& Effect : FPlayedEffectsLog::Get().GetEffects())
		{
			Count += Effect.Kind == Kind && Effect.Asset == Asset;
		}
		return Count;
	}

	// Recognises the stump by its name prefix and returns null as long as the actor has none.
	UStaticMeshComponent* FindStump(const AActor* Actor)
	{
		for (UActorComponent* Component : Actor->GetOwnedComponents())
		{
			if (Component->GetName().StartsWith(TEXT("HollinStump")))
			{
				return Cast<UStaticMeshComponent>(Component);
			}
		}
		return nullptr;
	}

	// What the net driver does on a client: writes the replicated state, then calls its notification with the old one.
	void ReceiveState(UHollinHarvestableComponent* Harvestable, bool bDepleted, float Health)
	{
		// Reaches the state and its notification by name through reflection. A failed assertion
		// here leaves only this helper, not the test that called it.
		const FStructProperty* StateProperty = CastField<FStructProperty>(Harvestable->GetClass()->FindPropertyByName(FName(TEXT("State"))));
		ASSERT_NE(StateProperty, nullptr);
		FHollinHarvestableRepState* State = StateProperty->ContainerPtrToValuePtr<FHollinHarvestableRepState>(Harvestable);
		// Copied before the new values are written, because the notification compares against the
		// old state.
		const FHollinHarvestableRepState Old = *State;
		State->bDepleted = bDepleted;
		State->Health = Health;

		UFunction* Notify = Harvestable->FindFunction(FName(TEXT("OnRep_State")));
		ASSERT_NE(Notify, nullptr);
		TArray<uint8> Parameters;
		// At least one byte, so that there is a buffer even for a function without parameters.
		Parameters.SetNumZeroed(FMath::Max<int32>(Notify->ParmsSize, 1));
		Notify->InitializeParms(Parameters.GetData());
		// Its one parameter is the old state.
		const TFieldIterator<FProperty> OldStateParameter(Notify);
		ASSERT_TRUE(OldStateParameter);
		*OldStateParameter->ContainerPtrToValuePtr<FHollinHarvestableRepState>(Parameters.GetData()) = Old;
		// The notification runs inside this call, so its immediate effects can be checked as soon
		// as the helper returns. The parameters are destroyed only afterwards.
		Harvestable->ProcessEvent(Notify, Parameters.GetData());
		Notify->DestroyParms(Parameters.GetData());
	}

	class HollinHarvestableVisuals : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The log outlives each test, so entries from an earlier one would otherwise be
			// counted here.
			FPlayedEffectsLog::Get().Reset();
			Trunk = MakeBoxMesh(FVector(-50.0f, -50.0f, 0.0f), FVector(50.0f, 50.0f, 400.0f));
			// The garbage collector does not see plain pointers in a test fixture, so each asset
			// is rooted until TearDown.
			Trunk->AddToRoot();
			Stump = MakeBoxMesh(FVector(-40.0f, -40.0f, 0.0f), FVector(40.0f, 40.0f, 30.0f));
			Stump->AddToRoot();
			Sound = NewObject<USoundBase>();
			Sound->AddToRoot();
			Effect = NewObject<UParticleSystem>();
			Effect->AddToRoot();
		}

		void TearDown() override
		{
			for (UObject* Object : TArray<UObject*>{Trunk, Stump, Sound, Effect})
			{
				Object->RemoveFromRoot();
			}
		}

		// Gives the tree its trunk and stump first and calls Configure last, so a test can
		// override either default, such as by clearing DepletedMesh. Listener then follows the
		// newest tree only.
		AHollinTestTarget* SpawnTree(const TFunction<void(FHollinHarvestDefinition&)>& Configure)
		{
			AHollinTestTarget* Tree = Test.SpawnTarget([this, &Configure](AHollinTestTarget& Spawned)
				{
					Spawned.Mesh->SetStaticMesh(Trunk);
					Spawned.Harvestable->Settings.DepletedMesh = Stump;
					Configure(Spawned.Harvestable->Settings);
				},
				FVector(300.0f, 0.0f, 20.0f));
			Listener = NewObject<UHollinTestListener>(Tree);
			Listener->Listen(Tree->Harvestable);
			return Tree;
		}

		// One hit of 1000, far above the default health of 100. The harvester stands at X 0 and
		// the tree at X 300, so away from the harvester means toward positive X.
		void Fell(AHollinTestTarget* Tree)
		{
			TArray<FHollinHarvestItemAmount> Yields;
			EHollinHarvestToolCheck Result;
			FHollinHarvestTool Axe;
			Axe.Damage = 1000.0f;
			Tree->Harvestable->ApplyHarvestHit(Axe, Harvester, FVector(250.0f, 0.0f, 100.0f), Yields, Result);
		}

		FHollinTestWorld Test;
		AActor* Harvester = Test.SpawnHarvester(FVector(0.0f, 0.0f, 20.0f));
		UStaticMesh* Trunk = nullptr;
		UStaticMesh* Stump = nullptr;
		USoundBase* Sound = nullptr;
		UParticleSystem* Effect = nullptr;
		UHollinTestListener* Listener = nullptr;
	};
}

TEST_F(HollinHarvestableVisuals, FellingFallsAwayFromTheHarvesterOntoAStumpAndSinks)
{
	AHollinTestTarget* Tree = SpawnTree([this](FHollinHarvestDefinition& Definition)
		{
			Definition.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
			Definition.Feedback.DepletedSound = Sound;
			Definition.Feedback.DepletedEffect = Effect;
			Definition.RespawnSeconds = 10.0f;
		});
	// The transform before anything moves; the tree has to return to it after falling and again
	// after regrowing.
	const FTransform Rest = Tree->Mesh->GetComponentTransform();
	Fell(Tree);
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::Sound, Sound), 1);
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::Emitter, Effect), 1);
	EXPECT_EQ(Listener->Depleted, 1);
	// The tree stays visible while it falls, without collision; the stump stands at its foot.
	EXPECT_TRUE(Tree->Mesh->IsVisible());
	EXPECT_EQ(Tree->Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	// The tick runs only for the animation, so it tells whether the tree is still moving.
	EXPECT_TRUE(Tree->Harvestable->IsComponentTickEnabled());
	UStaticMeshComponent* StumpComponent = FindStump(Tree);
	ASSERT_NE(StumpComponent, nullptr);
	EXPECT_EQ(StumpComponent->GetStaticMesh(), Stump);
	EXPECT_TRUE(StumpComponent->IsVisible());
	EXPECT_TRUE(StumpComponent->GetComponentLocation().Equals(FVector(300.0f, 0.0f, 20.0f), 1e-3f));
	EXPECT_EQ(StumpComponent->GetCollisionProfileName(), Tree->Mesh->GetCollisionProfileName());

	Test.Advance(1.6f);
	// Fallen away from the harvester, about the foot of the trunk, which stays where it was.
	EXPECT_GT(Tree->Mesh->GetUpVector().X, 0.99f);
	EXPECT_TRUE(Tree->Mesh->GetComponentLocation().Equals(Rest.GetLocation(), 0.5f));

	// By now the tree has sunk and is hidden. Its transform is already restored while nobody can
	// see it, so the respawn starts from the right place.
	Test.Advance(3.0f);
	EXPECT_FALSE(Tree->Mesh->IsVisible());
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
	EXPECT_TRUE(Tree->Mesh->GetComponentTransform().Equals(Rest, 1e-3f));
	EXPECT_TRUE(StumpComponent->IsVisible());

	// Goes frame by frame to stop on the very frame of the respawn, while the tree is still small.
	// A longer advance could miss the regrowth, and the limit of 400 keeps a missing respawn from
	// looping forever.
	for (int32 Frame = 0; Frame < 400 && Tree->Harvestable->IsDepleted(); ++Frame)
	{
		Test.Tick();
	}
	EXPECT_FALSE(Tree->Harvestable->IsDepleted());
	EXPECT_EQ(Listener->Respawned, 1);
	EXPECT_FALSE(StumpComponent->IsVisible());
	EXPECT_EQ(StumpComponent->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_TRUE(Tree->Mesh->IsVisible());
	EXPECT_NE(Tree->Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	// Regrowing from its foot.
	EXPECT_LT(Tree->Mesh->GetComponentScale().Z, 0.5f);
	// Long enough for the regrowth to finish, after which the tree has its full size and stops
	// ticking.
	Test.Advance(0.7f);
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
	EXPECT_TRUE(Tree->Mesh->GetComponentTransform().Equals(Rest, 1e-3f));
	// Respawning plays nothing.
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::Sound, Sound), 1);
}

TEST_F(HollinHarvestableVisuals, LoadedDepletionShowsAtOnceWithoutEffects)
{
	AHollinTestTarget* Tree = SpawnTree([this](FHollinHarvestDefinition& Definition)
		{
			Definition.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
			Definition.Feedback.DepletedSound = Sound;
			Definition.Motion.RespawnGrowSeconds = 0.0f;
		});
	FHollinHarvestableSaveData Depleted;
	Depleted.bDepleted = true;
	// Goes straight to the final look: trunk hidden, stump standing, no fall and no sound, since
	// the depletion happened in an earlier session.
	Tree->Harvestable->LoadSaveData(Depleted);
	EXPECT_FALSE(Tree->Mesh->IsVisible());
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
	ASSERT_NE(FindStump(Tree), nullptr);
	EXPECT_TRUE(FindStump(Tree)->IsVisible());
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::Sound, Sound), 0);

	// Without a regrow time the respawned tree is whole at once.
	Tree->Harvestable->Respawn();
	EXPECT_TRUE(Tree->Mesh->IsVisible());
	EXPECT_EQ(Tree->Mesh->GetComponentScale(), FVector(1.0f, 1.0f, 1.0f));
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
}

TEST_F(HollinHarvestableVisuals, SwappedMeshComesBackOnRespawnAndWithoutAMeshTheTargetHides)
{
	AHollinTestTarget* Rock = SpawnTree([](FHollinHarvestDefinition& Definition)
		{ Definition.DepletedBehavior = EHollinHarvestDepletedBehavior::SwapMesh; });
	Fell(Rock);
	// The same component shows the other mesh and stays visible; no separate stump is involved.
	EXPECT_EQ(Rock->Mesh->GetStaticMesh(), Stump);
	EXPECT_TRUE(Rock->Mesh->IsVisible());
	Rock->Harvestable->Respawn();
	EXPECT_EQ(Rock->Mesh->GetStaticMesh(), Trunk);
	EXPECT_EQ(Listener->Respawned, 1);

	AHollinTestTarget* Bare = SpawnTree([](FHollinHarvestDefinition& Definition)
		{
			Definition.DepletedBehavior = EHollinHarvestDepletedBehavior::SwapMesh;
			// Undoes the stump set by SpawnTree. With nothing to swap to, the target keeps its
			// trunk mesh and is hidden instead.
			Definition.DepletedMesh = nullptr;
		});
	Fell(Bare);
	EXPECT_EQ(Bare->Mesh->GetStaticMesh(), Trunk);
	EXPECT_FALSE(Bare->Mesh->IsVisible());
}

TEST_F(HollinHarvestableVisuals, HitsPlayFeedbackAndWobbleUntilTheSpringRests)
{
	AHollinTestTarget* Tree = SpawnTree([this](FHollinHarvestDefinition& Definition)
		{
			Definition.Feedback.HitSound = Sound;
			Definition.Feedback.HitEffect = Effect;
			// A scale of 0 would make the effect invisible; it is raised to 0.01, as checked
			// below.
			Definition.Feedback.HitEffectScale = 0.0f;
		});
	const FTransform Rest = Tree->Mesh->GetComponentTransform();
	Tree->Harvestable->PlayHitFeedback(FVector(250.0f, 0.0f, 100.0f), FVector(1.0f, 0.0f, 0.0f), Harvester, false);
	// The sound is logged before the particle effect, which is why the effect is read at index 1.
	// The assertion guards that access.
	ASSERT_EQ(FPlayedEffectsLog::Get().GetEffects().Num(), 2);
	const FPlayedEffect& Played = FPlayedEffectsLog::Get().GetEffects()[1];
	EXPECT_EQ(Played.Asset, Effect);
	EXPECT_FLOAT_EQ(Played.Scale, 0.01f);
	// The effect faces back toward the harvester.
	EXPECT_NEAR(FMath::Abs(Played.Rotation.Yaw), 180.0f, 1e-3f);
	EXPECT_TRUE(Tree->Harvestable->IsComponentTickEnabled());

	Test.Tick();
	// The first frame already leans along the hit direction, toward positive X.
	EXPECT_GT(Tree->Mesh->GetUpVector().X, 0.0f);
	// The spring has to end exactly at rest and switch the tick off; a remainder would shift the
	// tree a little with every hit.
	Test.Advance(3.0f);
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
	EXPECT_TRUE(Tree->Mesh->GetComponentTransform().Equals(Rest, 1e-4f));

	{
		// With hit feedback off, the call must neither log an effect nor start the wobble, so the
		// total stays at 2.
		const FHollinScopedFeature NoHitFeedback(&FHollinHarvestFeatures::bHitFeedback, false);
		Tree->Harvestable->PlayHitFeedback(FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), Harvester, false);
	}
	EXPECT_EQ(FPlayedEffectsLog::Get().GetEffects().Num(), 2);
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
}

TEST_F(HollinHarvestableVisuals, APredictedHitIsNotShownAgainByTheAuthoritysEcho)
{
	AHollinTestTarget* Tree = SpawnTree([this](FHollinHarvestDefinition& Definition) { Definition.Feedback.HitSound = Sound; });
	// The last argument marks the feedback as predicted: it plays now, and the next confirmed hit
	// is expected to be its echo.
	Tree->Harvestable->PlayHitFeedback(FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), Harvester, true);
	FHollinHarvestTool Axe;
	TArray<FHollinHarvestItemAmount> Yields;
	EHollinHarvestToolCheck Result;
	Tree->Harvestable->ApplyHarvestHit(Axe, Harvester, FVector::ZeroVector, Yields, Result);
	// Still one sound, although the hit itself was counted. The prediction covers a single echo,
	// so the second hit plays again and makes 2.
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::Sound, Sound), 1);
	EXPECT_EQ(Listener->Hits, 1);
	Tree->Harvestable->ApplyHarvestHit(Axe, Harvester, FVector::ZeroVector, Yields, Result);
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::Sound, Sound), 2);
}

TEST_F(HollinHarvestableVisuals, ProjectDefaultSoundsOnlyWhereTheFeedbackAllowsThem)
{
	// These are the class defaults shared by the whole process, so the sound is taken out again at
	// the end of the test.
	UHollinHarvestSettings* Settings = GetMutableDefault<UHollinHarvestSettings>();
	Settings->DefaultHitSound = Sound;
	FHollinHarvestFeedback Feedback;
	EXPECT_EQ(Feedback.ResolveHitSound(), Sound);
	// Without the project defaults an unset sound stays unset. A sound of its own is used either
	// way.
	Feedback.bUseProjectDefaults = false;
	EXPECT_EQ(Feedback.ResolveHitSound(), nullptr);
	USoundBase* Own = NewObject<USoundBase>();
	Feedback.HitSound = Own;
	EXPECT_EQ(Feedback.ResolveHitSound(), Own);
	EXPECT_EQ(Feedback.ResolveHitEffect(), nullptr);
	Settings->DefaultHitSound = nullptr;
}

TEST_F(HollinHarvestableVisuals, ADedicatedServerShowsTheStateButPlaysAndAnimatesNothing)
{
	// Set before spawning, so that the target begins play as it would on a dedicated server.
	Test.World->SetNetMode(NM_DedicatedServer);
	AHollinTestTarget* Tree = SpawnTree([this](FHollinHarvestDefinition& Definition)
		{
			Definition.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
			Definition.Feedback.HitSound = Sound;
			Definition.Feedback.DepletedSound = Sound;
		});
	Tree->Harvestable->PlayHitFeedback(FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), Harvester, false);
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
	Fell(Tree);
	EXPECT_EQ(FPlayedEffectsLog::Get().GetEffects().Num(), 0);
	// Hidden at once instead of falling first, since no animation runs here. The stump still
	// appears, as it is part of the depleted state.
	EXPECT_FALSE(Tree->Mesh->IsVisible());
	EXPECT_FALSE(Tree->Harvestable->IsComponentTickEnabled());
	ASSERT_NE(FindStump(Tree), nullptr);
	EXPECT_TRUE(FindStump(Tree)->IsVisible());
	Tree->Harvestable->Respawn();
	EXPECT_TRUE(Tree->Mesh->IsVisible());
	// Full size straight after the respawn: regrowth is skipped as well.
	EXPECT_EQ(Tree->Mesh->GetComponentScale(), FVector(1.0f, 1.0f, 1.0f));
}

// A depletion that arrives by replication before its multicast is shown a moment later, without effects.
TEST_F(HollinHarvestableVisuals, AClientShowsAReplicatedDepletionEvenWithoutItsMulticast)
{
	AHollinTestTarget* Tree = Test.SpawnTarget([this](AHollinTestTarget& Spawned)
		{
			// The role is set before begin-play, so the target acts as a client's copy from the
			// start.
			Spawned.SetRole(ROLE_SimulatedProxy);
			Spawned.Mesh->SetStaticMesh(Trunk);
			Spawned.Harvestable->Settings.Feedback.DepletedSound = Sound;
		});
	Listener = NewObject<UHollinTestListener>(Tree);
	Listener->Listen(Tree->Harvestable);
	EXPECT_EQ(Tree->Harvestable->GetHealth(), 100.0f);

	ReceiveState(Tree->Harvestable, true, 0.0f);
	EXPECT_EQ(Listener->HealthChanged, 1);
	// Only the health change is reported at first. The tree stays visible for a moment, to give
	// the multicast a chance to arrive and show the depletion with its effects.
	EXPECT_TRUE(Tree->Mesh->IsVisible());
	// Slightly longer than that wait. The depletion is then shown and reported, but silently.
	Test.Advance(0.35f);
	EXPECT_FALSE(Tree->Mesh->IsVisible());
	EXPECT_EQ(Listener->Depleted, 1);
	EXPECT_EQ(CountEffects(FPlayedEffect::EKind::Sound, Sound), 0);

	ReceiveState(Tree->Harvestable, false, 100.0f);
	// A respawn needs no such wait and shows at once.
	EXPECT_TRUE(Tree->Mesh->IsVisible());
	EXPECT_EQ(Listener->Respawned, 1);
	// A depletion that is over before the moment passes is never shown.
	ReceiveState(Tree->Harvestable, true, 0.0f);
	ReceiveState(Tree->Harvestable, false, 100.0f);
	Test.Advance(0.5f);
	EXPECT_TRUE(Tree->Mesh->IsVisible());
	// Still 1 from the first depletion: the respawn cancelled the second one before it was due to
	// be shown.
	EXPECT_EQ(Listener->Depleted, 1);
}
