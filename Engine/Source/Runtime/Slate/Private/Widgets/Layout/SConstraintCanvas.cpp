/*
 * Places each child by anchors, given as fractions of the canvas, plus offsets. On each axis equal
 * anchors pin the child to a point, while differing anchors stretch it between two. Children are
 * arranged in ascending z-order, which is worked out afresh in each arrange pass, so slots may be
 * stored in any order.
 */
#include "Widgets/Layout/SConstraintCanvas.h"

namespace
{
	/** One axis of a slot: its start and size in the canvas. */
	void ArrangeAxis(float CanvasSize, float AnchorMin, float AnchorMax, float OffsetStart, float OffsetEnd, float Alignment,
		bool bAutoSize, float DesiredSize, float& OutPosition, float& OutSize)
	{
		const float AnchorStart = CanvasSize * AnchorMin;
		if (AnchorMin == AnchorMax)
		{
			// At a point anchor OffsetEnd is the size, and Alignment says which part of the child
			// sits on the point. Canvas 1000, anchor 0.5, offset 20, size 200 and alignment 0.5
			// give 500 + 20 - 100 = 420.
			OutSize = bAutoSize ? DesiredSize : OffsetEnd;
			OutPosition = AnchorStart + OffsetStart - OutSize * Alignment;
			return;
		}
		const float Start = AnchorStart + OffsetStart;
		// When stretched, OffsetEnd is instead a margin from the far anchor: canvas 1000, anchors
		// 0 and 1, offsets 10 and 30 give start 10, end 970 and size 960. Margins that cross give
		// size 0.
		const float End = CanvasSize * AnchorMax - OffsetEnd;
		OutSize = FMath::Max(0.f, End - Start);
		OutPosition = Start;
	}
}

void SConstraintCanvas::Construct(const FArguments& InArgs)
{
	for (FSlot* Slot : InArgs.Slots)
	{
		Children.Add(Slot);
	}
}

SConstraintCanvas::FSlot& SConstraintCanvas::AddSlot()
{
	FSlot* Slot = new FSlot();
	Children.Add(Slot);
	return *Slot;
}

FVector2D SConstraintCanvas::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	FVector2D Size(0.f, 0.f);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (!Slot.GetWidget()->GetVisibility().TakesSpace())
		{
			continue;
		}
		const FVector2D Desired = Slot.bAutoSize ? Slot.GetWidget()->GetDesiredSize() : FVector2D(Slot.OffsetAttr.Right, Slot.OffsetAttr.Bottom);
		Size = FVector2D(FMath::Max(Size.X, Desired.X + Slot.OffsetAttr.Left), FMath::Max(Size.Y, Desired.Y + Slot.OffsetAttr.Top));
	}
	return Size;
}

void SConstraintCanvas::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// Stable by z-order, so equal z keeps the slot order.
	TArray<int32> Order;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		// Insertion from the back: slots with z values 1, 0 and 1 end up in the index order 1, 0,
		// 2.
		int32 At = Order.Num();
		while (At > 0 && Children[Order[At - 1]].ZOrderValue > Children[Index].ZOrderValue)
		{
			--At;
		}
		Order.Insert(Index, At);
	}

	const FVector2D Canvas = AllottedGeometry.GetLocalSize();
	for (const int32 Index : Order)
	{
		const FSlot& Slot = Children[Index];
		const FVector2D Desired = Slot.GetWidget()->GetDesiredSize();
		FVector2D Position, Size;
		ArrangeAxis(Canvas.X, Slot.AnchorsAttr.Minimum.X, Slot.AnchorsAttr.Maximum.X, Slot.OffsetAttr.Left, Slot.OffsetAttr.Right,
			Slot.AlignmentAttr.X, Slot.bAutoSize, Desired.X, Position.X, Size.X);
		ArrangeAxis(Canvas.Y, Slot.AnchorsAttr.Minimum.Y, Slot.AnchorsAttr.Maximum.Y, Slot.OffsetAttr.Top, Slot.OffsetAttr.Bottom,
			Slot.AlignmentAttr.Y, Slot.bAutoSize, Desired.Y, Position.Y, Size.Y);
		ArrangedChildren.AddWidget(Slot.GetWidget(), AllottedGeometry.MakeChild(Position, Size));
	}
}
