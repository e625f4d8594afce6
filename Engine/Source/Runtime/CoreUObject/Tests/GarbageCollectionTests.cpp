/*
 * Builds small object graphs, calls CollectGarbage and checks through weak pointers what is left.
 * Raw local pointers do not count as references, so an object stays only if it is rooted, reached
 * through a reflected property of a surviving object, or reported by an AddReferencedObjects. The
 * weak pointers are taken before each collection, because they can still be asked about an object
 * once it is gone. The last tests tie the collector to delegates, including collections started
 * from inside a broadcast.
 */
#include <gtest/gtest.h>

#include "Delegates/Delegate.h"
#include "ReflectionTestTypes.h"
#include "UObject/GCObject.h"
#include "UObject/UnrealType.h"

namespace
{
	// An object that stays for the test: rooted, and unrooted again at the end.
	class FRootedHolder
	{
	public:
		FRootedHolder() : Object(NewObject<UTestObject>()) { Object->AddToRoot(); }
		// Only the root mark goes here. The object itself stays until a later collection finds it
		// unreachable.
		~FRootedHolder() { Object->RemoveFromRoot(); }
		UTestObject* operator->() const { return Object; }
		UTestObject* Get() const { return Object; }

	private:
		UTestObject* Object;
	};

	class FHolderReferencer : public FGCObject
	{
	public:
		// Held has no UPROPERTY, so this call is how the collector learns of it. Held may be null
		// during a collection, as in the second half of the test that uses it.
		virtual void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Held); }
		UObject* Held = nullptr;
	};
}

TEST(GarbageCollection, OnlyWhatTheRootsReachThroughReflectedReferencesSurvives)
{
	FRootedHolder Holder;
	UTestPart* Direct = NewObject<UTestPart>();
	UTestPart* InArray = NewObject<UTestPart>();
	UTestPart* InStruct = NewObject<UTestPart>();
	UTestPart* InStructArray = NewObject<UTestPart>();
	UTestPart* Chained = NewObject<UTestPart>();
	UTestObject* ThroughInterface = NewObject<UTestObject>();
	UTestPart* Unreferenced = NewObject<UTestPart>();
	UTestPart* OnlyWeak = NewObject<UTestPart>();
	UTestPart* OnlySoft = NewObject<UTestPart>();
	Holder->Other = Direct;
	Holder->Others.Add(InArray);
	Holder->Item.Ref = InStruct;
	Holder->Items.AddDefaulted();
	// Items starts empty, so the element has to be added before index 0 can be written.
	Holder->Items[0].Ref = InStructArray;
	// Chained hangs on Direct alone. It survives only if the collector follows the path from
	// Holder through Direct to Chained.
	Direct->Link = Chained;
	// Weak and SoftPart are reflected properties too, but neither kind keeps its target alive.
	Holder->Weak = OnlyWeak;
	Holder->SoftPart = OnlySoft;
	Holder->Scorer = ThroughInterface;

	const TWeakObjectPtr<UTestPart> WeakToUnreferenced = Unreferenced;
	const TWeakObjectPtr<UTestPart> WeakToOnlyWeak = OnlyWeak;
	// The hash must not depend on the object still existing, or a map keyed by weak pointers could
	// no longer find its entry after a collection.
	const uint32 HashBefore = GetTypeHash(WeakToUnreferenced);
	// The array holds weak pointers so that it keeps nothing alive itself. Holder->Part was not
	// assigned here: it is the subobject the holder was created with.
	const TWeakObjectPtr<UObject> Survivors[] = { Direct, InArray, InStruct, InStructArray, Chained, Holder->Part, ThroughInterface };

	CollectGarbage();

	for (const TWeakObjectPtr<UObject>& Survivor : Survivors)
	{
		EXPECT_TRUE(Survivor.IsValid());
	}
	EXPECT_FALSE(WeakToUnreferenced.IsValid());
	EXPECT_FALSE(IsValid(Unreferenced));
	// Stale means that the pointer once had a target which is now gone, unlike a pointer that was
	// never set.
	EXPECT_TRUE(WeakToUnreferenced.IsStale());
	EXPECT_EQ(GetTypeHash(WeakToUnreferenced), HashBefore);
	EXPECT_FALSE(WeakToOnlyWeak.IsValid());
	EXPECT_EQ(Holder->Weak.Get(), nullptr);
	EXPECT_EQ(Holder->SoftPart.Get(), nullptr);
	// The soft pointer no longer resolves, yet it still knows the path of its target, so it does
	// not count as null.
	EXPECT_FALSE(Holder->SoftPart.IsNull());
	EXPECT_EQ(Holder->Other, Direct);
	EXPECT_EQ(Direct->Link, Chained);
}

TEST(GarbageCollection, ReferencesToPendingKillObjectsReadNullAfterwards)
{
	FRootedHolder Holder;
	UTestPart* Doomed = NewObject<UTestPart>();
	Holder->Other = Doomed;
	Holder->Others = { Doomed, Holder->Part };
	Holder->Item.Ref = Doomed;
	Holder->Scorer = Holder.Get();
	// A value that is no object at all (an uninitialised member, say) is cleared rather than followed.
	Holder->Items.AddDefaulted();
	Holder->Items[0].Ref = reinterpret_cast<UObject*>(UPTRINT(0x1230));
	const TWeakObjectPtr<UTestPart> Weak = Doomed;
	// The mark works at once, before any collection: IsValid and the weak pointer deny the object,
	// while Get(true) asks for pending-kill objects as well and still returns it.
	Doomed->MarkPendingKill();
	EXPECT_FALSE(IsValid(Doomed));
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_TRUE(Weak.Get(true) == Doomed);

	// Destroyed by hand while still referenced: the collector finishes it and clears the reference too.
	UTestPart* DestroyedByHand = NewObject<UTestPart>();
	// This replaces the reference to Doomed set above. Doomed is still referenced by Other and by
	// Others[0], so both cases go through the same collection.
	Holder->Item.Ref = DestroyedByHand;
	Holder->Weak = DestroyedByHand;
	DestroyedByHand->ConditionalBeginDestroy();

	CollectGarbage();

	EXPECT_EQ(Holder->Weak.Get(), nullptr);
	EXPECT_EQ(Holder->Other, nullptr);
	// The dead element is set to null in place, not removed, so Part keeps index 1.
	EXPECT_EQ(Holder->Others, (TArray<UObject*>{ nullptr, Holder->Part }));
	EXPECT_EQ(Holder->Item.Ref, nullptr);
	EXPECT_EQ(Holder->Items[0].Ref, nullptr);
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_EQ(Holder->Scorer.GetObject(), Holder.Get());
}

TEST(GarbageCollection, ReferencersOutsideReflectionKeepObjectsAlive)
{
	FHolderReferencer Referencer;
	Referencer.Held = NewObject<UTestPart>();
	const TWeakObjectPtr<UObject> Weak = Referencer.Held;
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	// Clearing Held is the only change between the two collections, so the loss of the part must
	// come from it.
	Referencer.Held = nullptr;
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());

	// A class's own AddReferencedObjects reports what reflection cannot see.
	FRootedHolder Holder;
	Holder->Hidden = NewObject<UTestPart>();
	const TWeakObjectPtr<UObject> WeakHidden = Holder->Hidden;
	CollectGarbage();
	EXPECT_TRUE(WeakHidden.IsValid());

	// Unrooted objects go; rooted ones and class defaults stay.
	UTestPart* Rooted = NewObject<UTestPart>();
	Rooted->AddToRoot();
	const TWeakObjectPtr<UTestPart> WeakRooted = Rooted;
	CollectGarbage();
	EXPECT_TRUE(WeakRooted.IsValid());
	EXPECT_TRUE(IsValid(GetDefault<UTestObject>()));
	EXPECT_TRUE(IsValid(GetDefault<UTestObject>()->Part));
	Rooted->RemoveFromRoot();
	CollectGarbage();
	EXPECT_FALSE(WeakRooted.IsValid());
}

TEST(GarbageCollection, CollectingDuringABroadcastIsSafe)
{
	FRootedHolder Broadcaster;
	FRootedHolder First;
	UTestObject* Second = NewObject<UTestObject>();
	UTestObject* Third = NewObject<UTestObject>();
	// Dynamic delegates hold their listeners weakly. Binding Second and Third therefore does not
	// protect them from the collection.
	Broadcaster->OnChanged.AddDynamic(First.Get(), &UTestObject::HandleChanged);
	Broadcaster->OnChanged.AddDynamic(Second, &UTestObject::HandleChanged);
	Broadcaster->OnChanged.AddDynamic(Third, &UTestObject::HandleChanged);
	const TWeakObjectPtr<UTestObject> WeakSecond = Second;
	const TWeakObjectPtr<UTestObject> WeakThird = Third;
	// The first listener kills the second and collects; the third is unreferenced and goes too.
	First->OnHandleChanged = [Second]()
	{
		Second->MarkPendingKill();
		CollectGarbage();
	};

	Broadcaster->OnChanged.Broadcast(3, TEXT("gc"));

	// Second and Third died before their turn, so the rest of the broadcast has to skip them
	// without touching their memory.
	EXPECT_EQ(First->Calls, TArray<FString>{ TEXT("HandleChanged 3 gc") });
	EXPECT_FALSE(WeakSecond.IsValid());
	EXPECT_FALSE(WeakThird.IsValid());
	EXPECT_EQ(Broadcaster->OnChanged.GetAllObjects(), TArray<UObject*>{ First.Get() });
	// The handler captured a raw pointer to Second, which is gone by now. It has to be removed
	// before the next broadcast would run it again.
	First->OnHandleChanged = nullptr;
	Broadcaster->OnChanged.Broadcast(4, TEXT("after"));
	EXPECT_EQ(First->Calls.Num(), 2);
}

TEST(GarbageCollection, ABroadcasterCollectedDuringItsOwnBroadcastFinishesIt)
{
	UTestObject* Broadcaster = NewObject<UTestObject>();
	FRootedHolder First;
	FRootedHolder Second;
	Broadcaster->OnChanged.AddDynamic(First.Get(), &UTestObject::HandleChanged);
	Broadcaster->OnChanged.AddDynamic(Second.Get(), &UTestObject::HandleChanged);
	const TWeakObjectPtr<UTestObject> WeakBroadcaster = Broadcaster;
	First->OnHandleChanged = []() { CollectGarbage(); };

	// Nothing references the broadcaster: the collection destroys it, and its memory stays until the
	// broadcast returns.
	Broadcaster->OnChanged.Broadcast(1, TEXT("self"));

	EXPECT_FALSE(WeakBroadcaster.IsValid());
	// Second is still called after the broadcaster was destroyed, so the broadcast works through
	// its remaining listeners.
	EXPECT_EQ(Second->Calls, TArray<FString>{ TEXT("HandleChanged 1 self") });
	First->OnHandleChanged = nullptr;
}

TEST(GarbageCollection, CoreDelegatesBoundToObjectsStopWhenTheObjectGoes)
{
	DECLARE_DELEGATE_RetVal_OneParam(int32, FAddDelegate, int32);
	FAddDelegate Delegate;
	UTestObject* Object = NewObject<UTestObject>();
	Delegate.BindUObject(Object, &UTestObject::AddTen);
	EXPECT_TRUE(Delegate.IsBound());
	EXPECT_EQ(Delegate.Execute(1), 11);
	CollectGarbage();
	// Nobody unbinds the delegate. It refers to the object weakly and so notices by itself that
	// the object is gone.
	EXPECT_FALSE(Delegate.IsBound());
}
