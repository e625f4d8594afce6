/*
 * Shared vocabulary of the gameplay code: enums for life cycle, networking, attachment, movement
 * and collision, plus the small value types that carry them between calls. A collision set-up
 * combines an enabled state and an object channel with an FCollisionResponseContainer, which holds
 * a response for each of 32 channels. Traces and sweeps report through FHitResult, which refers
 * weakly to what was hit and so may outlive it. Numeric order matters in the channel enum, because
 * its values serve as slots in the response array.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Engine/EngineBaseTypes.h"
#include "EngineTypes.generated.h"

class AActor;
class UPrimitiveComponent;

UENUM(BlueprintType)
namespace EEndPlayReason
{
	enum Type
	{
		Destroyed,
		LevelTransition,
		EndPlayInEditor,
		RemovedFromWorld,
		Quit,
	};
}

// The namespace keeps plain names such as None and Game out of the global scope; uses are written
// EWorldType::Game.
UENUM()
namespace EWorldType
{
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		Inactive,
	};
}

UENUM(BlueprintType)
enum ENetRole
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX,
};

UENUM(BlueprintType)
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

UENUM()
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

UENUM()
enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget,
};

// There is no snap rule here, because a detached component has no target left to snap to.
UENUM()
enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

// How location, rotation and scale are kept when a component is attached.
struct ENGINE_API FAttachmentTransformRules
{
	static FAttachmentTransformRules KeepRelativeTransform;
	static FAttachmentTransformRules KeepWorldTransform;
	static FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static FAttachmentTransformRules SnapToTargetIncludingScale;

	// Applies one rule to location, rotation and scale alike.
	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	// Separate rules allow a mix, such as snapping location and rotation to the target while the
	// scale keeps its world value.
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule,
		bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

struct ENGINE_API FDetachmentTransformRules
{
	static FDetachmentTransformRules KeepRelativeTransform;
	static FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

UENUM(BlueprintType)
namespace EComponentMobility
{
	enum Type
	{
		Static,
		Stationary,
		Movable,
	};
}

// Queries are traces, sweeps and overlaps, physics is the simulation; either can be enabled
// without the other.
UENUM(BlueprintType)
namespace ECollisionEnabled
{
	enum Type
	{
		NoCollision,
		QueryOnly,
		PhysicsOnly,
		QueryAndPhysics,
	};
}

// Counting from 0, ECC_GameTraceChannel1 is 14 and ECC_GameTraceChannel18 is 31, the last slot of
// a response container. The two values after it lie past the array and must not be used as an
// index. Inserting a channel shifts the number of those that follow.
UENUM(BlueprintType)
enum ECollisionChannel
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	ECC_OverlapAll_Deprecated,
	ECC_MAX,
};

// Ordered from weakest to strongest, so the smaller of two responses is the weaker one.
UENUM(BlueprintType)
enum ECollisionResponse
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};

// One response per channel.
struct ENGINE_API FCollisionResponseContainer
{
	static constexpr int32 NumChannels = 32;

	// A container made without arguments blocks on all channels, so exceptions have to be set
	// afterwards.
	FCollisionResponseContainer() : FCollisionResponseContainer(ECR_Block) {}
	// EnumArray has no initialiser of its own; this call gives the slots their first value.
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

	// False when the value was already that.
	bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	bool SetAllChannels(ECollisionResponse NewResponse);
	ECollisionResponse GetResponse(ECollisionChannel Channel) const;

	bool operator==(const FCollisionResponseContainer& Other) const;
	bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }

	// Each ECollisionResponse is stored as one byte, so the container takes 32 bytes.
	uint8 EnumArray[NumChannels];
};

UENUM(BlueprintType)
enum EMovementMode
{
	MOVE_None,
	MOVE_Walking,
	MOVE_NavWalking,
	MOVE_Falling,
	MOVE_Swimming,
	MOVE_Flying,
	MOVE_Custom,
	MOVE_MAX,
};

// What a trace or sweep hit.
USTRUCT(BlueprintType)
struct ENGINE_API FHitResult
{
	GENERATED_BODY()

	UPROPERTY()
	int32 FaceIndex = INDEX_NONE;

	// Fraction of the way from TraceStart to TraceEnd, 1 when nothing was hit: 0.25 on a trace of
	// 400 units is 100 units along.
	UPROPERTY()
	float Time = 1.0f;

	UPROPERTY()
	float Distance = 0.0f;

	// For a sweep this is where the moving shape itself stops, while ImpactPoint is the contact on
	// the surface; for a line trace the two coincide.
	UPROPERTY()
	FVector Location = FVector::ZeroVector;

	UPROPERTY()
	FVector ImpactPoint = FVector::ZeroVector;

	UPROPERTY()
	FVector Normal = FVector::ZeroVector;

	UPROPERTY()
	FVector ImpactNormal = FVector::ZeroVector;

	UPROPERTY()
	FVector TraceStart = FVector::ZeroVector;

	UPROPERTY()
	FVector TraceEnd = FVector::ZeroVector;

	UPROPERTY()
	float PenetrationDepth = 0.0f;

	// The instance index for instanced meshes, else the body's item.
	UPROPERTY()
	int32 Item = INDEX_NONE;

	UPROPERTY()
	FName BoneName;

	UPROPERTY()
	FName MyBoneName;

	// Weak, so a stored result does not keep the actor alive; GetActor gives null once it is gone.
	UPROPERTY()
	TWeakObjectPtr<AActor> Actor;

	UPROPERTY()
	TWeakObjectPtr<UPrimitiveComponent> Component;

	UPROPERTY()
	bool bBlockingHit = false;

	UPROPERTY()
	bool bStartPenetrating = false;

	FHitResult() = default;
	// Sets the two ends only: Time stays 1 and bBlockingHit false, so the result reads as a miss
	// until it is filled in.
	FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

	AActor* GetActor() const { return Actor.Get(); }
	UPrimitiveComponent* GetComponent() const { return Component.Get(); }
	// A blocking hit that began already overlapping is rejected, since the shape had no free path
	// up to the surface.
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
	void Reset(float InTime = 1.0f, bool bPreserveTraceData = true);
};
