/*
 * Implements the test object's notifies and its remote call, which append a line to Notes, and
 * registers the properties to replicate. Tests compare Notes to learn which notifies ran, in what
 * order, and what other values they saw.
 */
#include "NetTestTypes.h"

#include "Net/UnrealNetwork.h"

void UNetTestObject::OnRep_Health(int32 OldHealth)
{
	// Title comes later in the same update; it is already in place when this runs.
	Notes.Add(FString::Printf(TEXT("Health %d->%d Title=%s"), OldHealth, Health, *Title));
}

void UNetTestObject::OnRep_Title()
{
	// Health is written along with the title, so the note also shows the state of another property
	// at that moment.
	Notes.Add(FString::Printf(TEXT("Title %s Health=%d"), *Title, Health));
}

void UNetTestObject::OnRep_Pulse()
{
	Notes.Add(FString::Printf(TEXT("Pulse %d"), Pulse));
}

void UNetTestObject::OnRep_Target()
{
	Notes.Add(FString::Printf(TEXT("Target %s"), Target ? *Target->Title : TEXT("null")));
}

void UNetTestObject::ServerUse_Implementation(int32 Amount, const FString& Reason, ENetTestKind UsedKind, UNetTestObject* Other,
	const TArray<FNetTestEntry>& Batch)
{
	Notes.Add(FString::Printf(TEXT("ServerUse %d %s %d %s %d"), Amount, *Reason, int32(UsedKind), Other ? *Other->Title : TEXT("null"),
		Batch.Num()));
}

// NotReplicated is left out of this list, and tests expect its value to stay on the server.
void UNetTestObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UNetTestObject, Health);
	DOREPLIFETIME(UNetTestObject, Title);
	// Owner-only and skip-owner are opposites: a client receives one of OwnerSecret and ForOthers,
	// not both.
	DOREPLIFETIME_CONDITION(UNetTestObject, OwnerSecret, COND_OwnerOnly);
	DOREPLIFETIME_CONDITION(UNetTestObject, ForOthers, COND_SkipOwner);
	DOREPLIFETIME_CONDITION(UNetTestObject, AtStart, COND_InitialOnly);
	// REPNOTIFY_Always calls OnRep_Pulse even when the received value equals the local one.
	DOREPLIFETIME_CONDITION_NOTIFY(UNetTestObject, Pulse, COND_None, REPNOTIFY_Always);
	DOREPLIFETIME(UNetTestObject, Kind);
	DOREPLIFETIME(UNetTestObject, Speed);
	DOREPLIFETIME(UNetTestObject, Slots);
	DOREPLIFETIME(UNetTestObject, Entries);
	DOREPLIFETIME(UNetTestObject, Target);
	DOREPLIFETIME(UNetTestObject, Rough);
	DOREPLIFETIME(UNetTestObject, Location);
	DOREPLIFETIME(UNetTestObject, Fine);
	DOREPLIFETIME(UNetTestObject, Facing);
}
