#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PlayerStart.generated.h"

class UCapsuleComponent;

// Where players start; the tag lets a game mode pick one by name.
UCLASS(Blueprintable)
class ENGINE_API APlayerStart : public AActor
{
	GENERATED_BODY()

public:
	APlayerStart();

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Object")
	FName PlayerStartTag;

private:
	UPROPERTY()
	UCapsuleComponent* CapsuleComponent = nullptr;
};
