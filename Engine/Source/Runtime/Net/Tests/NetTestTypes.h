/*
 * Declares the reflected types that the replication and remote call tests send. UNetTestObject has
 * properties of many kinds, so one object exercises numbers, strings, enums, arrays, structs,
 * references and rounded vectors.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/NetSerialization.h"
#include "NetTestTypes.generated.h"

UENUM()
enum class ENetTestKind : uint8
{
	Stone,
	Wood,
	// The jump to 7 leaves undeclared values in between, such as 3, which a test sends to see it
	// refused.
	Ore = 7,
};

USTRUCT()
struct FNetTestEntry
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Id = 0;

	UPROPERTY()
	float Weight = 0.0f;

	UPROPERTY()
	ENetTestKind Kind = ENetTestKind::Stone;

	UPROPERTY()
	FString Label;

	// Floats are compared exactly, so a weight must arrive without rounding.
	bool operator==(const FNetTestEntry& Other) const
	{
		return Id == Other.Id && Weight == Other.Weight && Kind == Other.Kind && Label == Other.Label;
	}
};

// A replicated object for the tests: each property shows one behaviour, and the notifies write down what they saw.
UCLASS()
class UNetTestObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(ReplicatedUsing = OnRep_Health)
	int32 Health = 100;

	UPROPERTY(ReplicatedUsing = OnRep_Title)
	FString Title;

	UPROPERTY(Replicated)
	int32 OwnerSecret = 0;

	UPROPERTY(Replicated)
	int32 ForOthers = 0;

	UPROPERTY(Replicated)
	int32 AtStart = 0;

	UPROPERTY(ReplicatedUsing = OnRep_Pulse)
	int32 Pulse = 0;

	UPROPERTY(Replicated)
	ENetTestKind Kind = ENetTestKind::Stone;

	UPROPERTY(Replicated)
	float Speed = 0.0f;

	// A static array: elements are addressed one by one, so Slots[2] can change without the
	// others.
	UPROPERTY(Replicated)
	int32 Slots[3] = {};

	UPROPERTY(Replicated)
	TArray<FNetTestEntry> Entries;

	UPROPERTY(ReplicatedUsing = OnRep_Target)
	UNetTestObject* Target = nullptr;

	// The four vector types differ in precision: whole units, tenths, hundredths, and components
	// between -1 and 1.
	UPROPERTY(Replicated)
	FVector_NetQuantize Rough;

	UPROPERTY(Replicated)
	FVector_NetQuantize10 Location;

	UPROPERTY(Replicated)
	FVector_NetQuantize100 Fine;

	UPROPERTY(Replicated)
	FVector_NetQuantizeNormal Facing;

	UPROPERTY()
	int32 NotReplicated = 0;

	UFUNCTION()
	void OnRep_Health(int32 OldHealth);

	UFUNCTION()
	void OnRep_Title();

	UFUNCTION()
	void OnRep_Pulse();

	UFUNCTION()
	void OnRep_Target();

	UFUNCTION(Server, Reliable)
	void ServerUse(int32 Amount, const FString& Reason, ENetTestKind UsedKind, UNetTestObject* Other, const TArray<FNetTestEntry>& Batch);

	virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

	// Not a UPROPERTY, so reflection does not see it and each object keeps its own record.
	TArray<FString> Notes;
};
