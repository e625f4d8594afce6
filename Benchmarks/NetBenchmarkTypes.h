#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/Object.h"
#include "NetBenchmarkTypes.generated.h"

USTRUCT()
struct FNetBenchEntry
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Id = 0;

	UPROPERTY()
	float Amount = 0.0f;
};

// One replicated object carrying a large array, as a harvest node list would.
UCLASS()
class UNetBenchObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Replicated)
	TArray<FNetBenchEntry> Entries;

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};

// The same array on an actor, replicated by the net driver.
UCLASS()
class ANetBenchActor : public AActor
{
	GENERATED_BODY()

public:
	ANetBenchActor();

	UPROPERTY(Replicated)
	TArray<FNetBenchEntry> Entries;

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
