#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

class AActor;
class FProperty;
class UFunction;
class UObject;

// Reaches an inventory that the plugin does not know by the names of its reflected functions ("AddItemById",
// "DamageActiveItem", "GetActiveItemStat", "GetActiveItemTags"), looked for on an actor, its components, and its
// controller or pawn.
enum class EHollinBridgeValueKind : uint8
{
	None = 0,
	Name = 1,
	Int = 2,
	Float = 3,
	Bool = 4,
	Object = 5,
	NameFloatMap = 6,
	NameArray = 7,
};

/** A result read back from a call; Kind is what the caller wants. */
struct HOLLINHARVESTING_API FHollinBridgeValue
{
	EHollinBridgeValueKind Kind = EHollinBridgeValueKind::None;
	bool bHasValue = false;
	FName NameValue;
	int32 IntValue = 0;
	float FloatValue = 0.0f;
	bool BoolValue = false;
	UObject* ObjectValue = nullptr;
	TArray<FName> NameArrayValue;
	TMap<FName, float> NameFloatMapValue;
};

/** One argument of a call; containers are the caller's, not copied. */
struct HOLLINHARVESTING_API FHollinBridgeArgument
{
	// A name that matches no parameter binds by position.
	FName ParameterName;
	EHollinBridgeValueKind Kind = EHollinBridgeValueKind::None;
	FName NameValue;
	int32 IntValue = 0;
	float FloatValue = 0.0f;
	bool BoolValue = false;
	UObject* ObjectValue = nullptr;
	const TMap<FName, float>* NameFloatMapValue = nullptr;
	const TArray<FName>* NameArrayValue = nullptr;
};

namespace HollinInventoryBridge
{
	// The first of the actor, its components, then its controller (for a pawn) or pawn (for a controller) and
	// their components, whose class has the function; null when none has.
	HOLLINHARVESTING_API UObject* FindFunctionOwner(AActor* Actor, FName FunctionName, UFunction*& OutFunction);
	HOLLINHARVESTING_API void AddCandidates(UObject* Object, TArray<UObject*, TInlineAllocator<16>>& Candidates);

	// Binds the arguments by name, else by position, checks every type before the call, calls, and reads the result
	// (the return value, else the first output parameter). False when nothing was called; each class and function
	// warns once about why.
	HOLLINHARVESTING_API bool CallFunction(UObject* Target, UFunction* Function, TArrayView<const FHollinBridgeArgument> Arguments,
		FHollinBridgeValue* Result);
	// False when the property does not fit the argument's kind.
	HOLLINHARVESTING_API bool WriteArgument(const FProperty* Property, void* Destination, const FHollinBridgeArgument& Argument);
	// False when the property does not fit the value's kind.
	HOLLINHARVESTING_API bool ReadValue(const FProperty* Property, const void* Source, FHollinBridgeValue& Value);
	HOLLINHARVESTING_API void WarnOnce(const UObject* Target, const UFunction* Function, const FString& Message);
	// The warnings issued so far, each "<class>.<function>: <message>", in order.
	HOLLINHARVESTING_API const TArray<FString>& GetIssuedWarnings();

	// True when an inventory took the call; OutAdded is what it accepted, at most Count.
	HOLLINHARVESTING_API bool AddItemById(AActor* Actor, FName ItemId, int32 Count, int32& OutAdded);
	HOLLINHARVESTING_API bool GetActiveItemStat(AActor* Actor, FName Stat, float& OutValue);
	// True also when the inventory answers with no tags.
	HOLLINHARVESTING_API bool GetActiveItemTags(AActor* Actor, TArray<FName>& OutTags);
}
