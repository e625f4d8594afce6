#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Geometry.h"
#include "Templates/Function.h"
#include "Types/SlateEnums.h"

struct FSlateBrush;
class FCanvasDrawList;
class FSlateWindowElementList;
class UObject;

/** One thing to draw, in absolute pixels. */
class SLATECORE_API FSlateDrawElement
{
public:
	enum class EElementType : uint8
	{
		Box,
		Text,
		Lines,
	};

	/** The brush over the geometry's rectangle, tinted; a brush with a resource object draws that texture; brushes
	 * that draw nothing add nothing. */
	static void MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FGeometry& PaintGeometry,
		const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);

	/** Text with its top left at the geometry's top left, at the geometry's scale. */
	static void MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FGeometry& PaintGeometry,
		const FString& InText, const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
		const FLinearColor& InTint = FLinearColor::White);

	/** A polyline through points local to the geometry; Thickness in layout units. */
	static void MakeLines(FSlateWindowElementList& ElementList, int32 InLayer, const FGeometry& PaintGeometry,
		const TArray<FVector2D>& Points, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None,
		const FLinearColor& InTint = FLinearColor::White, bool bAntialias = true, float Thickness = 1.f);

	EElementType Type = EElementType::Box;
	int32 Layer = 0;
	FVector2D Position = FVector2D(0.f, 0.f);
	FVector2D Size = FVector2D(0.f, 0.f);
	float Scale = 1.f;
	FLinearColor Tint = FLinearColor::White;
	FString Text;
	FSlateFontInfo Font;
	TArray<FVector2D> Points;
	float Thickness = 1.f;
	/** The texture asset a box samples, or null for a flat box. */
	const UObject* Resource = nullptr;
};

/** Everything one window (here: the viewport) draws this frame. */
class SLATECORE_API FSlateWindowElementList
{
public:
	void AddElement(FSlateDrawElement&& Element) { Elements.Add(MoveTemp(Element)); }
	const TArray<FSlateDrawElement>& GetDrawElements() const { return Elements; }
	void ResetElementList() { Elements.Reset(); }

	/** Appends the elements, lowest layer first and in paint order within a layer, to the renderer's 2D list;
	 * ResolveTexture (when set) gives the renderer texture of a box's resource. */
	void AppendToCanvas(FCanvasDrawList& DrawList, const TFunction<int32(const UObject*)>& ResolveTexture = nullptr) const;

private:
	TArray<FSlateDrawElement> Elements;
};
