#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Net/Serialization/FastArraySerializer.h"
#include "NetTestTypes.h"
#include "FastArrayTestTypes.generated.h"

struct FFastArrayTestList;

USTRUCT()
struct FFastArrayTestItem : public FFastArraySerializerItem
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Value = 0;

	UPROPERTY()
	UNetTestObject* Ref = nullptr;

	// Not replicated: stays as each side sets it.
	UPROPERTY(NotReplicated)
	int32 LocalOnly = 0;

	void PreReplicatedRemove(const FFastArrayTestList& List) const;
	void PostReplicatedAdd(const FFastArrayTestList& List) const;
	void PostReplicatedChange(const FFastArrayTestList& List) const;
};

// Writes down every callback as it comes, item callbacks with the item's value, array callbacks with their indices.
USTRUCT()
struct FFastArrayTestList : public FFastArraySerializer
{
	GENERATED_BODY()

	UPROPERTY()
	TArray<FFastArrayTestItem> Items;

	// Written from the item hooks, which see the list as const.
	mutable TArray<FString> Calls;

	void PreReplicatedRemove(const TArrayView<int32>& RemovedIndices, int32 FinalSize) { Note(TEXT("Remove"), RemovedIndices, FinalSize); }
	void PostReplicatedAdd(const TArrayView<int32>& AddedIndices, int32 FinalSize) { Note(TEXT("Add"), AddedIndices, FinalSize); }
	void PostReplicatedChange(const TArrayView<int32>& ChangedIndices, int32 FinalSize) { Note(TEXT("Change"), ChangedIndices, FinalSize); }

	bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
	{
		return FFastArraySerializer::FastArrayDeltaSerialize<FFastArrayTestItem, FFastArrayTestList>(Items, DeltaParms, *this);
	}

	// "Remove [0,2] 3"
	void Note(const TCHAR* What, const TArrayView<int32>& Indices, int32 FinalSize) const;
};

template <>
struct TStructOpsTypeTraits<FFastArrayTestList> : public TStructOpsTypeTraitsBase2<FFastArrayTestList>
{
	enum
	{
		WithNetDeltaSerializer = true,
	};
};

UCLASS()
class UFastArrayTestObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Replicated)
	int32 Before = 0;

	UPROPERTY(Replicated)
	FFastArrayTestList List;

	UPROPERTY(Replicated)
	int32 After = 0;

	UPROPERTY(Replicated)
	FFastArrayTestList Second;

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// Server side: appends an item and marks it dirty.
	FFastArrayTestItem& AddItem(int32 Value);
};
