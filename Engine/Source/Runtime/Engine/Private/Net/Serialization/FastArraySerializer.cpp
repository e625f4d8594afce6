/*
 * Tracks changes to a replicated array through keys: marking an item raises its key and the
 * array's key.
 */
#include "Net/Serialization/FastArraySerializer.h"

namespace
{
// Keys rise and wrap past the largest to zero, never giving INDEX_NONE.
int32 NextKey(int32 Key)
{
	return Key == MAX_int32 ? 0 : Key + 1;
}
}

void FFastArraySerializer::MarkItemDirty(FFastArraySerializerItem& Item)
{
	// An ID is given once, on the first marking, and kept through later changes.
	if (Item.ReplicationID == INDEX_NONE)
	{
		Item.ReplicationID = IDCounter;
		IDCounter = NextKey(IDCounter);
	}
	Item.ReplicationKey = NextKey(Item.ReplicationKey);
	MarkArrayDirty();
}

void FFastArraySerializer::MarkArrayDirty()
{
	// Cleared because its contents may no longer match the array.
	ItemMap.Reset();
	IncrementArrayReplicationKey();
}

void FFastArraySerializer::IncrementArrayReplicationKey()
{
	ArrayReplicationKey = NextKey(ArrayReplicationKey);
}
