/*
 * Paints a list of arranged children in order, each above the layers used by the one before, and
 * returns the highest layer reached so that the caller can continue above it. SPanel arranges its
 * children and hands them on with its style unchanged.
 */
#include "Widgets/SPanel.h"

int32 SlatePaint::PaintArrangedChildren(const FArrangedChildren& ArrangedChildren, const FPaintArgs& Args, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled)
{
	int32 MaxLayerId = LayerId;
	for (const FArrangedWidget& Child : ArrangedChildren.GetInternalArray())
	{
		// With LayerId 5 the first child paints at 6; if it returns 8, the next one starts at 9.
		// With no children the result is LayerId itself.
		const int32 ChildLayer = Child.Widget->Paint(Args, Child.Geometry, MyCullingRect, OutDrawElements, MaxLayerId + 1, InWidgetStyle, bParentEnabled);
		MaxLayerId = FMath::Max(MaxLayerId, ChildLayer);
	}
	return MaxLayerId;
}

int32 SPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	return SlatePaint::PaintArrangedChildren(Arranged, Args, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
