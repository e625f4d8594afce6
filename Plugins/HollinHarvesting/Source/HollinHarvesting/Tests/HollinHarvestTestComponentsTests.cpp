/*
 * Checks the inventory bridge, which finds functions by name on an actor's components and calls
 * them, and then checks the listeners that count harvest events. The bridge tests each attach one
 * test component to the spawned actor, call through the bridge and compare the answer with what
 * the component recorded. The remaining tests bind a listener to a harvestable or to the foliage
 * manager, deplete the target and advance the test world past the respawn delay. Those listeners
 * are rooted while in use, because a dynamic delegate holds its object only weakly.
 */
#include "Examples/HollinHarvestBridgeOutParamTestComponent.h"
#include "Examples/HollinHarvestBridgeTestComponent.h"
#include "Examples/HollinHarvestBridgeWrongTestComponent.h"
#include "Examples/HollinHarvestTestCollectListener.h"
#include "Examples/HollinHarvestTestListener.h"
#include "HollinFoliageTestSupport.h"
#include "HollinHarvesterTypes.h"
#include "HollinInventoryBridge.h"
#include "HollinTestFeatures.h"
#include "HollinTestPrinters.h"
#include "HollinTestWorld.h"

#include <gtest/gtest.h>

namespace
{
	const FName Wood(TEXT("Wood"));

	// An actor standing in for a pawn, with one inventory component of the kind asked for.
	class HollinBridgeTestComponents : public testing::Test
	{
	protected:
		// The pawn is the outer of the new component and so becomes its owner, which is how a
		// bridge call that is given only the pawn can reach it.
		template <typename ComponentT>
		ComponentT* AddInventory()
		{
			ComponentT* Inventory = NewObject<ComponentT>(Pawn);
			Inventory->RegisterComponent();
			return Inventory;
		}

		// Counts by prefix, since the bridge keeps the warnings of all classes in one list.
		// Passing the class name with its trailing dot keeps a class with a longer name from
		// matching.
		int32 WarningsAbout(const TCHAR* ClassName) const
		{
			int32 Count = 0;
			for (const FString& Warning : HollinInventoryBridge::GetIssuedWarnings())
			{
				Count += Warning.StartsWith(ClassName) ? 1 : 0;
			}
			return Count;
		}

		FHollinTestWorld Test;
		// Must stay below Test: members are initialised in declaration order, and this initialiser
		// already spawns into that world.
		AActor* Pawn = Test.SpawnHarvester(FVector::ZeroVector);
	};

	// Hits with a tool that has only its damage set and with no harvester, and drops the yields
	// and the tool check. It suits targets that ask for no particular tool.
	float HitFor(UHollinHarvestableComponent* Harvestable, float Damage)
	{
		FHollinHarvestTool Tool;
		Tool.Damage = Damage;
		TArray<FHollinHarvestItemAmount> Yields;
		EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::Ok;
		return Harvestable->ApplyHarvestHit(Tool, nullptr, FVector::ZeroVector, Yields, Result);
	}
}

TEST_F(HollinBridgeTestComponents, WellTypedInventoryTakesWhatFitsAndCountsEveryCall)
{
	UHollinHarvestBridgeTestComponent* Inventory = AddInventory<UHollinHarvestBridgeTestComponent>();
	Inventory->Capacity = 3;
	int32 Added = -1;
	// With room for 3, a request for 5 adds 3 and brings Capacity to 0. The bridge's own result
	// only says that the call was made: the Stone request below also returns true, though it adds
	// 0.
	ASSERT_TRUE(HollinInventoryBridge::AddItemById(Pawn, Wood, 5, Added));
	EXPECT_EQ(Added, 3);
	EXPECT_EQ(Inventory->Capacity, 0);
	ASSERT_TRUE(HollinInventoryBridge::AddItemById(Pawn, FName(TEXT("Stone")), 2, Added));
	EXPECT_EQ(Added, 0);
	// Even a refused item leaves an entry with count 0. Contains is asserted first because
	// indexing a TMap with a missing key stops the program.
	ASSERT_TRUE(Inventory->Items.Contains(FName(TEXT("Stone"))));
	EXPECT_EQ(Inventory->Items[FName(TEXT("Stone"))], 0);
	EXPECT_EQ(Inventory->Items[Wood], 3);

	Inventory->Capacity = 10;
	// Called directly, not through the bridge. A negative count adds nothing and must not give
	// capacity back, so 10 stays 10.
	EXPECT_EQ(Inventory->AddItemById(Wood, -4), 0);
	EXPECT_EQ(Inventory->Capacity, 10);
	Inventory->DamageActiveItem(1.5f);
	Inventory->DamageActiveItem(2.0f);
	EXPECT_FLOAT_EQ(Inventory->DamageTotal, 3.5f);
	// Two adds through the bridge, one direct add and two damage calls make 5.
	EXPECT_EQ(Inventory->CallCount, 5);

	Inventory->Stats.Add(FName(TEXT("ToolTier")), 2.0f);
	Inventory->Tags = { FName(TEXT("Tool.Axe")) };
	float Tier = 0.0f;
	float Missing = -1.0f;
	TArray<FName> Tags;
	EXPECT_TRUE(HollinInventoryBridge::GetActiveItemStat(Pawn, FName(TEXT("ToolTier")), Tier));
	// An unknown stat is still a successful call that answers 0. Missing starts at -1 so that the
	// 0 checked below proves the output was written.
	EXPECT_TRUE(HollinInventoryBridge::GetActiveItemStat(Pawn, FName(TEXT("ToolDamage")), Missing));
	EXPECT_TRUE(HollinInventoryBridge::GetActiveItemTags(Pawn, Tags));
	EXPECT_EQ(Tier, 2.0f);
	EXPECT_EQ(Missing, 0.0f);
	EXPECT_EQ(Tags, Inventory->Tags);
	// Still 5 after three reads: the stat and tag getters do not raise the count.
	EXPECT_EQ(Inventory->CallCount, 5);
}

TEST_F(HollinBridgeTestComponents, MistypedInventoryIsNeverCalledAndWarnedAboutOnce)
{
	UHollinHarvestBridgeWrongTestComponent* Inventory = AddInventory<UHollinHarvestBridgeWrongTestComponent>();
	const TCHAR* const ClassName = TEXT("HollinHarvestBridgeWrongTestComponent.");
	// Two rounds of two functions make four refused calls but only two warnings, so the second
	// round is what proves that warnings are not repeated.
	for (int32 Attempt = 0; Attempt < 2; ++Attempt)
	{
		int32 Added = -1;
		float Value = -1.0f;
		EXPECT_FALSE(HollinInventoryBridge::AddItemById(Pawn, Wood, 5, Added));
		EXPECT_FALSE(HollinInventoryBridge::GetActiveItemStat(Pawn, FName(TEXT("ToolTier")), Value));
	}
	EXPECT_EQ(Inventory->CallCount, 0);
	// One warning for each mismatched function, however often it is asked for.
	EXPECT_EQ(WarningsAbout(ClassName), 2);
}

TEST_F(HollinBridgeTestComponents, OutputParametersServeAsResults)
{
	UHollinHarvestBridgeOutParamTestComponent* Inventory = AddInventory<UHollinHarvestBridgeOutParamTestComponent>();
	int32 Added = -1;
	ASSERT_TRUE(HollinInventoryBridge::AddItemById(Pawn, Wood, 5, Added));
	// The component grants 4 of the 5 asked for, so a bridge that merely handed back the requested
	// count would fail here.
	EXPECT_EQ(Added, 4);
	ASSERT_TRUE(HollinInventoryBridge::AddItemById(Pawn, Wood, 0, Added));
	EXPECT_EQ(Added, 0);

	// FName comparison ignores case, so both spellings must find the same stat and give 3.
	for (const TCHAR* Stat : { TEXT("ToolTier"), TEXT("tooltier") })
	{
		float Value = 0.0f;
		ASSERT_TRUE(HollinInventoryBridge::GetActiveItemStat(Pawn, FName(Stat), Value));
		EXPECT_EQ(Value, 3.0f);
	}
	float Other = -1.0f;
	ASSERT_TRUE(HollinInventoryBridge::GetActiveItemStat(Pawn, FName(TEXT("ToolDamage")), Other));
	EXPECT_EQ(Other, 0.0f);

	// The effects map goes in by reference and comes back as a copy; the result says whether it had entries.
	UFunction* Function = nullptr;
	// One lookup yields both the component and the function. It is asserted because the calls
	// below use Function directly.
	ASSERT_EQ(HollinInventoryBridge::FindFunctionOwner(Pawn, FName(TEXT("ApplyItemEffects")), Function), Inventory);
	// One map with a single entry and one empty map. The list lives until the loop ends, so the
	// pointer to Effects stored in the argument stays valid during the call.
	for (const TMap<FName, float>& Effects : { TMap<FName, float>{ { FName(TEXT("Heal")), 5.0f } }, TMap<FName, float>() })
	{
		FHollinBridgeArgument Arguments[2];
		Arguments[0].ParameterName = FName(TEXT("ItemId"));
		Arguments[0].Kind = EHollinBridgeValueKind::Name;
		Arguments[0].NameValue = Wood;
		Arguments[1].ParameterName = FName(TEXT("Effects"));
		Arguments[1].Kind = EHollinBridgeValueKind::NameFloatMap;
		Arguments[1].NameFloatMapValue = &Effects;
		FHollinBridgeValue Result;
		// The expected kind of result is stated before the call, just as each argument states its
		// own kind.
		Result.Kind = EHollinBridgeValueKind::Bool;
		ASSERT_TRUE(HollinInventoryBridge::CallFunction(Inventory, Function, Arguments, &Result));
		// CallFunction returns whether the call went through, while BoolValue holds what the
		// function answered: true for the map with one entry, false for the empty one. Both cases
		// must pass the assertion above.
		EXPECT_EQ(Result.BoolValue, Effects.Num() > 0);
		EXPECT_EQ(Inventory->LastEffects.Num(), Effects.Num());
	}
}

TEST_F(HollinBridgeTestComponents, ListenerCountsTheHarvestablesEvents)
{
	// The callback changes the settings before begin-play, so the target starts with 20 health and
	// two hits of 10 deplete it.
	AHollinTestTarget* Target = Test.SpawnTarget([](AHollinTestTarget& Spawned) {
		Spawned.Harvestable->Settings.MaxHealth = 20.0f;
		Spawned.Harvestable->Settings.RespawnSeconds = 1.0f;
	});
	UHollinHarvestableComponent* Harvestable = Target->Harvestable;
	UHollinHarvestTestListener* Listener = NewObject<UHollinHarvestTestListener>();
	// Rooted because nothing else keeps the listener alive; it is released at the end of the test.
	Listener->AddToRoot();
	Harvestable->OnHit.AddDynamic(Listener, &UHollinHarvestTestListener::HandleHit);
	Harvestable->OnDepleted.AddDynamic(Listener, &UHollinHarvestTestListener::HandleDepleted);
	Harvestable->OnRespawned.AddDynamic(Listener, &UHollinHarvestTestListener::HandleRespawned);

	HitFor(Harvestable, 10.0f);
	HitFor(Harvestable, 10.0f);
	// Runs a little past the respawn delay of 1 second, so that stepping in frames cannot end just
	// short of it.
	Test.Advance(1.2f);
	EXPECT_EQ(Listener->HitCount, 2);
	EXPECT_EQ(Listener->DepletedCount, 1);
	EXPECT_EQ(Listener->RespawnedCount, 1);
	Listener->RemoveFromRoot();
}

TEST_F(HollinBridgeTestComponents, HarvestableSurvivesACollectionInItsOwnEvents)
{
	AHollinTestTarget* Target = Test.SpawnTarget([](AHollinTestTarget& Spawned) {
		Spawned.Harvestable->Settings.MaxHealth = 10.0f;
		Spawned.Harvestable->Settings.RespawnSeconds = 1.0f;
	});
	UHollinHarvestableComponent* Harvestable = Target->Harvestable;
	UHollinHarvestTestCollectListener* Listener = NewObject<UHollinHarvestTestCollectListener>();
	Listener->AddToRoot();
	Harvestable->OnDepleted.AddDynamic(Listener, &UHollinHarvestTestCollectListener::HandleDepleted);
	Harvestable->OnRespawned.AddDynamic(Listener, &UHollinHarvestTestCollectListener::HandleRespawned);

	// The second round shows that the bindings and the respawn timer still work after the first
	// full cycle.
	for (int32 Round = 1; Round <= 2; ++Round)
	{
		HitFor(Harvestable, 10.0f);
		EXPECT_TRUE(Harvestable->IsDepleted());
		Test.Advance(1.2f);
		EXPECT_FALSE(Harvestable->IsDepleted());
		EXPECT_EQ(Harvestable->GetHealth(), 10.0f);
		// Each round adds one depletion and one respawn, so the count is 2 and then 4.
		EXPECT_EQ(Listener->EventCount, 2 * Round);
	}
	Listener->RemoveFromRoot();
}

// Adds nothing to the foliage fixture; it only gives the test below a suite name of its own.
class HollinCollectListenerFoliage : public FHollinFoliageFixture
{
};

TEST_F(HollinCollectListenerFoliage, ManagerSurvivesACollectionInItsOwnEvents)
{
	UHollinHarvestTestCollectListener* Collector = NewObject<UHollinHarvestTestCollectListener>();
	Collector->AddToRoot();
	// Collector is bound beside the fixture's own Listener, so both hear the manager's events.
	Manager->OnInstanceDepleted.AddDynamic(Collector, &UHollinHarvestTestCollectListener::HandleInstanceDepleted);
	Manager->OnInstanceRespawned.AddDynamic(Collector, &UHollinHarvestTestCollectListener::HandleInstanceRespawned);

	for (int32 Round = 1; Round <= 2; ++Round)
	{
		Hit(2, 100.0f);
		EXPECT_TRUE(Manager->IsInstanceDepleted(Forest->Trees, 2));
		// Has to outlast the respawn delay of the foliage instance, or the next check would still
		// find it depleted.
		Test.Advance(10.2f);
		EXPECT_FALSE(Manager->IsInstanceDepleted(Forest->Trees, 2));
		EXPECT_EQ(Collector->EventCount, 2 * Round);
		// The fixture's listener is asked for respawns alone, one per round, while Collector
		// counts depletions too and so reaches twice that number.
		EXPECT_EQ(Listener->Count(TEXT("Respawned")), Round);
	}
	Collector->RemoveFromRoot();
}
