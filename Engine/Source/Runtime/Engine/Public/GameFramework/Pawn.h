/*
 * Declares the actor that a controller takes over and steers. Movement input enters through
 * AddMovementInput and is summed in ControlInputVector until ConsumeMovementInputVector takes it;
 * the last input is held apart in LastControlInputVector, so both can be read without consuming
 * anything. The controller pointer is replicated, while the input vectors are local to each
 * machine. Control rotation is a separate path, applied to the actor by FaceRotation under the
 * three bUseControllerRotation flags.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Pawn.generated.h"

class AController;
class APlayerController;
class UInputComponent;
class UPawnMovementComponent;

// An actor a controller possesses. Movement input accumulates here until the movement component takes it.
UCLASS(BlueprintType, Blueprintable)
class ENGINE_API APawn : public AActor
{
	GENERATED_BODY()

public:
	APawn();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Destroyed() override;

	UFUNCTION(BlueprintPure, Category = "Pawn")
	AController* GetController() const { return Controller; }
	// Null means either no controller or one of another class, because Cast returns null for both;
	// use IsControlled to tell them apart.
	template <class T>
	T* GetController() const { return Cast<T>(Controller); }
	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	// Runs at possession by a local player controller, with its input component.
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}
	void DestroyPlayerInputComponent();
	void SetAutonomousProxyForOwner();
	UFUNCTION(BlueprintPure, Category = "Pawn")
	bool IsLocallyControlled() const;
	UFUNCTION(BlueprintPure, Category = "Pawn")
	bool IsPlayerControlled() const;
	// True for any kind of controller, player or not. On a client the answer depends on the
	// replicated pointer having arrived.
	bool IsControlled() const { return Controller != nullptr; }
	virtual void SpawnDefaultController();

	UFUNCTION(BlueprintPure, Category = "Pawn")
	virtual FRotator GetControlRotation() const;
	virtual FRotator GetViewRotation() const;
	virtual FVector GetPawnViewLocation() const;
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	// Turns the actor to the control rotation's yaw, pitch and roll as the bUseControllerRotation flags ask.
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.0f);
	UFUNCTION(BlueprintCallable, Category = "Pawn")
	void AddControllerYawInput(float Val);
	UFUNCTION(BlueprintCallable, Category = "Pawn")
	void AddControllerPitchInput(float Val);
	UFUNCTION(BlueprintCallable, Category = "Pawn")
	void AddControllerRollInput(float Val);

	// Movement input: summed until consumed, in world space.
	UFUNCTION(BlueprintCallable, Category = "Pawn|Input")
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
	UFUNCTION(BlueprintPure, Category = "Pawn|Input")
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	UFUNCTION(BlueprintPure, Category = "Pawn|Input")
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	UFUNCTION(BlueprintCallable, Category = "Pawn|Input")
	virtual FVector ConsumeMovementInputVector();
	virtual UPawnMovementComponent* GetMovementComponent() const;
	UFUNCTION(BlueprintPure, Category = "Pawn")
	virtual FVector GetVelocity() const;

	// With these defaults only yaw follows the controller: a control rotation of pitch 30 and yaw
	// 90 turns the actor to yaw 90, and the pitch of 30 is not applied.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Pawn")
	bool bUseControllerRotationPitch = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Pawn")
	bool bUseControllerRotationYaw = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Pawn")
	bool bUseControllerRotationRoll = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Camera")
	float BaseEyeHeight = 64.0f;

	UPROPERTY(EditAnywhere, Category = "Pawn")
	TSubclassOf<AController> AIControllerClass;

protected:
	// Opens the protected controller and input vectors to the movement component. Friendship is
	// not inherited, so subclasses of that component still need the public methods.
	friend class UPawnMovementComponent;

	// The Replicated mark also needs an entry in GetLifetimeReplicatedProps, hence the override
	// above.
	UPROPERTY(Replicated)
	AController* Controller = nullptr;

	UPROPERTY(Transient)
	AController* PreviousController = nullptr;

	// Neither vector is a UPROPERTY, so they are not saved or replicated.
	FVector ControlInputVector = FVector::ZeroVector;
	FVector LastControlInputVector = FVector::ZeroVector;
};
