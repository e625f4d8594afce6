/*
 * Declares a holder that puts a widget into the tree through a weak pointer. Its child list
 * reports one child while the widget lives and none afterwards, so code that walks the children by
 * count needs no special case.
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SWidget.h"
#include "Layout/Children.h"

/** Shows a widget without owning it: when its owner lets it go, the holder shows nothing. */
class SLATE_API SWeakWidget : public SWidget
{
public:
	SLATE_BEGIN_ARGS(SWeakWidget) {}
		SLATE_ARGUMENT(TSharedPtr<SWidget>, PossiblyNullContent)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { SetContent(InArgs._PossiblyNullContent); }

	/* Null is accepted and empties the holder. */
	void SetContent(const TSharedPtr<SWidget>& InWidget) { WeakChild.Widget = InWidget; }
	bool ChildWidgetIsValid() const { return WeakChild.Widget.IsValid(); }
	TWeakPtr<SWidget> GetChildWidget() const { return WeakChild.Widget; }

	virtual FChildren* GetChildren() override { return &WeakChild; }
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	class FWeakChild : public FChildren
	{
	public:
		virtual int32 Num() const override { return Widget.IsValid() ? 1 : 0; }
		/* Call only while Num() is 1: an expired pointer pins to null, which ToSharedRef does not
		   allow. The index is ignored, as there is at most one child. */
		virtual TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Widget.Pin().ToSharedRef(); }

		TWeakPtr<SWidget> Widget;
	};

	FWeakChild WeakChild;
};
