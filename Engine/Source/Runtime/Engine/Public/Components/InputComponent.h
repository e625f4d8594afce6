#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "InputComponent.generated.h"

// Holds key, action and axis bindings for a controller's input stack; the input system binds and routes.
UCLASS(Transient)
class ENGINE_API UInputComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	// Higher priorities get input first.
	int32 Priority = 0;
	// Input reaching this component goes no further down the stack.
	bool bBlockInput = false;
};
