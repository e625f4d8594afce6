/*
 * Shows a child without keeping it alive: layout pins the weak pointer for the length of each
 * call, and once the child is gone the size is zero and nothing is arranged.
 */
#include "Widgets/SWeakWidget.h"

#include "Widgets/SPanel.h"

FVector2D SWeakWidget::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const TSharedPtr<SWidget> Child = WeakChild.Widget.Pin();
	return Child && Child->GetVisibility().TakesSpace() ? Child->GetDesiredSize() : FVector2D(0.f, 0.f);
}

void SWeakWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	if (const TSharedPtr<SWidget> Child = WeakChild.Widget.Pin())
	{
		ArrangedChildren.AddWidget(Child.ToSharedRef(), AllottedGeometry.MakeChild(FVector2D(0.f, 0.f), AllottedGeometry.GetLocalSize()));
	}
}

int32 SWeakWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Arranging again here leaves out a child that was destroyed after the last layout.
	FArrangedChildren Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	return SlatePaint::PaintArrangedChildren(Arranged, Args, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
