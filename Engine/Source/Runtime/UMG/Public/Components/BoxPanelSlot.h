/*
 * Declares the layout settings of one child in a box panel. Each setter stores its value and calls
 * SynchronizeProperties, which has an effect once BuildSlot has set BoxSlot. Row and column slots
 * add nothing to the shared base except their own type.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"
#include "Layout/Margin.h"
#include "Widgets/SBoxPanel.h"
#include "BoxPanelSlot.generated.h"

// A child's place in a row or a column: padding, alignment and whether it takes its size or a share of the rest.
UCLASS(Abstract)
class UMG_API UBoxPanelSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	void SetPadding(FMargin InPadding) { Padding = InPadding; SynchronizeProperties(); }
	// Fill children share the leftover room by value: 1 and 3 give a quarter and three quarters.
	void SetSize(FSlateChildSize InSize) { Size = InSize; SynchronizeProperties(); }
	void SetHorizontalAlignment(EHorizontalAlignment InAlignment) { HorizontalAlignment = InAlignment; SynchronizeProperties(); }
	void SetVerticalAlignment(EVerticalAlignment InAlignment) { VerticalAlignment = InAlignment; SynchronizeProperties(); }

	void BuildSlot(TSharedRef<SBoxPanel> InBox);
	virtual void SynchronizeProperties() override;

	FMargin Padding;
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;

private:
	// Owned by the Slate box, not by this object.
	SBoxPanel::FSlot* BoxSlot = nullptr;
};

UCLASS()
class UMG_API UVerticalBoxSlot : public UBoxPanelSlot
{
	GENERATED_BODY()
};

UCLASS()
class UMG_API UHorizontalBoxSlot : public UBoxPanelSlot
{
	GENERATED_BODY()
};
