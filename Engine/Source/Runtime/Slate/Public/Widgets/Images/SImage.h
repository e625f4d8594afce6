/*
 * Declares a leaf widget that keeps a brush pointer and a tint as attributes, so each may be a
 * fixed value or a binding that is asked again whenever it is read.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** A brush at its image size. */
class SLATE_API SImage : public SLeafWidget
{
public:
	/* Without an Image argument the brush is null, so sizing and painting both have to allow for
	   null. */
	SLATE_BEGIN_ARGS(SImage) : _Image(nullptr), _ColorAndOpacity(FLinearColor::White) {}
		SLATE_ATTRIBUTE(const FSlateBrush*, Image)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	void SetImage(const TAttribute<const FSlateBrush*>& InImage) { Image = InImage; }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColor) { ImageColor = InColor; }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

	/* The pointer does not own the brush, which must outlive its use here. */
	TAttribute<const FSlateBrush*> Image;
	TAttribute<FSlateColor> ImageColor;
};
