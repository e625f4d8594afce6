#pragma once

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"

/** Uniform scale then translation: how a widget's local units map to absolute (desktop) pixels. */
struct FSlateRenderTransform
{
	float Scale = 1.f;
	FVector2D Translation = FVector2D(0.f, 0.f);

	FVector2D TransformPoint(const FVector2D& Point) const { return Translation + Point * Scale; }
	FVector2D InverseTransformPoint(const FVector2D& Point) const { return (Point - Translation) / Scale; }
};

/** Where a widget was arranged: its size in local layout units and its place and scale on the desktop. */
struct FGeometry
{
	FGeometry() = default;

	static FGeometry MakeRoot(const FVector2D& InLocalSize, float InScale)
	{
		FGeometry Root;
		Root.Size = InLocalSize;
		Root.Scale = InScale;
		return Root;
	}

	/** A child at LocalOffset from this geometry's top left, LocalSize big, in this geometry's units. */
	FGeometry MakeChild(const FVector2D& LocalOffset, const FVector2D& LocalSize) const
	{
		FGeometry Child;
		Child.Size = LocalSize;
		Child.Scale = Scale;
		Child.Position = LocalOffset;
		Child.AbsolutePosition = LocalToAbsolute(LocalOffset);
		return Child;
	}

	const FVector2D& GetLocalSize() const { return Size; }
	const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return Size * Scale; }
	FVector2D GetAbsolutePositionAtCoordinates(const FVector2D& NormalCoordinates) const
	{
		return LocalToAbsolute(Size * NormalCoordinates);
	}
	FSlateRenderTransform GetAccumulatedRenderTransform() const { return FSlateRenderTransform{ Scale, AbsolutePosition }; }
	FSlateRect GetLayoutBoundingRect() const
	{
		const FVector2D BottomRight = AbsolutePosition + GetAbsoluteSize();
		return FSlateRect(AbsolutePosition.X, AbsolutePosition.Y, BottomRight.X, BottomRight.Y);
	}

	FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return AbsolutePosition + LocalPoint * Scale; }
	FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const { return (AbsolutePoint - AbsolutePosition) / Scale; }
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const { return GetLayoutBoundingRect().ContainsPoint(AbsoluteCoordinate); }

	/** Size in local layout units. */
	FVector2D Size = FVector2D(0.f, 0.f);
	/** Layout units to pixels: the application's DPI scale. */
	float Scale = 1.f;
	/** Top left in absolute pixels. */
	FVector2D AbsolutePosition = FVector2D(0.f, 0.f);
	/** Top left relative to the parent, in local units. */
	FVector2D Position = FVector2D(0.f, 0.f);
};
