#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Level.generated.h"

class AActor;
class UWorld;
class AWorldSettings;

// The actors of one map inside a world. Destroyed actors leave a null slot until the level is compacted.
UCLASS()
class ENGINE_API ULevel : public UObject
{
	GENERATED_BODY()

public:
	virtual UWorld* GetWorld() const override { return OwningWorld; }

	AWorldSettings* GetWorldSettings() const { return WorldSettings; }
	void SetWorldSettings(AWorldSettings* NewWorldSettings) { WorldSettings = NewWorldSettings; }
	bool IsPersistentLevel() const;
	void CompactActors();

	UPROPERTY(Transient)
	TArray<AActor*> Actors;

	UPROPERTY(Transient)
	UWorld* OwningWorld = nullptr;

	UPROPERTY(Transient)
	AWorldSettings* WorldSettings = nullptr;

	bool bIsVisible = true;
};
