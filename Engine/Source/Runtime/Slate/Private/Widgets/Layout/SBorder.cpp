/*
 * Paints a background brush and then its single child one layer above it.
 */
#include "Widgets/Layout/SBorder.h"

#include "Styling/CoreStyle.h"

void SBorder::Construct(const FArguments& InArgs)
{
	// The attribute is evaluated once here: if it is unset or yields null now, the default brush
	// replaces the attribute itself. One that turns null later is kept, and OnPaint then skips the
	// box.
	BorderImage = InArgs._BorderImage.IsSet() && InArgs._BorderImage.Get() ? InArgs._BorderImage : TAttribute<const FSlateBrush*>(FCoreStyle::Get().GetBrush(TEXT("Border")));
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ForegroundColor = InArgs._ForegroundColor;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (const FSlateBrush* Brush = BorderImage.Get())
	{
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * BorderBackgroundColor.Get().GetColor(InWidgetStyle) * Brush->TintColor.GetColor(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry, Brush, DrawEffectFor(bParentEnabled), Tint);
	}
	// The content goes to LayerId + 1 even when no box was drawn.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}
