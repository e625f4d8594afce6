#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/Actor.h"
#include "TessaryScatterActor.h"
#include "TessaryTerrain.h"
#include "UObject/Object.h"
#include "ScatterTestTypes.generated.h"

/** A scatter actor that does not replicate: every machine spawns its own for its own players. */
UCLASS()
class AScatterTestActor : public AActor, public ITessaryScatterActor
{
	GENERATED_BODY()

public:
	virtual bool ShouldStayActor_Implementation() const override { return bStay; }

	virtual void OnTessaryScatterSpawned_Implementation(ATessaryTerrain* Terrain, FIntVector ScatterKey) override
	{
		SpawnedBy = Terrain;
		SpawnedKey = ScatterKey;
		bToldBeforeBeginPlay = !HasActorBegunPlay();
		if (bDestroyWhenTold)
		{
			Destroy();
		}
	}

	virtual void OnConstruction(const FTransform& Transform) override
	{
		Super::OnConstruction(Transform);
		if (bDestroyWhenConstructed)
		{
			Destroy();
		}
	}

	/** The keep function the rules name by default. */
	UFUNCTION()
	bool IsDepleted() const { return bDepleted; }

	/** Keep functions of the wrong form: they take a parameter or do not return a bool. */
	UFUNCTION()
	bool IsDepletedBy(int32 Amount) const { return true; }

	UFUNCTION()
	int32 CountDepleted() const { return 1; }

	bool bStay = false;
	bool bDepleted = false;
	ATessaryTerrain* SpawnedBy = nullptr;
	FIntVector SpawnedKey = FIntVector(-1, -1, -1);
	bool bToldBeforeBeginPlay = false;

	/** Makes every actor of the class destroy itself as soon as the terrain tells it its key. */
	static inline bool bDestroyWhenTold = false;

	/** Makes every actor of the class destroy itself in its construction. */
	static inline bool bDestroyWhenConstructed = false;
};

/** A scatter actor that replicates and draws a mesh: only the host spawns it, and its mesh stands for its instances. */
UCLASS()
class AScatterTestReplicatedActor : public AScatterTestActor
{
	GENERATED_BODY()

public:
	AScatterTestReplicatedActor()
	{
		bReplicates = true;
		Look = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Look"));
		SetRootComponent(Look);
		Look->SetStaticMesh(CreateDefaultSubobject<UStaticMesh>(TEXT("LookMesh")));
	}

	UPROPERTY()
	UStaticMeshComponent* Look = nullptr;
};

/** An actor that draws whatever mesh its class defaults give it, as content classes of scatter actors do. */
UCLASS()
class AScatterTestLookActor : public AActor
{
	GENERATED_BODY()

public:
	AScatterTestLookActor()
	{
		Look = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Look"));
		SetRootComponent(Look);
	}

	UPROPERTY()
	UStaticMeshComponent* Look = nullptr;
};

/** A component whose keep function answers for its actor. */
UCLASS()
class UScatterTestKeepComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UFUNCTION()
	bool IsDepleted() const { return bDepleted; }

	bool bDepleted = false;
};

/** Writes down the terrain's scatter events. */
UCLASS()
class UScatterTestListener : public UObject
{
	GENERATED_BODY()

public:
	void Listen(ATessaryTerrain& Terrain)
	{
		Terrain.OnScatterRemoved.AddDynamic(this, &UScatterTestListener::HandleRemoved);
		Terrain.OnScatterActorSpawned.AddDynamic(this, &UScatterTestListener::HandleSpawned);
	}

	UFUNCTION()
	void HandleRemoved(FIntVector ScatterKey) { Removed.Add(ScatterKey); }

	UFUNCTION()
	void HandleSpawned(AActor* Actor, FIntVector ScatterKey) { Spawned.Add(ScatterKey); }

	TArray<FIntVector> Removed;
	TArray<FIntVector> Spawned;
};
