/*
 * Declares the padding and alignment of one child in an overlay. Setters store and push; until
 * BuildSlot has set OverlaySlot the push does nothing and the values wait for it.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/SOverlay.h"
#include "OverlaySlot.generated.h"

// A child's place in an overlay: padding and alignment within the overlay's whole area.
UCLASS()
class UMG_API UOverlaySlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	void SetPadding(FMargin InPadding) { Padding = InPadding; SynchronizeProperties(); }
	void SetHorizontalAlignment(EHorizontalAlignment InAlignment) { HorizontalAlignment = InAlignment; SynchronizeProperties(); }
	void SetVerticalAlignment(EVerticalAlignment InAlignment) { VerticalAlignment = InAlignment; SynchronizeProperties(); }

	void BuildSlot(TSharedRef<SOverlay> InOverlay);
	virtual void SynchronizeProperties() override;

	FMargin Padding;
	// Left and top by default, so a child keeps its desired size rather than stretching.
	EHorizontalAlignment HorizontalAlignment = HAlign_Left;
	EVerticalAlignment VerticalAlignment = VAlign_Top;

private:
	SOverlay::FOverlaySlot* OverlaySlot = nullptr;
};
