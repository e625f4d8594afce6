/*
 * Gives a single child a chosen size through the toolkit's box, keeping the four sizes here.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "SizeBox.generated.h"

class SBox;

// One child with fixed or minimum desired sizes; 0 or less leaves a size to the content.
UCLASS()
class UMG_API USizeBox : public UContentWidget
{
	GENERATED_BODY()

public:
	void SetWidthOverride(float InWidthOverride);
	void SetHeightOverride(float InHeightOverride);
	void SetMinDesiredWidth(float InMinDesiredWidth);
	void SetMinDesiredHeight(float InMinDesiredHeight);

	// All four sizes start at 0, so a fresh box takes its size from its content.
	UPROPERTY()
	float WidthOverride = 0.f;
	UPROPERTY()
	float HeightOverride = 0.f;
	UPROPERTY()
	float MinDesiredWidth = 0.f;
	UPROPERTY()
	float MinDesiredHeight = 0.f;

protected:
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void SynchronizeProperties() override;
	virtual void OnSlotAdded(UPanelSlot* InSlot) override;
	virtual void OnSlotRemoved(UPanelSlot* InSlot) override;

	// Strong, unlike the weak MyWidget of the base class.
	TSharedPtr<SBox> MySizeBox;
};
