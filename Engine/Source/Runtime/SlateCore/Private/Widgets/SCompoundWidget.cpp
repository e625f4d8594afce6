/*
 * Lays out and paints a widget that has one child slot. Measuring adds the slot's padding to the
 * child's desired size, arranging aligns the child within the allotted room, and painting passes a
 * tinted copy of the style down to the child. Arranging reads the desired size the child stored in
 * its last SlatePrepass, so the prepass has to come first.
 */
#include "Widgets/SCompoundWidget.h"

#include "Layout/LayoutUtils.h"
#include "Widgets/SPanel.h"

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const FMargin Padding = ChildSlot.SlotPadding.Get();
	const FVector2D ChildDesired = Child->GetDesiredSize();
	const FAlignmentArrangeResult X = SlateLayout::AlignHorizontally(AllottedGeometry.GetLocalSize().X, ChildDesired.X, Padding, ChildSlot.HAlignment);
	const FAlignmentArrangeResult Y = SlateLayout::AlignVertically(AllottedGeometry.GetLocalSize().Y, ChildDesired.Y, Padding, ChildSlot.VAlignment);
	ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
}

FVector2D SCompoundWidget::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	// Padding goes away together with a child that takes no space. Otherwise a 100 x 20 child with
	// a uniform padding of 4 asks for 108 x 28.
	if (!Child->GetVisibility().TakesSpace())
	{
		return FVector2D(0.f, 0.f);
	}
	return Child->GetDesiredSize() + ChildSlot.SlotPadding.Get().GetDesiredSize();
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren Arranged;
	ArrangeChildren(AllottedGeometry, Arranged);
	// The incoming style is const and belongs to the caller, so the tint and foreground go into a
	// copy that only this widget's content sees.
	FWidgetStyle ContentStyle = InWidgetStyle;
	ContentStyle.BlendColorAndOpacityTint(ColorAndOpacity.Get());
	const FSlateColor Foreground = ForegroundColor.Get();
	// An unspecified foreground leaves the inherited one in place.
	if (Foreground.IsColorSpecified())
	{
		ContentStyle.SetForegroundColor(Foreground.GetSpecifiedColor());
	}
	return SlatePaint::PaintArrangedChildren(Arranged, Args, MyCullingRect, OutDrawElements, LayerId, ContentStyle, bParentEnabled);
}
