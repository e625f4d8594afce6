/*
 * Declares a leaf widget that takes up room in a layout and draws nothing.
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** Empty room of a given size. */
class SLATE_API SSpacer : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSpacer) : _Size(FVector2D(0.f, 0.f)) {}
		SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { SpacerSize = InArgs._Size; }
	void SetSize(const TAttribute<FVector2D>& InSize) { SpacerSize = InSize; }

	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override
	{
		/* No layer is used up, so the next widget can paint on the same one. */
		return LayerId;
	}

protected:
	/* Read at each measurement, so a bound size is followed. The scale is ignored because the size
	   is in layout units. */
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override { return SpacerSize.Get(); }

	TAttribute<FVector2D> SpacerSize;
};
