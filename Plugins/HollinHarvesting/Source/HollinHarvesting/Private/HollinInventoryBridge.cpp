/*
 * Calls inventory functions that are known only by name, through the engine's reflection. The
 * wrappers at the end look for an object that has the function, starting at an actor and going on
 * to its components and then its controller or pawn. They describe the arguments and the wanted
 * result as values tagged with a kind. CallFunction matches these to the reflected parameters,
 * copies them into a temporary parameter block, runs the function and reads the answer back. A
 * signature mismatch stops the call before the function runs and is noted in a shared warning
 * list, which holds at most one entry per class and function.
 */
#include "HollinInventoryBridge.h"

#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "HAL/UnrealMemory.h"
#include "HollinHarvestNames.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	using FParameterList = TArray<FProperty*, TInlineAllocator<8>>;

	// Keys answers whether a class and function pair was already reported; Issued keeps the full
	// texts in the order they arose. WarnOnce adds to both together, so they stay the same length.
	struct FWarnings
	{
		TSet<FString> Keys;
		TArray<FString> Issued;
	};

	FWarnings& GetWarnings()
	{
		static FWarnings Warnings;
		return Warnings;
	}

	bool IsParameter(const FProperty* Property)
	{
		return Property->HasAnyPropertyFlags(CPF_Parm);
	}

	// A parameter that the function writes for its caller: the return value, or a plain non-const reference.
	bool IsPureOutput(const FProperty* Property)
	{
		return Property->HasAnyPropertyFlags(CPF_OutParm) && !Property->HasAnyPropertyFlags(CPF_ConstParm | CPF_ReferenceParm);
	}

	// Const references and parameters flagged as references count as inputs although they also
	// carry the out flag. That is how a parameter such as const TMap<FName, float>& can still
	// receive an argument.
	bool IsInput(const FProperty* Property)
	{
		return !Property->HasAnyPropertyFlags(CPF_ReturnParm) && !IsPureOutput(Property);
	}

	// Prefers the real return value and otherwise takes the first pure output in declaration
	// order. For void AddItemById(FName, int32, int32& Added) that is Added. Null means the
	// function gives nothing back.
	const FProperty* FindResultProperty(const UFunction* Function)
	{
		if (const FProperty* Return = Function->GetReturnProperty())
		{
			return Return;
		}
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (IsParameter(*It) && !It->HasAnyPropertyFlags(CPF_ReturnParm) && IsPureOutput(*It))
			{
				return *It;
			}
		}
		return nullptr;
	}

	// Looks at outputs and the return value too, not just inputs. CallFunction relies on this to
	// keep an argument named after an output from sliding into an input by position.
	bool HasParameterNamed(const UFunction* Function, FName Name)
	{
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (IsParameter(*It) && It->GetFName() == Name)
			{
				return true;
			}
		}
		return false;
	}

	bool IsFloatingPoint(const FProperty* Property)
	{
		return CastField<FFloatProperty>(Property) || CastField<FDoubleProperty>(Property);
	}

	// Property must already have passed IsFloatingPoint: whatever is not a double is taken to be a
	// float without a further check. ReadFloat has the same precondition and narrows doubles to
	// float.
	void WriteFloat(const FProperty* Property, void* Destination, float Value)
	{
		if (const FDoubleProperty* Double = CastField<FDoubleProperty>(Property))
		{
			Double->SetPropertyValue(Destination, (double)Value);
		}
		else
		{
			CastField<FFloatProperty>(Property)->SetPropertyValue(Destination, Value);
		}
	}

	float ReadFloat(const FProperty* Property, const void* Source)
	{
		if (const FDoubleProperty* Double = CastField<FDoubleProperty>(Property))
		{
			return (float)Double->GetPropertyValue(Source);
		}
		return CastField<FFloatProperty>(Property)->GetPropertyValue(Source);
	}

	// Returns null unless the keys are FName and the values float or double. The casts of raw key
	// memory and the calls to WriteFloat and ReadFloat depend on this test.
	const FMapProperty* AsNameFloatMap(const FProperty* Property)
	{
		const FMapProperty* Map = CastField<FMapProperty>(Property);
		return Map && CastField<FNameProperty>(Map->KeyProp) && IsFloatingPoint(Map->ValueProp) ? Map : nullptr;
	}

	const FArrayProperty* AsNameArray(const FProperty* Property)
	{
		const FArrayProperty* Array = CastField<FArrayProperty>(Property);
		return Array && CastField<FNameProperty>(Array->Inner) ? Array : nullptr;
	}

	// Parameter memory of one call, aligned as the function's parameter block wants.
	class FParameterBlock
	{
	public:
		explicit FParameterBlock(const UFunction* InFunction) : Function(InFunction)
		{
			const SIZE_T Size = FMath::Max<SIZE_T>(Function->ParmsSize, 1);
			// The size is at least 1 and the alignment at least 16, so a function without
			// parameters still gets a real block. InitializeParms then gives each parameter a
			// valid starting value, which an input without an argument keeps.
			Memory = FMemory::MallocZeroed(Size, FMath::Max<uint32>(Function->ParmsAlignment, 16));
			Function->InitializeParms(Memory);
		}
		// Strings, arrays and maps in the block may own memory, so the parameters are destroyed
		// before the block is freed. Running this in the destructor covers the early returns of
		// CallFunction as well.
		~FParameterBlock()
		{
			Function->DestroyParms(Memory);
			FMemory::Free(Memory);
		}
		// A copy would share Memory, and both destructors would then destroy and free the same
		// block.
		FParameterBlock(const FParameterBlock&) = delete;
		FParameterBlock& operator=(const FParameterBlock&) = delete;

		void* Get() const { return Memory; }

	private:
		const UFunction* Function;
		void* Memory;
	};
}

namespace HollinInventoryBridge
{
	// Adds the object itself and, for an actor, its live components after it. Null is accepted, so
	// callers can pass a controller or pawn that may not exist.
	void AddCandidates(UObject* Object, TArray<UObject*, TInlineAllocator<16>>& Candidates)
	{
		if (!Object || Object->IsPendingKill() || Candidates.Contains(Object))
		{
			return;
		}
		Candidates.Add(Object);
		if (const AActor* Actor = Cast<AActor>(Object))
		{
			for (UActorComponent* Component : Actor->GetOwnedComponents())
			{
				if (Component && !Component->IsPendingKill())
				{
					Candidates.Add(Component);
				}
			}
		}
	}

	// The first candidate with a function of this name wins, and its signature is not looked at
	// here. The order is the actor, its components, then the controller of a pawn or the pawn of a
	// controller, followed by that one's components. OutFunction is null whenever the result is
	// null.
	UObject* FindFunctionOwner(AActor* Actor, FName FunctionName, UFunction*& OutFunction)
	{
		OutFunction = nullptr;
		if (!Actor || Actor->IsPendingKill())
		{
			return nullptr;
		}
		TArray<UObject*, TInlineAllocator<16>> Candidates;
		AddCandidates(Actor, Candidates);
		if (const APawn* Pawn = Cast<APawn>(Actor))
		{
			AddCandidates(Pawn->GetController(), Candidates);
		}
		else if (const AController* Controller = Cast<AController>(Actor))
		{
			AddCandidates(Controller->GetPawn(), Candidates);
		}
		for (UObject* Candidate : Candidates)
		{
			if (UFunction* Function = Candidate->GetClass()->FindFunctionByName(FunctionName))
			{
				OutFunction = Function;
				return Candidate;
			}
		}
		return nullptr;
	}

	// Returns false when the property's type does not fit the argument's kind. Int fits only a
	// 32-bit integer property, while Float fits both float and double. Destination must hold an
	// initialised value, since maps and arrays are changed in place.
	bool WriteArgument(const FProperty* Property, void* Destination, const FHollinBridgeArgument& Argument)
	{
		switch (Argument.Kind)
		{
		case EHollinBridgeValueKind::Name:
			if (const FNameProperty* Name = CastField<FNameProperty>(Property))
			{
				Name->SetPropertyValue(Destination, Argument.NameValue);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Int:
			if (const FIntProperty* Int = CastField<FIntProperty>(Property))
			{
				Int->SetPropertyValue(Destination, Argument.IntValue);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Float:
			if (IsFloatingPoint(Property))
			{
				WriteFloat(Property, Destination, Argument.FloatValue);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Bool:
			if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
			{
				Bool->SetPropertyValue(Destination, Argument.BoolValue);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Object:
			if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
			{
				// A null object fits any object parameter; any other must be of the class the
				// parameter declares, or the function would receive a pointer of the wrong type.
				if (Argument.ObjectValue && !Argument.ObjectValue->IsA(Object->PropertyClass))
				{
					return false;
				}
				Object->SetObjectPropertyValue(Destination, Argument.ObjectValue);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::NameFloatMap:
			if (const FMapProperty* Map = AsNameFloatMap(Property))
			{
				FScriptMapHelper Helper(Map, Destination);
				// The map is emptied first, so it ends up with just the argument's pairs. A null
				// map pointer therefore passes an empty map, as a null array pointer passes an
				// empty array.
				Helper.EmptyValues();
				if (Argument.NameFloatMapValue)
				{
					for (const TPair<FName, float>& Pair : *Argument.NameFloatMapValue)
					{
						WriteFloat(Map->ValueProp, Helper.FindOrAddValue(&Pair.Key), Pair.Value);
					}
				}
				return true;
			}
			return false;
		case EHollinBridgeValueKind::NameArray:
			if (const FArrayProperty* Array = AsNameArray(Property))
			{
				FScriptArrayHelper Helper(Array, Destination);
				const int32 Count = Argument.NameArrayValue ? Argument.NameArrayValue->Num() : 0;
				Helper.Resize(Count);
				for (int32 Index = 0; Index < Count; ++Index)
				{
					*reinterpret_cast<FName*>(Helper.GetRawPtr(Index)) = (*Argument.NameArrayValue)[Index];
				}
				return true;
			}
			return false;
		default:
			return false;
		}
	}

	// Value.Kind is set by the caller and selects both the accepted property type and the field
	// that is filled. Whether this succeeds depends on the property's type and never on the stored
	// value, which lets CallFunction use it as a type check.
	bool ReadValue(const FProperty* Property, const void* Source, FHollinBridgeValue& Value)
	{
		switch (Value.Kind)
		{
		case EHollinBridgeValueKind::Name:
			if (const FNameProperty* Name = CastField<FNameProperty>(Property))
			{
				Value.NameValue = Name->GetPropertyValue(Source);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Int:
			if (const FIntProperty* Int = CastField<FIntProperty>(Property))
			{
				Value.IntValue = Int->GetPropertyValue(Source);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Float:
			if (IsFloatingPoint(Property))
			{
				Value.FloatValue = ReadFloat(Property, Source);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Bool:
			if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
			{
				Value.BoolValue = Bool->GetPropertyValue(Source);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::Object:
			if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
			{
				Value.ObjectValue = Object->GetObjectPropertyValue(Source);
				return true;
			}
			return false;
		case EHollinBridgeValueKind::NameFloatMap:
			if (const FMapProperty* Map = AsNameFloatMap(Property))
			{
				FScriptMapHelper Helper(Map, Source);
				Value.NameFloatMapValue.Reset();
				for (int32 Index = 0; Index < Helper.Num(); ++Index)
				{
					Value.NameFloatMapValue.Add(*reinterpret_cast<const FName*>(Helper.GetKeyPtr(Index)),
						ReadFloat(Map->ValueProp, Helper.GetValuePtr(Index)));
				}
				return true;
			}
			return false;
		case EHollinBridgeValueKind::NameArray:
			if (const FArrayProperty* Array = AsNameArray(Property))
			{
				FScriptArrayHelper Helper(Array, Source);
				Value.NameArrayValue.Reset();
				for (int32 Index = 0; Index < Helper.Num(); ++Index)
				{
					Value.NameArrayValue.Add(*reinterpret_cast<const FName*>(Helper.GetRawPtr(Index)));
				}
				return true;
			}
			return false;
		default:
			return true;
		}
	}

	void WarnOnce(const UObject* Target, const UFunction* Function, const FString& Message)
	{
		// The key leaves out the message and the instance. Once one problem is noted for a
		// function of a class, a different problem with the same function, or the same one on
		// another object, adds nothing.
		const FString Key = FString::Printf(TEXT("%s.%s"), Target ? *Target->GetClass()->GetName() : TEXT("None"),
			Function ? *Function->GetName() : TEXT("None"));
		FWarnings& Warnings = GetWarnings();
		if (Warnings.Keys.Contains(Key))
		{
			return;
		}
		Warnings.Keys.Add(Key);
		Warnings.Issued.Add(FString::Printf(TEXT("%s: %s"), *Key, *Message));
	}

	// Refers to the live list, so warnings issued later show up through the same reference.
	const TArray<FString>& GetIssuedWarnings()
	{
		return GetWarnings().Issued;
	}

	// True means the function ran; whether an answer was read is told separately by
	// Result->bHasValue. False means it did not run: the target or function was unusable, which
	// gives no warning, or the signature did not fit, which does.
	bool CallFunction(UObject* Target, UFunction* Function, TArrayView<const FHollinBridgeArgument> Arguments, FHollinBridgeValue* Result)
	{
		if (!Target || Target->IsPendingKill() || !Function)
		{
			return false;
		}
		FParameterList Inputs;
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (IsParameter(*It) && IsInput(*It))
			{
				Inputs.Add(*It);
			}
		}

		// Runs parallel to Inputs: Bound[i] is the argument for Inputs[i], or null while that
		// input has none.
		TArray<const FHollinBridgeArgument*, TInlineAllocator<8>> Bound;
		Bound.Init(nullptr, Inputs.Num());
		for (int32 ArgumentIndex = 0; ArgumentIndex < Arguments.Num(); ++ArgumentIndex)
		{
			const FHollinBridgeArgument& Argument = Arguments[ArgumentIndex];
			int32 Slot = Inputs.IndexOfByPredicate([&Argument](const FProperty* Input) { return Input->GetFName() == Argument.ParameterName; });
			if (Slot == INDEX_NONE)
			{
				// An argument whose name matches no parameter falls back to its own position, if
				// that input is still free. With (FName Id, int32 Amount), the arguments ItemId
				// and Count land in slots 0 and 1. With (int32 Count, FName Id), ItemId takes slot
				// 0 by position, Count then finds its slot taken, and the call is refused.
				const bool bPositionFree = ArgumentIndex < Inputs.Num() && !Bound[ArgumentIndex];
				Slot = bPositionFree && !HasParameterNamed(Function, Argument.ParameterName) ? ArgumentIndex : INDEX_NONE;
			}
			if (Slot == INDEX_NONE || Bound[Slot])
			{
				WarnOnce(Target, Function, FString::Printf(TEXT("no parameter for argument %s"), *Argument.ParameterName.ToString()));
				return false;
			}
			Bound[Slot] = &Argument;
		}

		// A caller that passes no Result, or one of kind None, can also call functions that give
		// nothing back.
		const bool bWantsResult = Result && Result->Kind != EHollinBridgeValueKind::None;
		const FProperty* ResultProperty = FindResultProperty(Function);
		if (bWantsResult && !ResultProperty)
		{
			WarnOnce(Target, Function, TEXT("missing return value"));
			return false;
		}

		FParameterBlock Parameters(Function);
		for (int32 Index = 0; Index < Inputs.Num(); ++Index)
		{
			// Inputs without an argument are skipped and keep their initialised value, so a
			// function may have more parameters than the caller knows of.
			if (Bound[Index] && !WriteArgument(Inputs[Index], Inputs[Index]->ContainerPtrToValuePtr<void>(Parameters.Get()), *Bound[Index]))
			{
				WarnOnce(Target, Function, FString::Printf(TEXT("parameter %s has another type"), *Inputs[Index]->GetName()));
				return false;
			}
		}
		if (bWantsResult)
		{
			// The result's type is checked before anything runs.
			FHollinBridgeValue Scratch;
			// Reads the initialised, not yet meaningful value into a throwaway, leaving the
			// caller's Result untouched if the type is wrong. Checking after the call would be too
			// late, as the inventory could already have changed.
			Scratch.Kind = Result->Kind;
			if (!ReadValue(ResultProperty, ResultProperty->ContainerPtrToValuePtr<void>(Parameters.Get()), Scratch))
			{
				WarnOnce(Target, Function, TEXT("return value has another type"));
				return false;
			}
		}
		Target->ProcessEvent(Function, Parameters.Get());
		if (bWantsResult)
		{
			Result->bHasValue = ReadValue(ResultProperty, ResultProperty->ContainerPtrToValuePtr<void>(Parameters.Get()), *Result);
		}
		return true;
	}

	// False means no inventory function could be called; true with OutAdded at 0 means it ran but
	// reported nothing taken.
	bool AddItemById(AActor* Actor, FName ItemId, int32 Count, int32& OutAdded)
	{
		OutAdded = 0;
		UFunction* Function = nullptr;
		UObject* Owner = FindFunctionOwner(Actor, HollinHarvestNames::AddItemById, Function);
		if (!Owner)
		{
			return false;
		}
		FHollinBridgeArgument Arguments[2];
		Arguments[0].ParameterName = FName(TEXT("ItemId"));
		Arguments[0].Kind = EHollinBridgeValueKind::Name;
		Arguments[0].NameValue = ItemId;
		Arguments[1].ParameterName = FName(TEXT("Count"));
		Arguments[1].Kind = EHollinBridgeValueKind::Int;
		Arguments[1].IntValue = Count;
		FHollinBridgeValue Accepted;
		Accepted.Kind = EHollinBridgeValueKind::Int;
		if (!CallFunction(Owner, Function, Arguments, &Accepted))
		{
			return false;
		}
		// Keeps the reported number within what was asked. For a Count of 5, an answer of 4 gives
		// 4, 9 gives 5 and -1 gives 0.
		OutAdded = Accepted.bHasValue && Accepted.IntValue >= 0 ? FMath::Min(Accepted.IntValue, Count) : 0;
		return true;
	}

	// The return value separates a stat that is really 0 from an inventory that could not be
	// asked, since OutValue is 0 in both cases.
	bool GetActiveItemStat(AActor* Actor, FName Stat, float& OutValue)
	{
		OutValue = 0.0f;
		UFunction* Function = nullptr;
		UObject* Owner = FindFunctionOwner(Actor, HollinHarvestNames::GetActiveItemStat, Function);
		if (!Owner)
		{
			return false;
		}
		FHollinBridgeArgument Argument;
		Argument.ParameterName = FName(TEXT("Stat"));
		Argument.Kind = EHollinBridgeValueKind::Name;
		Argument.NameValue = Stat;
		FHollinBridgeValue Value;
		Value.Kind = EHollinBridgeValueKind::Float;
		if (!CallFunction(Owner, Function, TArrayView<const FHollinBridgeArgument>(&Argument, 1), &Value))
		{
			return false;
		}
		OutValue = Value.bHasValue ? Value.FloatValue : 0.0f;
		return true;
	}

	// OutTags is cleared up front, so earlier contents never survive a failed call. The answer has
	// to be an array of FName, as a return value or an output parameter.
	bool GetActiveItemTags(AActor* Actor, TArray<FName>& OutTags)
	{
		OutTags.Reset();
		UFunction* Function = nullptr;
		UObject* Owner = FindFunctionOwner(Actor, HollinHarvestNames::GetActiveItemTags, Function);
		if (!Owner)
		{
			return false;
		}
		FHollinBridgeValue Value;
		Value.Kind = EHollinBridgeValueKind::NameArray;
		if (!CallFunction(Owner, Function, TArrayView<const FHollinBridgeArgument>(), &Value))
		{
			return false;
		}
		OutTags = MoveTemp(Value.NameArrayValue);
		return true;
	}
}
