/*
 * Implements shared ownership with counts kept in a controller outside the pointers themselves. A
 * raw object enters through MakeShareable or MakeShared, which create a controller whose shared
 * count is already one; the first TSharedPtr or TSharedRef takes that count over, and copies add
 * to it. When the shared count falls to zero the object is destroyed, and when the weak count
 * follows the controller is deleted. TWeakPtr holds a weak count and must go through Pin() to
 * reach the object. TSharedFromThis stores such a weak pointer inside the object, filled in when
 * its first owner is constructed.
 */
#pragma once

#include <atomic>
#include <new>
#include <type_traits>

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

// Reference counting is atomic only where asked for: a NotThreadSafe pointer may move between threads as a
// whole but must not be shared by two threads at once. Fast is the engine's default and means NotThreadSafe.
enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	// Equal to NotThreadSafe, so pointers declared with either name are the same type and mix
	// freely.
	Fast = 0,
	ThreadSafe = 1
};

// The default template arguments live on these forward declarations; C++ does not allow the
// definitions below to repeat them.
template <typename ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedRef;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast> class TWeakPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::Fast> class TSharedFromThis;

namespace SharedPointerInternals
{
	// Counts of one shared object. The shared references together hold one weak reference, so the counts
	// block is freed only once the last reference of either kind is gone.
	class FReferenceControllerBase
	{
	public:
		FReferenceControllerBase() = default;
		FReferenceControllerBase(const FReferenceControllerBase&) = delete;
		FReferenceControllerBase& operator=(const FReferenceControllerBase&) = delete;
		// Virtual because ReleaseWeakReference deletes the controller through this base type.
		virtual ~FReferenceControllerBase() = default;
		// Ends the object's life but leaves the counts usable, since weak pointers may still read
		// them.
		virtual void DestroyObject() = 0;

		// Starts at one for the first owner, which therefore takes the controller without adding a
		// reference.
		std::atomic<int32> SharedReferenceCount{1};
		// Starts at one for the share held jointly by the shared references: two shared pointers
		// and three weak ones give a shared count of 2 and a weak count of 4.
		std::atomic<int32> WeakReferenceCount{1};
	};

	template <ESPMode Mode>
	struct TReferenceControllerOps
	{
		static FORCEINLINE int32 GetSharedReferenceCount(const FReferenceControllerBase* Controller)
		{
			// A relaxed load is a snapshot: in ThreadSafe mode another thread may change the count
			// before the caller acts on it.
			return Controller->SharedReferenceCount.load(std::memory_order_relaxed);
		}

		static FORCEINLINE void Increment(std::atomic<int32>& Count)
		{
			if constexpr (Mode == ESPMode::ThreadSafe)
			{
				// Relaxed order is enough because the caller already holds a reference that keeps
				// the controller alive; nothing is published by the increment.
				Count.fetch_add(1, std::memory_order_relaxed);
			}
			else
			{
				// A separate load and store avoids the cost of an atomic read-modify-write, but
				// two threads doing this at once could lose an update.
				Count.store(Count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
			}
		}

		// Returns true when this released the last count.
		static FORCEINLINE bool Decrement(std::atomic<int32>& Count)
		{
			if constexpr (Mode == ESPMode::ThreadSafe)
			{
				// fetch_sub returns the old value, so 1 means the count is now zero.
				// Acquire-release order makes writes done through other references visible to the
				// thread that goes on to destroy the object.
				return Count.fetch_sub(1, std::memory_order_acq_rel) == 1;
			}
			else
			{
				const int32 NewCount = Count.load(std::memory_order_relaxed) - 1;
				Count.store(NewCount, std::memory_order_relaxed);
				return NewCount == 0;
			}
		}

		static FORCEINLINE void AddSharedReference(FReferenceControllerBase* Controller) { Increment(Controller->SharedReferenceCount); }

		// Adds a shared reference only while the object is alive; how a weak pointer is pinned.
		static bool ConditionallyAddSharedReference(FReferenceControllerBase* Controller)
		{
			if constexpr (Mode == ESPMode::ThreadSafe)
			{
				int32 Count = Controller->SharedReferenceCount.load(std::memory_order_relaxed);
				// A failed exchange reloads Count, so the loop tests again whether the object
				// still lives. A count that has reached zero is never raised again, because
				// destruction has already begun by then.
				while (Count > 0)
				{
					if (Controller->SharedReferenceCount.compare_exchange_weak(Count, Count + 1, std::memory_order_acquire, std::memory_order_relaxed))
					{
						return true;
					}
				}
				return false;
			}
			else
			{
				if (Controller->SharedReferenceCount.load(std::memory_order_relaxed) == 0)
				{
					return false;
				}
				Increment(Controller->SharedReferenceCount);
				return true;
			}
		}

		static FORCEINLINE void ReleaseSharedReference(FReferenceControllerBase* Controller)
		{
			if (Decrement(Controller->SharedReferenceCount))
			{
				// The object goes first, while the joint weak reference still holds the
				// controller. Its destructor may release weak pointers to itself, such as the one
				// in TSharedFromThis, and without that joint reference the controller could be
				// deleted in the middle of this call.
				Controller->DestroyObject();
				ReleaseWeakReference(Controller);
			}
		}

		static FORCEINLINE void AddWeakReference(FReferenceControllerBase* Controller) { Increment(Controller->WeakReferenceCount); }

		static FORCEINLINE void ReleaseWeakReference(FReferenceControllerBase* Controller)
		{
			if (Decrement(Controller->WeakReferenceCount))
			{
				// For an object made by MakeShared this also frees the object's storage, so a
				// lingering weak pointer keeps that memory allocated after the object's destructor
				// has run.
				delete Controller;
			}
		}
	};

	// Remembers the pointer type the object was handed over with. A TSharedPtr to a base class
	// thus destroys the object as the type given to MakeShareable, even where the base has no
	// virtual destructor.
	template <typename ObjectType, typename DeleterType>
	class TReferenceControllerWithDeleter final : public FReferenceControllerBase
	{
	public:
		TReferenceControllerWithDeleter(ObjectType* InObject, DeleterType&& InDeleter)
			: Object(InObject), Deleter(MoveTemp(InDeleter))
		{
		}

		// The deleter itself lives on until the controller is deleted, which may be later if weak
		// pointers remain.
		void DestroyObject() override { Deleter(Object); }

	private:
		ObjectType* Object;
		DeleterType Deleter;
	};

	// MakeShared puts the object in the same block as its counts: one allocation.
	template <typename ObjectType>
	class TIntrusiveReferenceController final : public FReferenceControllerBase
	{
	public:
		template <typename... ArgTypes>
		explicit TIntrusiveReferenceController(ArgTypes&&... Args)
		{
			::new ((void*)Storage) ObjectType(Forward<ArgTypes>(Args)...);
		}

		// std::launder yields a valid pointer to the object that placement new created inside the
		// byte array.
		ObjectType* GetObjectPtr() const { return std::launder((ObjectType*)Storage); }
		// Runs the destructor alone; the storage belongs to the controller and is freed with it.
		void DestroyObject() override { GetObjectPtr()->~ObjectType(); }

	private:
		// A byte array has an alignment of one by itself, so alignas is needed to place an
		// ObjectType here.
		alignas(ObjectType) mutable uint8 Storage[sizeof(ObjectType)];
	};

	template <typename ObjectType>
	struct DefaultDeleter
	{
		void operator()(ObjectType* Object) const { delete Object; }
	};

	// Empty tags that select the casting constructors, keeping them apart from the implicit
	// conversions.
	struct FStaticCastTag {};
	struct FConstCastTag {};

	// Hooks an object deriving from TSharedFromThis (of the same thread mode) up to the first shared pointer
	// that owns it.
	template <typename SharedPtrType, typename ObjectType, typename OtherType, ESPMode Mode>
	FORCEINLINE void EnableSharedFromThis(const TSharedPtr<SharedPtrType, Mode>* InSharedPtr, ObjectType const* InObject, TSharedFromThis<OtherType, Mode> const* InShareable)
	{
		// Null when the proxy was made from a null pointer, in which case there is no object to
		// hook up.
		if (InShareable)
		{
			InShareable->UpdateWeakReferenceInternal(InSharedPtr, const_cast<ObjectType*>(InObject));
		}
	}

	template <typename SharedRefType, typename ObjectType, typename OtherType, ESPMode Mode>
	FORCEINLINE void EnableSharedFromThis(const TSharedRef<SharedRefType, Mode>* InSharedRef, ObjectType const* InObject, TSharedFromThis<OtherType, Mode> const* InShareable)
	{
		if (InShareable)
		{
			InShareable->UpdateWeakReferenceInternal(InSharedRef, const_cast<ObjectType*>(InObject));
		}
	}

	// An ellipsis is the worst match in overload resolution, so this is picked when the object has
	// no TSharedFromThis base of the same mode, and the hook costs nothing.
	FORCEINLINE void EnableSharedFromThis(...) {}
}

// What MakeShareable returns: a raw pointer waiting to be owned by the shared pointer it converts to.
template <typename ObjectType>
struct FRawPtrProxy
{
	ObjectType* Object;
	// Carries the initial shared count of one. The proxy has no destructor to release it, so it
	// must be converted to a shared pointer exactly once: not at all leaks the object, and twice
	// gives two owners for one count.
	SharedPointerInternals::FReferenceControllerBase* Controller;
};

template <typename ObjectType>
FORCEINLINE FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
	using namespace SharedPointerInternals;
	using FController = TReferenceControllerWithDeleter<ObjectType, DefaultDeleter<ObjectType>>;
	// A null object gets no controller, so the resulting TSharedPtr is plainly empty and the
	// deleter is not called.
	return { InObject, InObject ? new FController(InObject, DefaultDeleter<ObjectType>()) : nullptr };
}

// The deleter is stored by value through std::decay_t: an lvalue is copied into the controller and
// an rvalue is moved.
template <typename ObjectType, typename DeleterType>
FORCEINLINE FRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject, DeleterType&& InDeleter)
{
	using namespace SharedPointerInternals;
	using FController = TReferenceControllerWithDeleter<ObjectType, std::decay_t<DeleterType>>;
	return { InObject, InObject ? new FController(InObject, std::decay_t<DeleterType>(Forward<DeleterType>(InDeleter))) : nullptr };
}

// A nullable owning pointer with shared ownership.
template <typename ObjectType, ESPMode Mode>
class TSharedPtr
{
	using FOps = SharedPointerInternals::TReferenceControllerOps<Mode>;
	using FController = SharedPointerInternals::FReferenceControllerBase;

	template <typename OtherType, ESPMode OtherMode> friend class TSharedPtr;
	template <typename OtherType, ESPMode OtherMode> friend class TSharedRef;
	template <typename OtherType, ESPMode OtherMode> friend class TWeakPtr;

public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}

	// Creates a new controller, so InObject must not already have an owner; otherwise two
	// independent counts would each destroy it. Being explicit keeps a raw pointer from turning
	// into an owner unnoticed.
	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedPtr(OtherType* InObject)
		: TSharedPtr(MakeShareable(InObject))
	{
	}

	template <typename OtherType, typename DeleterType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(OtherType* InObject, DeleterType&& InDeleter)
		: TSharedPtr(MakeShareable(InObject, Forward<DeleterType>(InDeleter)))
	{
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const FRawPtrProxy<OtherType>& Proxy)
		: Object(Proxy.Object), Controller(Proxy.Controller)
	{
		// Runs after the members are set, because the hook copies this pointer to fill the
		// object's weak reference. The second Proxy.Object lets overload resolution look for a
		// TSharedFromThis base.
		SharedPointerInternals::EnableSharedFromThis(this, Proxy.Object, Proxy.Object);
	}

	TSharedPtr(const TSharedPtr& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }
	// The reference changes hands, so the count stays as it was and Other's destructor finds
	// nothing to release.
	TSharedPtr(TSharedPtr&& Other) : Object(Exchange(Other.Object, nullptr)), Controller(Exchange(Other.Controller, nullptr)) {}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other) : Object(Exchange(Other.Object, nullptr)), Controller(Exchange(Other.Controller, nullptr)) {}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }

	// Shares Other's ownership but points at InObject, typically a member of Other's object.
	template <typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other, ObjectType* InObject) : Object(InObject), Controller(Other.Controller) { AddRef(); }

	template <typename OtherType>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other, ObjectType* InObject) : Object(InObject), Controller(Other.Controller) { AddRef(); }

	template <typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Controller(Other.Controller)
	{
		AddRef();
	}

	template <typename OtherType>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other, SharedPointerInternals::FConstCastTag)
		: Object(const_cast<ObjectType*>(Other.Object)), Controller(Other.Controller)
	{
		AddRef();
	}

	~TSharedPtr() { Release(); }

	TSharedPtr& operator=(const TSharedPtr& Other)
	{
		// The new reference is taken before the old one is dropped, which happens when Copy goes
		// out of scope. Self-assignment, or assigning from something the old object owns,
		// therefore works.
		TSharedPtr Copy(Other);
		SwapWith(Copy);
		return *this;
	}

	TSharedPtr& operator=(TSharedPtr&& Other)
	{
		if (this != &Other)
		{
			// Moved leaves Other empty, then carries the old reference away and releases it at the
			// end of this block.
			TSharedPtr Moved(MoveTemp(Other));
			SwapWith(Moved);
		}
		return *this;
	}

	TSharedPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	template <typename OtherType>
	TSharedPtr& operator=(const FRawPtrProxy<OtherType>& Proxy)
	{
		TSharedPtr Owned(Proxy);
		SwapWith(Owned);
		return *this;
	}

	// A shared reference to the object; the pointer must be valid.
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		// The reference class does not test for null in its accessors, so an empty pointer has to
		// be stopped here.
		check(IsValid());
		return TSharedRef<ObjectType, Mode>(*this, SharedPointerInternals::FStaticCastTag());
	}

	FORCEINLINE ObjectType* Get() const { return Object; }
	FORCEINLINE bool IsValid() const { return Object != nullptr; }
	FORCEINLINE explicit operator bool() const { return Object != nullptr; }

	FORCEINLINE ObjectType* operator->() const
	{
		check(IsValid());
		return Object;
	}

	FORCEINLINE std::add_lvalue_reference_t<ObjectType> operator*() const
	{
		check(IsValid());
		return *Object;
	}

	void Reset()
	{
		Release();
		// Release() leaves both members set; without clearing them the destructor would release
		// the same reference twice.
		Object = nullptr;
		Controller = nullptr;
	}

	FORCEINLINE int32 GetSharedReferenceCount() const { return Controller ? FOps::GetSharedReferenceCount(Controller) : 0; }
	// False for an empty pointer, whose count is reported as 0. Weak pointers do not affect the
	// result.
	FORCEINLINE bool IsUnique() const { return GetSharedReferenceCount() == 1; }

	// Equality goes by object address, not by controller, so two pointers sharing one owner but
	// aimed at different members are unequal. The hash below uses the same address.
	template <typename OtherType>
	FORCEINLINE bool operator==(const TSharedPtr<OtherType, Mode>& Other) const { return Object == Other.Get(); }
	template <typename OtherType>
	FORCEINLINE bool operator==(const TSharedRef<OtherType, Mode>& Other) const { return Object == &Other.Get(); }
	FORCEINLINE bool operator==(std::nullptr_t) const { return Object == nullptr; }

	friend uint32 GetTypeHash(const TSharedPtr& Pointer) { return PointerHash(Pointer.Object); }

private:
	FORCEINLINE void AddRef()
	{
		if (Controller)
		{
			FOps::AddSharedReference(Controller);
		}
	}

	// Drops the count without clearing the members; the callers either end this pointer's life or
	// null the members afterwards.
	FORCEINLINE void Release()
	{
		if (Controller)
		{
			FOps::ReleaseSharedReference(Controller);
		}
	}

	FORCEINLINE void SwapWith(TSharedPtr& Other)
	{
		::Swap(Object, Other.Object);
		::Swap(Controller, Other.Controller);
	}

	// Takes over a reference the caller already counted.
	TSharedPtr(ObjectType* InObject, FController* InController, EInPlace) : Object(InObject), Controller(InController) {}

	ObjectType* Object = nullptr;
	// Separate from Object, since an aliasing pointer may aim elsewhere. Counting therefore tests
	// Controller while IsValid() tests Object: an alias to null holds a reference yet is not
	// valid.
	FController* Controller = nullptr;
};

// A shared pointer that is never null.
template <typename ObjectType, ESPMode Mode>
class TSharedRef
{
	using FOps = SharedPointerInternals::TReferenceControllerOps<Mode>;
	using FController = SharedPointerInternals::FReferenceControllerBase;

	template <typename OtherType, ESPMode OtherMode> friend class TSharedPtr;
	template <typename OtherType, ESPMode OtherMode> friend class TSharedRef;
	template <typename OtherType, ESPMode OtherMode> friend class TWeakPtr;

public:
	using ElementType = ObjectType;

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedRef(OtherType* InObject)
		: TSharedRef(MakeShareable(InObject))
	{
	}

	template <typename OtherType, typename DeleterType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(OtherType* InObject, DeleterType&& InDeleter)
		: TSharedRef(MakeShareable(InObject, Forward<DeleterType>(InDeleter)))
	{
	}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(const FRawPtrProxy<OtherType>& Proxy)
		: Object(Proxy.Object), Controller(Proxy.Controller)
	{
		// No controller exists for a null object, and the rest of the class uses Object and
		// Controller without testing them.
		checkf(Object, "A shared reference cannot be made from a null pointer");
		SharedPointerInternals::EnableSharedFromThis(this, Proxy.Object, Proxy.Object);
	}

	TSharedRef(const TSharedRef& Other) : Object(Other.Object), Controller(Other.Controller) { FOps::AddSharedReference(Controller); }

	// A moved-from reference stays valid (a reference is never null), so a move is a copy.
	TSharedRef(TSharedRef&& Other) : TSharedRef(static_cast<const TSharedRef&>(Other)) {}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller) { FOps::AddSharedReference(Controller); }

	template <typename OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other, ObjectType* InObject) : Object(InObject), Controller(Other.Controller)
	{
		// Stricter than the matching TSharedPtr constructor, which accepts a null alias.
		check(InObject);
		FOps::AddSharedReference(Controller);
	}

	template <typename OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Controller(Other.Controller)
	{
		FOps::AddSharedReference(Controller);
	}

	template <typename OtherType>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other, SharedPointerInternals::FConstCastTag)
		: Object(const_cast<ObjectType*>(Other.Object)), Controller(Other.Controller)
	{
		FOps::AddSharedReference(Controller);
	}

	~TSharedRef() { FOps::ReleaseSharedReference(Controller); }

	TSharedRef& operator=(const TSharedRef& Other)
	{
		// Takes the new reference first; Copy then leaves with the old one, so assigning a
		// reference to itself is harmless.
		TSharedRef Copy(Other);
		::Swap(Object, Copy.Object);
		::Swap(Controller, Copy.Controller);
		return *this;
	}

	// Copies for the same reason as the move constructor: Other has to keep pointing at a live
	// object.
	TSharedRef& operator=(TSharedRef&& Other) { return *this = static_cast<const TSharedRef&>(Other); }

	template <typename OtherType>
	TSharedRef& operator=(const FRawPtrProxy<OtherType>& Proxy)
	{
		// The temporary owns the count of one, the assignment raises it to 2, and the temporary's
		// end brings it back to 1.
		return *this = TSharedRef(Proxy);
	}

	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }

	FORCEINLINE ObjectType& Get() const { return *Object; }
	FORCEINLINE ObjectType* operator->() const { return Object; }
	FORCEINLINE ObjectType& operator*() const { return *Object; }
	FORCEINLINE bool IsValid() const { return true; }
	FORCEINLINE int32 GetSharedReferenceCount() const { return FOps::GetSharedReferenceCount(Controller); }
	FORCEINLINE bool IsUnique() const { return GetSharedReferenceCount() == 1; }

	template <typename OtherType>
	FORCEINLINE bool operator==(const TSharedRef<OtherType, Mode>& Other) const { return Object == &Other.Get(); }
	template <typename OtherType>
	FORCEINLINE bool operator==(const TSharedPtr<OtherType, Mode>& Other) const { return Object == Other.Get(); }

	friend uint32 GetTypeHash(const TSharedRef& Reference) { return PointerHash(Reference.Object); }

private:
	// From a valid shared pointer; the pointer's ownership is shared.
	template <typename OtherType>
	TSharedRef(const TSharedPtr<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Controller(Other.Controller)
	{
		FOps::AddSharedReference(Controller);
	}

	// Neither member has a default, so a reference cannot be declared without something to refer
	// to.
	ObjectType* Object;
	FController* Controller;
};

// Observes a shared object without keeping it alive; Pin() gives a shared pointer while it lives.
template <typename ObjectType, ESPMode Mode>
class TWeakPtr
{
	using FOps = SharedPointerInternals::TReferenceControllerOps<Mode>;
	using FController = SharedPointerInternals::FReferenceControllerBase;

	template <typename OtherType, ESPMode OtherMode> friend class TWeakPtr;

public:
	using ElementType = ObjectType;

	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	// Adds to the weak count alone, so the object's lifetime is unaffected. An empty shared
	// pointer gives an empty weak one.
	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Object(Shared.Object), Controller(Shared.Controller) { AddRef(); }

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Object(Shared.Object), Controller(Shared.Controller) { AddRef(); }

	TWeakPtr(const TWeakPtr& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }
	TWeakPtr(TWeakPtr&& Other) : Object(Exchange(Other.Object, nullptr)), Controller(Exchange(Other.Controller, nullptr)) {}

	template <typename OtherType>
		requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other) : Object(Other.Object), Controller(Other.Controller) { AddRef(); }

	template <typename OtherType>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other, SharedPointerInternals::FStaticCastTag)
		: Object(static_cast<ObjectType*>(Other.Object)), Controller(Other.Controller)
	{
		AddRef();
	}

	~TWeakPtr() { Release(); }

	TWeakPtr& operator=(const TWeakPtr& Other)
	{
		TWeakPtr Copy(Other);
		SwapWith(Copy);
		return *this;
	}

	TWeakPtr& operator=(TWeakPtr&& Other)
	{
		if (this != &Other)
		{
			TWeakPtr Moved(MoveTemp(Other));
			SwapWith(Moved);
		}
		return *this;
	}

	template <typename OtherType>
	TWeakPtr& operator=(const TSharedPtr<OtherType, Mode>& Shared) { return *this = TWeakPtr(Shared); }
	template <typename OtherType>
	TWeakPtr& operator=(const TSharedRef<OtherType, Mode>& Shared) { return *this = TWeakPtr(Shared); }
	TWeakPtr& operator=(std::nullptr_t) { Reset(); return *this; }

	TSharedPtr<ObjectType, Mode> Pin() const
	{
		// Testing for life and adding the reference are one step here. Calling IsValid() first and
		// using the object afterwards would leave a gap in which another thread could release the
		// last owner.
		if (Controller && FOps::ConditionallyAddSharedReference(Controller))
		{
			// The InPlace constructor does not count again; the reference added just above becomes
			// the returned pointer's own.
			return TSharedPtr<ObjectType, Mode>(Object, Controller, InPlace);
		}
		return TSharedPtr<ObjectType, Mode>();
	}

	// Reads the controller, which the weak count keeps alive, and not the object. In ThreadSafe
	// mode a true result may be outdated at once, so use Pin() to reach the object.
	FORCEINLINE bool IsValid() const { return Controller && FOps::GetSharedReferenceCount(Controller) > 0; }

	void Reset()
	{
		Release();
		Object = nullptr;
		Controller = nullptr;
	}

	// Compares addresses even after the object died.
	FORCEINLINE bool HasSameObject(const void* InOtherPtr) const { return Pin().Get() == InOtherPtr; }

	template <typename OtherType>
	FORCEINLINE bool operator==(const TWeakPtr<OtherType, Mode>& Other) const { return Pin().Get() == Other.Pin().Get(); }
	// An expired pointer counts as null, just like one that was never set.
	FORCEINLINE bool operator==(std::nullptr_t) const { return !IsValid(); }

	friend uint32 GetTypeHash(const TWeakPtr& Pointer) { return PointerHash(Pointer.Object); }

private:
	FORCEINLINE void AddRef()
	{
		if (Controller)
		{
			FOps::AddWeakReference(Controller);
		}
	}

	FORCEINLINE void Release()
	{
		if (Controller)
		{
			FOps::ReleaseWeakReference(Controller);
		}
	}

	FORCEINLINE void SwapWith(TWeakPtr& Other)
	{
		::Swap(Object, Other.Object);
		::Swap(Controller, Other.Controller);
	}

	// Keeps its address after the object has died, so it must not be dereferenced without a
	// successful Pin().
	ObjectType* Object = nullptr;
	FController* Controller = nullptr;
};

// Base of classes that need a shared reference to themselves from inside their own methods.
template <typename ObjectType, ESPMode Mode>
class TSharedFromThis
{
public:
	TSharedRef<ObjectType, Mode> AsShared()
	{
		TSharedPtr<ObjectType, Mode> SharedThis(WeakThis.Pin());
		// Pin() comes back empty during construction, when WeakThis is not yet set, and during
		// destruction, when the shared count is already zero. Both make the comparison with this
		// fail.
		checkf(SharedThis.Get() == this, "AsShared called on an object that no shared pointer owns (or during its constructor or destructor)");
		return SharedThis.ToSharedRef();
	}

	TSharedRef<ObjectType const, Mode> AsShared() const
	{
		TSharedPtr<ObjectType const, Mode> SharedThis(WeakThis.Pin());
		checkf(SharedThis.Get() == this, "AsShared called on an object that no shared pointer owns (or during its constructor or destructor)");
		return SharedThis.ToSharedRef();
	}

	// Unlike AsShared() this makes no check: before an owner exists the result is simply empty.
	TWeakPtr<ObjectType, Mode> AsWeak() { return WeakThis; }
	TWeakPtr<ObjectType const, Mode> AsWeak() const { return WeakThis; }

	FORCEINLINE bool DoesSharedInstanceExist() const { return WeakThis.IsValid(); }

	// Called by the first shared pointer that takes ownership of the object.
	template <typename SharedPtrType, typename OtherType>
	FORCEINLINE void UpdateWeakReferenceInternal(const SharedPtrType* InSharedPtr, OtherType* InObject) const
	{
		// A live WeakThis is left alone, so a later shared pointer cannot redirect the object to
		// another controller.
		if (!WeakThis.IsValid())
		{
			// The aliasing constructor pairs the owner's controller with the object as ObjectType.
			// For a new object the temporary lifts the shared count from 1 to 2 and back, leaving
			// the weak count at 2.
			WeakThis = TSharedPtr<ObjectType, Mode>(*InSharedPtr, static_cast<ObjectType*>(InObject));
		}
	}

protected:
	template <typename OtherType>
	FORCEINLINE static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		// AsShared() returns the type named in the base class; the cast restores the type of
		// ThisPtr, so a derived class can pass this and get a reference to itself.
		return StaticCastSharedRef<OtherType>(ThisPtr->AsShared());
	}

	template <typename OtherType>
	FORCEINLINE static TSharedRef<OtherType const, Mode> SharedThis(const OtherType* ThisPtr)
	{
		return StaticCastSharedRef<OtherType const>(ThisPtr->AsShared());
	}

	TSharedFromThis() = default;
	// A copied object is a new one with its own owner to come, so WeakThis starts empty instead of
	// pointing at the source's controller.
	TSharedFromThis(const TSharedFromThis&) {}
	// Assignment changes an object's value, not who owns it, so WeakThis is kept.
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	~TSharedFromThis() = default;

private:
	// Weak, because a shared reference held by the object to itself would keep its count above
	// zero for good. Mutable, because the hook reaches the object through a const pointer.
	mutable TWeakPtr<ObjectType, Mode> WeakThis;
};

template <typename ObjectType, ESPMode Mode = ESPMode::Fast, typename... ArgTypes>
FORCEINLINE TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	auto* Controller = new SharedPointerInternals::TIntrusiveReferenceController<ObjectType>(Forward<ArgTypes>(Args)...);
	// Going through the proxy takes over the initial count and sets up TSharedFromThis. The
	// object's constructor has finished by now, so AsShared() works from here on but not inside
	// that constructor.
	return TSharedRef<ObjectType, Mode>(FRawPtrProxy<ObjectType>{ Controller->GetObjectPtr(), Controller });
}

// The cast is not checked at run time: the object must really be a CastToType. The result shares
// the controller and adds one reference.
template <typename CastToType, typename CastFromType, ESPMode Mode>
FORCEINLINE TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return TSharedRef<CastToType, Mode>(InSharedRef, SharedPointerInternals::FStaticCastTag());
}

template <typename CastToType, typename CastFromType, ESPMode Mode>
FORCEINLINE TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return TSharedPtr<CastToType, Mode>(InSharedPtr, SharedPointerInternals::FStaticCastTag());
}

template <typename CastToType, typename CastFromType, ESPMode Mode>
FORCEINLINE TWeakPtr<CastToType, Mode> StaticCastWeakPtr(const TWeakPtr<CastFromType, Mode>& InWeakPtr)
{
	return TWeakPtr<CastToType, Mode>(InWeakPtr, SharedPointerInternals::FStaticCastTag());
}

// Removes or adds const on the view of the object while sharing the same controller, so the
// original reference stays an owner.
template <typename CastToType, typename CastFromType, ESPMode Mode>
FORCEINLINE TSharedRef<CastToType, Mode> ConstCastSharedRef(const TSharedRef<CastFromType, Mode>& InSharedRef)
{
	return TSharedRef<CastToType, Mode>(InSharedRef, SharedPointerInternals::FConstCastTag());
}

template <typename CastToType, typename CastFromType, ESPMode Mode>
FORCEINLINE TSharedPtr<CastToType, Mode> ConstCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InSharedPtr)
{
	return TSharedPtr<CastToType, Mode>(InSharedPtr, SharedPointerInternals::FConstCastTag());
}

// Shared and weak pointers move as a block.
template <typename T, ESPMode Mode> struct TIsBitwiseRelocatable<TSharedPtr<T, Mode>> { enum { Value = true }; };
// Matters most for this type, whose move is a copy: relocating bytes leaves the counts untouched
// instead of raising and lowering them for each element.
template <typename T, ESPMode Mode> struct TIsBitwiseRelocatable<TSharedRef<T, Mode>> { enum { Value = true }; };
template <typename T, ESPMode Mode> struct TIsBitwiseRelocatable<TWeakPtr<T, Mode>> { enum { Value = true }; };
