/*
 * Keeps a panel to one child through SetContent, clearing before adding; empty content becomes the
 * null widget.
 */
#include "Components/ContentWidget.h"

#include "Layout/Children.h"

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	ClearChildren();
	return AddChild(Content);
}

TSharedRef<SWidget> UContentWidget::GetContentWidget() const
{
	UWidget* Content = GetContent();
	return Content ? Content->TakeWidget() : SNullWidget::NullWidget;
}
