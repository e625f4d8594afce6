/*
 * Duplicates an object together with everything inside it, in three passes. DuplicateTree makes
 * the copies and maps each source to its copy, the remapper then redirects references held by the
 * copies, and PostDuplicate runs last. The passes cannot be merged, because an object may refer to
 * one that is copied after it.
 */
#include <unordered_map>

#include "ObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
	using FDuplicateMap = std::unordered_map<const UObject*, UObject*>;

	// Points references to duplicated objects at their copies.
	class FDuplicateRemapper final : public FReferenceCollector
	{
	public:
		explicit FDuplicateRemapper(const FDuplicateMap& InMap) : Map(InMap) {}

		// References to objects outside the duplicated tree are not in the map and stay as they
		// are, as do null ones.
		virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject, const FProperty* ReferencingProperty) override
		{
			auto Found = Object ? Map.find(Object) : Map.end();
			if (Found != Map.end())
			{
				Object = Found->second;
			}
		}

	private:
		const FDuplicateMap& Map;
	};

	// Removed from a copy even when FlagMask would let them through.
	constexpr EObjectFlags NotDuplicatedFlags = RF_ClassDefaultObject | RF_ArchetypeObject | RF_BeginDestroyed | RF_FinishDestroyed
		| RF_MarkAsRootSet | RF_MarkAsNative;

	// The copy of Source (made from it as template) and of every object inside it, outers kept relative.
	void DuplicateTree(const UObject* Source, UObject* DestOuter, FName DestName, EObjectFlags FlagMask, UClass* DestClass,
		FDuplicateMap& Map, TArray<UObject*>& Copies)
	{
		// Inside a copy, the subobjects its constructor made are the copies of the source's.
		UObject* Copy = Copies.Num() > 0 ? FObjectSystem::FindFast(DestOuter, DestName) : nullptr;
		// Copies is still empty for the root, so the root is created without a search by name.
		if (!Copy)
		{
			Copy = NewObject<UObject>(DestOuter, DestClass ? DestClass : Source->GetClass(), DestName,
				Source->GetMaskedFlags(FlagMask) & ~NotDuplicatedFlags, const_cast<UObject*>(Source));
		}
		Map[Source] = Copy;
		Copies.Add(Copy);
		TArray<UObject*> Inners;
		// Asks for direct inners only; the recursion reaches the deeper ones, which would
		// otherwise be visited twice.
		GetObjectsWithOuter(Source, Inners, false);
		for (UObject* Inner : Inners)
		{
			// The null class makes each inner keep its own class; DestClass replaces just the
			// root's.
			DuplicateTree(Inner, Copy, Inner->GetFName(), FlagMask, nullptr, Map, Copies);
		}
	}
}

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, const FName DestName, EObjectFlags FlagMask,
	UClass* DestClass)
{
	if (!SourceObject)
	{
		return nullptr;
	}
	if (!DestOuter)
	{
		DestOuter = GetTransientPackage();
	}
	const FName Name = DestName.IsNone() ? MakeUniqueObjectName(DestOuter, DestClass ? DestClass : SourceObject->GetClass()) : DestName;
	FDuplicateMap Map;
	TArray<UObject*> Copies;
	DuplicateTree(SourceObject, DestOuter, Name, FlagMask, DestClass, Map, Copies);
	FDuplicateRemapper Remapper(Map);
	for (UObject* Copy : Copies)
	{
		Remapper.AddStructReferences(Copy->GetClass(), Copy, Copy);
	}
	for (UObject* Copy : Copies)
	{
		Copy->PostDuplicate(false);
	}
	// The root is added before its inners, so it is the first entry.
	return Copies[0];
}
