/*
 * Checks shared, weak and aliasing pointers by counting live objects: FBase raises and lowers one
 * static counter, and the tests compare it with what the surviving owners should keep alive. The
 * typed suite repeats the ownership and self-reference checks for both ESPMode values, while the
 * two plain tests put thread-safe pointers under real threads. These tests share the counter and
 * do not reset it, so a test must release what it creates before it ends.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Containers/Array.h"
#include "Templates/SharedPointer.h"

namespace
{
	struct FBase
	{
		// A plain integer without locking. In the racing test either thread may run the
		// destructor, but a round has one object and join() comes before the next is built.
		static inline int32 Live = 0;
		FBase() { ++Live; }
		virtual ~FBase() { --Live; }
		int32 BaseValue = 1;
	};

	struct FDerived : FBase
	{
		int32 DerivedValue = 2;
	};

	template <ESPMode Mode>
	struct TSelfAware : TSharedFromThis<TSelfAware<Mode>, Mode>
	{
		TSharedRef<TSelfAware, Mode> Me() { return this->AsShared(); }
		TSharedRef<const TSelfAware, Mode> ConstMe() const { return this->SharedThis(this); }
	};

	template <typename ModeConstant>
	class TSharedPointerTest : public ::testing::Test
	{
	};

	using FModes = ::testing::Types<std::integral_constant<ESPMode, ESPMode::NotThreadSafe>, std::integral_constant<ESPMode, ESPMode::ThreadSafe>>;
	TYPED_TEST_SUITE(TSharedPointerTest, FModes);
}

TYPED_TEST(TSharedPointerTest, OwnershipCastsAndWeakPointers)
{
	constexpr ESPMode Mode = TypeParam::value;
	{
		TSharedRef<FDerived, Mode> Derived = MakeShared<FDerived, Mode>();
		TSharedPtr<FBase, Mode> Base = Derived;
		// Converting to the base type shares the existing count, so Derived and Base make 2.
		EXPECT_EQ(Derived.GetSharedReferenceCount(), 2);
		TSharedPtr<FDerived, Mode> Back = StaticCastSharedPtr<FDerived>(Base);
		EXPECT_EQ(Back->DerivedValue, 2);
		TSharedPtr<const FBase, Mode> Const = Base;
		TSharedPtr<FBase, Mode> Mutable = ConstCastSharedPtr<FBase>(Const);
		EXPECT_EQ(Mutable, Base);

		TWeakPtr<FBase, Mode> Weak = Base;
		EXPECT_TRUE(Weak.Pin().IsValid());
		Base.Reset();
		Back.Reset();
		Const.Reset();
		Mutable.Reset();
		EXPECT_TRUE(Weak.IsValid());
		EXPECT_EQ(FBase::Live, 1);
		// Derived now holds the last strong reference. The new object is built before the old one
		// is released, so Live goes 1, 2, 1 and Weak expires.
		Derived = MakeShared<FDerived, Mode>();
		EXPECT_EQ(FBase::Live, 1);
		EXPECT_FALSE(Weak.IsValid());
		EXPECT_FALSE(Weak.Pin().IsValid());

		TSharedPtr<FBase, Mode> Shareable = MakeShareable(new FDerived());
		TSharedPtr<FBase, Mode> Explicit(new FBase());
		// One object each behind Derived, Shareable and Explicit.
		EXPECT_EQ(FBase::Live, 3);
		// Aliasing: shares the owner, points at a member.
		TSharedPtr<int32, Mode> Member(Shareable, &Shareable->BaseValue);
		Shareable.Reset();
		EXPECT_EQ(*Member, 1);
		EXPECT_EQ(FBase::Live, 3);
	}
	EXPECT_EQ(FBase::Live, 0);
}

TYPED_TEST(TSharedPointerTest, SharedFromThis)
{
	constexpr ESPMode Mode = TypeParam::value;
	TSharedPtr<TSelfAware<Mode>, Mode> Object = MakeShared<TSelfAware<Mode>, Mode>();
	EXPECT_EQ(&Object->Me().Get(), Object.Get());
	EXPECT_EQ(Object->ConstMe().GetSharedReferenceCount(), 2);
	// Here the object exists before any reference count does, so its link to itself has to be set
	// up when the pointer is adopted.
	TSharedPtr<TSelfAware<Mode>, Mode> Raw = MakeShareable(new TSelfAware<Mode>());
	EXPECT_TRUE(Raw->DoesSharedInstanceExist());
	EXPECT_EQ(Raw->Me(), Raw);
}

TEST(SharedPointerTests, ThreadSafeCountsSurviveConcurrentCopies)
{
	TSharedRef<FBase, ESPMode::ThreadSafe> Shared = MakeShared<FBase, ESPMode::ThreadSafe>();
	TWeakPtr<FBase, ESPMode::ThreadSafe> Weak = Shared;
	TArray<std::thread> Threads;
	for (int32 Thread = 0; Thread < 8; ++Thread)
	{
		Threads.Emplace([Shared, Weak]
		{
			for (int32 Round = 0; Round < 20000; ++Round)
			{
				TSharedPtr<FBase, ESPMode::ThreadSafe> Copy = Shared;
				TSharedPtr<FBase, ESPMode::ThreadSafe> Pinned = Weak.Pin();
				TWeakPtr<FBase, ESPMode::ThreadSafe> WeakCopy = Copy;
				// The lambda owns a copy of Shared, so pinning must succeed. A failed ASSERT_TRUE
				// leaves just this lambda, and the joins below still run.
				ASSERT_TRUE(Pinned.IsValid());
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	// A thread's captured copy counts until the thread ends, hence the joins first.
	EXPECT_EQ(Shared.GetSharedReferenceCount(), 1);
	EXPECT_EQ(FBase::Live, 1);
}

TEST(SharedPointerTests, LastReleaseRacingPinNeverResurrects)
{
	for (int32 Round = 0; Round < 2000; ++Round)
	{
		TSharedPtr<FBase, ESPMode::ThreadSafe> Shared = MakeShared<FBase, ESPMode::ThreadSafe>();
		TWeakPtr<FBase, ESPMode::ThreadSafe> Weak = Shared;
		std::thread Pinner([Weak]
		{
			for (int32 Attempt = 0; Attempt < 50; ++Attempt)
			{
				// Both outcomes are valid: null once the last owner is gone, or a strong reference
				// that keeps the object alive through the read.
				if (TSharedPtr<FBase, ESPMode::ThreadSafe> Pinned = Weak.Pin())
				{
					EXPECT_EQ(Pinned->BaseValue, 1);
				}
			}
		});
		Shared.Reset();
		Pinner.join();
		EXPECT_FALSE(Weak.IsValid());
	}
	EXPECT_EQ(FBase::Live, 0);
}
