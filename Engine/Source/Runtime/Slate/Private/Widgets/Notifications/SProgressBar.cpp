/*
 * Draws a background and, one layer above it, either a fill whose width follows the percentage or,
 * when no percentage is set, the marquee image over the full bar. The percentage and fill colour
 * are attributes read on each paint.
 */
#include "Widgets/Notifications/SProgressBar.h"

#include "Styling/CoreStyle.h"

void SProgressBar::Construct(const FArguments& InArgs)
{
	SetStyle(InArgs._Style);
	Percent = InArgs._Percent;
	FillColorAndOpacity = InArgs._FillColorAndOpacity;
}

// Null selects the core style, so passing null later also drops a style set earlier. Construct
// relies on this for its default.
void SProgressBar::SetStyle(const FProgressBarStyle* InStyle)
{
	Style = InStyle ? *InStyle : FCoreStyle::Get().GetWidgetStyle<FProgressBarStyle>(TEXT("ProgressBar"));
}

FVector2D SProgressBar::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	return Style.BackgroundImage.ImageSize;
}

int32 SProgressBar::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const ESlateDrawEffect Effect = DrawEffectFor(bParentEnabled);
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry, &Style.BackgroundImage, Effect,
		Tint * Style.BackgroundImage.TintColor.GetColor(InWidgetStyle));

	const FLinearColor FillColor = Tint * FillColorAndOpacity.Get().GetColor(InWidgetStyle);
	const TOptional<float> Fraction = Percent.Get();
	if (!Fraction.IsSet())
	{
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry, &Style.MarqueeImage, Effect,
			FillColor * Style.MarqueeImage.TintColor.GetColor(InWidgetStyle));
		return LayerId + 1;
	}
	// NaN and out-of-range fractions must not draw outside the bar.
	const float Clamped = Fraction.GetValue() >= 0.f ? FMath::Min(Fraction.GetValue(), 1.f) : 0.f;
	// A NaN fails the >= test above and arrives here as 0, so no fill is drawn.
	if (Clamped > 0.f)
	{
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		// A fraction of 0.25 on a bar 200 wide gives a fill 50 wide, starting at the left edge.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.MakeChild(FVector2D(0.f, 0.f), FVector2D(Size.X * Clamped, Size.Y)),
			&Style.FillImage, Effect, FillColor * Style.FillImage.TintColor.GetColor(InWidgetStyle));
	}
	return LayerId + 1;
}
