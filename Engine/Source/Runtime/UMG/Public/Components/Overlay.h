/*
 * Declares a panel that stacks its children in an SOverlay, with UOverlaySlot as the slot type.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/OverlaySlot.h"
#include "Components/PanelWidget.h"
#include "Overlay.generated.h"

// Children stacked on one another, later ones drawn above.
UCLASS()
class UMG_API UOverlay : public UPanelWidget
{
	GENERATED_BODY()

public:
	UOverlaySlot* AddChildToOverlay(UWidget* Content) { return Cast<UOverlaySlot>(AddChild(Content)); }

protected:
	// AddChild creates slots of this class, which the cast in AddChildToOverlay relies on.
	virtual UClass* GetSlotClass() const override { return UOverlaySlot::StaticClass(); }
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void OnSlotAdded(UPanelSlot* InSlot) override;
	virtual void OnSlotRemoved(UPanelSlot* InSlot) override;

	TSharedPtr<SOverlay> MyOverlay;
};
