/*
 * Frees objects that nothing live refers to any more, by mark and sweep over the global object
 * table. CollectGarbage flags the occupied slots as Unreachable, then a marker that starts from
 * the roots and the registered FGCObject instances takes the flag off whatever it reaches, working
 * through a list instead of recursing. On the way it clears references to objects that are being
 * destroyed. What still carries the flag is begun, finished and released in separate passes.
 */
#include "UObject/GCObject.h"

#include <vector>

#include "ObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	bool GIsCollecting = false;
	int32 GCollectionCount = 0;

	// A static inside the function is built on first use, so a global FGCObject in another source
	// file can register before this file's own globals are set up.
	std::vector<FGCObject*>& Referencers()
	{
		static std::vector<FGCObject*> List;
		return List;
	}

	// Pending kill (and not rooted), or already destroyed by hand: references to it are cleared.
	bool IsBeingDestroyed(const FUObjectItem& Item, const UObject* Object)
	{
		return (Item.IsPendingKill() && !Item.IsRootSet()) || Object->HasAnyFlags(RF_BeginDestroyed);
	}

	// Marks what the roots reach.
	class FReachabilityMarker final : public FReferenceCollector
	{
	public:
		virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) override
		{
			if (!Object)
			{
				return;
			}
			// Not a live object (it was destroyed, or never was one): the reference is cleared, never followed.
			FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(Object);
			if (!Item || IsBeingDestroyed(*Item, Object))
			{
				Object = nullptr;
				return;
			}
			Mark(Item);
		}

		void Mark(UObject* Object)
		{
			if (FUObjectItem* Item = GUObjectArray.ObjectToObjectItem(Object))
			{
				Mark(Item);
			}
		}

		// Outer and class are followed as well, so a live object keeps both. Unlike a property
		// reference, these two are not cleared when their target is being destroyed.
		void ProcessAll()
		{
			while (Pending.Num() > 0)
			{
				UObject* Object = Pending.Pop();
				AddPropertyReferences(Object);
				Mark(Object->GetOuter());
				Mark(Object->GetClass());
			}
		}

	private:
		void Mark(FUObjectItem* Item)
		{
			if (Item->IsUnreachable())
			{
				// Clearing the flag before queuing makes it the visited mark: an object enters the
				// list once per collection, and reference cycles come to an end.
				Item->ClearFlags(EInternalObjectFlags::Unreachable);
				Pending.Add(static_cast<UObject*>(Item->Object));
			}
		}

		TArray<UObject*> Pending;
	};

	bool IsRoot(const FUObjectItem& Item, const UObject* Object, EObjectFlags KeepFlags)
	{
		// Class default objects and their subobjects are the templates of every later object.
		return Item.IsRootSet() || Item.HasAnyFlags(EInternalObjectFlags::Native)
			|| Object->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) || (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags));
	}
}

void FReferenceCollector::AddPropertyReferences(UObject* Object)
{
	UClass* Class = Object->GetClass();
	if (!Class)
	{
		return;
	}
	AddStructReferences(Class, Object, Object);
	if (Class->ClassAddReferencedObjects)
	{
		Class->ClassAddReferencedObjects(Object, *this);
	}
}

// ArrayDim is the length of a C array, so for a member declared with [3] the inner loop reports
// elements 0, 1 and 2.
void FReferenceCollector::AddStructReferences(const UStruct* Struct, void* Data, const UObject* ReferencingObject)
{
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		if (!It->ContainsObjectReference())
		{
			continue;
		}
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			It->AddReferencedObjects(It->ContainerPtrToValuePtr<void>(Data, Index), *this, ReferencingObject);
		}
	}
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	// Not while an object is being constructed, nor from inside a collection (a BeginDestroy that collects).
	if (GIsCollecting || FObjectSystem::TopInitializer())
	{
		return;
	}
	GIsCollecting = true;

	FReachabilityMarker Marker;
	// Roots are only gathered during the flagging pass. Marking them there would fail, because the
	// loop would set the flag again on anything reached at a higher index.
	TArray<UObject*> Roots;
	FUObjectArray& Array = GUObjectArray;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		if (!Item->Object)
		{
			continue;
		}
		UObject* Object = static_cast<UObject*>(Item->Object);
		Item->SetFlags(EInternalObjectFlags::Unreachable);
		// RF_BeginDestroyed outweighs even the root set, so a rooted object destroyed by hand is
		// still collected.
		if (IsRoot(*Item, Object, KeepFlags) && !IsBeingDestroyed(*Item, Object))
		{
			Roots.Add(Object);
		}
	}
	for (UObject* Root : Roots)
	{
		Marker.Mark(Root);
	}
	// Has to come before ProcessAll, which follows whatever these holders add to the list.
	FGCObject::AddAllReferencedObjects(Marker);
	Marker.ProcessAll();

	// The set is fixed before any destruction hook runs, so an object created by a BeginDestroy
	// survives this collection.
	TArray<UObject*> Unreachable;
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		if (Item->Object && Item->IsUnreachable())
		{
			Unreachable.Add(static_cast<UObject*>(Item->Object));
		}
	}
	// Separate passes keep the memory of all these objects in place while any of their hooks run.
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalBeginDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalFinishDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		// Weak pointers to the object go stale here; the memory goes now or when the running call returns.
		Array.FreeIndex(FObjectSystem::Index(Object));
		// Comes after FreeIndex, which needs the index, and before Release, which may free the
		// memory at once.
		FObjectSystem::ClearIndex(Object);
		FObjectSystem::Release(Object);
	}
	++GCollectionCount;
	GIsCollecting = false;
	FObjectSystem::ReleasePending();
}

bool IsGarbageCollecting()
{
	return GIsCollecting;
}

int32 GetGarbageCollectionCount()
{
	return GCollectionCount;
}

FGCObject::FGCObject()
{
	Referencers().push_back(this);
}

// A copy is a referencer in its own right and must register its own address, or the objects it
// holds would not be marked.
FGCObject::FGCObject(const FGCObject&)
{
	Referencers().push_back(this);
}

FGCObject::~FGCObject()
{
	std::vector<FGCObject*>& List = Referencers();
	for (size_t Index = 0; Index < List.size(); ++Index)
	{
		if (List[Index] == this)
		{
			List.erase(List.begin() + Index);
			break;
		}
	}
}

void FGCObject::AddAllReferencedObjects(FReferenceCollector& Collector)
{
	// A copy is walked, so an FGCObject constructed inside a callback can append to the list
	// without invalidating the loop.
	const std::vector<FGCObject*> Snapshot = Referencers();
	for (FGCObject* Referencer : Snapshot)
	{
		Referencer->AddReferencedObjects(Collector);
	}
}
