#include "CanvasDrawListBuilder.h"

#include "CanvasDrawList.h"
#include "Engine/Canvas.h"
#include "FontFace.h"
#include "RenderTextureCache.h"

void BuildCanvasDrawList(const UCanvas& Canvas, FRenderTextureCache& Textures, FCanvasDrawList& OutDrawList)
{
	OutDrawList = FCanvasDrawList(FIntPoint(Canvas.SizeX, Canvas.SizeY));
	for (const FCanvasDrawElement& Element : Canvas.GetDrawList())
	{
		if (Element.Kind == FCanvasDrawElement::EKind::Text)
		{
			// The same face, size and scale that UCanvas::TextSize measures with.
			if (const FFontFace* Face = UCanvas::GetFontFace(Element.Font))
			{
				OutDrawList.AddText(*Face, Element.Text, UCanvas::GetFontSizePoints(Element.Font), Element.Scale.X, Element.Position, Element.Color);
			}
			continue;
		}
		FLinearColor Color = Element.Color;
		if (Element.BlendMode == BLEND_Opaque)
		{
			Color.A = 1.0f;
		}
		OutDrawList.AddTile(Element.Position, Element.Size, Color, Textures.GetTexture(Element.Texture), Element.UV0, Element.UV1);
	}
}
