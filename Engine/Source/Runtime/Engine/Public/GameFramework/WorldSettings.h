#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "UObject/Class.h"
#include "WorldSettings.generated.h"

class AGameModeBase;
class APlayerController;

// Settings of one world: its game mode, time dilation and who paused it.
UCLASS(NotPlaceable)
class ENGINE_API AWorldSettings : public AInfo
{
	GENERATED_BODY()

public:
	AWorldSettings();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// TimeDilation times the matinee dilation, clamped to [MinGlobalTimeDilation, MaxGlobalTimeDilation].
	float GetEffectiveTimeDilation() const;
	// Returns the value actually set.
	float SetTimeDilation(float NewTimeDilation);

	UPROPERTY(EditAnywhere, Category = "GameMode")
	TSubclassOf<AGameModeBase> DefaultGameMode;

	UPROPERTY(Transient, Replicated)
	float TimeDilation = 1.0f;

	UPROPERTY(Transient, Replicated)
	float MatineeTimeDilation = 1.0f;

	UPROPERTY(EditAnywhere, Category = "World")
	float MinGlobalTimeDilation = 0.0001f;

	UPROPERTY(EditAnywhere, Category = "World")
	float MaxGlobalTimeDilation = 20.0f;

	UPROPERTY(EditAnywhere, Category = "World")
	float KillZ = -1048575.0f;

	// Set while the game is paused; the controller that asked for it.
	UPROPERTY(Transient, Replicated)
	APlayerController* PauserController = nullptr;
};
