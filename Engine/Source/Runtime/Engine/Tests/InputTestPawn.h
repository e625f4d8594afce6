#pragma once

#include "CoreMinimal.h"
#include "Components/InputComponent.h"
#include "GameFramework/Pawn.h"
#include "InputTestPawn.generated.h"

// Binds a jump action and a forward axis when a local player possesses it, and logs what fires.
UCLASS()
class AInputTestPawn : public APawn
{
	GENERATED_BODY()

public:
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override
	{
		++SetupCalls;
		PlayerInputComponent->BindAction(FName(TEXT("Jump")), IE_Pressed, this, &AInputTestPawn::JumpPressed);
		PlayerInputComponent->BindAction(FName(TEXT("Jump")), IE_Released, this, &AInputTestPawn::JumpReleased);
		PlayerInputComponent->BindAxis(FName(TEXT("MoveForward")), this, &AInputTestPawn::MoveForward);
	}

	void JumpPressed() { Log.Add(TEXT("pawn jump pressed")); }
	void JumpReleased() { Log.Add(TEXT("pawn jump released")); }
	void MoveForward(float Value) { ForwardValues.Add(Value); }

	int32 SetupCalls = 0;
	TArray<FString> Log;
	TArray<float> ForwardValues;
};
