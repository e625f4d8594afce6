#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"

class SWidget;

/** A child widget and where its parent put it. */
struct FArrangedWidget
{
	FArrangedWidget(TSharedRef<SWidget> InWidget, const FGeometry& InGeometry) : Widget(InWidget), Geometry(InGeometry) {}

	TSharedRef<SWidget> Widget;
	FGeometry Geometry;
};

/** The children a panel arranged this pass, in paint order. Collapsed children are left out. */
class FArrangedChildren
{
public:
	void AddWidget(const FArrangedWidget& InWidget) { Array.Add(InWidget); }
	void AddWidget(TSharedRef<SWidget> InWidget, const FGeometry& InGeometry) { Array.Emplace(InWidget, InGeometry); }

	int32 Num() const { return Array.Num(); }
	const FArrangedWidget& operator[](int32 Index) const { return Array[Index]; }
	const TArray<FArrangedWidget>& GetInternalArray() const { return Array; }

private:
	TArray<FArrangedWidget> Array;
};
