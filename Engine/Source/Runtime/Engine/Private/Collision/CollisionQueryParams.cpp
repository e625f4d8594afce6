/*
 * Builds the filters of collision queries: which actors and components to ignore, and which object
 * types to look for. Null entries are dropped and repeated ones are stored once, so callers can
 * add without checking. Ignored entries are compared through weak pointers, so one whose object is
 * gone no longer matches a component.
 */
#include "CollisionQueryParams.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;
FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
	: TraceTag(InTraceTag)
	, bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		IgnoredActors.AddUnique(InIgnoreActor);
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
	for (const AActor* Actor : InIgnoreActors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		IgnoredComponents.AddUnique(InIgnoreComponent);
	}
}

bool FCollisionQueryParams::IsIgnored(const UPrimitiveComponent* Component) const
{
	const AActor* Owner = Component->GetOwner();
	for (const TWeakObjectPtr<const AActor>& Actor : IgnoredActors)
	{
		// The owner is checked for null as well, because a stale weak pointer also yields null and
		// would otherwise match a component without an owner.
		if (Owner && Actor.Get() == Owner)
		{
			return true;
		}
	}
	for (const TWeakObjectPtr<const UPrimitiveComponent>& Ignored : IgnoredComponents)
	{
		if (Ignored.Get() == Component)
		{
			return true;
		}
	}
	return false;
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(InitType QueryType)
{
	// Each flag is cleared only by the opposite request, so a QueryType other than these two turns
	// both on.
	const bool bStatic = QueryType != AllDynamicObjects;
	const bool bDynamic = QueryType != AllStaticObjects;
	if (bStatic)
	{
		AddObjectTypesToQuery(ECC_WorldStatic);
	}
	if (bDynamic)
	{
		AddObjectTypesToQuery(ECC_WorldDynamic);
		AddObjectTypesToQuery(ECC_Pawn);
		AddObjectTypesToQuery(ECC_PhysicsBody);
		AddObjectTypesToQuery(ECC_Vehicle);
		AddObjectTypesToQuery(ECC_Destructible);
	}
}
