/*
 * Declares a panel that lays children out on an SConstraintCanvas, using UCanvasPanelSlot for each
 * child.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "CanvasPanel.generated.h"

class SConstraintCanvas;
class UCanvasPanelSlot;

// Children pinned to anchors of the panel.
UCLASS()
class UMG_API UCanvasPanel : public UPanelWidget
{
	GENERATED_BODY()

public:
	// Null for a null Content; a child held elsewhere is moved here.
	UCanvasPanelSlot* AddChildToCanvas(UWidget* Content);

protected:
	virtual UClass* GetSlotClass() const override;
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void OnSlotAdded(UPanelSlot* InSlot) override;
	virtual void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SConstraintCanvas> MyCanvas;
};
