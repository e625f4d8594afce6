/*
 * Checks how the bridge finds inventory functions by name, fits arguments to their parameters and
 * reads results back. Each test gets a fresh world, with an actor holding an inventory whose
 * functions stray from the expected signatures. Some tests go through the named entry points,
 * which search from an actor, while CallOdd passes an already found function straight to
 * CallFunction. The inventory's Calls counter then tells a refused call from one that ran, and the
 * issued warnings tell why it was refused.
 */
#include "HollinInventoryBridge.h"
#include "HollinTestPrinters.h"
#include "HollinTestWorld.h"

#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

namespace
{
	FHollinBridgeArgument NameArgument(const TCHAR* Parameter, FName Value)
	{
		FHollinBridgeArgument Argument;
		Argument.ParameterName = FName(Parameter);
		Argument.Kind = EHollinBridgeValueKind::Name;
		Argument.NameValue = Value;
		return Argument;
	}

	FHollinBridgeArgument IntArgument(const TCHAR* Parameter, int32 Value)
	{
		FHollinBridgeArgument Argument;
		Argument.ParameterName = FName(Parameter);
		Argument.Kind = EHollinBridgeValueKind::Int;
		Argument.IntValue = Value;
		return Argument;
	}

	bool WarnedOnce(const FString& Warning)
	{
		// Counting instead of searching lets a repeated warning fail the check just as a missing
		// one does.
		int32 Count = 0;
		for (const FString& Issued : HollinInventoryBridge::GetIssuedWarnings())
		{
			Count += Issued == Warning;
		}
		return Count == 1;
	}

	class HollinBridge : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// With Holder as its outer the component belongs to that actor, so searches starting
			// from Holder can reach it.
			Odd = NewObject<UHollinTestOddInventory>(Holder, FName(TEXT("Odd")));
			Odd->RegisterComponent();
		}

		// Calls the named function of the odd inventory with the item arguments, wanting an integer.
		bool CallOdd(const TCHAR* Function, FHollinBridgeValue& Result, TArray<FHollinBridgeArgument> Arguments = {})
		{
			// An empty list stands for the usual request, 5 of Wood, so a call with truly no
			// arguments cannot be made through this helper.
			if (Arguments.Num() == 0)
			{
				Arguments = {NameArgument(TEXT("ItemId"), FName(TEXT("Wood"))), IntArgument(TEXT("Count"), 5)};
			}
			return HollinInventoryBridge::CallFunction(Odd, Odd->FindFunction(FName(Function)), Arguments, &Result);
		}

		// Must stay declared before Holder, whose initializer already spawns an actor in this
		// world.
		FHollinTestWorld Test;
		AActor* Holder = Test.SpawnHarvester(FVector::ZeroVector);
		UHollinTestOddInventory* Odd = nullptr;
	};
}

TEST_F(HollinBridge, AcceptedCountsAreClampedToWhatWasAsked)
{
	int32 Added = -1;
	// Five are requested each time: a reply of 7 is cut to 5, -1 is raised to 0, and 3 passes
	// unchanged.
	for (const auto& [Reply, Expected] : {TPair<int32, int32>(7, 5), TPair<int32, int32>(-1, 0), TPair<int32, int32>(3, 3)})
	{
		Odd->Reply = Reply;
		EXPECT_TRUE(HollinInventoryBridge::AddItemById(Holder, FName(TEXT("Stone")), 5, Added));
		EXPECT_EQ(Added, Expected) << Reply;
	}
	// Parameters named otherwise are bound by position.
	EXPECT_EQ(Odd->LastItem, FName(TEXT("Stone")));
	EXPECT_EQ(Odd->LastAmount, 5);
	// An actor without an inventory makes the call fail, and Added drops from the last loop's 3 to
	// 0 instead of keeping a stale count.
	EXPECT_FALSE(HollinInventoryBridge::AddItemById(Test.SpawnHarvester(FVector::ZeroVector), FName(TEXT("Stone")), 5, Added));
	EXPECT_EQ(Added, 0);
	EXPECT_FALSE(HollinInventoryBridge::AddItemById(nullptr, FName(TEXT("Stone")), 5, Added));
}

TEST_F(HollinBridge, ResultsComeFromAnOutputParameterOrAreMissing)
{
	FHollinBridgeValue Result;
	Result.Kind = EHollinBridgeValueKind::Int;
	EXPECT_TRUE(CallOdd(TEXT("AddItemByIdOut"), Result));
	EXPECT_TRUE(Result.bHasValue);
	// The default request of 5 comes back as 4, because AddItemByIdOut writes Count - 1.
	EXPECT_EQ(Result.IntValue, 4);

	FHollinBridgeValue Silent;
	Silent.Kind = EHollinBridgeValueKind::Int;
	EXPECT_FALSE(CallOdd(TEXT("AddItemByIdSilent"), Silent));
	// The one call counted is AddItemByIdOut above, so the silent function was refused without
	// running.
	EXPECT_EQ(Odd->Calls, 1);
	EXPECT_TRUE(WarnedOnce(TEXT("HollinTestOddInventory.AddItemByIdSilent: missing return value")));

	// An argument that names the output parameter has nowhere to go.
	FHollinBridgeValue Named;
	Named.Kind = EHollinBridgeValueKind::Int;
	EXPECT_FALSE(CallOdd(TEXT("AddItemByIdOut"), Named,
		{NameArgument(TEXT("ItemId"), FName(TEXT("Wood"))), IntArgument(TEXT("Count"), 1), IntArgument(TEXT("Added"), 1)}));
	EXPECT_TRUE(WarnedOnce(TEXT("HollinTestOddInventory.AddItemByIdOut: no parameter for argument Added")));
	// Still 1, so the surplus argument also stopped the call before the function ran.
	EXPECT_EQ(Odd->Calls, 1);
}

TEST_F(HollinBridge, MistypedFunctionsAreNeverCalledAndWarnOnce)
{
	FHollinBridgeValue Result;
	Result.Kind = EHollinBridgeValueKind::Int;
	EXPECT_FALSE(CallOdd(TEXT("AddItemByIdMistyped"), Result));
	// The repeat must fail like the first call but add no second warning.
	EXPECT_FALSE(CallOdd(TEXT("AddItemByIdMistyped"), Result));
	EXPECT_TRUE(WarnedOnce(TEXT("HollinTestOddInventory.AddItemByIdMistyped: parameter ItemId has another type")));

	// A stat of the wrong type is refused before the function runs.
	float Stat = -1.0f;
	EXPECT_FALSE(HollinInventoryBridge::GetActiveItemStat(Holder, FName(TEXT("ToolTier")), Stat));
	// The -1 set beforehand shows that a refused read still resets the output to 0.
	EXPECT_EQ(Stat, 0.0f);
	EXPECT_EQ(Odd->Calls, 0);
	EXPECT_TRUE(WarnedOnce(TEXT("HollinTestOddInventory.GetActiveItemStat: return value has another type")));
}

TEST_F(HollinBridge, TagsAndMapsTravelBothWays)
{
	// The leftover entry proves that the output is emptied even when the item has no tags.
	TArray<FName> Tags = {FName(TEXT("Stale"))};
	EXPECT_TRUE(HollinInventoryBridge::GetActiveItemTags(Holder, Tags));
	EXPECT_EQ(Tags.Num(), 0);
	Odd->Tags = {FName(TEXT("Tool.Axe")), FName(TEXT("Tool.Steel"))};
	EXPECT_TRUE(HollinInventoryBridge::GetActiveItemTags(Holder, Tags));
	// Asserted rather than expected, since the next line indexes the array.
	ASSERT_EQ(Tags.Num(), 2);
	EXPECT_EQ(Tags[1], FName(TEXT("Tool.Steel")));

	const TMap<FName, float> Effects = {{FName(TEXT("Warmth")), 2.5f}};
	FHollinBridgeArgument Map;
	Map.ParameterName = FName(TEXT("Effects"));
	Map.Kind = EHollinBridgeValueKind::NameFloatMap;
	// The argument holds only a pointer, so Effects has to outlive the call.
	Map.NameFloatMapValue = &Effects;
	FHollinBridgeValue Applied;
	Applied.Kind = EHollinBridgeValueKind::Bool;
	EXPECT_TRUE(CallOdd(TEXT("ApplyItemEffects"), Applied, {NameArgument(TEXT("ItemId"), FName(TEXT("Tea"))), Map}));
	EXPECT_TRUE(Applied.bHasValue && Applied.BoolValue);
	// Read from the inventory's own copy, which shows that the map's contents arrived and not just
	// its size.
	EXPECT_EQ(Odd->LastEffects.FindRef(FName(TEXT("Warmth"))), 2.5f);
}

TEST_F(HollinBridge, SearchGoesFromThePawnToItsControllerAndSkipsWhatIsDying)
{
	APawn* Pawn = Test.World->SpawnActor<APawn>(FVector::ZeroVector, FRotator::ZeroRotator);
	AController* Controller = Test.World->SpawnActor<APlayerController>(FVector::ZeroVector, FRotator::ZeroRotator);
	ASSERT_NE(Pawn, nullptr);
	ASSERT_NE(Controller, nullptr);
	// Possession links the two, which lets a search that starts at the pawn go on to the
	// controller.
	Controller->Possess(Pawn);
	UHollinTestInventory* OnController = NewObject<UHollinTestInventory>(Controller, FName(TEXT("Bag")));
	OnController->RegisterComponent();

	UFunction* Function = nullptr;
	// The pawn has no inventory yet, so the controller's is found.
	EXPECT_EQ(HollinInventoryBridge::FindFunctionOwner(Pawn, FName(TEXT("AddItemById")), Function), OnController);
	EXPECT_NE(Function, nullptr);
	EXPECT_EQ(HollinInventoryBridge::FindFunctionOwner(Controller, FName(TEXT("AddItemById")), Function), OnController);

	UHollinTestInventory* OnPawn = NewObject<UHollinTestInventory>(Pawn, FName(TEXT("Pockets")));
	OnPawn->RegisterComponent();
	EXPECT_EQ(HollinInventoryBridge::FindFunctionOwner(Pawn, FName(TEXT("AddItemById")), Function), OnPawn);
	// The search does not run backwards: starting at the controller still gives its own inventory,
	// not the pawn's.
	EXPECT_EQ(HollinInventoryBridge::FindFunctionOwner(Controller, FName(TEXT("AddItemById")), Function), OnController);
	EXPECT_EQ(HollinInventoryBridge::FindFunctionOwner(Pawn, FName(TEXT("NoSuchFunction")), Function), nullptr);
	// Function held a match from the search before, so null here shows that a failed search clears
	// it.
	EXPECT_EQ(Function, nullptr);

	Pawn->Destroy();
	// The pawn's inventory was found before Destroy; now neither it nor the controller's is
	// returned for this pawn.
	EXPECT_EQ(HollinInventoryBridge::FindFunctionOwner(Pawn, FName(TEXT("AddItemById")), Function), nullptr);
}
