/*
 * Owns the list of slots that link a panel to its children, and calls OnSlotAdded and
 * OnSlotRemoved so derived panels can update a live Slate widget.
 */
#include "Components/PanelWidget.h"

#include "Components/PanelSlot.h"

UClass* UPanelWidget::GetSlotClass() const
{
	return UPanelSlot::StaticClass();
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
	if (!Content)
	{
		return nullptr;
	}
	// Detaching first keeps a widget in one panel at a time; re-adding a child to its own panel
	// moves it to the end.
	Content->RemoveFromParent();
	UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass());
	NewSlot->Parent = this;
	NewSlot->Content = Content;
	Content->Slot = NewSlot;
	Slots.Add(NewSlot);
	if (MyWidget.IsValid())
	{
		OnSlotAdded(NewSlot);
	}
	return NewSlot;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
	const int32 Index = GetChildIndex(Content);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	UPanelSlot* OldSlot = Slots[Index];
	Slots.RemoveAt(Index);
	if (MyWidget.IsValid())
	{
		// The hook runs before the links are cleared, since overrides read the slot's Content.
		OnSlotRemoved(OldSlot);
	}
	Content->Slot = nullptr;
	OldSlot->Content = nullptr;
	OldSlot->Parent = nullptr;
	return true;
}

void UPanelWidget::ClearChildren()
{
	while (Slots.Num() > 0)
	{
		RemoveChild(Slots.Last()->Content);
	}
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	return Slots.IsValidIndex(Index) ? Slots[Index]->Content : nullptr;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (Content && Slots[Index]->Content == Content)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}
