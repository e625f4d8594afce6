/*
 * Ties a widget object to its Slate widget, built on demand by TakeWidget and held only weakly in
 * MyWidget. Setters store a property and resync. Parent links go through Slot, which the panel
 * sets and clears.
 */
#include "Components/Widget.h"

#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Widgets/SWidget.h"
#include "Layout/Children.h"

TSharedRef<SWidget> UWidget::TakeWidget()
{
	TSharedPtr<SWidget> Widget = MyWidget.Pin();
	if (!Widget)
	{
		Widget = RebuildWidget();
		// MyWidget must be set before the sync, because the base SynchronizeProperties pins it.
		MyWidget = Widget;
		SynchronizeProperties();
	}
	return Widget.ToSharedRef();
}

TSharedRef<SWidget> UWidget::RebuildWidget()
{
	return SNullWidget::NullWidget;
}

void UWidget::SynchronizeProperties()
{
	const TSharedPtr<SWidget> Widget = MyWidget.Pin();
	// The null widget is one shared instance, so per-widget state must not reach it.
	if (Widget && Widget != SNullWidget::NullWidget)
	{
		Widget->SetVisibility(UMGVisibility::ToSlate(Visibility));
		Widget->SetRenderOpacity(RenderOpacity);
		Widget->SetEnabled(bIsEnabled);
	}
}

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
	Visibility = InVisibility;
	SynchronizeProperties();
}

void UWidget::SetRenderOpacity(float InOpacity)
{
	RenderOpacity = InOpacity;
	SynchronizeProperties();
}

void UWidget::SetIsEnabled(bool bInIsEnabled)
{
	bIsEnabled = bInIsEnabled;
	SynchronizeProperties();
}

UPanelWidget* UWidget::GetParent() const
{
	return Slot ? Slot->Parent : nullptr;
}

void UWidget::RemoveFromParent()
{
	if (UPanelWidget* Parent = GetParent())
	{
		Parent->RemoveChild(this);
	}
}
