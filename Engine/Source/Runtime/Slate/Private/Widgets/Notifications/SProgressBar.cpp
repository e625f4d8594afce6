#include "Widgets/Notifications/SProgressBar.h"

#include "Styling/CoreStyle.h"

void SProgressBar::Construct(const FArguments& InArgs)
{
	SetStyle(InArgs._Style);
	Percent = InArgs._Percent;
	FillColorAndOpacity = InArgs._FillColorAndOpacity;
}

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

	// NaN and out-of-range fractions must not draw outside the bar.
	const float Fraction = Percent.Get().Get(0.f);
	const float Clamped = Fraction >= 0.f ? FMath::Min(Fraction, 1.f) : 0.f;
	if (Clamped > 0.f)
	{
		const FVector2D Size = AllottedGeometry.GetLocalSize();
		const FLinearColor FillTint = Tint * FillColorAndOpacity.Get().GetColor(InWidgetStyle) * Style.FillImage.TintColor.GetColor(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.MakeChild(FVector2D(0.f, 0.f), FVector2D(Size.X * Clamped, Size.Y)),
			&Style.FillImage, Effect, FillTint);
	}
	return LayerId + 1;
}
