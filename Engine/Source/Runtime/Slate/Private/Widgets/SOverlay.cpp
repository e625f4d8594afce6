/*
 * Stacks children in the same area, each aligned within the full allotted space. Children is kept
 * sorted by ascending ZOrder, which AddSlot relies on for its insertion and which sets the order
 * of arranging. The desired size is the largest padded child on each axis.
 */
#include "Widgets/SOverlay.h"

#include "Layout/LayoutUtils.h"

void SOverlay::Construct(const FArguments& InArgs)
{
	for (FOverlaySlot* Slot : InArgs.Slots)
	{
		// Numbering by position makes the list start out sorted.
		Slot->ZOrder = Children.Num();
		Children.Add(Slot);
	}
}

SOverlay::FOverlaySlot& SOverlay::AddSlot(int32 ZOrder)
{
	FOverlaySlot* Slot = new FOverlaySlot();
	if (ZOrder == INDEX_NONE)
	{
		// The last slot has the highest ZOrder, so one more puts the new slot at the end.
		ZOrder = Children.Num() > 0 ? Children[Children.Num() - 1].ZOrder + 1 : 0;
	}
	Slot->ZOrder = ZOrder;
	int32 Index = Children.Num();
	// Walks back past strictly larger values: adding 5 to 0 and 10 inserts at index 1, and an
	// equal ZOrder goes after the existing slots.
	while (Index > 0 && Children[Index - 1].ZOrder > ZOrder)
	{
		--Index;
	}
	Children.Insert(Slot, Index);
	return *Slot;
}

FVector2D SOverlay::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	FVector2D MaxSize(0.f, 0.f);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		if (Slot.GetWidget()->GetVisibility().TakesSpace())
		{
			const FVector2D Size = Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.Get().GetDesiredSize();
			MaxSize = FVector2D(FMath::Max(MaxSize.X, Size.X), FMath::Max(MaxSize.Y, Size.Y));
		}
	}
	return MaxSize;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		const FMargin Padding = Slot.SlotPadding.Get();
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		const FAlignmentArrangeResult X = SlateLayout::AlignHorizontally(AllottedGeometry.GetLocalSize().X, Desired.X, Padding, Slot.HAlignment);
		const FAlignmentArrangeResult Y = SlateLayout::AlignVertically(AllottedGeometry.GetLocalSize().Y, Desired.Y, Padding, Slot.VAlignment);
		ArrangedChildren.AddWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
	}
}
