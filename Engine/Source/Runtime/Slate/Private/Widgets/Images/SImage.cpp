/*
 * Draws a single brush over the widget's whole area and asks layout for the brush's own image
 * size.
 */
#include "Widgets/Images/SImage.h"

void SImage::Construct(const FArguments& InArgs)
{
	Image = InArgs._Image;
	ImageColor = InArgs._ColorAndOpacity;
}

FVector2D SImage::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const FSlateBrush* Brush = Image.Get();
	return Brush ? Brush->ImageSize : FVector2D(0.f, 0.f);
}

int32 SImage::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (const FSlateBrush* Brush = Image.Get())
	{
		// The three colours multiply per channel, so an inherited alpha of 0.5 and an image alpha
		// of 0.5 with an opaque brush draw at 0.25.
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * ImageColor.Get().GetColor(InWidgetStyle) * Brush->TintColor.GetColor(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry, Brush, DrawEffectFor(bParentEnabled), Tint);
	}
	return LayerId;
}
