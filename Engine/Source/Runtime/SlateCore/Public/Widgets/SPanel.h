#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

/** A widget with any number of children that paints them in order, each a layer above the previous. */
class SLATECORE_API SPanel : public SWidget
{
protected:
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
};

namespace SlatePaint
{
	/** Paints arranged children in order; each child starts above the highest layer its predecessor used. */
	SLATECORE_API int32 PaintArrangedChildren(const FArrangedChildren& ArrangedChildren, const FPaintArgs& Args, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled);
}
