/*
 * Places children on an SConstraintCanvas by anchors, offsets and pivot. Slots may exist before
 * the canvas does; RebuildWidget walks them in order and BuildSlot attaches each child, then
 * pushes its settings. Once the canvas exists, adding or removing a child changes it directly.
 */
#include "Components/CanvasPanel.h"

#include "Components/CanvasPanelSlot.h"

void UCanvasPanelSlot::BuildSlot(TSharedRef<SConstraintCanvas> Canvas)
{
	CanvasSlot = &Canvas->AddSlot();
	CanvasSlot->AttachWidget(Content ? Content->TakeWidget() : SNullWidget::NullWidget);
	SynchronizeProperties();
}

void UCanvasPanelSlot::SynchronizeProperties()
{
	if (CanvasSlot)
	{
		CanvasSlot->Anchors(Anchors).Alignment(Alignment).Offset(Offsets).AutoSize(bAutoSize).ZOrder(float(ZOrder));
	}
}

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content)
{
	return Cast<UCanvasPanelSlot>(AddChild(Content));
}

UClass* UCanvasPanel::GetSlotClass() const
{
	return UCanvasPanelSlot::StaticClass();
}

TSharedRef<SWidget> UCanvasPanel::RebuildWidget()
{
	MyCanvas = SNew(SConstraintCanvas);
	for (UPanelSlot* PanelSlot : Slots)
	{
		Cast<UCanvasPanelSlot>(PanelSlot)->BuildSlot(MyCanvas.ToSharedRef());
	}
	return MyCanvas.ToSharedRef();
}

void UCanvasPanel::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyCanvas)
	{
		Cast<UCanvasPanelSlot>(InSlot)->BuildSlot(MyCanvas.ToSharedRef());
	}
}

void UCanvasPanel::OnSlotRemoved(UPanelSlot* InSlot)
{
	// Content is still set here because RemoveChild clears it only after this hook.
	if (MyCanvas && InSlot->Content && InSlot->Content->GetCachedWidget())
	{
		MyCanvas->RemoveSlot(InSlot->Content->GetCachedWidget().ToSharedRef());
	}
}
