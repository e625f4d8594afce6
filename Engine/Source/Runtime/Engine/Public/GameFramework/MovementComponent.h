/*
 * Holds what movement components share, a velocity and a pointer to the scene component being
 * moved, and leaves the motion itself to subclasses, since the class is abstract and declares no
 * tick.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "MovementComponent.generated.h"

class USceneComponent;

// Moves one scene component, the updated component (the owner's root by default), with a velocity.
UCLASS(Abstract)
class ENGINE_API UMovementComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UMovementComponent();

	virtual void OnRegister() override;

	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	USceneComponent* GetUpdatedComponent() const { return UpdatedComponent; }

	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual void StopMovementImmediately();
	// The base reports 0, so a subclass with a speed limit has to override this.
	virtual float GetMaxSpeed() const { return 0.0f; }
	UFUNCTION(BlueprintCallable, Category = "Components|Movement")
	virtual void UpdateComponentVelocity();

	UPROPERTY(BlueprintReadWrite, Category = "Velocity")
	FVector Velocity = FVector::ZeroVector;

	// Change this through SetUpdatedComponent, not directly: that method is virtual, and
	// UPawnMovementComponent overrides it.
	UPROPERTY(BlueprintReadOnly, Transient, Category = "Components|Movement")
	USceneComponent* UpdatedComponent = nullptr;

	UPROPERTY(EditAnywhere, Category = "Components|Movement")
	bool bAutoRegisterUpdatedComponent = true;

	UPROPERTY(EditAnywhere, Category = "Components|Movement")
	bool bUpdateOnlyIfRendered = false;
};
