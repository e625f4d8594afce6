/*
 * Plays a sound, an emitter, a Niagara system and two camera shakes through the gameplay calls,
 * then reads back what FPlayedEffectsLog kept of them. The log is one object shared by the whole
 * process, so it is emptied before the calls, and its entries are compared by index in call order.
 * The world's net mode is set first because the sound's entry is expected to carry it.
 */
#include <gtest/gtest.h>

#include "Camera/MatineeCameraShake.h"
#include "Engine/PlayedEffectsLog.h"
#include "EngineTestWorld.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "NiagaraFunctionLibrary.h"
#include "NiagaraSystem.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundBase.h"

TEST(ContentEffects, PlayedSoundsEmittersSystemsAndShakesAreRecordedWithPlaceScaleAndNetMode)
{
	FTestWorld World;
	World->SetNetMode(NM_ListenServer);
	// Entries left by an earlier test would shift the indices and break the count below.
	FPlayedEffectsLog::Get().Reset();
	USoundBase* Sound = NewObject<USoundBase>();
	UParticleSystem* Emitter = NewObject<UParticleSystem>();
	UNiagaraSystem* System = NewObject<UNiagaraSystem>();
	AActor* Context = World->SpawnActor<AActor>();

	UGameplayStatics::PlaySoundAtLocation(Context, Sound, FVector(1.0f, 2.0f, 3.0f), FRotator::ZeroRotator, 0.5f);
	// A null sound returns null and must leave no entry, so the six calls here are expected to
	// give five.
	EXPECT_EQ(UGameplayStatics::SpawnSoundAtLocation(Context, nullptr, FVector::ZeroVector), nullptr);
	// The uniform vector scale of 2 is expected in the log as the single number 2.
	UGameplayStatics::SpawnEmitterAtLocation(Context, Emitter, FVector(4.0f, 0.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f), FVector(2.0f));
	UNiagaraFunctionLibrary::SpawnSystemAtLocation(Context, System, FVector(0.0f, 5.0f, 0.0f));
	UGameplayStatics::PlayWorldCameraShake(Context, UMatineeCameraShake::StaticClass(), FVector(0.0f, 0.0f, 6.0f), 100.0f, 500.0f);
	FString Error;
	APlayerController* Player = World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	ASSERT_NE(Player, nullptr);
	Player->ClientStartCameraShake(UMatineeCameraShake::StaticClass(), 0.25f);

	const TArray<FPlayedEffect>& Effects = FPlayedEffectsLog::Get().GetEffects();
	// Asserted rather than expected, because indexing a shorter array below would be invalid.
	ASSERT_EQ(Effects.Num(), 5);
	EXPECT_EQ(Effects[0].Kind, FPlayedEffect::EKind::Sound);
	EXPECT_EQ(Effects[0].Asset, Sound);
	EXPECT_EQ(Effects[0].Location, FVector(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(Effects[0].Scale, 0.5f);
	EXPECT_EQ(Effects[0].NetMode, NM_ListenServer);
	EXPECT_EQ(Effects[1].Kind, FPlayedEffect::EKind::Emitter);
	EXPECT_EQ(Effects[1].Rotation, FRotator(0.0f, 90.0f, 0.0f));
	EXPECT_EQ(Effects[1].Scale, 2.0f);
	EXPECT_EQ(Effects[2].Kind, FPlayedEffect::EKind::NiagaraSystem);
	EXPECT_EQ(Effects[2].Asset, System);
	EXPECT_EQ(Effects[3].Kind, FPlayedEffect::EKind::CameraShake);
	EXPECT_EQ(Effects[3].Asset, UMatineeCameraShake::StaticClass());
	EXPECT_EQ(Effects[3].OuterRadius, 500.0f);
	EXPECT_EQ(Effects[4].Kind, FPlayedEffect::EKind::CameraShake);
	EXPECT_EQ(Effects[4].Scale, 0.25f);
}
