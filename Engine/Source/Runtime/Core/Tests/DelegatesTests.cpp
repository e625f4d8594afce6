/*
 * Checks single-cast and multicast delegates: what can be bound, when a binding counts as dead,
 * and what happens when a listener changes or destroys the delegate that is calling it. Object
 * bindings rely on two hooks which the fixture installs before each test and removes afterwards;
 * they are backed by a small registry that hands out serial numbers. Several expected logs depend
 * on broadcasts running from the newest listener to the oldest.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ArrayPrinter.h"
#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"

DECLARE_DELEGATE_RetVal_TwoParams(int32, FCombine, int32, int32);
DECLARE_DELEGATE_OneParam(FOnText, const std::string&);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnValue, int32);

namespace
{
	// Stands in for the object system: every live object has a serial number, and destroyed ones lose it,
	// even when a new object later takes the same address.
	struct FFakeObjectRegistry
	{
		static inline std::map<const void*, uint64> Serials;
		// Starts at 1 because Capture returns 0 for an unknown object, so 0 never belongs to a
		// live one.
		static inline uint64 NextSerial = 1;

		static uint64 Capture(const void* Object)
		{
			auto It = Serials.find(Object);
			return It == Serials.end() ? 0 : It->second;
		}

		static bool IsAlive(const void* Object, uint64 Token)
		{
			// Finding the address is not enough; the serial must also be the one captured at
			// binding time.
			auto It = Serials.find(Object);
			return It != Serials.end() && It->second == Token;
		}
	};

	struct FFakeObject
	{
		TArray<int32> Received;
		FFakeObject() { FFakeObjectRegistry::Serials[this] = FFakeObjectRegistry::NextSerial++; }
		~FFakeObject() { FFakeObjectRegistry::Serials.erase(this); }
		void OnValue(int32 Value) { Received.Add(Value); }
	};

	// The base class lets a shared-pointer binding be made from a plain pointer to the listener.
	struct FListener : public TSharedFromThis<FListener>
	{
		TArray<int32> Received;
		void OnValue(int32 Value) { Received.Add(Value); }
		// Packs both arguments into one number so a single entry proves both arrived: value 2 with
		// payload 5 gives 205.
		void OnValueWithPayload(int32 Value, int32 Payload) { Received.Add(Value * 100 + Payload); }
		int32 Sum(int32 A, int32 B) const { return A + B; }
	};

	class FDelegatesTest : public ::testing::Test
	{
	protected:
		void SetUp() override { FDelegateObjectHooks::Install(&FFakeObjectRegistry::Capture, &FFakeObjectRegistry::IsAlive); }
		// The hooks are set by a static call and would otherwise stay in place for tests outside
		// this fixture.
		void TearDown() override { FDelegateObjectHooks::Install(nullptr, nullptr); }
	};

	int32 Multiply(int32 A, int32 B) { return A * B; }
}

TEST_F(FDelegatesTest, SingleCastBindingKinds)
{
	FCombine Combine;
	EXPECT_FALSE(Combine.IsBound());

	Combine.BindStatic(&Multiply);
	EXPECT_EQ(Combine.Execute(3, 4), 12);

	int32 Calls = 0;
	Combine.BindLambda([&Calls](int32 A, int32 B) { ++Calls; return A - B; });
	EXPECT_EQ(Combine.Execute(3, 4), -1);
	EXPECT_EQ(Calls, 1);

	// A raw binding does not track its object, so Raw has to outlive every call made through the
	// delegate or its copy.
	FListener Raw;
	Combine.BindRaw(&Raw, &FListener::Sum);
	EXPECT_TRUE(Combine.IsBoundToObject(&Raw));
	EXPECT_EQ(Combine.Execute(3, 4), 7);

	FCombine Copy = Combine;
	Combine.Unbind();
	EXPECT_FALSE(Combine.IsBound());
	EXPECT_EQ(Copy.Execute(1, 1), 2);

	// The payload 7 is stored at binding time and passed after the call's own arguments, giving
	// "a" and 7.
	FOnText OnText = FOnText::CreateLambda([](const std::string& Text, int32 Payload) { EXPECT_EQ(Text + std::to_string(Payload), "a7"); }, 7);
	EXPECT_TRUE(OnText.ExecuteIfBound("a"));
	OnText.Unbind();
	EXPECT_FALSE(OnText.ExecuteIfBound("a"));
}

TEST_F(FDelegatesTest, SharedPointerBindingsStopWithTheirObject)
{
	TSharedPtr<FListener> Listener = MakeShared<FListener>();
	FOnValue OnValue;
	OnValue.AddSP(Listener.ToSharedRef(), &FListener::OnValue);
	OnValue.AddSP(Listener.Get(), &FListener::OnValueWithPayload, 5);
	OnValue.Broadcast(2);
	// The payload listener was added last and so ran first.
	EXPECT_EQ(Listener->Received, (TArray<int32>{ 205, 2 }));

	// The bindings hold the listener weakly.
	EXPECT_TRUE(Listener.IsUnique());
	TDelegate<void(int32)> Single = TDelegate<void(int32)>::CreateSP(Listener.ToSharedRef(), &FListener::OnValue);
	Listener.Reset();
	EXPECT_FALSE(Single.IsBound());
	EXPECT_FALSE(Single.ExecuteIfBound(1));
	EXPECT_FALSE(OnValue.IsBound());
	// The dead bindings may still be in the list, and broadcasting over them must not touch the
	// freed listener.
	OnValue.Broadcast(3);
}

TEST_F(FDelegatesTest, ObjectBindingsStopOnceTheObjectIsDestroyed)
{
	FOnValue OnValue;
	int32 LambdaCalls = 0;
	// Raw storage lets the test place a second object at exactly the same address, which the heap
	// would not guarantee.
	alignas(FFakeObject) uint8 Storage[sizeof(FFakeObject)];
	FFakeObject* Object = new (Storage) FFakeObject();
	OnValue.AddUObject(Object, &FFakeObject::OnValue);
	OnValue.AddWeakLambda(Object, [&LambdaCalls](int32) { ++LambdaCalls; });
	TDelegate<void(int32)> Single;
	Single.BindUObject(Object, &FFakeObject::OnValue);

	OnValue.Broadcast(1);
	EXPECT_EQ(Object->Received.Num(), 1);
	EXPECT_EQ(LambdaCalls, 1);
	EXPECT_TRUE(Single.ExecuteIfBound(4));

	// A new object at the same address is not the one that was bound.
	Object->~FFakeObject();
	// Registers the same address under a new serial, so the tokens captured earlier no longer
	// match.
	FFakeObject* Successor = new (Storage) FFakeObject();
	EXPECT_FALSE(Single.IsBound());
	EXPECT_FALSE(OnValue.IsBound());
	OnValue.Broadcast(2);
	EXPECT_TRUE(Successor->Received.IsEmpty());
	EXPECT_EQ(LambdaCalls, 1);
	// Placement new has no matching delete here, so the destructor is called by hand, which also
	// takes the object out of the registry.
	Successor->~FFakeObject();
}

TEST_F(FDelegatesTest, BroadcastToleratesListenersChangingTheList)
{
	FOnValue OnValue;
	TArray<std::string> Log;
	// The lambdas capture these by reference and read them only during a broadcast, after the
	// assignments have been made.
	FDelegateHandle First, Second, Third;
	TUniquePtr<FFakeObject> Doomed = MakeUnique<FFakeObject>();

	First = OnValue.AddLambda([&](int32) { Log.Add("first"); });
	OnValue.AddUObject(Doomed.Get(), &FFakeObject::OnValue);
	Second = OnValue.AddLambda([&](int32)
	{
		Log.Add("second");
		// Removes itself (its own captures must survive until it returns), an earlier listener, and
		// destroys the object of another one; adds a listener that this broadcast must not call.
		EXPECT_TRUE(OnValue.Remove(Second));
		EXPECT_TRUE(OnValue.Remove(First));
		Doomed.Reset();
		OnValue.AddLambda([&](int32) { Log.Add("late"); });
		Log.Add("second done");
	});
	Third = OnValue.AddLambda([&](int32 Value)
	{
		Log.Add("third");
		// A nested broadcast sees the same list rules.
		if (Value == 1)
		{
			OnValue.Broadcast(2);
		}
	});

	OnValue.Broadcast(1);
	// The outer broadcast calls "third", which starts the nested one. That calls "third" again and
	// then "second", which removes or kills all the older listeners, so neither broadcast has
	// anything left to run.
	EXPECT_EQ(Log, (TArray<std::string>{ "third", "third", "second", "second done" }));
	Log.Reset();
	EXPECT_FALSE(OnValue.Remove(Second));

	// Broadcast order is newest first.
	OnValue.Broadcast(3);
	EXPECT_EQ(Log, (TArray<std::string>{ "late", "third" }));
}

TEST_F(FDelegatesTest, RemoveAllClearAndHandles)
{
	FListener A, B;
	FOnValue OnValue;
	OnValue.AddRaw(&A, &FListener::OnValue);
	OnValue.AddRaw(&B, &FListener::OnValue);
	const FDelegateHandle Handle = OnValue.AddRaw(&A, &FListener::OnValueWithPayload, 1);
	EXPECT_TRUE(Handle.IsValid());
	EXPECT_TRUE(OnValue.IsBoundToObject(&A));
	// Counts both bindings made on A, with and without payload; the one on B stays.
	EXPECT_EQ(OnValue.RemoveAll(&A), 2);
	EXPECT_FALSE(OnValue.Remove(Handle));
	OnValue.Broadcast(9);
	EXPECT_TRUE(A.Received.IsEmpty());
	EXPECT_EQ(B.Received, (TArray<int32>{ 9 }));

	// A delegate added by copy keeps the handle it was created with.
	FOnValue::FDelegate Delegate = FOnValue::FDelegate::CreateRaw(&B, &FListener::OnValue);
	EXPECT_EQ(OnValue.Add(Delegate), Delegate.GetHandle());
	EXPECT_TRUE(OnValue.Remove(Delegate.GetHandle()));

	OnValue.Clear();
	EXPECT_FALSE(OnValue.IsBound());
}

namespace
{
	class FEventOwner
	{
	public:
		DECLARE_EVENT_OneParam(FEventOwner, FOnChanged, int32);
		// Gives outsiders the event to subscribe to, while broadcasting goes through Change.
		FOnChanged& OnChanged() { return ChangedEvent; }
		void Change(int32 Value) { ChangedEvent.Broadcast(Value); }

	private:
		FOnChanged ChangedEvent;
	};
}

TEST_F(FDelegatesTest, EventsAndMoveOnlyCaptures)
{
	FEventOwner Owner;
	int32 Seen = 0;
	// The captured unique pointer makes this lambda move-only, so the event has to take it without
	// copying. It adds 10 to the 5 passed in.
	Owner.OnChanged().AddLambda([&Seen, Owned = MakeUnique<int32>(10)](int32 Value) { Seen = Value + *Owned; });
	Owner.Change(5);
	EXPECT_EQ(Seen, 15);
}

TEST_F(FDelegatesTest, ListenerMayDestroyTheDelegateMidBroadcast)
{
	// Destroyed from a nested broadcast: both broadcasts stop, and the listener that did it (whose captures
	// are still in use) finishes safely.
	TArray<std::string> Log;
	FOnValue* OnValue = new FOnValue();
	OnValue->AddLambda([&](int32) { Log.Add("never"); });
	OnValue->AddLambda([&, Text = std::string("destroyer")](int32 Value)
	{
		if (Value == 1)
		{
			delete OnValue;
			// Text lives in the binding's captures, so this read shows they outlast the deleted
			// delegate.
			Log.Add(Text);
		}
	});
	OnValue->AddLambda([&](int32 Value)
	{
		Log.Add("outer " + std::to_string(Value));
		// Nests once, from the first broadcast. After the inner call returns the delegate is gone,
		// so nothing here may use OnValue again.
		if (Value == 0)
		{
			OnValue->Broadcast(1);
		}
	});
	OnValue->Broadcast(0);
	EXPECT_EQ(Log, (TArray<std::string>{ "outer 0", "outer 1", "destroyer" }));
}

TEST_F(FDelegatesTest, SingleCastBindingMayRebindOrDestroyItsDelegate)
{
	// A binding that rebinds its own delegate keeps its captures until it returns.
	TArray<std::string> Log;
	FOnText OnText;
	OnText.BindLambda([&, Name = std::string("first")](const std::string& Text)
	{
		OnText.BindLambda([&](const std::string& Next) { Log.Add("second " + Next); });
		Log.Add(Name + " " + Text);
		// Runs the new binding while the old one is still on the call stack.
		OnText.Execute("nested");
		OnText.Unbind();
		Log.Add(Name + " done");
	});
	OnText.Execute("a");
	EXPECT_FALSE(OnText.IsBound());
	EXPECT_EQ(Log, (TArray<std::string>{ "first a", "second nested", "first done" }));

	FCombine* Combine = new FCombine();
	Combine->BindLambda([&Combine, Offset = 5](int32 A, int32 B)
	{
		delete Combine;
		// Offset is read after the delete, so the result 1 + 2 + 5 = 8 depends on the captures
		// being kept alive during the call.
		return A + B + Offset;
	});
	EXPECT_EQ(Combine->Execute(1, 2), 8);
}
