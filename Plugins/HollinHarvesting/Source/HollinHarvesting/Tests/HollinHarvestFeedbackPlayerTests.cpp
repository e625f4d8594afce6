/*
 * Checks how one call for harvest feedback turns into played sounds and effects, and when it plays
 * nothing. Each test calls HollinPlayHarvestFeedback and then reads FPlayedEffectsLog, which
 * records kind, asset, location, rotation and scale. The log is shared by the whole process, so it
 * has to be emptied before each call that is judged by itself.
 */
#include "HollinHarvestFeedbackPlayer.h"
#include "HollinTestWorld.h"

#include "Containers/StringConv.h"
#include "Engine/PlayedEffectsLog.h"
#include "NiagaraSystem.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundBase.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
	class HollinHarvestFeedbackPlayer : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Entries left by an earlier test would upset the counts; TearDown empties the log
			// again for whatever runs next.
			FPlayedEffectsLog::Get().Reset();
			// Created first, because it becomes the outer of the three assets.
			Context = Test.SpawnHarvester(FVector::ZeroVector);
			Sound = NewObject<USoundBase>(Context);
			Emitter = NewObject<UParticleSystem>(Context);
			System = NewObject<UNiagaraSystem>(Context);
		}

		void TearDown() override { FPlayedEffectsLog::Get().Reset(); }

		FHollinTestWorld Test;
		AActor* Context = nullptr;
		USoundBase* Sound = nullptr;
		UParticleSystem* Emitter = nullptr;
		UNiagaraSystem* System = nullptr;
	};
}

TEST_F(HollinHarvestFeedbackPlayer, EffectsFaceTheirDirectionAtAClampedScale)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FCase
	{
		const TCHAR* Name;
		bool bNiagara;
		FVector Direction;
		float Scale;
		FRotator Rotation;
		float PlayedScale;
	};
	// Directions need not have unit length, and one close to zero gives no rotation. Scales below
	// 0.01 are raised to it, so 0 and -3 both play at 0.01 while 0.02 stays. NaN has its own row
	// because every ordered comparison with it is false, so a careless clamp could let it through.
	const FCase Cases[] = {
		{TEXT("particles along X"), false, FVector(2.0f, 0.0f, 0.0f), 1.5f, FRotator(0.0f, 0.0f, 0.0f), 1.5f},
		{TEXT("Niagara straight up"), true, FVector(0.0f, 0.0f, 1.0f), 1.0f, FRotator(90.0f, 0.0f, 0.0f), 1.0f},
		{TEXT("back along -Y"), false, FVector(0.0f, -1.0f, 0.0f), 0.02f, FRotator(0.0f, -90.0f, 0.0f), 0.02f},
		{TEXT("no direction gives no rotation"), true, FVector(0.0001f, -0.0001f, 0.0001f), 1.0f, FRotator(0.0f, 0.0f, 0.0f), 1.0f},
		{TEXT("scale 0"), false, FVector(1.0f, 0.0f, 0.0f), 0.0f, FRotator(0.0f, 0.0f, 0.0f), 0.01f},
		{TEXT("scale exactly the floor"), false, FVector(1.0f, 0.0f, 0.0f), 0.01f, FRotator(0.0f, 0.0f, 0.0f), 0.01f},
		{TEXT("negative scale"), true, FVector(1.0f, 0.0f, 0.0f), -3.0f, FRotator(0.0f, 0.0f, 0.0f), 0.01f},
		{TEXT("scale not a number"), false, FVector(1.0f, 0.0f, 0.0f), NaN, FRotator(0.0f, 0.0f, 0.0f), 0.01f},
	};
	const FVector Location(10.0f, 20.0f, 30.0f);
	for (const FCase& Case : Cases)
	{
		// Each case expects exactly one entry, so the previous one must go.
		FPlayedEffectsLog::Get().Reset();
		UFXSystemAsset* Effect = Case.bNiagara ? static_cast<UFXSystemAsset*>(System) : static_cast<UFXSystemAsset*>(Emitter);
		HollinPlayHarvestFeedback(Context, nullptr, Effect, Location, Case.Direction, Case.Scale);
		ASSERT_EQ(FPlayedEffectsLog::Get().GetEffects().Num(), 1) << TCHAR_TO_UTF8(Case.Name);
		const FPlayedEffect& Played = FPlayedEffectsLog::Get().GetEffects()[0];
		EXPECT_EQ(Played.Kind, Case.bNiagara ? FPlayedEffect::EKind::NiagaraSystem : FPlayedEffect::EKind::Emitter) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Played.Asset, Effect) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Played.Location, Location) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_TRUE(Played.Rotation.Equals(Case.Rotation, 1e-3f)) << TCHAR_TO_UTF8(Case.Name) << " " << TCHAR_TO_UTF8(*Played.Rotation.ToString());
		EXPECT_FLOAT_EQ(Played.Scale, Case.PlayedScale) << TCHAR_TO_UTF8(Case.Name);
	}
}

TEST_F(HollinHarvestFeedbackPlayer, SoundsPlayUnturnedAtFullVolumeAndNothingPlaysOnADedicatedServer)
{
	// Direction and scale are deliberately not neutral, to show that the sound ignores both: it is
	// logged with no rotation and at 1.0 instead of 0.3.
	HollinPlayHarvestFeedback(Context, Sound, nullptr, FVector(5.0f, 0.0f, 0.0f), FVector(0.0f, 1.0f, 0.0f), 0.3f);
	ASSERT_EQ(FPlayedEffectsLog::Get().GetEffects().Num(), 1);
	const FPlayedEffect& Played = FPlayedEffectsLog::Get().GetEffects()[0];
	EXPECT_EQ(Played.Kind, FPlayedEffect::EKind::Sound);
	EXPECT_EQ(Played.Asset, Sound);
	EXPECT_EQ(Played.Location, FVector(5.0f, 0.0f, 0.0f));
	EXPECT_TRUE(Played.Rotation.IsZero());
	EXPECT_EQ(Played.Scale, 1.0f);

	FPlayedEffectsLog::Get().Reset();
	HollinPlayHarvestFeedback(nullptr, Sound, Emitter, FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), 1.0f);
	// This context exists but belongs to no world, which is a different case from the null context
	// above.
	HollinPlayHarvestFeedback(NewObject<UParticleSystem>(), Sound, Emitter, FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), 1.0f);
	Test.World->SetNetMode(NM_DedicatedServer);
	HollinPlayHarvestFeedback(Context, Sound, System, FVector::ZeroVector, FVector(1.0f, 0.0f, 0.0f), 1.0f);
	// The mode is put back before the count, which covers all three silent calls together.
	Test.World->SetNetMode(NM_Standalone);
	EXPECT_EQ(FPlayedEffectsLog::Get().GetEffects().Num(), 0);
}
