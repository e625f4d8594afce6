#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "StructOpsTraitsTestTypes.generated.h"

// Equal when the keys are; the note is not part of the value.
USTRUCT()
struct FTraitsTestKeyed
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Key = 0;

	UPROPERTY()
	FString Note;

	bool operator==(const FTraitsTestKeyed& Other) const { return Key == Other.Key; }

	// Net forms that say which way they were reached.
	bool NetSerialize(FArchive& Ar, UPackageMap* Map, bool& bOutSuccess)
	{
		bOutSuccess = true;
		Note = TEXT("NetSerialize");
		return true;
	}
	bool NetDeltaSerialize(FNetDeltaSerializeInfo& DeltaParms)
	{
		Note = TEXT("NetDeltaSerialize");
		return true;
	}
};

template <>
struct TStructOpsTypeTraits<FTraitsTestKeyed> : public TStructOpsTypeTraitsBase2<FTraitsTestKeyed>
{
	enum
	{
		WithIdenticalViaEquality = true,
		WithNetSerializer = true,
		WithNetDeltaSerializer = true,
	};
};

// The same members without traits: compared field by field, no net forms.
USTRUCT()
struct FTraitsTestPlain
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Key = 0;

	UPROPERTY()
	FString Note;
};
