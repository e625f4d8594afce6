/*
 * Plays a harvest sound and spawns a particle or Niagara effect at a world location, doing nothing
 * on a dedicated server or without a world; sound and effect may each be null.
 */
#include "HollinHarvestFeedbackPlayer.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "NiagaraFunctionLibrary.h"
#include "NiagaraSystem.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundBase.h"

void HollinPlayHarvestFeedback(const UObject* Context, USoundBase* Sound, UFXSystemAsset* Effect, const FVector& Location,
	const FVector& Direction, float Scale)
{
	const UWorld* World = GEngine && Context ? Context->GetWorld() : nullptr;
	if (!World || World->GetNetMode() == NM_DedicatedServer)
	{
		return;
	}
	if (Sound)
	{
		UGameplayStatics::PlaySoundAtLocation(Context, Sound, Location, FRotator::ZeroRotator, 1.0f, 1.0f, 0.0f);
	}
	if (!Effect)
	{
		return;
	}
	// A zero vector has no orientation, so it falls back to no rotation.
	const bool bHasDirection = FMath::Abs(Direction.X) > 0.0001f || FMath::Abs(Direction.Y) > 0.0001f
		|| FMath::Abs(Direction.Z) > 0.0001f;
	const FRotator Rotation = bHasDirection ? Direction.ToOrientationRotator() : FRotator::ZeroRotator;
	// Scales of 0.01 or less, and NaN, become 0.01: 0 gives 0.01, while 2.5 stays 2.5.
	const float Uniform = Scale > 0.01f ? Scale : 0.01f;
	const FVector EffectScale(Uniform, Uniform, Uniform);
	if (UParticleSystem* Emitter = Cast<UParticleSystem>(Effect))
	{
		UGameplayStatics::SpawnEmitterAtLocation(Context, Emitter, Location, Rotation, EffectScale, true);
	}
	else if (UNiagaraSystem* System = Cast<UNiagaraSystem>(Effect))
	{
		UNiagaraFunctionLibrary::SpawnSystemAtLocation(Context, System, Location, Rotation, EffectScale, true, true, true);
	}
}
