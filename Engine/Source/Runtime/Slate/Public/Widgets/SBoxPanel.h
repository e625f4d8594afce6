/*
 * Declares the shared row and column panel and its two concrete forms. The subclasses differ only
 * in the orientation given to the base constructor; slots, arranging and measuring are common to
 * both. Declared slots are handed over in Construct, and later ones come from AddSlot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Children in a row or a column: auto slots take their desired size, fill slots share what is left. */
class SLATE_API SBoxPanel : public SPanel
{
public:
	class FSlot : public TAlignedSlot<FSlot>
	{
	public:
		/* Same effect as AutoHeight: the flag names no axis, since the panel's orientation decides
		   which one it applies to. */
		FSlot& AutoWidth() { bFill = false; return *this; }
		FSlot& AutoHeight() { bFill = false; return *this; }
		/* The coefficient is a weight: with 200 units left, slots of 1 and 3 get 50 and 150. */
		FSlot& FillWidth(float StretchCoefficient) { bFill = true; FillValue = StretchCoefficient; return *this; }
		FSlot& FillHeight(float StretchCoefficient) { bFill = true; FillValue = StretchCoefficient; return *this; }

		/* A slot with no sizing call therefore stretches with weight 1. */
		bool bFill = true;
		float FillValue = 1.f;
	};

	virtual FChildren* GetChildren() override { return &Children; }
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

	FSlot& AddSlot();
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget); }
	void ClearChildren() { Children.Empty(); }
	int32 NumSlots() const { return Children.Num(); }

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}
	/* The slots come from a bare new in Slot(), so the panel must take over their ownership. */
	void TakeSlots(const TArray<FSlot*>& Slots);
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

	TPanelChildren<FSlot> Children;
	EOrientation Orientation;
};

class SLATE_API SHorizontalBox : public SBoxPanel
{
public:
	SLATE_BEGIN_ARGS(SHorizontalBox) {}
		SLATE_SUPPORTS_SLOT(SBoxPanel::FSlot)
	SLATE_END_ARGS()

	static FSlot& Slot() { return *new FSlot(); }

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
	void Construct(const FArguments& InArgs) { TakeSlots(InArgs.Slots); }
};

class SLATE_API SVerticalBox : public SBoxPanel
{
public:
	SLATE_BEGIN_ARGS(SVerticalBox) {}
		SLATE_SUPPORTS_SLOT(SBoxPanel::FSlot)
	SLATE_END_ARGS()

	static FSlot& Slot() { return *new FSlot(); }

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}
	void Construct(const FArguments& InArgs) { TakeSlots(InArgs.Slots); }
};
