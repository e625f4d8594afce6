/*
 * Declares a leaf widget that shows a fraction as a partly filled bar. The fraction and the fill
 * tint are attributes, so they can be bound to changing values, while the style is held by value
 * and replaced through SetStyle.
 */
#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** A bar filled from the left by a fraction in [0, 1]. */
class SLATE_API SProgressBar : public SLeafWidget
{
public:
	/* The default is a set value of 0, an empty bar, and not an unset optional. */
	SLATE_BEGIN_ARGS(SProgressBar)
		: _Style(nullptr)
		, _Percent(TOptional<float>(0.f))
		, _FillColorAndOpacity(FLinearColor::White)
		{}
		SLATE_STYLE_ARGUMENT(FProgressBarStyle, Style)
		SLATE_ATTRIBUTE(TOptional<float>, Percent)
		SLATE_ATTRIBUTE(FSlateColor, FillColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetPercent(const TAttribute<TOptional<float>>& InPercent) { Percent = InPercent; }
	void SetFillColorAndOpacity(const TAttribute<FSlateColor>& InColor) { FillColorAndOpacity = InColor; }
	void SetStyle(const FProgressBarStyle* InStyle);

	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
	FProgressBarStyle Style;
	/* The attribute may yield an unset optional, which differs from 0, so test it before reading
	   the number. */
	TAttribute<TOptional<float>> Percent;
	TAttribute<FSlateColor> FillColorAndOpacity;
};
