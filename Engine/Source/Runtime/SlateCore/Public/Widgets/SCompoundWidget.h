/*
 * Gives a widget a single ChildSlot and bases its child list, arrangement, desired size and
 * painting on overrides shared by derived classes. A derived class normally fills ChildSlot in its
 * Construct.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Styling/SlateColor.h"
#include "Widgets/SWidget.h"

/** A widget made of one child slot, usually a tree built in Construct. */
class SLATECORE_API SCompoundWidget : public SWidget
{
public:
	/* Points at a member, so the result is valid only while this widget lives and must not be
	   deleted. */
	virtual FChildren* GetChildren() override { return &ChildSlot; }
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

	void SetColorAndOpacity(const TAttribute<FLinearColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

	FSimpleSlot ChildSlot;
	/* White is the neutral value, since FWidgetStyle blends tints by multiplying. */
	TAttribute<FLinearColor> ColorAndOpacity = FLinearColor::White;
	TAttribute<FSlateColor> ForegroundColor = FSlateColor::UseForeground();
};
