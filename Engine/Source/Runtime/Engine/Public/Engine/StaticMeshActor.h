#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "StaticMeshActor.generated.h"

class UStaticMeshComponent;

// An actor that is one static mesh: placed in maps, or the parent of content classes that add components to it.
UCLASS()
class ENGINE_API AStaticMeshActor : public AActor
{
	GENERATED_BODY()

public:
	AStaticMeshActor();

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

	UPROPERTY(Category = "StaticMeshActor", VisibleAnywhere, BlueprintReadOnly)
	UStaticMeshComponent* StaticMeshComponent = nullptr;
};
