#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"

// Walks the live actors of a world that are of a class (T by default), in the levels' order and then in
// spawn order. The actors are gathered when the iterator is made, so spawning or destroying while walking is
// safe; actors destroyed meanwhile are skipped.
template <typename ActorType>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass())
	{
		UClass* Class = InClass.Get();
		if (!InWorld || !Class)
		{
			return;
		}
		for (ULevel* Level : InWorld->GetLevels())
		{
			if (!Level)
			{
				continue;
			}
			for (AActor* Actor : Level->Actors)
			{
				if (Actor && !Actor->IsPendingKill() && Actor->IsA(Class))
				{
					Actors.Add(Actor);
				}
			}
		}
		SkipDead();
	}

	ActorType* operator*() const { return static_cast<ActorType*>(Actors[Index].Get()); }
	ActorType* operator->() const { return **this; }
	explicit operator bool() const { return Actors.IsValidIndex(Index); }
	TActorIterator& operator++()
	{
		++Index;
		SkipDead();
		return *this;
	}

private:
	void SkipDead()
	{
		while (Actors.IsValidIndex(Index) && (!Actors[Index].IsValid() || Actors[Index]->IsPendingKill()))
		{
			++Index;
		}
	}

	TArray<TWeakObjectPtr<AActor>> Actors;
	int32 Index = 0;
};

// Range-for form of TActorIterator.
template <typename ActorType>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass())
	{
		for (TActorIterator<ActorType> It(InWorld, InClass); It; ++It)
		{
			Actors.Add(*It);
		}
	}

	auto begin() const { return Actors.begin(); }
	auto end() const { return Actors.end(); }

private:
	TArray<ActorType*> Actors;
};
