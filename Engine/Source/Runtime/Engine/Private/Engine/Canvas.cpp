/*
 * Collects draw calls as elements in DrawList instead of putting pixels on a screen. Init starts a
 * frame by setting the size and emptying the list, after which tiles and text are appended in call
 * order, shifted by OrgX and OrgY. Canvas items draw themselves by calling back with this canvas.
 * Text is measured with the font's face and point size, both of which have fallbacks for a null
 * font.
 */
#include "Engine/Canvas.h"

#include "CanvasItem.h"
#include "Engine/Font.h"
#include "FontFace.h"

void UCanvas::Init(int32 InSizeX, int32 InSizeY)
{
	SizeX = InSizeX;
	SizeY = InSizeY;
	ClipX = float(InSizeX);
	ClipY = float(InSizeY);
	OrgX = 0.0f;
	OrgY = 0.0f;
	DrawList.Reset();
}

void UCanvas::DrawTile(const UTexture* Tex, float X, float Y, float XL, float YL, float U, float V, float UL, float VL, EBlendMode BlendMode)
{
	FCanvasDrawElement Element;
	Element.Kind = FCanvasDrawElement::EKind::Tile;
	Element.Position = FVector2D(OrgX + X, OrgY + Y);
	Element.Size = FVector2D(XL, YL);
	Element.UV0 = FVector2D(U, V);
	// UL and VL are extents, while the element stores corners: U 0.25 with UL 0.5 gives a right
	// edge of 0.75.
	Element.UV1 = FVector2D(U + UL, V + VL);
	Element.Color = FLinearColor(DrawColor);
	Element.BlendMode = BlendMode;
	Element.Texture = Tex;
	DrawList.Add(Element);
}

void UCanvas::K2_DrawTile(const UTexture* Tex, FVector2D ScreenPosition, FVector2D ScreenSize, FLinearColor RenderColor, EBlendMode BlendMode)
{
	FCanvasDrawElement Element;
	Element.Kind = FCanvasDrawElement::EKind::Tile;
	Element.Position = FVector2D(OrgX + ScreenPosition.X, OrgY + ScreenPosition.Y);
	// The UV corners are not set here, so the element keeps its default ones.
	Element.Size = ScreenSize;
	Element.Color = RenderColor;
	Element.BlendMode = BlendMode;
	Element.Texture = Tex;
	DrawList.Add(Element);
}

void UCanvas::DrawItem(FCanvasItem& Item)
{
	Item.Draw(this);
}

void UCanvas::DrawItem(FCanvasItem& Item, const FVector2D& InPosition)
{
	// The position is written into the caller's item and stays there after the call.
	Item.Position = InPosition;
	Item.Draw(this);
}

float UCanvas::DrawText(const UFont* InFont, const FString& InText, float X, float Y, float XScale, float YScale)
{
	FCanvasDrawElement Element;
	Element.Kind = FCanvasDrawElement::EKind::Text;
	Element.Position = FVector2D(OrgX + X, OrgY + Y);
	Element.Scale = FVector2D(XScale, YScale);
	Element.Color = FLinearColor(DrawColor);
	Element.Font = InFont;
	Element.Text = InText;
	DrawList.Add(Element);
	float XL = 0.0f;
	float YL = 0.0f;
	// The measured height is returned so that a caller can move down to the next line; the width
	// is discarded.
	TextSize(InFont, InText, XL, YL, XScale, YScale);
	return YL;
}

void UCanvas::TextSize(const UFont* InFont, const FString& InText, float& XL, float& YL, float ScaleX, float ScaleY) const
{
	XL = 0.0f;
	YL = 0.0f;
	if (const FFontFace* Face = GetFontFace(InFont))
	{
		const FVector2D Size = Face->MeasureText(InText, GetFontSizePoints(InFont), ScaleX);
		XL = Size.X;
		YL = Size.Y;
	}
}

const FFontFace* UCanvas::GetFontFace(const UFont* Font)
{
	const FString Filename = Font ? Font->GetTypefaceFilename(FName(TEXT("Regular"))) : FString();
	// A font without a regular typeface file, or whose file has no face, falls through to the
	// default face.
	if (const FFontFace* Face = Filename.IsEmpty() ? nullptr : FFontFace::Find(Filename))
	{
		return Face;
	}
	return FFontFace::GetDefault(false);
}

float UCanvas::GetFontSizePoints(const UFont* Font)
{
	return float(Font ? Font->LegacyFontSize : UFont::StaticClass()->GetDefaultObject<UFont>()->LegacyFontSize);
}
