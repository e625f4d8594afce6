#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "HollinHarvestTypes.generated.h"

class UTexture2D;

UENUM(BlueprintType)
enum class EHollinHarvestMethod : uint8
{
	// Hit with tools until depleted.
	Hit = 0,
	// Picked up whole by the gather key or an interaction; no tool check.
	Gather = 1,
};

UENUM(BlueprintType)
enum class EHollinHarvestToolCheck : uint8
{
	Ok = 0,
	WrongTool = 1,
	TierTooLow = 2,
	Gather = 3,
};

UENUM(BlueprintType)
enum class EHollinHarvestDepletedBehavior : uint8
{
	Hide = 0,
	Destroy = 1,
	SwapMesh = 2,
	FallOver = 3,
};

UENUM(BlueprintType)
enum class EHollinHarvestYieldTiming : uint8
{
	// Yields without bOnDepletedOnly.
	PerHit = 0,
	// Yields with bOnDepletedOnly.
	OnDepleted = 1,
	// Every yield.
	Both = 2,
};

UENUM(BlueprintType)
enum class EHollinHarvestPickupMessages : uint8
{
	Automatic = 0,
	Always = 1,
	Never = 2,
};

/** Items a target may give, rolled per hit, on depletion or on gathering. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestYield
{
	GENERATED_BODY()

	// None skips the yield.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Yield")
	FName ItemId;

	// Negative counts as 0.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Yield")
	int32 MinCount = 1;

	// Below MinCount counts as MinCount.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Yield")
	int32 MaxCount = 1;

	// 0 or less never, 1 or more always, else one roll.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Yield")
	float Chance = 1.0f;

	// Only on the depleting hit or on gathering.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Yield")
	bool bOnDepletedOnly = false;
};

USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestItemAmount
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Item")
	FName ItemId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Item")
	int32 Count = 0;
};

/** The tool a harvester swings. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestTool
{
	GENERATED_BODY()

	// Hierarchical tags such as Tool.Axe, matched against a definition's required tag.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	TArray<FName> Tags;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	int32 Tier = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tool")
	float Damage = 10.0f;
};

/** One row of the item catalog. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestItemInfo
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Item")
	FName ItemId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Item")
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Item")
	UTexture2D* Icon = nullptr;
};
