#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Internationalization/Text.h"
#include "Misc/Optional.h"

class UCanvas;
class UFont;

// How a canvas item's colour meets what is already drawn.
enum ESimpleElementBlendMode
{
	SE_BLEND_Opaque = 0,
	SE_BLEND_Masked,
	SE_BLEND_Translucent,
	SE_BLEND_Additive,
	SE_BLEND_Modulate,
	SE_BLEND_AlphaComposite,
	SE_BLEND_AlphaHoldout,
};

// Something drawn on a canvas at a position, in a colour: set it up, then UCanvas::DrawItem.
class ENGINE_API FCanvasItem
{
public:
	explicit FCanvasItem(const FVector2D& InPosition) : Position(InPosition) {}
	virtual ~FCanvasItem() = default;

	virtual void Draw(UCanvas* InCanvas) = 0;

	void SetColor(const FLinearColor& InColor) { Color = InColor; }

	FVector2D Position;
	FLinearColor Color = FLinearColor::White;
	// Opaque items ignore their colour's alpha.
	ESimpleElementBlendMode BlendMode = SE_BLEND_Opaque;
};

// A plain rectangle.
class ENGINE_API FCanvasTileItem : public FCanvasItem
{
public:
	FCanvasTileItem(const FVector2D& InPosition, const FVector2D& InSize, const FLinearColor& InColor) : FCanvasItem(InPosition), Size(InSize)
	{
		SetColor(InColor);
	}

	virtual void Draw(UCanvas* InCanvas) override;

	FVector2D Size;
};

// A line of text with its top left at the position (or centred on it), in a widget font or a font asset.
class ENGINE_API FCanvasTextItem : public FCanvasItem
{
public:
	FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const FSlateFontInfo& InFontInfo, const FLinearColor& InColor);
	FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const UFont* InFont, const FLinearColor& InColor);

	// Measures the text as drawn, sets DrawnSize, then draws the shadow (when enabled) and the text.
	virtual void Draw(UCanvas* InCanvas) override;

	void EnableShadow(const FLinearColor& InColor, const FVector2D& InOffset = FVector2D(1.0f, 1.0f))
	{
		ShadowColor = InColor;
		ShadowOffset = InOffset;
	}
	void DisableShadow() { ShadowOffset = FVector2D::ZeroVector; }

	FText Text;
	const UFont* Font = nullptr;
	// Set by the widget-font constructor; it wins over Font.
	TOptional<FSlateFontInfo> SlateFontInfo;
	// Glyphs scale uniformly, by X.
	FVector2D Scale = FVector2D(1.0f, 1.0f);
	bool bCentreX = false;
	bool bCentreY = false;
	// No shadow while the offset is zero.
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColor = FLinearColor::Black;
	// The size the text took in the last Draw.
	FVector2D DrawnSize = FVector2D::ZeroVector;
};
