#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

// A named collision set-up: the enabled state, object type and channel responses it gives a component.
struct ENGINE_API FCollisionResponseTemplate
{
	FName Name;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer ResponseToChannels;
};

// The engine's collision profiles.
class ENGINE_API UCollisionProfile
{
public:
	static UCollisionProfile* Get();

	static FName CustomCollisionProfileName;
	static FName NoCollision_ProfileName;
	static FName BlockAll_ProfileName;
	static FName BlockAllDynamic_ProfileName;
	static FName OverlapAll_ProfileName;
	static FName OverlapAllDynamic_ProfileName;
	static FName Pawn_ProfileName;
	static FName PhysicsActor_ProfileName;
	static FName Trigger_ProfileName;
	static FName Spectator_ProfileName;

	bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const;

private:
	UCollisionProfile();

	TArray<FCollisionResponseTemplate> Profiles;
};
