/*
 * Declares one child's placement on a canvas. Setters store and push at once, but the push does
 * nothing until BuildSlot has set CanvasSlot. Position and size share Offsets: Left and Top, then
 * Right and Bottom.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "Widgets/Layout/SConstraintCanvas.h"
#include "CanvasPanelSlot.generated.h"

// A child's anchors, offsets and pivot in a canvas panel.
UCLASS()
class UMG_API UCanvasPanelSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	void SetAnchors(FAnchors InAnchors) { Anchors = InAnchors; SynchronizeProperties(); }
	void SetAlignment(FVector2D InAlignment) { Alignment = InAlignment; SynchronizeProperties(); }
	void SetOffsets(FMargin InOffset) { Offsets = InOffset; SynchronizeProperties(); }
	void SetPosition(FVector2D InPosition) { Offsets.Left = InPosition.X; Offsets.Top = InPosition.Y; SynchronizeProperties(); }
	// These two sides are a size where the anchors coincide; on a stretched axis they act as
	// margins instead.
	void SetSize(FVector2D InSize) { Offsets.Right = InSize.X; Offsets.Bottom = InSize.Y; SynchronizeProperties(); }
	void SetAutoSize(bool InbAutoSize) { bAutoSize = InbAutoSize; SynchronizeProperties(); }
	void SetZOrder(int32 InZOrder) { ZOrder = InZOrder; SynchronizeProperties(); }

	void BuildSlot(TSharedRef<SConstraintCanvas> Canvas);
	virtual void SynchronizeProperties() override;

	FAnchors Anchors;
	FVector2D Alignment = FVector2D(0.f, 0.f);
	// With point anchors, a new child sits at 0, 0 and is 100 by 30.
	FMargin Offsets = FMargin(0.f, 0.f, 100.f, 30.f);
	bool bAutoSize = false;
	int32 ZOrder = 0;

private:
	SConstraintCanvas::FSlot* CanvasSlot = nullptr;
};
