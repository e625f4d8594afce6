/*
 * Calls script functions through bindings made of an object reference and a function name. The
 * name is resolved at call time, so a binding can outlive its object or name a function that does
 * not exist, and the conditional call path then does nothing. A multicast delegate keeps a list of
 * such bindings, drops dead ones when the list is edited or saved, and broadcasts over a copy of
 * it.
 */
#include "UObject/ScriptDelegates.h"

#include "ObjectSystem.h"
#include "Serialization/Archive.h"
#include "UObject/Class.h"

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	Object = InObject;
	FunctionName = InFunctionName;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = NAME_None;
}

bool FScriptDelegate::IsBound() const
{
	UObject* Bound = Object.Get();
	// An object alone is not enough: the name must be set and must resolve to a function on that
	// object now.
	return Bound && !FunctionName.IsNone() && Bound->FindFunction(FunctionName);
}

bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const
{
	// The null test keeps a null argument from matching a binding whose object is gone. Get(true)
	// still matches an object that plain Get() no longer returns.
	return InUserObject && static_cast<const void*>(Object.Get(true)) == InUserObject;
}

bool FScriptDelegate::IsCompactable() const
{
	// Stricter than "cannot be called": while Get(true) still finds the object, the entry stays in
	// the list, although calls skip it once Get() returns null.
	return FunctionName.IsNone() || !Object.Get(true);
}

UObject* FScriptDelegate::GetUObject() const
{
	return Object.Get();
}

UObject* FScriptDelegate::GetUObjectEvenIfUnreachable() const
{
	return Object.Get(true);
}

FString FScriptDelegate::ToString() const
{
	UObject* Bound = Object.Get();
	return Bound ? Bound->GetPathName() + TEXT(".") + FunctionName.ToString() : FString(TEXT("<Unbound>"));
}

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
	UObject* Bound = Object.Get();
	// The caller must know that the object and function exist. Where either may be missing,
	// ProcessDelegateIfBound returns false instead.
	checkf(Bound, "ProcessDelegate() called with no object bound to delegate");
	UFunction* Function = Bound->FindFunctionChecked(FunctionName);
	Bound->ProcessEvent(Function, Parameters);
}

bool FScriptDelegate::ProcessDelegateIfBound(void* Parameters) const
{
	UObject* Bound = Object.Get();
	UFunction* Function = Bound ? Bound->FindFunction(FunctionName) : nullptr;
	if (!Function)
	{
		return false;
	}
	Bound->ProcessEvent(Function, Parameters);
	return true;
}

FArchive& operator<<(FArchive& Ar, FScriptDelegate& Delegate)
{
	// One local serves both directions. Saving writes the current object, or null if it is gone;
	// loading overwrites the local, which is then stored back below.
	UObject* Bound = Delegate.Object.Get();
	Ar << Bound << Delegate.FunctionName;
	if (Ar.IsLoading())
	{
		Delegate.Object = Bound;
	}
	return Ar;
}

bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& Binding : InvocationList)
	{
		// Looks at the object but not the function, so true does not promise that a broadcast will
		// call anything.
		if (Binding.GetUObject())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& InDelegate) const
{
	return InvocationList.Contains(InDelegate);
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (Binding.GetFunctionName() == InFunctionName && Binding.IsBoundToObject(InObject))
		{
			return true;
		}
	}
	return false;
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	// Dropping dead entries on each addition keeps them from piling up. Duplicates are allowed
	// here: a delegate added twice is called twice per broadcast.
	CompactInvocationList();
	InvocationList.Add(InDelegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	if (!InvocationList.Contains(InDelegate))
	{
		InvocationList.Add(InDelegate);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& InDelegate)
{
	InvocationList.Remove(InDelegate);
	CompactInvocationList();
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	// Runs backwards because RemoveAt shifts later entries down. Removing index 1 of 3 moves entry
	// 2 to index 1, and that entry has already been visited.
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		const FScriptDelegate& Binding = InvocationList[Index];
		if (Binding.GetFunctionName() == InFunctionName && Binding.IsBoundToObject(InObject))
		{
			// Binding refers into the array, so it must not be used after this removal.
			InvocationList.RemoveAt(Index);
		}
	}
	CompactInvocationList();
}

void FMulticastScriptDelegate::RemoveAll(const void* Object)
{
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		// Matches on the object's address alone, so its bindings go whatever function they name.
		if (InvocationList[Index].IsBoundToObject(Object))
		{
			InvocationList.RemoveAt(Index);
		}
	}
	CompactInvocationList();
}

FString FMulticastScriptDelegate::ToString() const
{
	FString Result = TEXT("[");
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		// Entries whose object is gone are still listed, shown as <Unbound>.
		Result += (Index > 0 ? TEXT(", ") : TEXT("")) + InvocationList[Index].ToString();
	}
	return Result + TEXT("]");
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Binding : InvocationList)
	{
		if (UObject* Object = Binding.GetUObject())
		{
			// An object with two bindings appears twice, as the list is not made unique.
			Objects.Add(Object);
		}
	}
	return Objects;
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
	// An empty list returns before the copy and before BeginCall. Past this point the copy decides
	// who is called: a listener added during the broadcast waits for the next one, and one removed
	// during it can still be called.
	if (InvocationList.Num() == 0)
	{
		return;
	}
	// A copy, so that listeners can change the list; each binding is checked just before its call, so that
	// listeners destroyed by an earlier one (or by a collection it ran) are skipped.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	// Must be matched by the EndCall below, so an early return must not be added between them.
	FObjectSystem::BeginCall();
	for (const FScriptDelegate& Binding : Snapshot)
	{
		Binding.ProcessDelegateIfBound(Parameters);
	}
	FObjectSystem::EndCall();
}

// Can be const because the entries it drops have no name or no object and could not be called
// anyway.
void FMulticastScriptDelegate::CompactInvocationList() const
{
	for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
	{
		if (InvocationList[Index].IsCompactable())
		{
			InvocationList.RemoveAt(Index);
		}
	}
}

FArchive& operator<<(FArchive& Ar, FMulticastScriptDelegate& Delegate)
{
	if (Ar.IsSaving())
	{
		// Keeps dead bindings out of the saved data. Loading takes the list as it was stored,
		// without compacting it.
		Delegate.CompactInvocationList();
	}
	Ar << Delegate.InvocationList;
	return Ar;
}

FName UE4Delegates_Private::GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
{
	const TCHAR* Name = InMacroFunctionName;
	// Name ends up after the last colon: for "&UThing::OnHit" it moves past the first colon, then
	// the second, leaving "OnHit".
	for (const TCHAR* Cursor = InMacroFunctionName; *Cursor; ++Cursor)
	{
		if (*Cursor == TEXT(':'))
		{
			Name = Cursor + 1;
		}
	}
	// Matters mostly when there is no colon, as in "& OnHit", where Name still points at the '&'.
	while (*Name == TEXT('&') || *Name == TEXT(' '))
	{
		++Name;
	}
	return FName(Name);
}
