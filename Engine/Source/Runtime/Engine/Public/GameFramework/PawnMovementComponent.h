/*
 * Ties a movement component to the pawn it serves, with input methods that parallel the pawn's
 * own, so movement code can add, read and consume input from here.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"
#include "PawnMovementComponent.generated.h"

class APawn;

// Movement of a pawn, driven by the pawn's movement input.
UCLASS(Abstract)
class ENGINE_API UPawnMovementComponent : public UMovementComponent
{
	GENERATED_BODY()

public:
	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

	APawn* GetPawnOwner() const { return PawnOwner; }
	virtual void AddInputVector(FVector WorldVector, bool bForce = false);
	FVector GetPendingInputVector() const;
	FVector GetLastInputVector() const;
	FVector ConsumeInputVector();

	// Every mode query answers false here, so a subclass overrides just the modes it supports and
	// callers can ask without casting.
	virtual bool IsFalling() const { return false; }
	virtual bool IsFlying() const { return false; }
	virtual bool IsMovingOnGround() const { return false; }
	virtual bool IsSwimming() const { return false; }
	virtual bool IsCrouching() const { return false; }

protected:
	UPROPERTY(Transient)
	APawn* PawnOwner = nullptr;
};
