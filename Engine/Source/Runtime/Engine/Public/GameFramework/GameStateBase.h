#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "GameStateBase.generated.h"

class AGameModeBase;

// The state of the game every machine sees: the server's clock and whether play has begun.
UCLASS()
class ENGINE_API AGameStateBase : public AInfo
{
	GENERATED_BODY()

public:
	AGameStateBase();

	virtual void PostInitializeComponents() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
	virtual void Tick(float DeltaSeconds) override;

	// The server's world time: the world's own on the authority, the replicated one plus the time since it
	// arrived elsewhere.
	UFUNCTION(BlueprintPure, Category = "GameState")
	virtual float GetServerWorldTimeSeconds() const;
	// The net layer calls this with each replicated value.
	void SetReplicatedWorldTimeSeconds(float InServerWorldTimeSeconds);
	UFUNCTION(BlueprintPure, Category = "GameState")
	virtual bool HasBegunPlay() const { return bReplicatedHasBegunPlay; }
	void HandleBeginPlay();

	UPROPERTY(Transient, BlueprintReadOnly, Category = "GameState")
	TSubclassOf<AGameModeBase> GameModeClass;

	UPROPERTY(Transient, BlueprintReadOnly, Category = "GameState")
	AGameModeBase* AuthorityGameMode = nullptr;

	// How often the server time is sent.
	UPROPERTY(EditAnywhere, Category = "GameState")
	float ServerWorldTimeSecondsUpdateFrequency = 0.1f;

protected:
	UPROPERTY(Transient, Replicated)
	float ReplicatedWorldTimeSeconds = 0.0f;

	UPROPERTY(Transient, Replicated)
	bool bReplicatedHasBegunPlay = false;

	float ServerWorldTimeSecondsDelta = 0.0f;
	float TimeSinceTimeUpdate = 0.0f;
};
