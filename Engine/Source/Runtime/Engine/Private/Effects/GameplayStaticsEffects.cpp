/*
 * Turns gameplay requests for sounds, particle emitters, Niagara systems and camera shakes into
 * entries in FPlayedEffectsLog. The functions pass their asset, place and scale to Record, and the
 * ones with a component return type give back null, so a caller has to cope with having no
 * component to adjust. Arguments without a slot in the log, such as pitch, start time or the
 * auto-destroy flag, are dropped.
 */
#include "Camera/CameraShakeBase.h"
#include "Engine/PlayedEffectsLog.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "NiagaraFunctionLibrary.h"
#include "NiagaraSystem.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundBase.h"

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
	FRotator Rotation, float VolumeMultiplier, float PitchMultiplier, float StartTime)
{
	FPlayedEffectsLog::Get().Record(FPlayedEffect::EKind::Sound, WorldContextObject, Sound, Location, Rotation, VolumeMultiplier);
}

UAudioComponent* UGameplayStatics::SpawnSoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
	FRotator Rotation, float VolumeMultiplier, float PitchMultiplier, float StartTime)
{
	PlaySoundAtLocation(WorldContextObject, Sound, Location, Rotation, VolumeMultiplier, PitchMultiplier, StartTime);
	return nullptr;
}

UParticleSystemComponent* UGameplayStatics::SpawnEmitterAtLocation(const UObject* WorldContextObject, UParticleSystem* EmitterTemplate,
	FVector Location, FRotator Rotation, FVector Scale, bool bAutoDestroy)
{
	// The log holds one scale number, so X stands for the whole vector: a scale of (2, 3, 4) is
	// logged as 2.
	FPlayedEffectsLog::Get().Record(FPlayedEffect::EKind::Emitter, WorldContextObject, EmitterTemplate, Location, Rotation, Scale.X);
	return nullptr;
}

void UGameplayStatics::PlayWorldCameraShake(const UObject* WorldContextObject, TSubclassOf<UCameraShakeBase> Shake,
	FVector Epicenter, float InnerRadius, float OuterRadius, float Falloff, bool bOrientShakeTowardsEpicenter)
{
	// A world shake has no direction or strength of its own here, hence the zero rotation and
	// scale 1. Its reach goes into the two radii.
	FPlayedEffectsLog::Get().Record(FPlayedEffect::EKind::CameraShake, WorldContextObject, Shake.Get(), Epicenter,
		FRotator::ZeroRotator, 1.0f, InnerRadius, OuterRadius);
}

UNiagaraComponent* UNiagaraFunctionLibrary::SpawnSystemAtLocation(const UObject* WorldContextObject, UNiagaraSystem* SystemTemplate,
	FVector Location, FRotator Rotation, FVector Scale, bool bAutoDestroy, bool bAutoActivate, bool bPreCullCheck)
{
	FPlayedEffectsLog::Get().Record(FPlayedEffect::EKind::NiagaraSystem, WorldContextObject, SystemTemplate, Location, Rotation, Scale.X);
	return nullptr;
}

void APlayerController::ClientStartCameraShake(TSubclassOf<UCameraShakeBase> Shake, float Scale)
{
	// The shake is placed at the pawn when there is one; a controller without a pawn falls back to
	// its own location.
	const FVector Location = GetPawn() ? GetPawn()->GetActorLocation() : GetActorLocation();
	FPlayedEffectsLog::Get().Record(FPlayedEffect::EKind::CameraShake, this, Shake.Get(), Location, FRotator::ZeroRotator, Scale);
}
