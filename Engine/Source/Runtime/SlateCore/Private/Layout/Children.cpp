/*
 * Supplies one shared empty widget that stands for an absent child, so a slot can hold a reference
 * that is never null.
 */
#include "Layout/Children.h"

#include "Widgets/SLeafWidget.h"

namespace
{
	/** Takes no room and draws nothing. */
	class SNullWidgetContent : public SLeafWidget
	{
	public:
		virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
			FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override
		{
			return LayerId;
		}

	protected:
		virtual FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.f, 0.f); }
	};

	TSharedRef<SWidget> MakeNullWidget()
	{
		TSharedRef<SWidget> Widget = MakeShared<SNullWidgetContent>();
		// Keeps the empty widget from being hit by the pointer itself.
		Widget->SetVisibility(EVisibility::SelfHitTestInvisible);
		return Widget;
	}
}

// Empty slots share this instance, so changing its state would affect them all.
TSharedRef<SWidget> SNullWidget::NullWidget = MakeNullWidget();

TSharedRef<SWidget> FNoChildren::GetChildAt(int32 Index) const
{
	return SNullWidget::NullWidget;
}

FSlotBase::FSlotBase() : Widget(SNullWidget::NullWidget) {}

// The local reference keeps the widget alive while the slot goes back to the empty one, and hands
// it to the caller.
TSharedRef<SWidget> FSlotBase::DetachWidget()
{
	TSharedRef<SWidget> Detached = Widget;
	Widget = SNullWidget::NullWidget;
	return Detached;
}
