/*
 * Declares a leaf widget that shows text in one font and colour. Its text, look, wrapping and
 * shadow are held as attributes, so each can be a fixed value or a binding that is evaluated when
 * it is read. ComputeDesiredSize reports the size to layout and OnPaint emits the draw elements,
 * while BreakLines does the word wrapping as a static function that needs no widget.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

namespace ETextJustify
{
	enum Type : uint8
	{
		Left,
		Center,
		Right,
	};
}

/** Text in one font and colour, measured and drawn with the renderer's metrics; optionally wrapped at word breaks. */
class SLATE_API STextBlock : public SLeafWidget
{
public:
	/* Nothing wraps by default: AutoWrapText is off and a WrapTextAt of 0 sets no width. The zero
	   shadow offset also means no shadow, so a plain block paints a single text element. */
	SLATE_BEGIN_ARGS(STextBlock)
		: _TextStyle(nullptr)
		, _AutoWrapText(false)
		, _WrapTextAt(0.f)
		, _Justification(ETextJustify::Left)
		, _ShadowOffset(FVector2D(0.f, 0.f))
		, _ShadowColorAndOpacity(FLinearColor::Black)
		{}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
		SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
		SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	const FText& GetText() const { return BoundText.Get(); }
	/* Like the setters below, this replaces the whole attribute, so a plain value drops an earlier
	   binding. It only stores the value; the next tick lays out and paints with it. */
	void SetText(const TAttribute<FText>& InText) { BoundText = InText; }
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColor) { ColorAndOpacity = InColor; }
	void SetAutoWrapText(const TAttribute<bool>& InAutoWrapText) { AutoWrapText = InAutoWrapText; }
	void SetWrapTextAt(const TAttribute<float>& InWrapTextAt) { WrapTextAt = InWrapTextAt; }
	void SetJustification(const TAttribute<ETextJustify::Type>& InJustification) { Justification = InJustification; }
	void SetShadowOffset(const TAttribute<FVector2D>& InShadowOffset) { ShadowOffset = InShadowOffset; }
	void SetShadowColorAndOpacity(const TAttribute<FLinearColor>& InShadowColor) { ShadowColorAndOpacity = InShadowColor; }

	FSlateFontInfo GetFont() const { return Font.Get(); }

	/** The lines the text breaks into at WrapWidth layout units (no wrapping for 0 or less). */
	static TArray<FString> BreakLines(const FString& Text, const FSlateFontInfo& InFont, float WrapWidth, float FontScale);

	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

protected:
	/* The result is in layout units: the text is measured in pixels at the layout scale and
	   divided by that scale. */
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

private:
	/** Wrap width: WrapTextAt when set, else the width this block was last given when wrapping automatically. */
	float GetWrapWidth() const;

	TAttribute<FText> BoundText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<bool> AutoWrapText;
	TAttribute<float> WrapTextAt;
	TAttribute<ETextJustify::Type> Justification;
	TAttribute<FVector2D> ShadowOffset;
	TAttribute<FLinearColor> ShadowColorAndOpacity;
	float LayoutScale = 1.f;
};
