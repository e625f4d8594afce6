/*
 * Builds a Slate box from the panel's slots and keeps it in step as children come and go.
 * RebuildWidget gets the box from the virtual MakeBox, then has each slot add itself through
 * BuildSlot. Children added later take the same BuildSlot path, while removal looks the box slot
 * up by the child's cached widget.
 */
#include "Components/BoxPanel.h"

void UBoxPanelSlot::BuildSlot(TSharedRef<SBoxPanel> InBox)
{
	BoxSlot = &InBox->AddSlot();
	BoxSlot->AttachWidget(Content ? Content->TakeWidget() : SNullWidget::NullWidget);
	// BoxSlot has to be set by now, as SynchronizeProperties returns early on null.
	SynchronizeProperties();
}

void UBoxPanelSlot::SynchronizeProperties()
{
	if (!BoxSlot)
	{
		return;
	}
	BoxSlot->Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
	// Width and height rules are one rule along the box's direction.
	if (Size.SizeRule == ESlateSizeRule::Fill)
	{
		BoxSlot->FillHeight(Size.Value);
	}
	else
	{
		BoxSlot->AutoHeight();
	}
}

TSharedRef<SBoxPanel> UBoxPanelWidget::MakeBox() const
{
	return SNew(SVerticalBox);
}

TSharedRef<SWidget> UBoxPanelWidget::RebuildWidget()
{
	MyBox = MakeBox();
	for (UPanelSlot* PanelSlot : Slots)
	{
		Cast<UBoxPanelSlot>(PanelSlot)->BuildSlot(MyBox.ToSharedRef());
	}
	return MyBox.ToSharedRef();
}

void UBoxPanelWidget::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyBox)
	{
		Cast<UBoxPanelSlot>(InSlot)->BuildSlot(MyBox.ToSharedRef());
	}
}

void UBoxPanelWidget::OnSlotRemoved(UPanelSlot* InSlot)
{
	if (MyBox && InSlot->Content && InSlot->Content->GetCachedWidget())
	{
		MyBox->RemoveSlot(InSlot->Content->GetCachedWidget().ToSharedRef());
	}
}

TSharedRef<SBoxPanel> UVerticalBox::MakeBox() const
{
	return SNew(SVerticalBox);
}

TSharedRef<SBoxPanel> UHorizontalBox::MakeBox() const
{
	return SNew(SHorizontalBox);
}
