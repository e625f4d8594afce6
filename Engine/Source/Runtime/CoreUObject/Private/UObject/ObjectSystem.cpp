/*
 * Keeps the records behind object creation, lookup and release: a per-thread stack of
 * initializers, a map from outer and name to object, a map from outer to inners, and a queue of
 * objects waiting to be freed. The maps are keyed by an object's current fields, so outer and name
 * may change only while the object is out of them, as SetName arranges. Release frees at once when
 * no call is running and otherwise leaves the object to the outermost EndCall.
 */
#include "ObjectSystem.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
	// Number is part of the key, so Door_1 and Door_2 are different entries although they share a
	// comparison index.
	struct FNameKey
	{
		const UObjectBase* Outer;
		uint32 ComparisonIndex;
		int32 Number;

		bool operator==(const FNameKey& Other) const
		{
			return Outer == Other.Outer && ComparisonIndex == Other.ComparisonIndex && Number == Other.Number;
		}
	};

	struct FNameKeyHash
	{
		size_t operator()(const FNameKey& Key) const
		{
			// The multiplication spreads the index over the word; without it an index of 5 and a
			// number of 5 would cancel out in the XOR.
			return std::hash<const void*>()(Key.Outer) ^ (size_t(Key.ComparisonIndex) * 0x9E3779B1u) ^ size_t(Key.Number);
		}
	};

	struct FTables
	{
		std::unordered_map<FNameKey, UObjectBase*, FNameKeyHash> Names;
		std::unordered_map<const UObjectBase*, std::vector<UObjectBase*>> Inners;
		std::vector<UObjectBase*> PendingRelease;
		int32 CallDepth = 0;
	};

	FTables& Tables()
	{
		static FTables Instance;
		return Instance;
	}

	FNameKey KeyOf(const UObjectBase* Object)
	{
		return FNameKey{ Object->GetOuter(), Object->GetFName().GetComparisonIndex(), Object->GetFName().GetNumber() };
	}

	constexpr size_t ObjectAlignment = 16;
}

FObjectInitializer*& FObjectSystem::TopInitializer()
{
	// One stack per thread, so constructions on two threads do not see each other's initializer.
	thread_local FObjectInitializer* Top = nullptr;
	return Top;
}

void FObjectSystem::BeginConstruction(FObjectInitializer& Initializer, void* Memory, UClass* Class, UObject* Outer, FName Name,
	EObjectFlags Flags)
{
	Initializer.Obj = static_cast<UObject*>(Memory);
	Initializer.PendingClass = Class;
	Initializer.PendingOuter = Outer;
	Initializer.PendingName = Name;
	Initializer.PendingFlags = Flags;
	Initializer.PendingIndex = GUObjectArray.AllocateIndex(static_cast<UObjectBase*>(static_cast<UObject*>(Memory)));
	Initializer.bIsPending = true;
	// The link to the previous initializer forms the stack, so an object constructed inside
	// another's constructor can hand the top back afterwards.
	Initializer.Previous = TopInitializer();
	TopInitializer() = &Initializer;
}

// Must run in the reverse order of BeginConstruction, because it restores the top saved there.
void FObjectSystem::EndConstruction(FObjectInitializer& Initializer)
{
	TopInitializer() = Initializer.Previous;
}

void FObjectSystem::SetMinAlignment(UStruct* Struct, int32 Alignment)
{
	Struct->MinAlignment = Alignment;
}

void* FObjectSystem::Allocate(int32 Size)
{
	// Rounds up to a multiple of the alignment, as aligned_alloc expects: 40 gives (40 + 15) & ~15
	// = 48, and 48 stays 48.
	const size_t Rounded = (size_t(Size) + ObjectAlignment - 1) & ~(ObjectAlignment - 1);
	void* Memory = std::aligned_alloc(ObjectAlignment, Rounded);
	check(Memory);
	std::memset(Memory, 0, Rounded);
	return Memory;
}

void FObjectSystem::Release(UObjectBase* Object)
{
	if (Tables().CallDepth > 0)
	{
		Tables().PendingRelease.push_back(Object);
		return;
	}
	// The destructor is called by hand because the memory came from aligned_alloc and has to go
	// back through free, not delete.
	Object->~UObjectBase();
	std::free(static_cast<void*>(Object));
}

void FObjectSystem::ReleasePending()
{
	FTables& T = Tables();
	while (T.CallDepth == 0 && !T.PendingRelease.empty())
	{
		std::vector<UObjectBase*> Pending;
		// Swapped out before the walk, because a destructor may get at the queue through a call of
		// its own, and changing the vector would invalidate the loop.
		Pending.swap(T.PendingRelease);
		for (UObjectBase* Object : Pending)
		{
			Release(Object);
		}
	}
}

void FObjectSystem::BeginCall()
{
	++Tables().CallDepth;
}

void FObjectSystem::EndCall()
{
	// Only the outermost call drains the queue: at depth 2 the inner EndCall leaves 1 and frees
	// nothing.
	if (--Tables().CallDepth == 0 && !Tables().PendingRelease.empty())
	{
		ReleasePending();
	}
}

void FObjectSystem::Hash(UObjectBase* Object)
{
	FTables& T = Tables();
	T.Names[KeyOf(Object)] = Object;
	if (Object->GetOuter())
	{
		T.Inners[Object->GetOuter()].push_back(Object);
	}
}

void FObjectSystem::Unhash(UObjectBase* Object)
{
	FTables& T = Tables();
	auto Found = T.Names.find(KeyOf(Object));
	// Hash overwrites an existing entry, so the key may belong to another object by now; that
	// entry must stay.
	if (Found == T.Names.end() || Found->second != Object)
	{
		return;
	}
	T.Names.erase(Found);
	if (Object->GetOuter())
	{
		auto Inners = T.Inners.find(Object->GetOuter());
		if (Inners != T.Inners.end())
		{
			std::vector<UObjectBase*>& List = Inners->second;
			for (size_t Index = 0; Index < List.size(); ++Index)
			{
				if (List[Index] == Object)
				{
					List.erase(List.begin() + Index);
					break;
				}
			}
			// Removing the empty list keeps the map from holding keys of outers that may be freed
			// later.
			if (List.empty())
			{
				T.Inners.erase(Inners);
			}
		}
	}
}

bool FObjectSystem::IsHashed(const UObjectBase* Object)
{
	auto Found = Tables().Names.find(KeyOf(Object));
	return Found != Tables().Names.end() && Found->second == Object;
}

UObject* FObjectSystem::FindFast(const UObject* Outer, FName Name)
{
	auto Found = Tables().Names.find(FNameKey{ Outer, Name.GetComparisonIndex(), Name.GetNumber() });
	return Found != Tables().Names.end() ? static_cast<UObject*>(Found->second) : nullptr;
}

void FObjectSystem::GetInners(const UObject* Outer, TArray<UObject*>& Results)
{
	auto Found = Tables().Inners.find(Outer);
	if (Found == Tables().Inners.end())
	{
		return;
	}
	for (UObjectBase* Inner : Found->second)
	{
		Results.Add(static_cast<UObject*>(Inner));
	}
}

void FObjectSystem::ForEachObject(void (*Visit)(void* Context, UObject* Object), void* Context)
{
	FUObjectArray& Array = GUObjectArray;
	// The length is read again each turn, so objects that Visit adds at higher indices are visited
	// too.
	for (int32 Index = 0; Index < Array.GetObjectArrayNum(); ++Index)
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		if (Item && Item->Object)
		{
			Visit(Context, static_cast<UObject*>(Item->Object));
		}
	}
}

void FObjectSystem::CompleteRegistration(UObjectBase* Object, UClass* Class, UObject* Outer)
{
	// Outer is set before Hash, which builds the key from it.
	Object->ClassPrivate = Class;
	Object->OuterPrivate = Outer;
	Hash(Object);
}

// The object leaves the maps under its old key and returns under the new one; changing the fields
// first would leave an entry Unhash could not find. An object that was not hashed stays out.
void FObjectSystem::SetName(UObjectBase* Object, FName NewName, UObject* NewOuter)
{
	const bool bWasHashed = IsHashed(Object);
	if (bWasHashed)
	{
		Unhash(Object);
	}
	Object->NamePrivate = NewName;
	Object->OuterPrivate = NewOuter;
	if (bWasHashed)
	{
		Hash(Object);
	}
}
