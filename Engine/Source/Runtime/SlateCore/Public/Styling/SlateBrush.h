#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"

class UObject;

namespace ESlateBrushDrawType
{
	enum Type : uint8
	{
		NoDrawType,
		Box,
		Border,
		Image,
	};
}

/** How to fill a rectangle: a tint, optionally over a texture object. */
struct FSlateBrush
{
	FSlateBrush() = default;

	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }

	FVector2D ImageSize = FVector2D(32.f, 32.f);
	FMargin Margin;
	FSlateColor TintColor = FSlateColor(FLinearColor::White);
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;

private:
	UObject* ResourceObject = nullptr;
};

/** A brush that draws nothing. */
struct FSlateNoResource : FSlateBrush
{
	FSlateNoResource() { DrawAs = ESlateBrushDrawType::NoDrawType; }
};

/** A flat tinted box. */
struct FSlateColorBrush : FSlateBrush
{
	explicit FSlateColorBrush(const FLinearColor& InColor)
	{
		TintColor = InColor;
		DrawAs = ESlateBrushDrawType::Box;
	}
};
