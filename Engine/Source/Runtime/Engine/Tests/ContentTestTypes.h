/*
 * Declares reflected types with contrasting property markings for tests to store and load. The
 * save game mixes a scalar, a string, an array of structs and a map with one unmarked field, the
 * settings class pairs config values with one plain property, and the actor combines editable
 * values with a component it creates itself.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/DeveloperSettings.h"
#include "GameFramework/Actor.h"
#include "GameFramework/SaveGame.h"
#include "ContentTestTypes.generated.h"

USTRUCT()
struct FContentTestVisit
{
	GENERATED_BODY()

	UPROPERTY(SaveGame)
	FName Place;

	UPROPERTY(SaveGame)
	FVector Location = FVector::ZeroVector;
};

UCLASS()
class UContentTestSaveGame : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY(SaveGame)
	int32 Score = 0;

	UPROPERTY(SaveGame)
	FString PlayerName;

	UPROPERTY(SaveGame)
	TArray<FContentTestVisit> Visits;

	UPROPERTY(SaveGame)
	TMap<FName, int32> Inventory;

	// Not marked: a save leaves it out.
	UPROPERTY()
	int32 SessionCounter = 0;
};

UCLASS(Config = Game, DefaultConfig)
class USettingsTestSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	int32 MaxPlayers = 4;

	UPROPERTY(Config)
	FString ServerName = TEXT("Default");

	UPROPERTY(Config)
	TArray<FName> Modes;

	// Without the Config specifier, loading or saving the config passes this by, so it keeps 7.
	UPROPERTY()
	int32 NotConfig = 7;
};

UCLASS()
class AMapTestActor : public AActor
{
	GENERATED_BODY()

public:
	AMapTestActor()
	{
		// The root has to exist before the sphere is attached to it.
		RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
		Sphere = CreateDefaultSubobject<USphereComponent>(TEXT("Sphere"));
		Sphere->SetupAttachment(RootComponent);
	}

	UPROPERTY(EditAnywhere)
	int32 Health = 100;

	UPROPERTY(EditAnywhere)
	FName Team;

	UPROPERTY(EditAnywhere)
	TArray<int32> Waypoints;

	UPROPERTY(VisibleAnywhere)
	USphereComponent* Sphere = nullptr;
};
