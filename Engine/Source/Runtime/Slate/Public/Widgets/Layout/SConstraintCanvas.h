#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/Anchors.h"
#include "Widgets/SPanel.h"

/**
 * Children pinned to anchors of the canvas. With point anchors the offsets are position (left, top) and size
 * (right, bottom); with stretched anchors they are distances from the anchors. Alignment is the child's own pivot.
 */
class SLATE_API SConstraintCanvas : public SPanel
{
public:
	class FSlot : public TSlotBase<FSlot>
	{
	public:
		FSlot& Offset(const FMargin& InOffset) { OffsetAttr = InOffset; return *this; }
		FSlot& Anchors(const FAnchors& InAnchors) { AnchorsAttr = InAnchors; return *this; }
		FSlot& Alignment(const FVector2D& InAlignment) { AlignmentAttr = InAlignment; return *this; }
		FSlot& AutoSize(bool bInAutoSize) { bAutoSize = bInAutoSize; return *this; }
		FSlot& ZOrder(float InZOrder) { ZOrderValue = InZOrder; return *this; }

		FMargin OffsetAttr = FMargin(0.f, 0.f, 100.f, 30.f);
		FAnchors AnchorsAttr;
		FVector2D AlignmentAttr = FVector2D(0.f, 0.f);
		bool bAutoSize = false;
		float ZOrderValue = 0.f;
	};

	SLATE_BEGIN_ARGS(SConstraintCanvas) {}
		SLATE_SUPPORTS_SLOT(FSlot)
	SLATE_END_ARGS()

	static FSlot& Slot() { return *new FSlot(); }

	void Construct(const FArguments& InArgs);

	FSlot& AddSlot();
	int32 RemoveSlot(const TSharedRef<SWidget>& SlotWidget) { return Children.Remove(SlotWidget); }
	void ClearChildren() { Children.Empty(); }

	virtual FChildren* GetChildren() override { return &Children; }
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

	TPanelChildren<FSlot> Children;
};
