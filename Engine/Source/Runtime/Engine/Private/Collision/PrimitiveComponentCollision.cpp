/*
 * Gives a primitive its query shape and moves it, stopping short of the first blocking hit. A
 * swept move asks the world for a hit, shortens the travel to match and leaves the placement
 * itself to the parent class. Moves that cannot be swept go to the parent unchanged.
 */
#include "Components/PrimitiveComponent.h"

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

namespace
{
	// A swept component stops this far short of what blocked it, so that the next sweep starts clear of it.
	constexpr float SweepPullBack = 0.1f;
}

FCollisionShape UPrimitiveComponent::GetCollisionShape(float Inflation) const
{
	if (const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(this))
	{
		return FCollisionShape::MakeCapsule(Capsule->GetScaledCapsuleRadius() + Inflation, Capsule->GetScaledCapsuleHalfHeight() + Inflation);
	}
	if (const USphereComponent* Sphere = Cast<USphereComponent>(this))
	{
		return FCollisionShape::MakeSphere(Sphere->GetScaledSphereRadius() + Inflation);
	}
	if (const UBoxComponent* Box = Cast<UBoxComponent>(this))
	{
		// The extent is made positive before inflating, so that a mirrored scale does not turn
		// growth into shrinkage.
		return FCollisionShape::MakeBox(Box->GetScaledBoxExtent().GetAbs() + FVector(Inflation, Inflation, Inflation));
	}
	return FCollisionShape();
}

bool UPrimitiveComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	const FCollisionShape Shape = GetCollisionShape();
	const UWorld* World = GetWorld();
	if (!bSweep || Delta.IsNearlyZero() || Shape.IsLine() || !World || !IsQueryCollisionEnabled() || !IsRegistered())
	{
		return Super::MoveComponent(Delta, NewRotation, bSweep, OutHit, Teleport);
	}
	const FVector Start = GetComponentLocation();
	FCollisionQueryParams Params(TEXT("MoveComponent"));
	// The whole owner is ignored, so that the component is not stopped by others of the same
	// actor.
	Params.AddIgnoredActor(GetOwner());
	Params.AddIgnoredComponent(this);
	FHitResult Hit;
	FVector Travel = Delta;
	if (World->SweepSingleByChannel(Hit, Start, Start + Delta, NewRotation, GetCollisionObjectType(), Shape, Params,
		FCollisionResponseParams(GetCollisionResponseToChannels())))
	{
		const float Length = Delta.Size();
		// A move of 100 hit at time 0.5 may go 49.9, which makes the reported time 0.499. A hit
		// nearer than the pull-back, or a start inside something, allows no travel, though the new
		// rotation is still passed on. Length is not zero, as tiny moves returned above.
		const float Allowed = Hit.bStartPenetrating ? 0.0f : FMath::Max(0.0f, Hit.Time * Length - SweepPullBack);
		Travel = Delta * (Allowed / Length);
		Hit.Time = Allowed / Length;
		Hit.Distance = Allowed;
		Hit.Location = Start + Travel;
	}
	// The parent gets no hit pointer because the adjusted hit is handed out below.
	const bool bMoved = Super::MoveComponent(Travel, NewRotation, bSweep, nullptr, Teleport);
	if (OutHit)
	{
		*OutHit = Hit;
	}
	return bMoved;
}
