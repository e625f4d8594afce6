/*
 * Declares a single-child container that paints a brush behind its content. Only painting is
 * overridden here: measuring and arranging come from the compound widget base, which works from
 * the child slot. That is why the padding and alignment setters write to the slot, while the brush
 * and its tint are fields of the border.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** A brush behind one padded, aligned child. */
class SLATE_API SBorder : public SCompoundWidget
{
public:
	/* The default brush is null, and the default padding is 2 units on each side. UseForeground
	   means the colour is taken from the surrounding widget style. */
	SLATE_BEGIN_ARGS(SBorder)
		: _BorderImage(nullptr)
		, _Padding(FMargin(2.f))
		, _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _BorderBackgroundColor(FLinearColor::White)
		, _ColorAndOpacity(FLinearColor::White)
		, _ForegroundColor(FSlateColor::UseForeground())
		{}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
		SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/* The slot holds one child, so this replaces the previous one. */
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot.AttachWidget(InContent); }
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	void SetBorderImage(const TAttribute<const FSlateBrush*>& InBorderImage) { BorderImage = InBorderImage; }
	void SetBorderBackgroundColor(const TAttribute<FSlateColor>& InColor) { BorderBackgroundColor = InColor; }
	void SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.Padding(InPadding); }
	void SetHAlign(EHorizontalAlignment InHAlign) { ChildSlot.HAlign(InHAlign); }
	void SetVAlign(EVerticalAlignment InVAlign) { ChildSlot.VAlign(InVAlign); }
	void SetForegroundColor(const TAttribute<FSlateColor>& InColor) { ForegroundColor = InColor; }

protected:
	/* Returns the highest layer used, so that later drawing can be placed above the border and its
	   child. */
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
};
