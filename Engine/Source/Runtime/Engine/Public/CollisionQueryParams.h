#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class UPrimitiveComponent;

// What a query leaves out and how it tests.
struct ENGINE_API FCollisionQueryParams
{
	// Names the query; it does not change what it finds.
	FName TraceTag;
	// Accepted for callers that set it: triangle meshes are always tested by their triangles and static meshes by
	// their simple collision.
	bool bTraceComplex = false;
	// False leaves out what the query starts inside of.
	bool bFindInitialOverlaps = true;
	bool bIgnoreBlocks = false;
	bool bIgnoreTouches = false;

	FCollisionQueryParams() = default;
	explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);

	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	void ClearIgnoredActors() { IgnoredActors.Empty(); }
	const TArray<TWeakObjectPtr<const AActor>>& GetIgnoredActors() const { return IgnoredActors; }
	const TArray<TWeakObjectPtr<const UPrimitiveComponent>>& GetIgnoredComponents() const { return IgnoredComponents; }
	bool IsIgnored(const UPrimitiveComponent* Component) const;

	static FCollisionQueryParams DefaultQueryParam;

private:
	TArray<TWeakObjectPtr<const AActor>> IgnoredActors;
	TArray<TWeakObjectPtr<const UPrimitiveComponent>> IgnoredComponents;
};

// The query's own responses to the object types it meets; blocking everything unless set otherwise.
struct ENGINE_API FCollisionResponseParams
{
	FCollisionResponseContainer CollisionResponse;

	FCollisionResponseParams() = default;
	explicit FCollisionResponseParams(ECollisionResponse DefaultResponse) : CollisionResponse(DefaultResponse) {}
	explicit FCollisionResponseParams(const FCollisionResponseContainer& InResponses) : CollisionResponse(InResponses) {}

	static FCollisionResponseParams DefaultResponseParam;
};

// Object types a query by object type accepts.
struct ENGINE_API FCollisionObjectQueryParams
{
	enum InitType
	{
		AllObjects,
		AllStaticObjects,
		AllDynamicObjects,
	};

	FCollisionObjectQueryParams() = default;
	explicit FCollisionObjectQueryParams(ECollisionChannel QueryChannel) { AddObjectTypesToQuery(QueryChannel); }
	explicit FCollisionObjectQueryParams(InitType QueryType);

	void AddObjectTypesToQuery(ECollisionChannel QueryChannel) { ObjectTypesToQuery |= (1u << uint32(QueryChannel)); }
	void RemoveObjectTypesToQuery(ECollisionChannel QueryChannel) { ObjectTypesToQuery &= ~(1u << uint32(QueryChannel)); }
	bool IsValid() const { return ObjectTypesToQuery != 0; }
	bool Accepts(ECollisionChannel ObjectType) const { return (ObjectTypesToQuery & (1u << uint32(ObjectType))) != 0; }

	uint32 ObjectTypesToQuery = 0;

	static FCollisionObjectQueryParams DefaultObjectQueryParam;
};
