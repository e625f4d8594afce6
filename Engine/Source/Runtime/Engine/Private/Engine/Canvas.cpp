#include "Engine/Canvas.h"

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
	Element.Size = ScreenSize;
	Element.Color = RenderColor;
	Element.BlendMode = BlendMode;
	Element.Texture = Tex;
	DrawList.Add(Element);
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
	return 0.0f;
}
