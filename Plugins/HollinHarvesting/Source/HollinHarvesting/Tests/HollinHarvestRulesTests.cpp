/*
 * Checks the harvesting rules in UHollinHarvestLibrary: which tags match, whether a tool may
 * harvest a target, how much damage it does and what items a yield list gives. The inputs are
 * plain structs from MakeTool and MakeYield, mostly run through tables whose row name is printed
 * on failure. Two kinds of state matter beyond the arguments: the project's feature switches, and
 * the random stream, which every draw advances. The order and number of draws are therefore part
 * of what is tested.
 */
#include "HollinHarvestLibrary.h"
#include "HollinHarvestSettings.h"
#include "HollinTestFeatures.h"
#include "HollinTestPrinters.h"

#include "Curves/CurveFloat.h"

#include <gtest/gtest.h>

namespace
{
	// The default damage of 10 lets expected results be read as ten times the damage factor.
	// Values go in unchecked, so rows can pass negative or NaN damage.
	FHollinHarvestTool MakeTool(std::initializer_list<const TCHAR*> Tags, int32 Tier, float Damage = 10.0f)
	{
		FHollinHarvestTool Tool;
		for (const TCHAR* Tag : Tags)
		{
			Tool.Tags.Add(FName(Tag));
		}
		Tool.Tier = Tier;
		Tool.Damage = Damage;
		return Tool;
	}

	// By default the yield is certain and given per hit. A null id becomes NAME_None, which stands
	// for a yield without an item.
	FHollinHarvestYield MakeYield(const TCHAR* ItemId, int32 MinCount, int32 MaxCount, float Chance = 1.0f, bool bOnDepletedOnly = false)
	{
		FHollinHarvestYield Yield;
		Yield.ItemId = ItemId ? FName(ItemId) : NAME_None;
		Yield.MinCount = MinCount;
		Yield.MaxCount = MaxCount;
		Yield.Chance = Chance;
		Yield.bOnDepletedOnly = bOnDepletedOnly;
		return Yield;
	}
}

TEST(HollinHarvestRules, TagMatchesItselfAndWhatLiesBelow)
{
	struct FCase
	{
		const TCHAR* Tag;
		const TCHAR* Required;
		bool bMatches;
	};
	// A tag matches when it equals the required one or goes on from it with a dot. "Tool.Axes"
	// begins with "Tool.Axe" but continues with an "s", so it fails. Case does not matter, and a
	// required tag of None accepts any tag, even None.
	const FCase Cases[] = {
		{TEXT("Tool.Axe"), TEXT("Tool.Axe"), true},
		{TEXT("Tool.Axe.Steel"), TEXT("Tool.Axe"), true},
		{TEXT("tool.axe.steel"), TEXT("Tool.Axe"), true},
		{TEXT("Tool.Axe"), TEXT("Tool"), true},
		{TEXT("Tool.Axe."), TEXT("Tool.Axe"), true},
		{TEXT("Tool.Axes"), TEXT("Tool.Axe"), false},
		{TEXT("Tool.Ax"), TEXT("Tool.Axe"), false},
		{TEXT("Tool"), TEXT("Tool.Axe"), false},
		{TEXT("Other.Tool.Axe"), TEXT("Tool.Axe"), false},
		{nullptr, TEXT("Tool.Axe"), false},
		{nullptr, nullptr, true},
		{TEXT("Anything"), nullptr, true},
	};
	for (const FCase& Case : Cases)
	{
		const FName Tag = Case.Tag ? FName(Case.Tag) : NAME_None;
		const FName Required = Case.Required ? FName(Case.Required) : NAME_None;
		EXPECT_EQ(UHollinHarvestLibrary::TagMatches(Tag, Required), Case.bMatches) << TCHAR_TO_UTF8(*Tag.ToString()) << " / " << TCHAR_TO_UTF8(*Required.ToString());
	}
}

TEST(HollinHarvestRules, ToolHasTagTriesEveryTagAndSkipsNone)
{
	const FName Axe(TEXT("Tool.Axe"));
	// No requirement is met even by a tool without tags, so this must not depend on finding a tag
	// to compare.
	EXPECT_TRUE(UHollinHarvestLibrary::ToolHasTag(MakeTool({}, 0), NAME_None));
	EXPECT_FALSE(UHollinHarvestLibrary::ToolHasTag(MakeTool({}, 0), Axe));
	FHollinHarvestTool WithNone = MakeTool({TEXT("Tool.Pickaxe")}, 0);
	WithNone.Tags.Add(NAME_None);
	WithNone.Tags.Add(FName(TEXT("Tool.Axe.Stone")));
	EXPECT_TRUE(UHollinHarvestLibrary::ToolHasTag(WithNone, Axe));
	// Removes "Tool.Axe.Stone" and leaves the pickaxe and None, which shows that an empty tag in
	// the list does not count as a match.
	WithNone.Tags.Pop();
	EXPECT_FALSE(UHollinHarvestLibrary::ToolHasTag(WithNone, Axe));
}

TEST(HollinHarvestRules, ToolCheckOrderAndDamage)
{
	// Rock needs both a tag and a tier, so rows can fail either one or both.
	FHollinHarvestDefinition Rock;
	Rock.RequiredToolTag = FName(TEXT("Tool.Pickaxe"));
	Rock.MinToolTier = 2;
	FHollinHarvestDefinition Berries;
	Berries.Method = EHollinHarvestMethod::Gather;
	const FHollinHarvestDefinition Plain;

	struct FCase
	{
		const TCHAR* Name;
		const FHollinHarvestDefinition* Definition;
		FHollinHarvestTool Tool;
		EHollinHarvestToolCheck Check;
		float Damage;
	};
	// The row with an axe of tier 0 fails both requirements and reports WrongTool, which fixes the
	// order: tag first, then tier. Berries report Gather before either is looked at.
	const FCase Cases[] = {
		{TEXT("any tool on a plain target"), &Plain, MakeTool({}, 0), EHollinHarvestToolCheck::Ok, 10.0f},
		{TEXT("right tag and tier"), &Rock, MakeTool({TEXT("Tool.Pickaxe.Iron")}, 2, 25.0f), EHollinHarvestToolCheck::Ok, 25.0f},
		{TEXT("tier too low"), &Rock, MakeTool({TEXT("Tool.Pickaxe")}, 1), EHollinHarvestToolCheck::TierTooLow, 0.0f},
		{TEXT("wrong tag beats low tier"), &Rock, MakeTool({TEXT("Tool.Axe")}, 0), EHollinHarvestToolCheck::WrongTool, 0.0f},
		{TEXT("gathered, whatever the tool"), &Berries, MakeTool({TEXT("Tool.Sickle")}, 5, 50.0f), EHollinHarvestToolCheck::Gather, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UHollinHarvestLibrary::CheckTool(*Case.Definition, Case.Tool), Case.Check) << TCHAR_TO_UTF8(Case.Name);
		// Damage is asked for even when the check refuses the tool, and must then be 0. A gathered
		// target takes none either, though that row's tool carries 50.
		EXPECT_EQ(UHollinHarvestLibrary::ComputeDamage(*Case.Definition, Case.Tool), Case.Damage) << TCHAR_TO_UTF8(Case.Name);
	}
}

TEST(HollinHarvestRules, WithoutToolRequirementsEveryToolPasses)
{
	// Turns off both the tag and the tier requirement, so a tool that fails each of them is
	// accepted.
	const FHollinScopedFeature Off(&FHollinHarvestFeatures::bToolRequirements, false);
	FHollinHarvestDefinition Rock;
	Rock.RequiredToolTag = FName(TEXT("Tool.Pickaxe"));
	Rock.MinToolTier = 3;
	// Three tiers below the minimum, an unclamped bonus would give a factor of 1 + 0.5 * -3 = -0.5
	// and damage of -5 instead of 10.
	Rock.DamageBonusPerTier = 0.5f;
	const FHollinHarvestTool BareHands = MakeTool({}, 0);
	EXPECT_EQ(UHollinHarvestLibrary::CheckTool(Rock, BareHands), EHollinHarvestToolCheck::Ok);
	// Below the minimum tier the bonus is clamped at none.
	EXPECT_EQ(UHollinHarvestLibrary::ComputeDamage(Rock, BareHands), 10.0f);
	// Gathering is a matter of method and not of tool requirements, so the switch does not change
	// it.
	FHollinHarvestDefinition Berries;
	Berries.Method = EHollinHarvestMethod::Gather;
	EXPECT_EQ(UHollinHarvestLibrary::CheckTool(Berries, BareHands), EHollinHarvestToolCheck::Gather);
}

TEST(HollinHarvestRules, DamageFactors)
{
	UCurveFloat* Curve = NewObject<UCurveFloat>();
	// The keys run in a straight line from 1 at tier 0 to 3 at tier 4, which makes the factor 2 at
	// tier 2.
	Curve->FloatCurve.AddKey(0.0f, 1.0f);
	Curve->FloatCurve.AddKey(4.0f, 3.0f);
	UCurveFloat* NegativeCurve = NewObject<UCurveFloat>();
	// With a single key the curve has the same value at every tier, so tier 4 also reads -2.
	NegativeCurve->FloatCurve.AddKey(0.0f, -2.0f);

	// Each row sets the definition's factors and the tool's tier and damage; the last field is the
	// exact result expected.
	struct FCase
	{
		const TCHAR* Name;
		float Multiplier;
		float BonusPerTier;
		int32 MinTier;
		UCurveFloat* ByTier;
		int32 ToolTier;
		float ToolDamage;
		float Damage;
	};
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	// Without a curve the damage is tool damage * multiplier * (1 + bonus * tiers above the
	// minimum), so the second row gives 10 * (1 + 0.5 * 2) = 20. A curve takes the place of the
	// last factor: at tier 4 it gives 10 * 3 = 30, where the bonus would have given 210. Negative
	// and NaN results become 0.
	const FCase Cases[] = {
		{TEXT("defaults"), 1.0f, 0.0f, 0, nullptr, 0, 10.0f, 10.0f},
		{TEXT("bonus per tier above the minimum"), 1.0f, 0.5f, 1, nullptr, 3, 10.0f, 20.0f},
		{TEXT("multiplier"), 2.5f, 0.0f, 0, nullptr, 0, 10.0f, 25.0f},
		{TEXT("negative multiplier"), -1.0f, 0.0f, 0, nullptr, 0, 10.0f, 0.0f},
		{TEXT("zero multiplier"), 0.0f, 0.0f, 0, nullptr, 0, 10.0f, 0.0f},
		{TEXT("negative tool damage"), 1.0f, 0.0f, 0, nullptr, 0, -10.0f, 0.0f},
		{TEXT("tool damage not a number"), 1.0f, 0.5f, 0, nullptr, 2, NaN, 0.0f},
		{TEXT("curve at the tool tier"), 1.0f, 0.0f, 0, Curve, 2, 10.0f, 20.0f},
		{TEXT("curve replaces the bonus"), 1.0f, 5.0f, 0, Curve, 4, 10.0f, 30.0f},
		{TEXT("negative curve"), 1.0f, 5.0f, 0, NegativeCurve, 4, 10.0f, 0.0f},
		{TEXT("non-positive bonus leaves damage as is"), 1.0f, -1.0f, 0, nullptr, 9, 10.0f, 10.0f},
		// The tier difference of extreme tiers does not overflow.
		{TEXT("extreme tiers"), 1.0f, 1.0f, MIN_int32, nullptr, MAX_int32, 1.0f, 1.0f + 4294967295.0f},
	};
	// In the extreme row the difference is 2147483647 + 2147483648 = 4294967295, which would wrap
	// to -1 in 32 bits and lose the bonus.
	for (const FCase& Case : Cases)
	{
		FHollinHarvestDefinition Definition;
		Definition.DamageMultiplier = Case.Multiplier;
		Definition.DamageBonusPerTier = Case.BonusPerTier;
		Definition.MinToolTier = Case.MinTier;
		Definition.DamageByTier = Case.ByTier;
		EXPECT_EQ(UHollinHarvestLibrary::ComputeDamage(Definition, MakeTool({}, Case.ToolTier, Case.ToolDamage)), Case.Damage)
			<< TCHAR_TO_UTF8(Case.Name);
	}
}

TEST(HollinHarvestRules, YieldRollsCountsAndDraws)
{
	struct FCase
	{
		const TCHAR* Name;
		FHollinHarvestYield Yield;
		EHollinHarvestYieldTiming Timing;
		// Zero expects no entry in the result, not an entry with a count of 0. A negative number
		// accepts any count of at least 1, for the row whose exact roll is not spelled out.
		int32 Count;
		// How many numbers the roll may take from the stream. A needless draw would shift every
		// later roll from that stream, so certain, impossible and fixed yields must take none.
		int32 Draws;
	};
	// Fractions of seed 7: the first is about 0.531, the second about 0.548.
	const FCase Cases[] = {
		{TEXT("fixed count draws nothing"), MakeYield(TEXT("Wood"), 2, 2), EHollinHarvestYieldTiming::PerHit, 2, 0},
		{TEXT("maximum below minimum is the minimum"), MakeYield(TEXT("Wood"), 3, 1), EHollinHarvestYieldTiming::PerHit, 3, 0},
		{TEXT("nothing below zero"), MakeYield(TEXT("Wood"), -2, 0), EHollinHarvestYieldTiming::PerHit, 0, 0},
		{TEXT("range draws once"), MakeYield(TEXT("Wood"), 1, 4), EHollinHarvestYieldTiming::PerHit, 3, 1},
		{TEXT("chance that passes"), MakeYield(TEXT("Wood"), 1, 1, 0.6f), EHollinHarvestYieldTiming::PerHit, 1, 1},
		{TEXT("chance that fails"), MakeYield(TEXT("Wood"), 1, 1, 0.5f), EHollinHarvestYieldTiming::PerHit, 0, 1},
		{TEXT("chance and range"), MakeYield(TEXT("Wood"), 0, 9, 0.6f), EHollinHarvestYieldTiming::PerHit, 5, 2},
		{TEXT("no chance"), MakeYield(TEXT("Wood"), 1, 1, 0.0f), EHollinHarvestYieldTiming::PerHit, 0, 0},
		{TEXT("chance not a number"), MakeYield(TEXT("Wood"), 1, 1, std::numeric_limits<float>::quiet_NaN()), EHollinHarvestYieldTiming::PerHit, 0, 0},
		{TEXT("certain above one"), MakeYield(TEXT("Wood"), 1, 1, 7.0f), EHollinHarvestYieldTiming::PerHit, 1, 0},
		{TEXT("no item id"), MakeYield(nullptr, 1, 5, 0.5f), EHollinHarvestYieldTiming::Both, 0, 0},
		{TEXT("depleted-only yield per hit"), MakeYield(TEXT("Wood"), 1, 1, 1.0f, true), EHollinHarvestYieldTiming::PerHit, 0, 0},
		{TEXT("depleted-only yield on depletion"), MakeYield(TEXT("Wood"), 1, 1, 1.0f, true), EHollinHarvestYieldTiming::OnDepleted, 1, 0},
		{TEXT("per-hit yield on depletion"), MakeYield(TEXT("Wood"), 1, 1), EHollinHarvestYieldTiming::OnDepleted, 0, 0},
		{TEXT("both takes either"), MakeYield(TEXT("Wood"), 1, 1, 1.0f, true), EHollinHarvestYieldTiming::Both, 1, 0},
		{TEXT("widest range stays inside it"), MakeYield(TEXT("Wood"), 1, MAX_int32), EHollinHarvestYieldTiming::PerHit, -1, 1},
		{TEXT("a range too wide to count is the minimum"), MakeYield(TEXT("Wood"), 0, MAX_int32), EHollinHarvestYieldTiming::PerHit, 0, 0},
	};
	// Range 1 to 4 gives 1 + floor(0.531 * 4) = 3. For chance and range, 0.531 is below 0.6 and
	// passes, then floor(0.548 * 10) = 5. A chance of 0.5 fails but has still used its draw. The
	// range 1 to MAX_int32 holds MAX_int32 values, which fits an int32; starting at 0 it holds one
	// more, so the minimum is returned without a draw.
	for (const FCase& Case : Cases)
	{
		// A fresh stream for each row keeps the fractions above valid whatever the earlier rows
		// drew.
		FRandomStream Stream(7);
		const TArray<FHollinHarvestItemAmount> Items = UHollinHarvestLibrary::RollYields({Case.Yield}, Case.Timing, Stream);
		// Replays the expected number of draws on a twin stream. Each draw moves the seed on, so
		// equal seeds mean that both took the same number.
		FRandomStream Expected(7);
		for (int32 Draw = 0; Draw < Case.Draws; ++Draw)
		{
			Expected.GetFraction();
		}
		EXPECT_EQ(Stream.GetCurrentSeed(), Expected.GetCurrentSeed()) << TCHAR_TO_UTF8(Case.Name);
		if (Case.Count < 0)
		{
			// Fatal, because the next line reads the first entry.
			ASSERT_EQ(Items.Num(), 1) << TCHAR_TO_UTF8(Case.Name);
			EXPECT_GE(Items[0].Count, 1) << TCHAR_TO_UTF8(Case.Name);
		}
		else if (Case.Count == 0)
		{
			EXPECT_EQ(Items.Num(), 0) << TCHAR_TO_UTF8(Case.Name);
		}
		else
		{
			ASSERT_EQ(Items.Num(), 1) << TCHAR_TO_UTF8(Case.Name);
			EXPECT_EQ(Items[0].ItemId, Case.Yield.ItemId);
			EXPECT_EQ(Items[0].Count, Case.Count) << TCHAR_TO_UTF8(Case.Name);
		}
	}
}

TEST(HollinHarvestRules, YieldsMergeByItemInFirstSeenOrder)
{
	// "Wood" and "wood" are the same FName, so 2 and 3 merge into 5 at the place where wood first
	// appeared. Seed is for depletion and stays out of the per-hit roll.
	const TArray<FHollinHarvestYield> Yields = {MakeYield(TEXT("Wood"), 2, 2), MakeYield(TEXT("Resin"), 1, 1), MakeYield(TEXT("wood"), 3, 3),
		MakeYield(TEXT("Seed"), 1, 1, 1.0f, true)};
	FRandomStream Stream(1);
	TArray<FHollinHarvestItemAmount> Items;
	UHollinHarvestLibrary::RollYieldsInto(Yields, EHollinHarvestYieldTiming::PerHit, Stream, Items);
	ASSERT_EQ(Items.Num(), 2);
	EXPECT_EQ(Items[0].ItemId, FName(TEXT("Wood")));
	EXPECT_EQ(Items[0].Count, 5);
	EXPECT_EQ(Items[1].ItemId, FName(TEXT("Resin")));
	// A second roll into the same array adds to what is there.
	UHollinHarvestLibrary::RollYieldsInto(Yields, EHollinHarvestYieldTiming::Both, Stream, Items);
	ASSERT_EQ(Items.Num(), 3);
	// The second roll adds another 5 to the 5 already there. Seed now qualifies and is appended
	// third, without moving the earlier entries.
	EXPECT_EQ(Items[0].Count, 10);
	EXPECT_EQ(Items[2].ItemId, FName(TEXT("Seed")));

	// The same seed always gives the same items.
	const TArray<FHollinHarvestYield> Random = {MakeYield(TEXT("Flint"), 0, 6, 0.7f), MakeYield(TEXT("Stone"), 1, 3)};
	FRandomStream First(42);
	FRandomStream Second(42);
	// The streams are not reset between rolls, so a difference in the number of draws would also
	// upset the rolls after it.
	for (int32 Roll = 0; Roll < 20; ++Roll)
	{
		const TArray<FHollinHarvestItemAmount> A = UHollinHarvestLibrary::RollYields(Random, EHollinHarvestYieldTiming::Both, First);
		const TArray<FHollinHarvestItemAmount> B = UHollinHarvestLibrary::RollYields(Random, EHollinHarvestYieldTiming::Both, Second);
		// Both lists must be equally long before B is read by A's indices.
		ASSERT_EQ(A.Num(), B.Num());
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			EXPECT_EQ(A[Index].ItemId, B[Index].ItemId);
			EXPECT_EQ(A[Index].Count, B[Index].Count);
		}
	}
}

TEST(HollinHarvestRules, ToolDisplayNameOfTheLibrary)
{
	// No tool at all is called "Hands", while a tag is named by the part after its dot.
	EXPECT_EQ(UHollinHarvestLibrary::GetToolDisplayName(NAME_None).ToString(), FString(TEXT("Hands")));
	EXPECT_EQ(UHollinHarvestLibrary::GetToolDisplayName(FName(TEXT("Tool.Hammer"))).ToString(), FString(TEXT("Hammer")));
}
