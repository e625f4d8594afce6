/*
 * Turns tile and text items into draw elements that are queued on a canvas, shifted by the canvas
 * origin. Text measures itself before it is queued, so that it can be centred and its size read
 * afterwards. Without a canvas nothing is added.
 */
#include "CanvasItem.h"

#include "Engine/Canvas.h"
#include "FontFace.h"

namespace
{
	EBlendMode CanvasBlendMode(ESimpleElementBlendMode Mode)
	{
		switch (Mode)
		{
		case SE_BLEND_Opaque: return BLEND_Opaque;
		case SE_BLEND_Masked: return BLEND_Masked;
		case SE_BLEND_Additive: return BLEND_Additive;
		case SE_BLEND_Modulate: return BLEND_Modulate;
		case SE_BLEND_AlphaComposite: return BLEND_AlphaComposite;
		case SE_BLEND_AlphaHoldout: return BLEND_AlphaHoldout;
		// A mode without a case above is drawn as translucent.
		default: return BLEND_Translucent;
		}
	}

	FVector2D CanvasOrigin(const UCanvas& Canvas)
	{
		return FVector2D(Canvas.OrgX, Canvas.OrgY);
	}
}

void FCanvasTileItem::Draw(UCanvas* InCanvas)
{
	if (!InCanvas)
	{
		return;
	}
	FCanvasDrawElement Element;
	Element.Kind = FCanvasDrawElement::EKind::Tile;
	Element.Position = CanvasOrigin(*InCanvas) + Position;
	Element.Size = Size;
	Element.Color = Color;
	Element.BlendMode = CanvasBlendMode(BlendMode);
	InCanvas->AddElement(Element);
}

FCanvasTextItem::FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const FSlateFontInfo& InFontInfo, const FLinearColor& InColor)
	: FCanvasItem(InPosition), Text(InText), SlateFontInfo(InFontInfo)
{
	SetColor(InColor);
	BlendMode = SE_BLEND_Translucent;
}

FCanvasTextItem::FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const UFont* InFont, const FLinearColor& InColor)
	: FCanvasItem(InPosition), Text(InText), Font(InFont)
{
	SetColor(InColor);
	BlendMode = SE_BLEND_Translucent;
}

void FCanvasTextItem::Draw(UCanvas* InCanvas)
{
	// Cleared ahead of the early return, so that text which is not drawn reports no size instead
	// of the size from an earlier call.
	DrawnSize = FVector2D::ZeroVector;
	const FString String = Text.ToString();
	// A widget font is drawn at the size widgets measure it with, a font asset at the canvas's size for it.
	const FFontFace* Face = SlateFontInfo.IsSet() ? SlateFontInfo.GetValue().GetFace() : UCanvas::GetFontFace(Font);
	const float SizePoints = SlateFontInfo.IsSet() ? SlateFontInfo.GetValue().Size : UCanvas::GetFontSizePoints(Font);
	if (!InCanvas || !Face || String.IsEmpty())
	{
		return;
	}
	DrawnSize = Face->MeasureText(String, SizePoints, Scale.X);
	// Position is the top left corner unless centring is on: text 100 wide at X 300 with bCentreX
	// starts at 250, plus the canvas origin.
	const FVector2D TopLeft = CanvasOrigin(*InCanvas) + Position
		- FVector2D(bCentreX ? DrawnSize.X * 0.5f : 0.0f, bCentreY ? DrawnSize.Y * 0.5f : 0.0f);

	FCanvasDrawElement Element;
	Element.Kind = FCanvasDrawElement::EKind::Text;
	Element.Scale = Scale;
	Element.BlendMode = CanvasBlendMode(BlendMode);
	Element.Font = Font;
	Element.FontFace = Face;
	Element.FontSizePoints = SizePoints;
	Element.Text = String;
	// The shadow is queued ahead of the text and reuses the same element, with position and color
	// overwritten afterwards. Its alpha is multiplied by the text's so that both fade together:
	// 0.5 on 0.5 gives 0.25.
	if (!ShadowOffset.IsZero())
	{
		Element.Position = TopLeft + ShadowOffset;
		Element.Color = FLinearColor(ShadowColor.R, ShadowColor.G, ShadowColor.B, ShadowColor.A * Color.A);
		InCanvas->AddElement(Element);
	}
	Element.Position = TopLeft;
	Element.Color = Color;
	InCanvas->AddElement(Element);
}
