#include "CanvasDrawListBuilder.h"

#include "CanvasDrawList.h"
#include "Engine/Canvas.h"
#include "Engine/Font.h"
#include "Engine/Texture.h"
#include "FontFace.h"
#include "RenderTextureCache.h"

void BuildCanvasDrawList(const UCanvas& Canvas, FRenderTextureCache& Textures, FCanvasDrawList& OutDrawList)
{
	OutDrawList = FCanvasDrawList(FIntPoint(Canvas.SizeX, Canvas.SizeY));
	for (const FCanvasDrawElement& Element : Canvas.GetDrawList())
	{
		// The list outlives the HUD's drawing by a garbage collection: an asset collected since reads as none.
		const UFont* Font = IsValid(Element.Font) ? Element.Font : nullptr;
		const UTexture* Texture = IsValid(Element.Texture) ? Element.Texture : nullptr;
		if (Element.Kind == FCanvasDrawElement::EKind::Text)
		{
			// The same face, size and scale that UCanvas::TextSize (or, for a widget font, the widgets) measure with.
			const FFontFace* Face = Element.FontFace ? Element.FontFace : UCanvas::GetFontFace(Font);
			const float SizePoints = Element.FontFace ? Element.FontSizePoints : UCanvas::GetFontSizePoints(Font);
			if (Face)
			{
				OutDrawList.AddText(*Face, Element.Text, SizePoints, Element.Scale.X, Element.Position, Element.Color);
			}
			continue;
		}
		FLinearColor Color = Element.Color;
		if (Element.BlendMode == BLEND_Opaque)
		{
			Color.A = 1.0f;
		}
		OutDrawList.AddTile(Element.Position, Element.Size, Color, Textures.GetTexture(Texture), Element.UV0, Element.UV1);
	}
}
