/*
 * Keeps the table of live objects, with a map from address to slot that can tell whether a pointer
 * is a live object without reading through it. Freed slots are used again, so an index alone does
 * not identify an object over time; the serial number given out on demand does.
 */
#include "UObject/UObjectArray.h"

#include "UObject/UObjectBase.h"

FUObjectArray& GetUObjectArray()
{
	// Never destroyed: objects outlive static destruction, as the engine's do.
	static FUObjectArray& Array = *new FUObjectArray;
	return Array;
}

int32 FUObjectArray::AllocateIndex(UObjectBase* Object)
{
	int32 Index;
	if (FreeIndices.Num() > 0)
	{
		Index = FreeIndices.Pop();
	}
	else
	{
		Index = Items.AddDefaulted();
	}
	FUObjectItem& Item = Items[Index];
	Item.Object = Object;
	Item.Flags = 0;
	Item.SerialNumber = 0;
	IndexByAddress[Object] = Index;
	return Index;
}

void FUObjectArray::FreeIndex(int32 Index)
{
	FUObjectItem& Item = Items[Index];
	// The map entry goes first, while the item still holds the address that is its key.
	IndexByAddress.erase(Item.Object);
	Item.Object = nullptr;
	Item.Flags = 0;
	Item.SerialNumber = 0;
	FreeIndices.Add(Index);
}

FUObjectItem* FUObjectArray::ObjectToObjectItem(const UObjectBase* Object)
{
	auto Found = Object ? IndexByAddress.find(Object) : IndexByAddress.end();
	return Found != IndexByAddress.end() ? &Items[Found->second] : nullptr;
}

int32 FUObjectArray::AllocateSerialNumber(int32 Index)
{
	FUObjectItem& Item = Items[Index];
	// Zero means that no number has been given out yet. The counter is shared by all slots, so a
	// reused slot gets a different number and an old pair of index and number no longer matches.
	if (Item.SerialNumber == 0)
	{
		Item.SerialNumber = NextSerialNumber++;
	}
	return Item.SerialNumber;
}

bool FUObjectArray::IsValid(const UObjectBase* Object) const
{
	return Object && IndexByAddress.find(Object) != IndexByAddress.end();
}
