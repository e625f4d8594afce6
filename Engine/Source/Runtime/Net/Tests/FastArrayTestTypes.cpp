/*
 * Records replication callbacks as text in the list's Calls, so tests can compare both their
 * content and their order, and registers the test object's replicated properties.
 */
#include "FastArrayTestTypes.h"

#include "Net/UnrealNetwork.h"

void FFastArrayTestItem::PreReplicatedRemove(const FFastArrayTestList& List) const
{
	List.Calls.Add(FString::Printf(TEXT("PreRemove %d"), Value));
}

void FFastArrayTestItem::PostReplicatedAdd(const FFastArrayTestList& List) const
{
	List.Calls.Add(FString::Printf(TEXT("PostAdd %d"), Value));
}

void FFastArrayTestItem::PostReplicatedChange(const FFastArrayTestList& List) const
{
	// Ref may be unresolved when this runs, giving "PostChange 21 null"; once resolved, the
	// object's title is printed instead.
	List.Calls.Add(FString::Printf(TEXT("PostChange %d %s"), Value, Ref ? *Ref->Title : TEXT("null")));
}

void FFastArrayTestList::Note(const TCHAR* What, const TArrayView<int32>& Indices, int32 FinalSize) const
{
	FString Joined;
	for (int32 Index : Indices)
	{
		// The comma goes in front of every index but the first, so an empty view gives "[]".
		Joined += FString::Printf(Joined.IsEmpty() ? TEXT("%d") : TEXT(",%d"), Index);
	}
	Calls.Add(FString::Printf(TEXT("%s [%s] %d"), What, *Joined, FinalSize));
}

void UFastArrayTestObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UFastArrayTestObject, Before);
	DOREPLIFETIME(UFastArrayTestObject, List);
	DOREPLIFETIME(UFastArrayTestObject, After);
	DOREPLIFETIME(UFastArrayTestObject, Second);
}

FFastArrayTestItem& UFastArrayTestObject::AddItem(int32 Value)
{
	// The reference points into Items, so callers must finish with it before the array grows or
	// shifts.
	FFastArrayTestItem& Item = List.Items.AddDefaulted_GetRef();
	Item.Value = Value;
	List.MarkItemDirty(Item);
	return Item;
}
