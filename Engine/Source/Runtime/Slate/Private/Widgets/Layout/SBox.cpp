/*
 * Wraps one child and lets the caller force or limit the desired size on each axis.
 * ComputeDesiredSize measures the child plus padding and passes each axis through ResolveDesired.
 * OnArrangeChildren does not consult those limits; it aligns the child within whatever space the
 * parent allotted.
 */
#include "Widgets/Layout/SBox.h"

#include "Layout/LayoutUtils.h"

namespace
{
	// An override wins outright and skips both limits. Otherwise the maximum is applied last, so
	// it beats a larger minimum: content 50 with minimum 80 and maximum 60 becomes 80, then 60.
	float ResolveDesired(float ContentSize, const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max)
	{
		if (Override.IsSet())
		{
			return Override.Get();
		}
		float Size = ContentSize;
		if (Min.IsSet())
		{
			Size = FMath::Max(Size, Min.Get());
		}
		if (Max.IsSet())
		{
			Size = FMath::Min(Size, Max.Get());
		}
		return Size;
	}
}

void SBox::Construct(const FArguments& InArgs)
{
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	MinDesiredHeight = InArgs._MinDesiredHeight;
	MaxDesiredWidth = InArgs._MaxDesiredWidth;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

FVector2D SBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	// A child that takes no space loses its padding too, yet an override or minimum still applies
	// to the zero size.
	const FVector2D Content = Child->GetVisibility().TakesSpace() ? Child->GetDesiredSize() + ChildSlot.SlotPadding.Get().GetDesiredSize() : FVector2D(0.f, 0.f);
	return FVector2D(ResolveDesired(Content.X, WidthOverride.Get(), MinDesiredWidth.Get(), MaxDesiredWidth.Get()),
		ResolveDesired(Content.Y, HeightOverride.Get(), MinDesiredHeight.Get(), MaxDesiredHeight.Get()));
}

void SBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const FMargin Padding = ChildSlot.SlotPadding.Get();
	const FVector2D Desired = Child->GetDesiredSize();
	const FAlignmentArrangeResult X = SlateLayout::AlignHorizontally(AllottedGeometry.GetLocalSize().X, Desired.X, Padding, ChildSlot.HAlignment);
	const FAlignmentArrangeResult Y = SlateLayout::AlignVertically(AllottedGeometry.GetLocalSize().Y, Desired.Y, Padding, ChildSlot.VAlignment);
	ArrangedChildren.AddWidget(Child, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size)));
}
