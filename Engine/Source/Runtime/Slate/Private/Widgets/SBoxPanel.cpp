/*
 * Lays children out in a row or a column, depending on Orientation. The desired size is the sum
 * along that axis and the maximum across it. Arranging takes two passes: the first totals the
 * fixed space and the fill weights, the second shares out what is left and advances a running
 * offset. Both must skip the same slots, or the shares would not add up to the free space.
 */
#include "Widgets/SBoxPanel.h"

#include "Layout/LayoutUtils.h"

namespace
{
	float Along(const FVector2D& V, EOrientation Orientation) { return Orientation == Orient_Horizontal ? V.X : V.Y; }
	float Across(const FVector2D& V, EOrientation Orientation) { return Orientation == Orient_Horizontal ? V.Y : V.X; }
}

SBoxPanel::FSlot& SBoxPanel::AddSlot()
{
	FSlot* Slot = new FSlot();
	Children.Add(Slot);
	return *Slot;
}

void SBoxPanel::TakeSlots(const TArray<FSlot*>& Slots)
{
	for (FSlot* Slot : Slots)
	{
		Children.Add(Slot);
	}
}

FVector2D SBoxPanel::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	float SumAlong = 0.f;
	float MaxAcross = 0.f;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (!Slot.GetWidget()->GetVisibility().TakesSpace())
		{
			continue;
		}
		// A fill slot counts here with its child's desired size, although arranging sizes that
		// slot by weight.
		const FVector2D Size = Slot.GetWidget()->GetDesiredSize() + Slot.SlotPadding.Get().GetDesiredSize();
		SumAlong += Along(Size, Orientation);
		MaxAcross = FMath::Max(MaxAcross, Across(Size, Orientation));
	}
	return Orientation == Orient_Horizontal ? FVector2D(SumAlong, MaxAcross) : FVector2D(MaxAcross, SumAlong);
}

void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	float FixedSpace = 0.f;
	float FillTotal = 0.f;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		if (!Slot.GetWidget()->GetVisibility().TakesSpace())
		{
			continue;
		}
		// Padding is fixed even for fill slots, so the weights share only the space for content.
		FixedSpace += Slot.SlotPadding.Get().GetTotalSpaceAlong(Orientation);
		if (Slot.bFill)
		{
			FillTotal += Slot.FillValue;
		}
		else
		{
			FixedSpace += Along(Slot.GetWidget()->GetDesiredSize(), Orientation);
		}
	}
	// Clamped so that an overfull panel gives fill slots no content space instead of a negative
	// amount; the fixed slots keep their size and run past the end.
	const float FreeSpace = FMath::Max(0.f, Along(Allotted, Orientation) - FixedSpace);

	float Offset = 0.f;
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FSlot& Slot = Children[Index];
		const TSharedRef<SWidget>& Widget = Slot.GetWidget();
		if (!Widget->GetVisibility().TakesSpace())
		{
			continue;
		}
		const FMargin Padding = Slot.SlotPadding.Get();
		const FVector2D Desired = Widget->GetDesiredSize();
		// With 300 allotted, 60 fixed and weights 1 and 2, FreeSpace is 240 and the slots get 80
		// and 160. The check avoids dividing by a zero weight total.
		const float ContentAlong = Slot.bFill ? (FillTotal > 0.f ? FreeSpace * Slot.FillValue / FillTotal : 0.f) : Along(Desired, Orientation);
		const float SlotAlong = ContentAlong + Padding.GetTotalSpaceAlong(Orientation);

		FAlignmentArrangeResult X, Y;
		if (Orientation == Orient_Horizontal)
		{
			X = SlateLayout::AlignHorizontally(SlotAlong, Desired.X, Padding, Slot.HAlignment);
			Y = SlateLayout::AlignVertically(Allotted.Y, Desired.Y, Padding, Slot.VAlignment);
			// Alignment is relative to the slot, so the slot's start is added afterwards.
			X.Offset += Offset;
		}
		else
		{
			X = SlateLayout::AlignHorizontally(Allotted.X, Desired.X, Padding, Slot.HAlignment);
			Y = SlateLayout::AlignVertically(SlotAlong, Desired.Y, Padding, Slot.VAlignment);
			Y.Offset += Offset;
		}
		ArrangedChildren.AddWidget(Widget, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
		Offset += SlotAlong;
	}
}
