#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

class UObject;

// Sound, particles and camera shakes have no effect anything here can observe (there is no audio device and no
// particle simulation), so each call that would play one is recorded instead, for tests to read.
struct ENGINE_API FPlayedEffect
{
	enum class EKind : uint8
	{
		Sound,
		Emitter,
		NiagaraSystem,
		CameraShake,
	};

	EKind Kind = EKind::Sound;
	// The sound, particle system, Niagara system or camera shake class.
	const UObject* Asset = nullptr;
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	// Volume for sounds, the uniform scale for particles, the scale of a shake.
	float Scale = 1.0f;
	// Shakes played in the world reach the players between these radii; zero for the others.
	float InnerRadius = 0.0f;
	float OuterRadius = 0.0f;
	ENetMode NetMode = NM_Standalone;
};

class ENGINE_API FPlayedEffectsLog
{
public:
	static FPlayedEffectsLog& Get();

	// Records one effect played from the world of WorldContextObject; nothing without an asset.
	void Record(FPlayedEffect::EKind Kind, const UObject* WorldContextObject, const UObject* Asset, const FVector& Location,
		const FRotator& Rotation, float Scale, float InnerRadius = 0.0f, float OuterRadius = 0.0f);

	const TArray<FPlayedEffect>& GetEffects() const { return Effects; }
	void Reset() { Effects.Reset(); }

private:
	TArray<FPlayedEffect> Effects;
};
