/*
 * Finds replicated properties and registers how they replicate.
 */
#include "Net/UnrealNetwork.h"

FProperty* GetReplicatedProperty(UClass* OwnerClass, FName PropertyName)
{
	// Set-up must come first, since registration relies on the property's RepIndex.
	if (!OwnerClass->HasAnyClassFlags(CLASS_ReplicationDataIsSetUp))
	{
		OwnerClass->SetUpRuntimeReplicationData();
	}
	FProperty* Property = OwnerClass->FindPropertyByName(PropertyName);
	checkf(Property && Property->HasAnyPropertyFlags(CPF_Net), "%s is not a replicated property of %s", *PropertyName.ToString(),
		*OwnerClass->GetName());
	return Property;
}

void RegisterReplicatedLifetimeProperty(const FProperty* ReplicatedProperty, TArray<FLifetimeProperty>& OutLifetimeProps,
	const FDoRepLifetimeParams& Params)
{
	const FLifetimeProperty Entry(ReplicatedProperty->RepIndex, Params.Condition, Params.RepNotifyCondition, Params.bIsPushBased);
	for (FLifetimeProperty& Existing : OutLifetimeProps)
	{
		// One entry per RepIndex: registering a property again replaces its settings in place, so
		// the last call wins.
		if (Existing.RepIndex == Entry.RepIndex)
		{
			Existing = Entry;
			return;
		}
	}
	OutLifetimeProps.Add(Entry);
}
