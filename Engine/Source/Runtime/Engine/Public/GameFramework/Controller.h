/*
 * Ties a controller to one pawn at a time through the replicated Pawn pointer, which the getters
 * read directly. Possession is changed on the authority, and clients learn of the pawn by
 * replication. The aim rotation and the count of ignore-input requests are kept here, not in the
 * pawn, and subclasses can override how they are read and set.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Controller.generated.h"

class APawn;

// Possesses a pawn and holds the rotation it is controlled with.
UCLASS(Abstract, NotPlaceable)
class ENGINE_API AController : public AActor
{
	GENERATED_BODY()

public:
	AController();

	virtual void PostInitializeComponents() override;
	virtual void Destroyed() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	// Pawn is marked Replicated, so it has to be registered in here to be sent.
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// Authority only: unpossesses the current pawn, makes InPawn ours and tells it.
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Pawn")
	virtual void Possess(APawn* InPawn);
	UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly, Category = "Pawn")
	virtual void UnPossess();
	UFUNCTION(BlueprintPure, Category = "Pawn")
	APawn* GetPawn() const { return Pawn; }
	// Null both when there is no pawn and when the pawn is not a T.
	template <class T>
	T* GetPawn() const { return Cast<T>(Pawn); }
	virtual void SetPawn(APawn* InPawn);

	UFUNCTION(BlueprintPure, Category = "Pawn")
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	UFUNCTION(BlueprintCallable, Category = "Pawn")
	virtual void SetControlRotation(const FRotator& NewRotation);

	UFUNCTION(BlueprintPure, Category = "Pawn")
	virtual bool IsLocalController() const;
	bool IsLocalPlayerController() const;
	bool IsPlayerController() const { return bIsPlayerController; }

	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	// Move input is ignored while more callers asked to ignore it than took the request back.
	UFUNCTION(BlueprintCallable, Category = "Pawn")
	virtual void SetIgnoreMoveInput(bool bNewMoveInput) { IgnoreMoveInput = FMath::Max(IgnoreMoveInput + (bNewMoveInput ? 1 : -1), 0); }
	// Drops every outstanding request at once: a count of 2 becomes 0, and a late
	// SetIgnoreMoveInput(false) leaves it at 0, but would cancel a request made since the reset.
	UFUNCTION(BlueprintCallable, Category = "Pawn")
	virtual void ResetIgnoreMoveInput() { IgnoreMoveInput = 0; }
	UFUNCTION(BlueprintPure, Category = "Pawn")
	virtual bool IsMoveInputIgnored() const { return IgnoreMoveInput > 0; }
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	UPROPERTY(Replicated)
	APawn* Pawn = nullptr;

	// Not marked Replicated, unlike Pawn.
	UPROPERTY()
	FRotator ControlRotation = FRotator::ZeroRotator;

protected:
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess();

	bool bIsPlayerController = false;
	int32 IgnoreMoveInput = 0;
};
