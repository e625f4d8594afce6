/*
 * Passes replicated changes of a scatter list on to its owning terrain, and marks local changes so
 * that they replicate. Without an OwnerTerrain the callbacks do nothing.
 */
#include "TessaryScatterList.h"

#include "TessaryTerrain.h"

void FTessaryScatterEntry::PreReplicatedRemove(const FTessaryScatterList& List) const
{
	if (List.OwnerTerrain)
	{
		// The entry is still in the list at this point, so its key and actor can be read.
		List.OwnerTerrain->HandleReplicatedScatter(*this, List.bRemovedList, true);
	}
}

void FTessaryScatterEntry::PostReplicatedAdd(const FTessaryScatterList& List) const
{
	if (List.OwnerTerrain)
	{
		List.OwnerTerrain->HandleReplicatedScatter(*this, List.bRemovedList, false);
	}
}

void FTessaryScatterEntry::PostReplicatedChange(const FTessaryScatterList& List) const
{
	// A changed entry is reported like a new one, so the handler must accept the same key again.
	PostReplicatedAdd(List);
}

void FTessaryScatterList::AddEntry(const FIntVector& Key, AActor* Actor)
{
	FTessaryScatterEntry& Entry = Items.AddDefaulted_GetRef();
	Entry.Key = Key;
	Entry.Actor = Actor;
	MarkItemDirty(Entry);
}

bool FTessaryScatterList::RemoveFirst(const FIntVector& Key)
{
	const int32 Index = Items.IndexOfByPredicate([&Key](const FTessaryScatterEntry& Entry) { return Entry.Key == Key; });
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Items.RemoveAt(Index);
	// No item is left to mark after a removal, so the whole array is marked. Of duplicate keys
	// only the first goes.
	MarkArrayDirty();
	return true;
}

const FTessaryScatterEntry* FTessaryScatterList::FindFirst(const FIntVector& Key) const
{
	return Items.FindByPredicate([&Key](const FTessaryScatterEntry& Entry) { return Entry.Key == Key; });
}
