#include "Widgets/SPanel.h"

#include "Widgets/SCompoundWidget.h"
#include "Widgets/SLeafWidget.h"
#include "Layout/LayoutUtils.h"

int32 SlatePaint::PaintArrangedChildren(const FArrangedChildren& ArrangedChildren, const FPaintArgs& Args, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled)
{
	int32 MaxLayerId = LayerId;
	for (const FArrangedWidget& Child : ArrangedChildren.GetInternalArray())
	{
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

FChildren* SLeafWidget::GetChildren()
{
	static FNoChildren NoChildren;
	return &NoChildren;
}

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
	FWidgetStyle ContentStyle = InWidgetStyle;
	ContentStyle.BlendColorAndOpacityTint(ColorAndOpacity.Get());
	const FSlateColor Foreground = ForegroundColor.Get();
	if (Foreground.IsColorSpecified())
	{
		ContentStyle.SetForegroundColor(Foreground.GetSpecifiedColor());
	}
	return SlatePaint::PaintArrangedChildren(Arranged, Args, MyCullingRect, OutDrawElements, LayerId, ContentStyle, bParentEnabled);
}
