#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestTypes.h"
#include "Math/Transform.h"
#include "UObject/Class.h"
#include "Templates/SubclassOf.h"
#include "UObject/ObjectMacros.h"
#include "HollinHarvestDefinition.generated.h"

class UCameraShakeBase;
class UCurveFloat;
class UFXSystemAsset;
class USoundBase;
class UStaticMesh;

/** Sounds, effects and camera shake of a target. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestFeedback
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	USoundBase* HitSound = nullptr;

	// A particle system or a Niagara system.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	UFXSystemAsset* HitEffect = nullptr;

	// Scale of the hit and depleted effects; below 0.01 counts as 0.01.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	float HitEffectScale = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	USoundBase* DepletedSound = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	UFXSystemAsset* DepletedEffect = nullptr;

	// Played for a refused hit.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	USoundBase* WrongToolSound = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	TSubclassOf<UCameraShakeBase> HitCameraShake;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	float CameraShakeScale = 1.0f;

	// Empty entries fall back to the project's defaults.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	bool bUseProjectDefaults = true;

	// The entry, else the project default when allowed; the default is loaded on first use.
	USoundBase* ResolveHitSound() const;
	UFXSystemAsset* ResolveHitEffect() const;
	USoundBase* ResolveDepletedSound() const;
	UFXSystemAsset* ResolveDepletedEffect() const;
	USoundBase* ResolveWrongToolSound() const;
	UClass* ResolveHitCameraShake() const;
};

/** Wobble, fall, sink and regrow tuning. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestMotionSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	bool bWobbleOnHit = true;

	// Tilt kick of a hit, degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float WobbleAngle = 2.5f;

	// Squash kick of a hit, fraction of the height.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float WobbleSquash = 0.03f;

	// Hertz; below 0.5 counts as 0.5.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float WobbleFrequency = 6.0f;

	// Below 0.5 counts as 0.5.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float WobbleDamping = 6.0f;

	// Seconds; below 0.05 counts as 0.05.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float FallDuration = 1.5f;

	// Final tilt, degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float FallAngle = 86.0f;

	// Depth of the bounce after the fall, degrees.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float FallBounceAngle = 4.0f;

	// Seconds the fallen target lies still before it sinks.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float FallRestSeconds = 1.5f;

	// Seconds; below 0.05 counts as 0.05.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float SinkSeconds = 1.0f;

	// Seconds of the regrow on respawn; 0 shows the target at full size at once.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Motion")
	float RespawnGrowSeconds = 0.6f;
};

/** Everything that decides how a target is harvested, what it gives and how it looks meanwhile. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestDefinition
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	EHollinHarvestMethod Method = EHollinHarvestMethod::Hit;

	// Verb of the gather prompt; empty means "Gather".
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	FText GatherAction;

	// Readers use max(MaxHealth, 1).
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest")
	float MaxHealth = 100.0f;

	// One of the tool's tags must be this tag or lie below it; none accepts any tool.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	FName RequiredToolTag;

	// Lowest accepted tier, and the base of the per-tier bonus.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	int32 MinToolTier = 0;

	// Negative counts as 0.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	float DamageMultiplier = 1.0f;

	// Extra damage factor per tier above MinToolTier; unused with DamageByTier.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	float DamageBonusPerTier = 0.0f;

	// Damage factor by tool tier.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	UCurveFloat* DamageByTier = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Yield")
	TArray<FHollinHarvestYield> Yields;

	// From depletion to respawn; 0 or less never respawns.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Respawn")
	float RespawnSeconds = 120.0f;

	// Above 0: a damaged target heals to full after this long without damage.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Respawn")
	float HealthResetSeconds = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Depletion")
	EHollinHarvestDepletedBehavior DepletedBehavior = EHollinHarvestDepletedBehavior::Hide;

	// The replacement of SwapMesh, the stump of FallOver.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Depletion")
	UStaticMesh* DepletedMesh = nullptr;

	// The stump's placement relative to the target's base.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Depletion")
	FTransform DepletedMeshTransform;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	FHollinHarvestFeedback Feedback;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Feedback")
	FHollinHarvestMotionSettings Motion;

	float GetMaxHealth() const { return FMath::Max(MaxHealth, 1.0f); }
};
