#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerInput.h"
#include "UObject/Object.h"
#include "InputSettings.generated.h"

// The project's input mappings, from the Input config file.
UCLASS(Config = Input, DefaultConfig)
class ENGINE_API UInputSettings : public UObject
{
	GENERATED_BODY()

public:
	static UInputSettings* GetInputSettings() { return GetMutableDefault<UInputSettings>(); }

	UPROPERTY(Config, EditAnywhere, Category = "Bindings")
	TArray<FInputActionKeyMapping> ActionMappings;

	UPROPERTY(Config, EditAnywhere, Category = "Bindings")
	TArray<FInputAxisKeyMapping> AxisMappings;

	UPROPERTY(Config, EditAnywhere, Category = "Bindings")
	TArray<FInputAxisConfigEntry> AxisConfig;

	// Two presses closer than this are a double click.
	UPROPERTY(Config, EditAnywhere, Category = "Input")
	float DoubleClickTime = 0.2f;

	UPROPERTY(Config, EditAnywhere, Category = "Mouse")
	bool bCaptureMouseOnLaunch = true;
};
