/*
 * Declares a one-child panel whose public fields hold the look and whose setters also push it to
 * the SBorder. Writing Padding or an alignment directly shows only after the next
 * SynchronizeProperties.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Border.generated.h"

class SBorder;

// A tinted flat background behind one padded child.
UCLASS()
class UMG_API UBorder : public UContentWidget
{
	GENERATED_BODY()

public:
	UBorder();

	void SetBrushColor(FLinearColor InBrushColor);
	void SetPadding(FMargin InPadding);
	void SetHorizontalAlignment(EHorizontalAlignment InAlignment);
	void SetVerticalAlignment(EVerticalAlignment InAlignment);

	FSlateBrush Background;
	// 4 on the left and right, 2 on the top and bottom.
	FMargin Padding = FMargin(4.f, 2.f);
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;

protected:
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void SynchronizeProperties() override;
	virtual void OnSlotAdded(UPanelSlot* InSlot) override;
	virtual void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SBorder> MyBorder;
};
