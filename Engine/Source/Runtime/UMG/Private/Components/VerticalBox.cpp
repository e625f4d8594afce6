/*
 * Stacks children in an SVerticalBox. AddChildToVerticalBox goes through AddChild, which makes
 * slots of the class GetSlotClass names, so the casts to UVerticalBoxSlot match. RebuildWidget
 * gives each existing slot a box slot, and OnSlotAdded does the same for later children.
 */
#include "Components/VerticalBox.h"

#include "Components/VerticalBoxSlot.h"
#include "Widgets/SBoxPanel.h"

void UVerticalBoxSlot::BuildSlot(TSharedRef<SVerticalBox> InBox)
{
	BoxSlot = &InBox->AddSlot();
	BoxSlot->AttachWidget(Content ? Content->TakeWidget() : SNullWidget::NullWidget);
	SynchronizeProperties();
}

void UVerticalBoxSlot::SynchronizeProperties()
{
	if (BoxSlot)
	{
		BoxSlot->Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
		// Size.Value counts only under Fill; any other rule takes the child's own height.
		if (Size.SizeRule == ESlateSizeRule::Fill)
		{
			BoxSlot->FillHeight(Size.Value);
		}
		else
		{
			BoxSlot->AutoHeight();
		}
	}
}

UVerticalBoxSlot* UVerticalBox::AddChildToVerticalBox(UWidget* Content)
{
	return Cast<UVerticalBoxSlot>(AddChild(Content));
}

UClass* UVerticalBox::GetSlotClass() const
{
	return UVerticalBoxSlot::StaticClass();
}

TSharedRef<SWidget> UVerticalBox::RebuildWidget()
{
	MyVerticalBox = SNew(SVerticalBox);
	for (UPanelSlot* PanelSlot : Slots)
	{
		Cast<UVerticalBoxSlot>(PanelSlot)->BuildSlot(MyVerticalBox.ToSharedRef());
	}
	return MyVerticalBox.ToSharedRef();
}

void UVerticalBox::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyVerticalBox)
	{
		Cast<UVerticalBoxSlot>(InSlot)->BuildSlot(MyVerticalBox.ToSharedRef());
	}
}

void UVerticalBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	// The cached widget is the key for removal, so a child without one is skipped.
	if (MyVerticalBox && InSlot->Content && InSlot->Content->GetCachedWidget())
	{
		MyVerticalBox->RemoveSlot(InSlot->Content->GetCachedWidget().ToSharedRef());
	}
}
