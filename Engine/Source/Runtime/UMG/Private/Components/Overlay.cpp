/*
 * Stacks children in an SOverlay, adding one overlay slot per panel slot in Slots order.
 * RebuildWidget and later additions share BuildSlot, which attaches the child's widget and then
 * pushes padding and alignment.
 */
#include "Components/Overlay.h"

void UOverlaySlot::BuildSlot(TSharedRef<SOverlay> InOverlay)
{
	OverlaySlot = &InOverlay->AddSlot();
	OverlaySlot->AttachWidget(Content ? Content->TakeWidget() : SNullWidget::NullWidget);
	SynchronizeProperties();
}

void UOverlaySlot::SynchronizeProperties()
{
	if (OverlaySlot)
	{
		OverlaySlot->Padding(Padding).HAlign(HorizontalAlignment).VAlign(VerticalAlignment);
	}
}

TSharedRef<SWidget> UOverlay::RebuildWidget()
{
	MyOverlay = SNew(SOverlay);
	for (UPanelSlot* PanelSlot : Slots)
	{
		Cast<UOverlaySlot>(PanelSlot)->BuildSlot(MyOverlay.ToSharedRef());
	}
	return MyOverlay.ToSharedRef();
}

void UOverlay::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyOverlay)
	{
		Cast<UOverlaySlot>(InSlot)->BuildSlot(MyOverlay.ToSharedRef());
	}
}

void UOverlay::OnSlotRemoved(UPanelSlot* InSlot)
{
	// A child whose widget was never built, or is gone, has nothing to look up.
	if (MyOverlay && InSlot->Content && InSlot->Content->GetCachedWidget())
	{
		MyOverlay->RemoveSlot(InSlot->Content->GetCachedWidget().ToSharedRef());
	}
}
