/*
 * Drives a foliage manager in a single world and checks what a player would see and hear. A
 * depleted instance is hidden by zero scale, while falls, regrowth and wobbles play on pooled
 * proxy components that are released when the motion ends. Hit and Fell take the full damage path,
 * whereas ApplyInstanceState and PlayInstanceHitFeedback go straight to the visuals. Test.Advance
 * moves time on, and sounds are counted from a log shared by the whole process.
 */
#include "HollinFoliageTestSupport.h"
#include "HollinTestFeatures.h"
#include "HollinTestPrinters.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/PlayedEffectsLog.h"
#include "Sound/SoundBase.h"

#include <gtest/gtest.h>

using namespace HollinFoliageTest;

namespace
{
	class HollinFoliageVisuals : public FHollinFoliageFixture
	{
	protected:
		void SetUp() override
		{
			FHollinFoliageFixture::SetUp();
			// The log is a singleton, so sounds from an earlier test would otherwise be counted
			// here.
			FPlayedEffectsLog::Get().Reset();
			HitSound = NewObject<USoundBase>();
			// Both sounds are rooted because raw fixture pointers do not keep them from being
			// collected.
			HitSound->AddToRoot();
			DepletedSound = NewObject<USoundBase>();
			DepletedSound->AddToRoot();
			Type().Settings.Feedback.HitSound = HitSound;
			Type().Settings.Feedback.DepletedSound = DepletedSound;
			// Instance 1 stands at (1500, 0, 0), so the harvester is 300 units from it on the -Y
			// side and it should fall toward +Y.
			Harvester = Test.SpawnHarvester(FVector(1500.0f, -300.0f, 0.0f));
		}

		void TearDown() override
		{
			HitSound->RemoveFromRoot();
			DepletedSound->RemoveFromRoot();
			FHollinFoliageFixture::TearDown();
		}

		static int32 CountSounds(const USoundBase* Sound)
		{
			int32 Count = 0;
			for (const FPlayedEffect& Effect : FPlayedEffectsLog::Get().GetEffects())
			{
				// The comparison adds 1 or 0, and matching by pointer tells the two sounds apart.
				Count += Effect.Kind == FPlayedEffect::EKind::Sound && Effect.Asset == Sound;
			}
			return Count;
		}

		// Gives null when the instance has no proxy. The result points into the manager's list, so
		// look it up again after a hit, a respawn or an advance.
		const FHollinFoliageProxy* ProxyOf(int32 Index) const
		{
			return Manager->GetProxies().FindByPredicate([this, Index](const FHollinFoliageProxy& Proxy)
				{ return Proxy.Mesh.Get() == Forest->Trees && Proxy.InstanceIndex == Index; });
		}

		// Takes the ordinary hit path with enough damage to deplete at one blow, so it plays the
		// hit sound as well as the depleted one.
		void Fell(int32 Index) { Hit(Index, 1000.0f, nullptr, nullptr, Harvester); }

		USoundBase* HitSound = nullptr;
		USoundBase* DepletedSound = nullptr;
		AActor* Harvester = nullptr;
	};
}

TEST_F(HollinFoliageVisuals, ADepletedInstanceIsScaledAwayInPlaceAndShownAgainOnRespawn)
{
	Type().Settings.Motion.RespawnGrowSeconds = 0.0f;
	Fell(1);
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector::ZeroVector);
	EXPECT_EQ(InstanceScale(Forest->Trees, 2), FVector(1.0f, 1.0f, 1.0f));
	// The instance is kept rather than removed, since removal would change the indices by which
	// the others are known.
	EXPECT_EQ(Forest->Trees->GetInstanceCount(), 4);
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	EXPECT_EQ(CountSounds(DepletedSound), 1);
	// The reported transform is the rest placement, not the zero scale that hides the instance.
	FTransform Shown;
	ASSERT_TRUE(Manager->GetInstanceWorldTransform(Forest->Trees, 1, Shown));
	EXPECT_EQ(Shown.GetLocation(), FVector(1500.0f, 0.0f, 0.0f));
	EXPECT_EQ(Shown.GetScale3D(), FVector(1.0f, 1.0f, 1.0f));

	// The state changes once: a second depletion shows nothing and tells nobody.
	Manager->ApplyInstanceState(Forest->Trees, 1, true, true, FVector(1.0f, 0.0f, 0.0f), nullptr);
	EXPECT_EQ(CountSounds(DepletedSound), 1);
	EXPECT_EQ(Listener->Count(TEXT("Depleted")), 1);

	Manager->RespawnInstance(Forest->Trees, 1);
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	// The instance is already shown, so this repeated respawn raises no second event.
	Manager->ApplyInstanceState(Forest->Trees, 1, false, true, FVector(1.0f, 0.0f, 0.0f), nullptr);
	EXPECT_EQ(Listener->Count(TEXT("Respawned")), 1);
}

TEST_F(HollinFoliageVisuals, AFelledInstanceFallsAwayFromTheHarvesterOnAProxyAndStaysHidden)
{
	Type().Settings.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
	Fell(1);
	const FHollinFoliageProxy* Proxy = ProxyOf(1);
	ASSERT_NE(Proxy, nullptr);
	// Kept across the advance below: the component outlives its proxy entry and is hidden, not
	// destroyed, on release.
	UStaticMeshComponent* Component = Proxy->ProxyComponent.Get();
	ASSERT_NE(Component, nullptr);
	EXPECT_EQ(Proxy->MotionState.Phase, EHollinHarvestMotionPhase::Falling);
	// From the harvester to the tree is (0, 300, 0), which normalizes to (0, 1, 0).
	EXPECT_TRUE(Proxy->MotionState.FallAxis.Equals(FVector(0.0f, 1.0f, 0.0f), 1e-5f));
	EXPECT_EQ(Component->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_TRUE(Component->IsVisible());
	EXPECT_EQ(Component->GetStaticMesh(), Mesh);
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector::ZeroVector);
	EXPECT_TRUE(Manager->IsActorTickEnabled());
	EXPECT_EQ(Proxy->MotionPivot, FVector(0.0f, 0.0f, 0.0f));
	EXPECT_EQ(Proxy->SinkDepth, 25.0f);

	// The default motion takes about 4.35 seconds from the start of the fall until the tree is
	// sunk, so 8 seconds is ample.
	Test.Advance(8.0f);
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	EXPECT_FALSE(Component->IsVisible());
	// With no proxy left to move, the manager stops ticking.
	EXPECT_FALSE(Manager->IsActorTickEnabled());
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector::ZeroVector);
}

TEST_F(HollinFoliageVisuals, ARespawnCutsAFallShortAndRegrowsFromNothingOnThePooledProxy)
{
	Type().Settings.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
	Fell(1);
	// The component is remembered by itself because the proxy entry is gone once the respawn ends
	// the fall.
	const TWeakObjectPtr<UStaticMeshComponent> FallProxy = ProxyOf(1)->ProxyComponent;
	Test.Advance(0.5f);
	Manager->RespawnInstance(Forest->Trees, 1);
	const FHollinFoliageProxy* Regrow = ProxyOf(1);
	ASSERT_NE(Regrow, nullptr);
	EXPECT_EQ(Manager->GetProxies().Num(), 1);
	EXPECT_EQ(Regrow->ProxyComponent, FallProxy) << "the released proxy is used again";
	EXPECT_EQ(Regrow->MotionState.Phase, EHollinHarvestMotionPhase::Regrowing);
	// Unlike a falling tree, a regrowing one can be found by traces.
	EXPECT_EQ(Regrow->ProxyComponent->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
	EXPECT_LT(Regrow->ProxyComponent->GetComponentTransform().GetScale3D().Z, 0.1f);
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector::ZeroVector) << "the proxy stands in for it";

	Test.Advance(2.0f);
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector(1.0f, 1.0f, 1.0f));
}

TEST_F(HollinFoliageVisuals, HitsWobbleOneProxyAndAHiddenInstanceOnlySounds)
{
	Hit(2, 10.0f, nullptr, nullptr, Harvester);
	const FHollinFoliageProxy* Proxy = ProxyOf(2);
	ASSERT_NE(Proxy, nullptr);
	const TWeakObjectPtr<UStaticMeshComponent> First = Proxy->ProxyComponent;
	// Copied before the second hit, which changes the same motion state; the sign depends on
	// direction, so sizes are compared.
	const float FirstKick = FMath::Abs(Proxy->MotionState.WobbleVelocity);
	EXPECT_GT(FirstKick, 0.0f);
	Hit(2, 10.0f, nullptr, nullptr, Harvester);
	EXPECT_EQ(Manager->GetProxies().Num(), 1);
	EXPECT_EQ(ProxyOf(2)->ProxyComponent, First);
	EXPECT_GT(FMath::Abs(ProxyOf(2)->MotionState.WobbleVelocity), FirstKick);
	EXPECT_EQ(CountSounds(HitSound), 2);
	EXPECT_EQ(First->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);

	Test.Advance(6.0f);
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	EXPECT_EQ(InstanceScale(Forest->Trees, 2), FVector(1.0f, 1.0f, 1.0f));

	Type().Settings.Motion.RespawnGrowSeconds = 0.0f;
	Fell(3);
	Manager->PlayInstanceHitFeedback(Forest->Trees, 3, FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), Harvester, false);
	// Two hits on instance 2, the felling blow on 3 and this direct call make four sounds.
	EXPECT_EQ(CountSounds(HitSound), 4);
	EXPECT_EQ(ProxyOf(3), nullptr);
}

TEST_F(HollinFoliageVisuals, InstanceHitFeedbackIgnoresTheProjectSwitch)
{
	const FHollinScopedFeature NoFeedback(&FHollinHarvestFeatures::bHitFeedback, false);
	Hit(0, 10.0f, nullptr, nullptr, Harvester);
	// The switch is off, yet the hit still sounds and wobbles, so instance feedback does not
	// consult it.
	EXPECT_EQ(CountSounds(HitSound), 1);
	EXPECT_NE(ProxyOf(0), nullptr);
}

TEST_F(HollinFoliageVisuals, APredictedHitIsNotShownAgainByAnEchoWithinASecond)
{
	// The last argument marks the feedback as predicted: it plays at once and mutes the echo of
	// the same hit.
	Manager->PlayInstanceHitFeedback(Forest->Trees, 0, FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), Harvester, true);
	EXPECT_EQ(CountSounds(HitSound), 1);
	Hit(0, 10.0f, nullptr, nullptr, Harvester);
	EXPECT_EQ(CountSounds(HitSound), 1);
	EXPECT_EQ(Listener->Count(TEXT("Hit")), 1) << "the event still comes";

	Manager->PlayInstanceHitFeedback(Forest->Trees, 0, FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), Harvester, true);
	// Just past the one second window, so the next hit is no longer taken for an echo. The count
	// goes from 1 to 2 with the prediction and to 3 with the hit.
	Test.Advance(1.05f);
	Hit(0, 10.0f, nullptr, nullptr, Harvester);
	EXPECT_EQ(CountSounds(HitSound), 3);
}

TEST_F(HollinFoliageVisuals, ADedicatedServerHidesAndShowsWithoutProxiesOrSounds)
{
	Test.World->SetNetMode(NM_DedicatedServer);
	Type().Settings.DepletedBehavior = EHollinHarvestDepletedBehavior::FallOver;
	Hit(1, 10.0f, nullptr, nullptr, Harvester);
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	Fell(1);
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector::ZeroVector);
	Manager->RespawnInstance(Forest->Trees, 1);
	EXPECT_EQ(Manager->GetProxies().Num(), 0);
	// Full scale returns at once, without the growing time a world with visuals would need.
	EXPECT_EQ(InstanceScale(Forest->Trees, 1), FVector(1.0f, 1.0f, 1.0f));
	EXPECT_EQ(FPlayedEffectsLog::Get().GetEffects().Num(), 0);
	EXPECT_EQ(Listener->Count(TEXT("Depleted")), 1);
	EXPECT_EQ(Listener->Count(TEXT("Respawned")), 1);
	// The checks above do not stop the test on failure, so the net mode is restored before
	// teardown in either case.
	Test.World->SetNetMode(NM_Standalone);
}

TEST_F(HollinFoliageVisuals, ReconcilingShowsAStaleHiddenInstanceEvenBesideAnItemItCannotShow)
{
	Type().Settings.Motion.RespawnGrowSeconds = 0.0f;
	Manager->DepleteInstance(Forest->Trees, 3, nullptr);
	// Shows the instance again while its item still says depleted, leaving the item and the
	// visuals at odds.
	Manager->ApplyInstanceState(Forest->Trees, 3, false, false, FVector(1.0f, 0.0f, 0.0f), nullptr);
	// The item now names an instance this component does not have, as on a client whose copy has fewer.
	Forest->Trees->RemoveInstance(3);
	Manager->ApplyInstanceState(Forest->Trees, 0, true, false, FVector(1.0f, 0.0f, 0.0f), nullptr);
	// There is now one item, for 3, and one hidden instance, 0. Comparing their numbers would find
	// 1 and 1 and mend nothing, so the indices themselves must be compared.
	Manager->ReconcileInstanceVisuals();
	EXPECT_EQ(InstanceScale(Forest->Trees, 0), FVector(1.0f, 1.0f, 1.0f));
}
