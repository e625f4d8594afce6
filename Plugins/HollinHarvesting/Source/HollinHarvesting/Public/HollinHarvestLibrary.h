#pragma once

#include "CoreMinimal.h"
#include "HollinHarvestDefinition.h"
#include "HollinHarvestTypes.h"
#include "HollinHarvestWorldSaveData.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Math/RandomStream.h"
#include "HollinHarvestLibrary.generated.h"

class AActor;
class UHollinHarvestableComponent;
class UHollinHarvesterComponent;

/** The harvest rules every target applies, and lookups of harvest components. */
UCLASS()
class HOLLINHARVESTING_API UHollinHarvestLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// A tag satisfies a requirement when it is the required tag or lies below it (Tool.Axe.Steel under Tool.Axe).
	UFUNCTION(BlueprintPure, Category = "Harvest|Rules")
	static bool TagMatches(FName Tag, FName RequiredTag);

	UFUNCTION(BlueprintPure, Category = "Harvest|Rules")
	static bool ToolHasTag(const FHollinHarvestTool& Tool, FName RequiredTag);

	UFUNCTION(BlueprintPure, Category = "Harvest|Rules")
	static EHollinHarvestToolCheck CheckTool(const FHollinHarvestDefinition& Definition, const FHollinHarvestTool& Tool);

	// 0 unless the tool passes the check.
	UFUNCTION(BlueprintPure, Category = "Harvest|Rules")
	static float ComputeDamage(const FHollinHarvestDefinition& Definition, const FHollinHarvestTool& Tool);

	UFUNCTION(BlueprintCallable, Category = "Harvest|Rules")
	static TArray<FHollinHarvestItemAmount> RollYields(const TArray<FHollinHarvestYield>& Yields, EHollinHarvestYieldTiming Timing,
		UPARAM(ref) FRandomStream& Stream);

	// The roll of RollYields, merged into Items by item id.
	static void RollYieldsInto(const TArray<FHollinHarvestYield>& Yields, EHollinHarvestYieldTiming Timing, FRandomStream& Stream,
		TArray<FHollinHarvestItemAmount>& Items);

	UFUNCTION(BlueprintPure, Category = "Harvest|Rules")
	static FText GetToolDisplayName(FName ToolTag);

	UFUNCTION(BlueprintPure, Category = "Harvest")
	static UHollinHarvestableComponent* FindHarvestable(AActor* Actor);

	// The actor's own harvester, else that of its controller (for a pawn) or of its pawn (for a controller).
	UFUNCTION(BlueprintPure, Category = "Harvest")
	static UHollinHarvesterComponent* FindHarvester(AActor* Actor);

	UFUNCTION(BlueprintCallable, Category = "Harvest", meta = (WorldContext = "WorldContextObject"))
	static TArray<UHollinHarvestableComponent*> GetAllHarvestables(UObject* WorldContextObject);

	// The harvest state of the context's world; empty without a harvest subsystem.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Save", meta = (WorldContext = "WorldContextObject"))
	static FHollinHarvestWorldSaveData GetHarvestSaveData(UObject* WorldContextObject);

	// Authority only.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Save", meta = (WorldContext = "WorldContextObject"))
	static void LoadHarvestSaveData(UObject* WorldContextObject, const FHollinHarvestWorldSaveData& Data);

	// Authority only; false for an empty slot name or when the save fails.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Save", meta = (WorldContext = "WorldContextObject"))
	static bool SaveHarvestStateToSlot(UObject* WorldContextObject, const FString& SlotName, int32 UserIndex);

	// Authority only; false, with the world unchanged, for a missing slot or one holding another kind of save.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Save", meta = (WorldContext = "WorldContextObject"))
	static bool LoadHarvestStateFromSlot(UObject* WorldContextObject, const FString& SlotName, int32 UserIndex);
};
