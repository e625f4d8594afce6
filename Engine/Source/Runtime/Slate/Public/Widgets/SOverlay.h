#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** Children stacked on top of each other, each aligned over the whole area; later slots draw above. */
class SLATE_API SOverlay : public SPanel
{
public:
	class FOverlaySlot : public TAlignedSlot<FOverlaySlot>
	{
	public:
		int32 ZOrder = 0;
	};

	SLATE_BEGIN_ARGS(SOverlay) {}
		SLATE_SUPPORTS_SLOT(FOverlaySlot)
	SLATE_END_ARGS()

	static FOverlaySlot& Slot() { return *new FOverlaySlot(); }

	void Construct(const FArguments& InArgs);

	virtual FChildren* GetChildren() override { return &Children; }
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

	/** A slot placed above every slot of lower or equal z-order. */
	FOverlaySlot& AddSlot(int32 ZOrder = INDEX_NONE);
	bool RemoveSlot(const TSharedRef<SWidget>& Widget) { return Children.Remove(Widget) != INDEX_NONE; }
	void ClearChildren() { Children.Empty(); }
	int32 GetNumWidgets() const { return Children.Num(); }

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;

	TPanelChildren<FOverlaySlot> Children;
};
