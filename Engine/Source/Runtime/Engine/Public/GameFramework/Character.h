#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;

// A pawn with a capsule root that walks, falls, jumps and flies through its character movement component.
UCLASS(BlueprintType, Blueprintable)
class ENGINE_API ACharacter : public APawn
{
	GENERATED_BODY()

public:
	ACharacter();

	static FName CapsuleComponentName;
	static FName CharacterMovementComponentName;

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	virtual UPawnMovementComponent* GetMovementComponent() const override;

	// Jump requests, read by the movement simulation.
	UFUNCTION(BlueprintCallable, Category = "Character")
	virtual void Jump();
	UFUNCTION(BlueprintCallable, Category = "Character")
	virtual void StopJumping();
	virtual bool CanJump() const;
	bool IsJumpProvidingForce() const { return bPressedJump; }
	UFUNCTION(BlueprintCallable, Category = "Character")
	virtual void LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride);

	UPROPERTY(BlueprintReadOnly, Category = "Character")
	bool bPressedJump = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Character")
	int32 JumpMaxCount = 1;

	UPROPERTY(BlueprintReadOnly, Category = "Character")
	int32 JumpCurrentCount = 0;

	// The launch the movement simulation applies at its next step.
	FVector PendingLaunchVelocity = FVector::ZeroVector;

	// The owner's moves and the server's answers; the movement component does the work.
	UFUNCTION(Server, Unreliable)
	void ServerMove(float TimeStamp, FVector InAccel, FVector ClientLocation, FRotator ClientRotation, FRotator ClientControlRotation,
		bool bClientPressedJump, uint8 ClientMovementMode);
	UFUNCTION(Client, Unreliable)
	void ClientAdjustPosition(float TimeStamp, FVector NewLocation, FVector NewVelocity, uint8 ServerMovementMode);
	UFUNCTION(Client, Unreliable)
	void ClientAckGoodMove(float TimeStamp);

private:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Character")
	UCharacterMovementComponent* CharacterMovement = nullptr;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Character")
	UCapsuleComponent* CapsuleComponent = nullptr;
};
