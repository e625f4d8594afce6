#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "PanelWidget.generated.h"

class UPanelSlot;

// A widget with child widgets, each placed by a slot of the panel's kind.
UCLASS(Abstract)
class UMG_API UPanelWidget : public UWidget
{
	GENERATED_BODY()

public:
	// Adds the child at the end (taking it from its old parent); its new slot, or null for a null child.
	UPanelSlot* AddChild(UWidget* Content);
	bool RemoveChild(UWidget* Content);
	void ClearChildren();
	int32 GetChildrenCount() const { return Slots.Num(); }
	UWidget* GetChildAt(int32 Index) const;
	int32 GetChildIndex(const UWidget* Content) const;

protected:
	virtual UClass* GetSlotClass() const;
	// The built panel takes a new child's toolkit widget.
	virtual void OnSlotAdded(UPanelSlot* InSlot) {}
	virtual void OnSlotRemoved(UPanelSlot* InSlot) {}

	UPROPERTY(Transient)
	TArray<UPanelSlot*> Slots;
};
