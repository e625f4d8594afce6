#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PawnMovementComponent.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;

// The movement of a character: its mode and tuning. Walking, falling and flying are simulated by the
// movement layer on top of these values.
UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_BODY()

public:
	UCharacterMovementComponent();

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
	virtual void BeginPlay() override;

	UFUNCTION(BlueprintCallable, Category = "Pawn|Components|CharacterMovement")
	virtual void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);
	// Stops and puts the character in MOVE_None.
	UFUNCTION(BlueprintCallable, Category = "Pawn|Components|CharacterMovement")
	virtual void DisableMovement();
	virtual void StopMovementImmediately() override;
	virtual void OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode) {}

	virtual bool IsFalling() const override { return MovementMode == MOVE_Falling; }
	virtual bool IsFlying() const override { return MovementMode == MOVE_Flying; }
	virtual bool IsMovingOnGround() const override { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }
	virtual bool IsSwimming() const override { return MovementMode == MOVE_Swimming; }
	virtual float GetMaxSpeed() const override;
	float GetGravityZ() const;
	ACharacter* GetCharacterOwner() const { return CharacterOwner; }

	UPROPERTY(Category = "Character Movement: MovementMode", BlueprintReadOnly)
	TEnumAsByte<EMovementMode> MovementMode = MOVE_None;
	UPROPERTY(Category = "Character Movement: MovementMode", BlueprintReadOnly)
	uint8 CustomMovementMode = 0;
	UPROPERTY(Category = "Character Movement: MovementMode", EditAnywhere, BlueprintReadWrite)
	TEnumAsByte<EMovementMode> DefaultLandMovementMode = MOVE_Walking;

	UPROPERTY(Category = "Character Movement (General Settings)", EditAnywhere, BlueprintReadWrite)
	float GravityScale = 1.0f;
	UPROPERTY(Category = "Character Movement (General Settings)", EditAnywhere, BlueprintReadWrite)
	float MaxAcceleration = 2048.0f;
	UPROPERTY(Category = "Character Movement (General Settings)", EditAnywhere, BlueprintReadWrite)
	float BrakingFrictionFactor = 2.0f;
	UPROPERTY(Category = "Character Movement (General Settings)", EditAnywhere, BlueprintReadWrite)
	float BrakingFriction = 0.0f;
	UPROPERTY(Category = "Character Movement (General Settings)", EditAnywhere, BlueprintReadWrite)
	bool bUseSeparateBrakingFriction = false;

	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite)
	float MaxStepHeight = 45.0f;
	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite)
	float WalkableFloorAngle = 44.765842f;
	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite)
	float GroundFriction = 8.0f;
	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite)
	float MaxWalkSpeed = 600.0f;
	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite)
	float MaxWalkSpeedCrouched = 300.0f;
	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationWalking = 2048.0f;
	UPROPERTY(Category = "Character Movement: Walking", EditAnywhere, BlueprintReadWrite)
	bool bCanWalkOffLedges = true;

	UPROPERTY(Category = "Character Movement: Jumping / Falling", EditAnywhere, BlueprintReadWrite)
	float JumpZVelocity = 420.0f;
	UPROPERTY(Category = "Character Movement: Jumping / Falling", EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationFalling = 0.0f;
	UPROPERTY(Category = "Character Movement: Jumping / Falling", EditAnywhere, BlueprintReadWrite)
	float AirControl = 0.05f;
	UPROPERTY(Category = "Character Movement: Jumping / Falling", EditAnywhere, BlueprintReadWrite)
	float FallingLateralFriction = 0.0f;

	UPROPERTY(Category = "Character Movement: Swimming", EditAnywhere, BlueprintReadWrite)
	float MaxSwimSpeed = 300.0f;
	UPROPERTY(Category = "Character Movement: Swimming", EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationSwimming = 0.0f;

	UPROPERTY(Category = "Character Movement: Flying", EditAnywhere, BlueprintReadWrite)
	float MaxFlySpeed = 600.0f;
	UPROPERTY(Category = "Character Movement: Flying", EditAnywhere, BlueprintReadWrite)
	float BrakingDecelerationFlying = 0.0f;

	UPROPERTY(Category = "Character Movement (Rotation Settings)", EditAnywhere, BlueprintReadWrite)
	FRotator RotationRate = FRotator(0.0f, 360.0f, 0.0f);
	UPROPERTY(Category = "Character Movement (Rotation Settings)", EditAnywhere, BlueprintReadWrite)
	bool bOrientRotationToMovement = false;
	UPROPERTY(Category = "Character Movement (Rotation Settings)", EditAnywhere, BlueprintReadWrite)
	bool bUseControllerDesiredRotation = false;

protected:
	UPROPERTY(Transient)
	ACharacter* CharacterOwner = nullptr;
};
