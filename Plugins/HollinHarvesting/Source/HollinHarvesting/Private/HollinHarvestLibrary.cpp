/*
 * Decides whether a tool may work a target, how much damage it does and which items a hit gives.
 * ComputeDamage asks CheckTool first, which matches tags through ToolHasTag and TagMatches, so a
 * refused tool does no damage. RollYieldsInto filters the yield rows by timing, id and chance,
 * then draws counts and merges them into the caller's array. The draws come from the caller's
 * stream, so equal rows, timing and stream state give equal rolls. The other functions find
 * harvest components or pass a question to the settings or the subsystem.
 */
#include "HollinHarvestLibrary.h"

#include "Curves/CurveFloat.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestSubsystem.h"
#include "HollinHarvestableComponent.h"
#include "HollinHarvesterComponent.h"

namespace
{
	bool PassesTimingFilter(const FHollinHarvestYield& Yield, EHollinHarvestYieldTiming Timing)
	{
		switch (Timing)
		{
		case EHollinHarvestYieldTiming::PerHit:
			return !Yield.bOnDepletedOnly;
		case EHollinHarvestYieldTiming::OnDepleted:
			return Yield.bOnDepletedOnly;
		// Any other timing lets both kinds of row through.
		default:
			return true;
		}
	}

	// NaN and 0 or less never pass; only a chance strictly between 0 and 1 draws.
	bool RollChance(float Chance, FRandomStream& Stream)
	{
		if (!(Chance > 0.0f))
		{
			return false;
		}
		return Chance >= 1.0f || Stream.GetFraction() < Chance;
	}

	// Draws evenly from MinCount to MaxCount, both included. With 2 and 4 the width is 3; a
	// fraction of 0.5 gives 1.5, cut to 1, so the count is 3. A negative minimum counts as 0, and
	// a maximum below the minimum as the minimum.
	int32 RollCount(const FHollinHarvestYield& Yield, FRandomStream& Stream)
	{
		const int32 Low = FMath::Max(Yield.MinCount, 0);
		const int32 High = Yield.MaxCount >= Low ? Yield.MaxCount : Low;
		// A fixed count takes no number from the stream, so turning a fixed row into a range
		// shifts the draws of later rows.
		if (Low == High)
		{
			return Low;
		}
		// The width wraps as 32-bit arithmetic does; a width that wraps to 0 or less draws nothing.
		const int32 Width = (int32)((uint32)High - (uint32)Low + 1u);
		if (Width <= 0)
		{
			return Low;
		}
		const float Fraction = Stream.GetFraction();
		// A width beyond float precision must not round the draw past the top of the range.
		const int32 Offset = FMath::Min(FMath::TruncToInt(Fraction * (float)Width), Width - 1);
		return Low + Offset;
	}

	void MergeItem(TArray<FHollinHarvestItemAmount>& Items, FName ItemId, int32 Count)
	{
		for (FHollinHarvestItemAmount& Item : Items)
		{
			if (Item.ItemId == ItemId)
			{
				// Summed in 64 bits and capped, so that repeated merges stop at the largest int32
				// instead of wrapping to a negative count.
				Item.Count = (int32)FMath::Min<int64>((int64)Item.Count + Count, MAX_int32);
				return;
			}
		}
		FHollinHarvestItemAmount& Added = Items.AddDefaulted_GetRef();
		Added.ItemId = ItemId;
		Added.Count = Count;
	}
}

// Tags match by whole dotted levels: a required "Tool.Axe" accepts "Tool.Axe.Stone" but not
// "Tool.Axes", whose character at index 8 is not a dot. An empty requirement accepts everything,
// even an empty tag.
bool UHollinHarvestLibrary::TagMatches(FName Tag, FName RequiredTag)
{
	if (RequiredTag.IsNone() || Tag == RequiredTag)
	{
		return true;
	}
	if (Tag.IsNone())
	{
		return false;
	}
	const FString TagText = Tag.ToString();
	const FString RequiredText = RequiredTag.ToString();
	// The length comparison must come first, since it keeps the index inside TagText.
	return RequiredText.Len() < TagText.Len() && TagText[RequiredText.Len()] == TEXT('.')
		&& TagText.StartsWith(RequiredText, ESearchCase::IgnoreCase);
}

bool UHollinHarvestLibrary::ToolHasTag(const FHollinHarvestTool& Tool, FName RequiredTag)
{
	if (RequiredTag.IsNone())
	{
		return true;
	}
	for (const FName& Tag : Tool.Tags)
	{
		if (!Tag.IsNone() && TagMatches(Tag, RequiredTag))
		{
			return true;
		}
	}
	return false;
}

// The order decides the answer: gathering ignores the tool, disabled requirements accept any tool,
// and a tool that fails both tag and tier is reported as WrongTool.
EHollinHarvestToolCheck UHollinHarvestLibrary::CheckTool(const FHollinHarvestDefinition& Definition, const FHollinHarvestTool& Tool)
{
	if (Definition.Method == EHollinHarvestMethod::Gather)
	{
		return EHollinHarvestToolCheck::Gather;
	}
	if (!UHollinHarvestSettings::Get()->Features.bToolRequirements)
	{
		return EHollinHarvestToolCheck::Ok;
	}
	if (!Definition.RequiredToolTag.IsNone() && !ToolHasTag(Tool, Definition.RequiredToolTag))
	{
		return EHollinHarvestToolCheck::WrongTool;
	}
	if (Tool.Tier < Definition.MinToolTier)
	{
		return EHollinHarvestToolCheck::TierTooLow;
	}
	return EHollinHarvestToolCheck::Ok;
}

float UHollinHarvestLibrary::ComputeDamage(const FHollinHarvestDefinition& Definition, const FHollinHarvestTool& Tool)
{
	// A Gather definition ends here as well, since its check result is Gather and not Ok.
	if (CheckTool(Definition, Tool) != EHollinHarvestToolCheck::Ok)
	{
		return 0.0f;
	}
	// FMath::Max turns NaN into 0, so a tool damage that is not a number does no damage.
	float Damage = FMath::Max(Definition.DamageMultiplier, 0.0f) * FMath::Max(Tool.Damage, 0.0f);
	// A curve replaces the linear bonus. Without one, tool tier 3 against a minimum of 1 with a
	// bonus of 0.5 per tier doubles the damage: 1 + 2 × 0.5.
	if (Definition.DamageByTier)
	{
		Damage *= FMath::Max(Definition.DamageByTier->GetFloatValue((float)Tool.Tier), 0.0f);
	}
	else if (Definition.DamageBonusPerTier > 0.0f)
	{
		// In 64 bits: tiers from anywhere must not overflow the difference.
		const int64 TiersAbove = FMath::Max<int64>((int64)Tool.Tier - Definition.MinToolTier, 0);
		Damage *= 1.0f + (float)TiersAbove * Definition.DamageBonusPerTier;
	}
	return FMath::Max(Damage, 0.0f);
}

TArray<FHollinHarvestItemAmount> UHollinHarvestLibrary::RollYields(const TArray<FHollinHarvestYield>& Yields,
	EHollinHarvestYieldTiming Timing, FRandomStream& Stream)
{
	TArray<FHollinHarvestItemAmount> Items;
	RollYieldsInto(Yields, Timing, Stream, Items);
	return Items;
}

// Adds to Items without clearing it, so a caller can collect several rolls in one array.
void UHollinHarvestLibrary::RollYieldsInto(const TArray<FHollinHarvestYield>& Yields, EHollinHarvestYieldTiming Timing,
	FRandomStream& Stream, TArray<FHollinHarvestItemAmount>& Items)
{
	for (const FHollinHarvestYield& Yield : Yields)
	{
		// The chance is tested last, so rows dropped for timing or a missing id use up no random
		// number.
		if (!PassesTimingFilter(Yield, Timing) || Yield.ItemId.IsNone() || !RollChance(Yield.Chance, Stream))
		{
			continue;
		}
		const int32 Count = RollCount(Yield, Stream);
		if (Count >= 1)
		{
			MergeItem(Items, Yield.ItemId, Count);
		}
	}
}

FText UHollinHarvestLibrary::GetToolDisplayName(FName ToolTag)
{
	return UHollinHarvestSettings::Get()->GetToolDisplayName(ToolTag);
}

UHollinHarvestableComponent* UHollinHarvestLibrary::FindHarvestable(AActor* Actor)
{
	return Actor ? Actor->FindComponentByClass<UHollinHarvestableComponent>() : nullptr;
}

// The component may sit on the pawn or on its controller, so either actor can be passed. One on
// the actor itself wins over its partner's.
UHollinHarvesterComponent* UHollinHarvestLibrary::FindHarvester(AActor* Actor)
{
	if (!Actor)
	{
		return nullptr;
	}
	if (UHollinHarvesterComponent* Own = Actor->FindComponentByClass<UHollinHarvesterComponent>())
	{
		return Own;
	}
	AActor* Partner = nullptr;
	if (const APawn* Pawn = Cast<APawn>(Actor))
	{
		Partner = Pawn->GetController();
	}
	else if (const AController* Controller = Cast<AController>(Actor))
	{
		Partner = Controller->GetPawn();
	}
	return Partner ? Partner->FindComponentByClass<UHollinHarvesterComponent>() : nullptr;
}

TArray<UHollinHarvestableComponent*> UHollinHarvestLibrary::GetAllHarvestables(UObject* WorldContextObject)
{
	const UHollinHarvestSubsystem* Subsystem = UHollinHarvestSubsystem::Get(WorldContextObject);
	return Subsystem ? Subsystem->GetAllHarvestables() : TArray<UHollinHarvestableComponent*>();
}
