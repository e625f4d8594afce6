#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "HollinHarvesterTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "HollinHarvestTargetWidget.generated.h"

class UHollinHarvestItemCatalog;
class UHollinHarvesterComponent;
class UPanelWidget;
class UProgressBar;
class UTextBlock;
class UTexture2D;

/** One pickup or notice row of the widget; a notice has no item. */
struct FHollinHarvestPickupRow
{
	FName ItemId;
	int32 Count = 0;
	float TimeLeft = 0.0f;
	TWeakObjectPtr<UWidget> RowWidget;
	TWeakObjectPtr<UTextBlock> TextWidget;
};

/**
 * The local player's harvesting display: the focused target's name and health below the screen centre, a hint
 * after a hit with the wrong tool, an optional crosshair dot, and pickup rows in the bottom-right corner that fade
 * out. A designed tree binds its widgets by name; without one the widget builds its own.
 */
UCLASS(Blueprintable)
class HOLLINHARVESTING_API UHollinHarvestTargetWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	// Moves the widget's event bindings from the old harvester to the new one (none for null).
	UFUNCTION(BlueprintCallable, Category = "Harvest|Widget")
	void SetHarvester(UHollinHarvesterComponent* InHarvester);

	UFUNCTION(BlueprintPure, Category = "Harvest|Widget")
	UHollinHarvesterComponent* GetHarvester() const;

	UFUNCTION(BlueprintCallable, Category = "Harvest|Widget")
	void SetCrosshairVisible(bool bVisible);

	// Adds a row for the item, or adds to a recent row of the same item.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Widget")
	void ShowPickup(FName ItemId, int32 Count);

	// A row with a message instead of an item.
	UFUNCTION(BlueprintCallable, Category = "Harvest|Widget")
	void ShowNotice(const FText& Message, UTexture2D* Icon);

	UFUNCTION(BlueprintCallable, Category = "Harvest|Widget")
	void ShowWrongToolHint(FName RequiredTag, int32 RequiredTier);

	UFUNCTION(BlueprintPure, Category = "Harvest|Widget")
	int32 GetPickupRowCount() const { return PickupRows.Num(); }

	UFUNCTION(BlueprintPure, Category = "Harvest|Widget")
	bool IsTargetShown() const { return TargetOpacity > 0.0f; }

	UFUNCTION(BlueprintPure, Category = "Harvest|Widget")
	bool IsWrongToolHintShown() const { return WrongToolOpacity > 0.0f; }

	UFUNCTION(BlueprintNativeEvent, BlueprintPure, Category = "Harvest|Widget")
	FText GetTargetLabel(const FHollinHarvestTargetInfo& Target, int32 Percent) const;
	virtual FText GetTargetLabel_Implementation(const FHollinHarvestTargetInfo& Target, int32 Percent) const;

	UFUNCTION(BlueprintNativeEvent, BlueprintPure, Category = "Harvest|Widget")
	FText GetWrongToolMessage(FName RequiredTag, int32 RequiredTier) const;
	virtual FText GetWrongToolMessage_Implementation(FName RequiredTag, int32 RequiredTier) const;

	UFUNCTION(BlueprintNativeEvent, BlueprintPure, Category = "Harvest|Widget")
	FText GetPickupText(FName ItemId, const FText& ItemName, int32 Count) const;
	virtual FText GetPickupText_Implementation(FName ItemId, const FText& ItemName, int32 Count) const;

	// Drops the oldest rows to make room, then appends a row with the text and icon.
	void AddPickupRow(FName ItemId, int32 Count, const FText& Text, UTexture2D* Icon);

	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UWidget* TargetPanel = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UTextBlock* TargetNameText = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UProgressBar* HealthBar = nullptr;

	// Only a designed tree has it; with it the label leaves the percent out.
	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UTextBlock* HealthText = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UWidget* WrongToolPanel = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UTextBlock* WrongToolText = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UWidget* Crosshair = nullptr;

	UPROPERTY(BlueprintReadOnly, Category = "Harvest|Widget")
	UPanelWidget* PickupList = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	bool bShowAtFullHealth = true;

	// Seconds the panel stays after the target is lost.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	float LingerSeconds = 0.4f;

	// Opacity change per second of both panels.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	float FadeSpeed = 8.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	float BarInterpSpeed = 12.0f;

	// 0 or less uses the project's hint time.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	float WrongToolHintSeconds = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor HealthyColor = FLinearColor(0.36f, 0.82f, 0.3f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor DamagedColor = FLinearColor(0.96f, 0.72f, 0.18f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor CriticalColor = FLinearColor(0.92f, 0.26f, 0.16f, 1.0f);

	// The bar's colour while the tool cannot harvest the target.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor BlockedColor = FLinearColor(0.55f, 0.55f, 0.58f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor PanelColor = FLinearColor(0.02f, 0.02f, 0.025f, 0.55f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor BarBackgroundColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.6f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor WrongToolPanelColor = FLinearColor(0.35f, 0.05f, 0.03f, 0.75f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	FLinearColor TextColor = FLinearColor(0.95f, 0.95f, 0.92f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	bool bShowPickups = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	float PickupSeconds = 3.0f;

	// At least one row is kept.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	int32 MaxPickups = 5;

	// Null uses the project's catalog.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Harvest|Widget")
	UHollinHarvestItemCatalog* ItemCatalog = nullptr;

protected:
	virtual void NativeOnInitialized() override;
	virtual void NativeConstruct() override;
	virtual void NativeDestruct() override;
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	UFUNCTION()
	void HandleWrongTool(FName RequiredTag, int32 RequiredTier);

	// Shows the pickup unless the harvester's policy, or an inventory that shows its own, says otherwise.
	UFUNCTION()
	void HandleItemsHarvested(FName ItemId, int32 Count);

	UFUNCTION(BlueprintImplementableEvent, Category = "Harvest|Widget")
	void OnTargetChanged(const FHollinHarvestTargetInfo& Target);

	UFUNCTION(BlueprintImplementableEvent, Category = "Harvest|Widget")
	void OnWrongToolHintShown(const FText& Message);

	// Count is the row's total.
	UFUNCTION(BlueprintImplementableEvent, Category = "Harvest|Widget")
	void OnPickupShown(FName ItemId, int32 Count);

	// The row widget for an icon (none for null), and its text block.
	virtual UWidget* CreatePickupRow(UTexture2D* Icon, UTextBlock*& OutText);

	UPROPERTY(Transient)
	UHollinHarvestItemCatalog* ResolvedCatalog = nullptr;

	UPROPERTY(Transient)
	FHollinHarvestTargetInfo ShownTarget;

private:
	void BuildDefaultTree();
	void BindNamedWidgets();
	void ApplyCrosshairVisibility();
	void UpdateShownTarget(float DeltaTime);
	void UpdateTargetPanel(float DeltaTime);
	void UpdateHealthDisplay(float DeltaTime);
	void UpdateWrongToolHint(float DeltaTime);
	void UpdatePickupRows(float DeltaTime);
	bool IsShowable(const FHollinHarvestTargetInfo& Target) const;
	FLinearColor GetBarColor(float Fraction) const;
	UHollinHarvestItemCatalog* GetCatalog();
	FText GetGatherKeyName() const;

	TArray<FHollinHarvestPickupRow> PickupRows;
	bool bCatalogResolved = false;
	TWeakObjectPtr<UHollinHarvesterComponent> BoundHarvester;
	float TargetOpacity = 0.0f;
	float WrongToolOpacity = 0.0f;
	float WrongToolTimeLeft = 0.0f;
	float LingerTimeLeft = 0.0f;
	float DisplayedFraction = 1.0f;
	int32 LastPercent = -1;
	bool bLastBlocked = false;
	bool bCrosshairVisible = false;
	bool bHasShownTarget = false;
};
