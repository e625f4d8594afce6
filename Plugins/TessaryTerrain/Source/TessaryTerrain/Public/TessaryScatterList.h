#pragma once

#include "CoreMinimal.h"
#include "Net/Serialization/FastArraySerializer.h"
#include "TessaryScatterList.generated.h"

class AActor;
class ATessaryTerrain;
struct FTessaryScatterList;

/** One scatter key sent from the host: a removed instance, or an instance that is an actor on the host. */
USTRUCT()
struct TESSARYTERRAIN_API FTessaryScatterEntry : public FFastArraySerializerItem
{
	GENERATED_BODY()

	UPROPERTY()
	FIntVector Key = FIntVector(0, 0, 0);

	/** Set only in the list of actors. */
	UPROPERTY()
	AActor* Actor = nullptr;

	void PreReplicatedRemove(const FTessaryScatterList& List) const;
	void PostReplicatedAdd(const FTessaryScatterList& List) const;
	void PostReplicatedChange(const FTessaryScatterList& List) const;
};

/** Scatter keys replicated to clients as deltas; the items' arrival and removal reach the owning terrain. */
USTRUCT()
struct TESSARYTERRAIN_API FTessaryScatterList : public FFastArraySerializer
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FTessaryScatterEntry> Items;

	/** Receives the item callbacks; callbacks before it is set are ignored. */
	ATessaryTerrain* OwnerTerrain = nullptr;

	/** True for the removed keys, false for the keys that are actors on the host. */
	bool bRemovedList = false;

	bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
	{
		return FFastArraySerializer::FastArrayDeltaSerialize<FTessaryScatterEntry, FTessaryScatterList>(Items, DeltaParms, *this);
	}

	/** Host side: appends an item and marks it for sending. */
	void AddEntry(const FIntVector& Key, AActor* Actor);

	/** Host side: removes the first item of the key; false when there is none. */
	bool RemoveFirst(const FIntVector& Key);

	/** The first item of the key, or null. */
	const FTessaryScatterEntry* FindFirst(const FIntVector& Key) const;
};

template <>
struct TStructOpsTypeTraits<FTessaryScatterList> : public TStructOpsTypeTraitsBase2<FTessaryScatterList>
{
	enum
	{
		WithNetDeltaSerializer = true,
	};
};
