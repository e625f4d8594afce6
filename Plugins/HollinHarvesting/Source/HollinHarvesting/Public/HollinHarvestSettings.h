#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "InputCoreTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "HollinHarvestSettings.generated.h"

class UCameraShakeBase;
class UFXSystemAsset;
class UHollinHarvestItemCatalog;
class UHollinHarvestPreset;
class USoundBase;
class UStaticMesh;

/** Project switches of the harvesting features; only the settings object's instance is read. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestFeatures
{
	GENERATED_BODY()

	// Off: every tool passes the tool check.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Features")
	bool bToolRequirements = true;

	// Off: harvesters never wear the inventory tool.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Features")
	bool bToolWear = true;

	// Off: depleted harvestable actors never start their respawn timer.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Features")
	bool bRegrowth = true;

	// Off: gathering and the gather interaction are refused.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Features")
	bool bGathering = true;

	// Off: no hit sound, hit effect or hit wobble on harvestable actors.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Features")
	bool bHitFeedback = true;

	// Off: harvesters create no target widget.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Features")
	bool bTargetWidget = true;
};

/** An instanced mesh whose instances are harvestable with a preset. */
USTRUCT(BlueprintType)
struct HOLLINHARVESTING_API FHollinHarvestFoliageEntry
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Foliage")
	TSoftObjectPtr<UStaticMesh> Mesh;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Foliage")
	TSoftObjectPtr<UHollinHarvestPreset> Preset;
};

/** Project-wide harvesting settings, read from the game configuration. */
UCLASS(Config = Game, DefaultConfig)
class HOLLINHARVESTING_API UHollinHarvestSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UHollinHarvestSettings();

	// The one settings object every reader reads.
	static const UHollinHarvestSettings* Get();

	virtual FName GetCategoryName() const override { return FName(TEXT("Plugins")); }

	// "Hands" for no tag, the configured name, else the tag's last segment as plain text.
	FText GetToolDisplayName(FName ToolTag) const;

	UPROPERTY(Config, EditAnywhere, Category = "Features")
	FHollinHarvestFeatures Features;

	UPROPERTY(Config, EditAnywhere, Category = "Input")
	FKey HarvestKey;

	UPROPERTY(Config, EditAnywhere, Category = "Input")
	FKey HarvestGamepadKey;

	UPROPERTY(Config, EditAnywhere, Category = "Input")
	FKey GatherKey;

	UPROPERTY(Config, EditAnywhere, Category = "Input")
	FKey GatherGamepadKey;

	// Used when a harvester names no widget class.
	UPROPERTY(Config, EditAnywhere, Category = "Interface")
	FSoftClassPath TargetWidgetClass;

	// Used when a widget's own hint time is 0 or less.
	UPROPERTY(Config, EditAnywhere, Category = "Interface")
	float WrongToolHintSeconds = 2.0f;

	UPROPERTY(Config, EditAnywhere, Category = "Interface")
	TMap<FName, FText> ToolDisplayNames;

	UPROPERTY(Config, EditAnywhere, Category = "Interface")
	TSoftObjectPtr<UHollinHarvestItemCatalog> ItemCatalog;

	UPROPERTY(Config, EditAnywhere, Category = "Feedback")
	TSoftObjectPtr<USoundBase> DefaultHitSound;

	UPROPERTY(Config, EditAnywhere, Category = "Feedback")
	TSoftObjectPtr<UFXSystemAsset> DefaultHitEffect;

	UPROPERTY(Config, EditAnywhere, Category = "Feedback")
	TSoftObjectPtr<USoundBase> DefaultDepletedSound;

	UPROPERTY(Config, EditAnywhere, Category = "Feedback")
	TSoftObjectPtr<UFXSystemAsset> DefaultDepletedEffect;

	UPROPERTY(Config, EditAnywhere, Category = "Feedback")
	TSoftObjectPtr<USoundBase> DefaultWrongToolSound;

	UPROPERTY(Config, EditAnywhere, Category = "Feedback")
	TSoftClassPtr<UCameraShakeBase> DefaultHitCameraShake;

	UPROPERTY(Config, EditAnywhere, Category = "Foliage")
	TArray<FHollinHarvestFoliageEntry> FoliageHarvestTypes;
};
