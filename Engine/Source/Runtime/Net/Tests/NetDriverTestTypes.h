#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "FastArrayTestTypes.h"
#include "NetTestTypes.h"
#include "NetDriverTestTypes.generated.h"

UCLASS()
class UNetDriverTestGauge : public UActorComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(Replicated)
	int32 Charge = 0;

	UFUNCTION(Server, Reliable)
	void ServerCharge(int32 Amount);

	UFUNCTION(NetMulticast, Reliable)
	void MulticastSpark(int32 Amount);

	TArray<FString> Calls;

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};

// A replicated actor that writes down what it saw when it began play and which of its net functions ran.
UCLASS()
class ANetDriverTestActor : public AActor
{
	GENERATED_BODY()

public:
	ANetDriverTestActor();

	UPROPERTY(Replicated)
	int32 Health = 100;

	UPROPERTY(Replicated)
	FString Label;

	UPROPERTY(Replicated)
	int32 OwnerSecret = 0;

	UPROPERTY()
	UNetDriverTestGauge* Gauge = nullptr;

	UFUNCTION(Server, Reliable)
	void ServerAdd(int32 Amount);

	UFUNCTION(NetMulticast, Reliable)
	void MulticastPing(const FString& Text);

	UFUNCTION(NetMulticast, Unreliable)
	void MulticastBlink(int32 Count);

	UFUNCTION(Client, Reliable)
	void ClientTell(int32 Value);

	// Write down the name of the actor or component they were given.
	UFUNCTION(Server, Reliable)
	void ServerPoint(AActor* Target);

	UFUNCTION(Server, Reliable)
	void ServerPointComponent(UActorComponent* Target);

	virtual void BeginPlay() override;
	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	bool bBegunPlay = false;
	int32 HealthAtBeginPlay = -1;
	FString LabelAtBeginPlay;
	TArray<FString> Calls;
};

UCLASS()
class ANetDriverTestPawn : public APawn
{
	GENERATED_BODY()

public:
	ANetDriverTestPawn();
};

UCLASS()
class ANetDriverTestGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ANetDriverTestGameMode();

	virtual void Logout(AController* Exiting) override;

	int32 Logouts = 0;
};

// Players of this game mode walk as characters.
UCLASS()
class ANetDriverCharacterGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ANetDriverCharacterGameMode();
};

// A wide blocking slab whose top is at the actor's height.
UCLASS()
class ANetDriverTestFloor : public AActor
{
	GENERATED_BODY()

public:
	ANetDriverTestFloor();
};

// An actor whose replicated state covers what games declare: a notify with the old value, conditions, a large
// array of structs, a fast array and a reference to another actor. Notifies write down what they saw.
UCLASS()
class ANetDriverStateActor : public AActor
{
	GENERATED_BODY()

public:
	ANetDriverStateActor();

	UPROPERTY(ReplicatedUsing = OnRep_Score)
	int32 Score = 0;

	// After Score: its notify sees this update's value only if it runs after the whole update.
	UPROPERTY(Replicated)
	FString Tag;

	UPROPERTY(Replicated)
	int32 ForOthers = 0;

	UPROPERTY(Replicated)
	int32 AtStart = 0;

	UPROPERTY(Replicated)
	TArray<FNetTestEntry> Entries;

	UPROPERTY(Replicated)
	FFastArrayTestList List;

	UPROPERTY(ReplicatedUsing = OnRep_Partner)
	ANetDriverTestActor* Partner = nullptr;

	// A component of the partner: found through the partner once it is there.
	UPROPERTY(Replicated)
	UNetDriverTestGauge* PartnerGauge = nullptr;

	UFUNCTION()
	void OnRep_Score(int32 OldScore);

	UFUNCTION()
	void OnRep_Partner();

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	TArray<FString> Notes;
};
