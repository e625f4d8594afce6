/*
 * Gives an object its identity at construction and answers questions about its flags, path and
 * outers. The constructor takes class, name, outer and index from the topmost FObjectInitializer,
 * so an object can only be built inside the construction sequence. Internal flags live in the
 * object array's item, not in the object, and are reached by index. The path and containment
 * queries walk the chain of outers, which ends at an object without one.
 */
#include "UObject/UObjectBase.h"

#include "ObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Package.h"

UObjectBase::UObjectBase()
{
	FObjectInitializer* Initializer = FObjectSystem::TopInitializer();
	checkf(Initializer && Initializer->bIsPending, "Objects are made with NewObject, never constructed directly");
	// Used up at once, so a second object constructed directly inside this one, such as a by-value
	// member, fails the check above instead of taking the same identity.
	Initializer->bIsPending = false;
	ObjectFlags = Initializer->PendingFlags;
	InternalIndex = Initializer->PendingIndex;
	ClassPrivate = Initializer->PendingClass;
	NamePrivate = Initializer->PendingName;
	OuterPrivate = Initializer->PendingOuter;
	if (ClassPrivate)
	{
		// Comes last because lookups go by outer and name, which must be in place by now.
		FObjectSystem::Hash(this);
	}
}

UObjectBase::~UObjectBase() = default;

bool UObjectBase::IsValidLowLevel() const
{
	return GUObjectArray.IsValid(this);
}

bool UObjectBaseUtility::HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const
{
	// An index without an item reads as having no flags, and the two setters below then do
	// nothing.
	const FUObjectItem* Item = GUObjectArray.IndexToObject(GetUniqueID());
	return Item && Item->HasAnyFlags(FlagsToCheck);
}

void UObjectBaseUtility::SetInternalFlags(EInternalObjectFlags FlagsToSet) const
{
	if (FUObjectItem* Item = GUObjectArray.IndexToObject(GetUniqueID()))
	{
		Item->SetFlags(FlagsToSet);
	}
}

void UObjectBaseUtility::ClearInternalFlags(EInternalObjectFlags FlagsToClear) const
{
	if (FUObjectItem* Item = GUObjectArray.IndexToObject(GetUniqueID()))
	{
		Item->ClearFlags(FlagsToClear);
	}
}

void UObjectBaseUtility::MarkPendingKill()
{
	// Call RemoveFromRoot first if the object is rooted.
	checkf(!IsRooted(), "A rooted object cannot be marked pending kill");
	SetInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObjectBaseUtility::ClearPendingKill()
{
	ClearInternalFlags(EInternalObjectFlags::PendingKill);
}

void UObjectBaseUtility::AddToRoot()
{
	SetInternalFlags(EInternalObjectFlags::RootSet);
}

void UObjectBaseUtility::RemoveFromRoot()
{
	ClearInternalFlags(EInternalObjectFlags::RootSet);
}

bool UObjectBaseUtility::IsTemplate(EObjectFlags TemplateTypes) const
{
	// Starts with the object itself and goes outwards, so anything nested inside a template counts
	// as a template too.
	for (const UObjectBaseUtility* Test = this; Test; Test = Test->GetOuter())
	{
		if (Test->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

void UObjectBaseUtility::GetPathName(const UObject* StopOuter, FString& Result) const
{
	if (this == StopOuter)
	{
		Result += TEXT("None");
		return;
	}
	const UObject* Outer = GetOuter();
	// Writes the outer's path first, then the delimiter and this name. An actor in "Level" in the
	// object "Map" of package "/Game/Map" gives "/Game/Map.Map:Level.Actor". With that "Map"
	// object as StopOuter it gives "Level.Actor", as StopOuter itself is left out.
	if (Outer && Outer != StopOuter)
	{
		Outer->GetPathName(StopOuter, Result);
		// The first object below a non-package outer that sits directly in a package gets ':'.
		const bool bSubobjectDelimiter = !Outer->IsA(UPackage::StaticClass()) && Outer->GetOuter()
			&& Outer->GetOuter()->IsA(UPackage::StaticClass());
		Result += bSubobjectDelimiter ? TEXT(":") : TEXT(".");
	}
	GetFName().AppendString(Result);
}

FString UObjectBaseUtility::GetPathName(const UObject* StopOuter) const
{
	FString Result;
	GetPathName(StopOuter, Result);
	return Result;
}

FString UObjectBaseUtility::GetFullName(const UObject* StopOuter) const
{
	FString Result = GetClass() ? GetClass()->GetName() : FString(TEXT("None"));
	Result += TEXT(" ");
	GetPathName(StopOuter, Result);
	return Result;
}

UPackage* UObjectBaseUtility::GetOutermost() const
{
	const UObjectBaseUtility* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	// The cast relies on the topmost object being a package. StaticConstructObject_Internal sees
	// to that by putting any other object without an outer into the transient package.
	return static_cast<UPackage*>(const_cast<UObject*>(static_cast<const UObject*>(Top)));
}

bool UObjectBaseUtility::IsIn(const UObject* SomeOuter) const
{
	// Starts at the outer, so an object is not in itself. A null SomeOuter matches nothing in the
	// loop and gives true at the end.
	for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return SomeOuter == nullptr;
}

bool UObjectBaseUtility::IsA(const UClass* SomeBase) const
{
	const UClass* Class = GetClass();
	return SomeBase && Class && Class->IsChildOf(SomeBase);
}

UObject* UObjectBaseUtility::GetTypedOuter(UClass* Target) const
{
	// The nearest match wins, and the object itself is not considered even if it is of the Target
	// class.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObjectBaseUtility::IsDefaultSubobject() const
{
	return HasAnyFlags(RF_DefaultSubObject);
}

FString GetNameSafe(const UObjectBaseUtility* Object)
{
	return Object ? Object->GetName() : FString(TEXT("None"));
}

FString GetPathNameSafe(const UObjectBaseUtility* Object)
{
	return Object ? Object->GetPathName() : FString(TEXT("None"));
}

FString GetFullNameSafe(const UObjectBaseUtility* Object)
{
	return Object ? Object->GetFullName() : FString(TEXT("None"));
}
