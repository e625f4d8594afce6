#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "UserInterfaceSettings.generated.h"

// Which length of the viewport picks the widgets' DPI scale.
UENUM()
enum class EUIScalingRule : uint8
{
	ShortestSide,
	LongestSide,
	Horizontal,
	Vertical,
};

// How the game viewport's widgets scale with its resolution ("[/Script/Engine.UserInterfaceSettings]").
UCLASS(Config = Engine, DefaultConfig)
class ENGINE_API UUserInterfaceSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	// Layout units to pixels for a viewport of that size: ApplicationScale times the scale curve at the length
	// the rule picks. The curve is 1 at 1080 pixels and linear between its keys (480: 0.444, 720: 0.666,
	// 1080: 1, 8640: 8), held at its end keys outside them.
	float GetDPIScaleBasedOnSize(FIntPoint Size) const;

	UPROPERTY(Config, EditAnywhere, Category = "DPI Scaling")
	EUIScalingRule UIScaleRule = EUIScalingRule::ShortestSide;

	UPROPERTY(Config, EditAnywhere, Category = "DPI Scaling")
	float ApplicationScale = 1.0f;
};
