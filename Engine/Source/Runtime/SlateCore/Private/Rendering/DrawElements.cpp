/*
 * Collects what widgets paint and later turns it into canvas geometry. The Make functions convert
 * a widget's geometry to absolute pixels and add one element, or none when there is nothing to
 * show. AppendToCanvas then sorts the elements by layer and sends them to the draw list. Since
 * drawing happens later, elements carry their own text, font and points.
 */
#include "Rendering/DrawElements.h"

#include "CanvasDrawList.h"
#include "FontFace.h"
#include "Styling/SlateBrush.h"
#include <algorithm>

namespace
{
	// Disabled content keeps its colour but only 45% of its alpha, so 0.8 becomes 0.36.
	FLinearColor ApplyEffects(FLinearColor Tint, ESlateDrawEffect DrawEffects)
	{
		if (DrawEffects == ESlateDrawEffect::DisabledEffect)
		{
			Tint.A *= 0.45f;
		}
		return Tint;
	}
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FGeometry& PaintGeometry,
	const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	// Callers can pass a null or undrawn brush without testing it first.
	if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	FSlateDrawElement Element;
	Element.Type = EElementType::Box;
	Element.Layer = InLayer;
	Element.Position = PaintGeometry.GetAbsolutePosition();
	Element.Size = PaintGeometry.GetAbsoluteSize();
	Element.Scale = PaintGeometry.Scale;
	// The brush's own tint isn't read here, so a caller who wants it must have put it into InTint.
	Element.Tint = ApplyEffects(InTint, InDrawEffects);
	Element.Resource = InBrush->GetResourceObject();
	ElementList.AddElement(MoveTemp(Element));
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FGeometry& PaintGeometry,
	const FString& InText, const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (InText.IsEmpty())
	{
		return;
	}
	FSlateDrawElement Element;
	Element.Type = EElementType::Text;
	Element.Layer = InLayer;
	Element.Position = PaintGeometry.GetAbsolutePosition();
	Element.Size = PaintGeometry.GetAbsoluteSize();
	// The font size stays unscaled in the element; AppendToCanvas passes it to AddText together
	// with this scale.
	Element.Scale = PaintGeometry.Scale;
	Element.Tint = ApplyEffects(InTint, InDrawEffects);
	Element.Text = InText;
	Element.Font = InFontInfo;
	ElementList.AddElement(MoveTemp(Element));
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& ElementList, int32 InLayer, const FGeometry& PaintGeometry,
	const TArray<FVector2D>& InPoints, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint, bool bAntialias, float Thickness)
{
	// A single point makes no segment.
	if (InPoints.Num() < 2)
	{
		return;
	}
	FSlateDrawElement Element;
	Element.Type = EElementType::Lines;
	Element.Layer = InLayer;
	Element.Position = PaintGeometry.GetAbsolutePosition();
	Element.Scale = PaintGeometry.Scale;
	Element.Tint = ApplyEffects(InTint, InDrawEffects);
	for (const FVector2D& Point : InPoints)
	{
		// Points are stored in absolute pixels, so AppendToCanvas uses them as they are and
		// doesn't add Position.
		Element.Points.Add(PaintGeometry.LocalToAbsolute(Point));
	}
	// Thickness is given in layout units: 2 at scale 1.5 draws 3 pixels wide.
	Element.Thickness = Thickness * PaintGeometry.Scale;
	ElementList.AddElement(MoveTemp(Element));
}

void FSlateWindowElementList::AppendToCanvas(FCanvasDrawList& DrawList, const TFunction<int32(const UObject*)>& ResolveTexture) const
{
	// Sorting pointers leaves the element list in the order it was painted and avoids moving whole
	// elements with their strings and arrays.
	TArray<const FSlateDrawElement*> Ordered;
	Ordered.Reserve(Elements.Num());
	for (const FSlateDrawElement& Element : Elements)
	{
		Ordered.Add(&Element);
	}
	// The sort must be stable: elements on the same layer keep the order they were added in, so a
	// later one still covers an earlier one.
	std::stable_sort(Ordered.GetData(), Ordered.GetData() + Ordered.Num(),
		[](const FSlateDrawElement* A, const FSlateDrawElement* B) { return A->Layer < B->Layer; });

	for (const FSlateDrawElement* Element : Ordered)
	{
		if (Element->Tint.A <= 0.f)
		{
			continue;
		}
		switch (Element->Type)
		{
		case FSlateDrawElement::EElementType::Box:
			// Without a resource or a resolver the tile uses the white texture and shows as a flat
			// area of its tint.
			DrawList.AddTile(Element->Position, Element->Size, Element->Tint,
				Element->Resource && ResolveTexture ? ResolveTexture(Element->Resource) : CanvasTexture::White);
			break;
		case FSlateDrawElement::EElementType::Text:
			if (const FFontFace* Face = Element->Font.GetFace())
			{
				DrawList.AddText(*Face, Element->Text, Element->Font.Size, Element->Scale, Element->Position, Element->Tint);
			}
			break;
		case FSlateDrawElement::EElementType::Lines:
			// Each segment joins a point to the one before it, so four points draw three lines.
			for (int32 Index = 1; Index < Element->Points.Num(); ++Index)
			{
				DrawList.AddLine(Element->Points[Index - 1], Element->Points[Index], Element->Tint, Element->Thickness);
			}
			break;
		}
	}
}
