#pragma once

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"

// A component that an overlap query found.
struct ENGINE_API FOverlapResult
{
	TWeakObjectPtr<AActor> Actor;
	TWeakObjectPtr<UPrimitiveComponent> Component;
	// The instance index for instanced meshes.
	int32 ItemIndex = INDEX_NONE;
	bool bBlockingHit = false;

	AActor* GetActor() const { return Actor.Get(); }
	UPrimitiveComponent* GetComponent() const { return Component.Get(); }
};
