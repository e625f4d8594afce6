#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/PawnMovementComponent.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;

// The floor under a walking character.
USTRUCT(BlueprintType)
struct ENGINE_API FFindFloorResult
{
	GENERATED_BODY()

	UPROPERTY()
	bool bBlockingHit = false;

	UPROPERTY()
	bool bWalkableFloor = false;

	// From the bottom of the capsule down to the floor.
	UPROPERTY()
	float FloorDist = 0.0f;

	UPROPERTY()
	FHitResult HitResult;

	bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
	void Clear() { *this = FFindFloorResult(); }
};

// The movement of a character: walking on walkable floors with step-up, acceleration and braking; falling under
// gravity with air control and landing; jumping; flying. Every move sweeps the capsule through the world.
//
// Over the network the server decides. The owning client moves at once and sends each move to the server
// (ServerMove), keeping it until the server answers; the server makes the same move and either acknowledges it or
// sends where the character really is, from which the client replays the moves the server has not seen yet. A
// character a client merely watches (a simulated proxy) glides towards each position the server sends.
UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_BODY()

public:
	UCharacterMovementComponent();

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
	virtual void BeginPlay() override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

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
	float GetMaxAcceleration() const { return MaxAcceleration; }
	float GetMaxBrakingDeceleration() const;
	FVector GetCurrentAcceleration() const { return Acceleration; }
	// The steepest floor, in degrees from flat, that the character walks on.
	UFUNCTION(BlueprintCallable, Category = "Pawn|Components|CharacterMovement")
	void SetWalkableFloorAngle(float InWalkableFloorAngle);
	float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
	float GetWalkableFloorZ() const;
	bool IsWalkable(const FHitResult& Hit) const;
	// Sweeps the capsule down from its location; the floor within MaxStepHeight and a little more counts.
	void FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const;
	ACharacter* GetCharacterOwner() const { return CharacterOwner; }

	// The server's side of the owner's move: when it ended on the owner's clock, its acceleration, whether it
	// pressed jump, the rotations it started with and where and in which mode it ended there.
	virtual void ServerMove_Implementation(float TimeStamp, const FVector& InAccel, const FVector& ClientLocation,
		const FRotator& ClientRotation, const FRotator& ClientControlRotation, bool bPressedJump, uint8 ClientMovementMode);
	// The owner's side of the server's answers.
	virtual void ClientAdjustPosition_Implementation(float TimeStamp, const FVector& NewLocation, const FVector& NewVelocity,
		uint8 ServerMovementMode);
	virtual void ClientAckGoodMove_Implementation(float TimeStamp);
	// A simulated proxy's state as the server sent it.
	virtual void SmoothCorrection(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewVelocity);
	// Moves the owner made that the server has not answered yet.
	int32 GetNumPendingMoves() const { return SavedMoves.Num(); }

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

	UPROPERTY(Category = "Character Movement: Walking", VisibleInstanceOnly, BlueprintReadOnly)
	FFindFloorResult CurrentFloor;

	// How far, in cm², the server lets the owner's end of a move be from its own before it corrects the owner.
	UPROPERTY(Category = "Character Movement (Networking)", EditAnywhere, BlueprintReadWrite)
	float MaxPositionErrorSquared = 3.0f;
	// The server makes one move of at most this long, however long the owner says it was.
	UPROPERTY(Category = "Character Movement (Networking)", EditAnywhere, BlueprintReadWrite)
	float MaxMoveDeltaTime = 0.125f;
	// A simulated proxy closes most of the gap to a new position in this time...
	UPROPERTY(Category = "Character Movement (Networking)", EditAnywhere, BlueprintReadWrite)
	float NetworkSimulatedSmoothLocationTime = 0.1f;
	UPROPERTY(Category = "Character Movement (Networking)", EditAnywhere, BlueprintReadWrite)
	float NetworkSimulatedSmoothRotationTime = 0.05f;
	// ...unless the position is farther than this, which it takes at once.
	UPROPERTY(Category = "Character Movement (Networking)", EditAnywhere, BlueprintReadWrite)
	float NetworkNoSmoothUpdateDistance = 384.0f;

protected:
	UPROPERTY(Transient)
	ACharacter* CharacterOwner = nullptr;

	// This step's acceleration from the movement input.
	FVector Acceleration = FVector::ZeroVector;

private:
	struct FSavedMove
	{
		float TimeStamp = 0.0f;
		float DeltaTime = 0.0f;
		FVector Acceleration = FVector::ZeroVector;
		bool bPressedJump = false;
	};

	// The character is the server's and a remote player drives it: its moves come with ServerMove.
	bool IsMovedByRemoteOwner() const;
	// One move: acceleration and jump, the simulation steps, rotation.
	void PerformMovement(float DeltaTime, const FVector& InAcceleration);
	void SendMoveToServer(float DeltaTime, const FVector& InAcceleration, bool bPressedJump, const FRotator& StartRotation);
	void SmoothClientPosition(float DeltaTime);
	void ApplyPendingLaunchAndJump();
	void SimulateStep(float DeltaTime);
	void PhysWalking(float DeltaTime);
	void PhysFalling(float DeltaTime);
	void PhysFlying(float DeltaTime);
	void PhysicsRotation(float DeltaTime);
	void CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration);
	void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);
	void MoveAlongFloor(const FVector& Delta);
	bool StepUp(const FVector& Delta, const FHitResult& Hit);
	void SnapToFloor();
	// Sweeps by Delta; a start inside geometry first pushes the capsule out and tries again.
	bool SafeMove(const FVector& Delta, FHitResult& OutHit);
	void SlideAlongSurface(const FVector& Delta, float Time, const FHitResult& Hit);
	FVector SlideNormal(const FHitResult& Hit) const;
	void Land();

	// The owner's clock and its unanswered moves; the server's copy of the owner's clock.
	float ClientTimeStamp = 0.0f;
	float LastAnsweredTimeStamp = 0.0f;
	TArray<FSavedMove> SavedMoves;
	float CurrentServerMoveTimeStamp = 0.0f;
	// Where the server last put a simulated proxy, and how long ago.
	FVector SmoothTargetLocation = FVector::ZeroVector;
	FRotator SmoothTargetRotation = FRotator::ZeroRotator;
	float SmoothTargetAge = 0.0f;
	bool bHasSmoothTarget = false;
};
