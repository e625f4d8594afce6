/*
 * Turns object references into bytes and back. An object with a fully stable name travels as its
 * path, one inside a dynamic object as that outer plus a relative path, and others as a number
 * from the two id maps. Dynamic maps an id to a weak pointer and DynamicIds maps an address to an
 * id; RegisterDynamic and Forget update them together. Reading tells a malformed reference, which
 * returns false, from a well-formed one still waiting for its object, which raises the unresolved
 * flag.
 */
#include "Net/NetGUIDCache.h"

#include "GameFramework/Actor.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// The object without a stable name that a stably named non-actor lives in, through stably named outers only.
UObject* DynamicOuterOf(const UObject* Object)
{
	// Actors and objects without a stable name need an id of their own, so they are not named
	// through an outer.
	if (Object->IsA<AActor>() || !Object->IsNameStableForNetworking())
	{
		return nullptr;
	}
	UObject* Outer = Object->GetOuter();
	while (Outer && Outer->IsNameStableForNetworking())
	{
		Outer = Outer->GetOuter();
	}
	return Outer;
}
}

uint32 FNetGUIDCache::GetOrAssignDynamicId(UObject* Object)
{
	if (const uint32 Existing = FindDynamicId(Object))
	{
		return Existing;
	}
	const uint32 Id = NextDynamicId++;
	RegisterDynamic(Id, Object);
	return Id;
}

uint32 FNetGUIDCache::FindDynamicId(const UObject* Object) const
{
	const uint32* Id = DynamicIds.Find(Object);
	if (!Id)
	{
		return 0;
	}
	// An address can be reused by a new object once the old one is gone.
	const TWeakObjectPtr<UObject>* Entry = Dynamic.Find(*Id);
	// A destroyed object's weak pointer yields null, so a stale address entry gives 0 and
	// GetOrAssignDynamicId then assigns a fresh id.
	return Entry && Entry->Get() == Object ? *Id : 0;
}

void FNetGUIDCache::RegisterDynamic(uint32 Id, UObject* Object)
{
	// Clears the former holder of this id, whose address would otherwise still map to it.
	Forget(Id);
	Dynamic.Add(Id, Object);
	DynamicIds.Add(Object, Id);
}

void FNetGUIDCache::Forget(uint32 Id)
{
	if (const TWeakObjectPtr<UObject>* Entry = Dynamic.Find(Id))
	{
		const UObject* Object = Entry->Get();
		const uint32* Mapped = Object ? DynamicIds.Find(Object) : nullptr;
		// An object registered as 5 and later as 8 maps to 8, and forgetting 5 must leave that
		// newer mapping in place.
		if (Mapped && *Mapped == Id)
		{
			DynamicIds.Remove(Object);
		}
		Dynamic.Remove(Id);
	}
}

UObject* FNetGUIDCache::FindDynamic(uint32 Id) const
{
	const TWeakObjectPtr<UObject>* Entry = Dynamic.Find(Id);
	return Entry ? Entry->Get() : nullptr;
}

void FNetGUIDCache::WriteObject(FNetPacketWriter& Writer, UObject* Object)
{
	if (!Object)
	{
		Writer.WriteUInt8(Ref_Null);
	}
	else if (Object->IsFullNameStableForNetworking())
	{
		Writer.WriteUInt8(Ref_Path);
		Writer.WriteString(Object->GetPathName());
	}
	else if (UObject* Outer = DynamicOuterOf(Object))
	{
		Writer.WriteUInt8(Ref_SubObject);
		// DynamicOuterOf gives null for an object without a stable name, so the recursion ends
		// after one level, the depth ReadReference accepts.
		WriteObject(Writer, Outer);
		Writer.WriteString(Object->GetPathName(Outer));
	}
	else if (const uint32 Id = bHandsOutIds ? GetOrAssignDynamicId(Object) : FindDynamicId(Object))
	{
		Writer.WriteUInt8(Ref_Dynamic);
		Writer.WritePackedUInt32(Id);
	}
	else
	{
		// A side that does not hand out ids sends an unregistered object as null.
		Writer.WriteUInt8(Ref_Null);
	}
}

bool FNetGUIDCache::ReadObject(FNetPacketReader& Reader, UObject*& OutObject, bool& bOutUnresolved)
{
	return ReadReference(Reader, OutObject, bOutUnresolved, true);
}

bool FNetGUIDCache::ReadReference(FNetPacketReader& Reader, UObject*& OutObject, bool& bOutUnresolved, bool bAllowSubObject)
{
	OutObject = nullptr;
	switch (Reader.ReadUInt8())
	{
		case Ref_Null:
			return !Reader.IsError();
		case Ref_Path:
		{
			const FString Path = Reader.ReadString(MaxPathLength);
			if (Reader.IsError() || Path.IsEmpty())
			{
				return false;
			}
			OutObject = StaticFindObject(UObject::StaticClass(), nullptr, *Path);
			bOutUnresolved |= OutObject == nullptr;
			return true;
		}
		case Ref_Dynamic:
		{
			const uint32 Id = Reader.ReadPackedUInt32();
			// FindDynamicId uses 0 for "no id", so 0 is refused as a reference.
			if (Reader.IsError() || Id == 0)
			{
				return false;
			}
			OutObject = FindDynamic(Id);
			bOutUnresolved |= OutObject == nullptr;
			return true;
		}
		case Ref_SubObject:
		{
			// One level only: the outer is an object of its own identity.
			UObject* Outer = nullptr;
			bool bOuterUnresolved = false;
			if (!bAllowSubObject || !ReadReference(Reader, Outer, bOuterUnresolved, false))
			{
				Reader.SetError();
				return false;
			}
			const FString Path = Reader.ReadString(MaxPathLength);
			if (Reader.IsError() || Path.IsEmpty())
			{
				return false;
			}
			OutObject = Outer ? StaticFindObject(UObject::StaticClass(), Outer, *Path) : nullptr;
			// Waits only for an outer not there yet: a name its outer does not have will not come.
			bOutUnresolved |= bOuterUnresolved;
			return true;
		}
		default:
			Reader.SetError();
			return false;
	}
}
