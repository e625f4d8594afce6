#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "ContentWidget.generated.h"

// A panel of at most one child, its content.
UCLASS(Abstract)
class UMG_API UContentWidget : public UPanelWidget
{
	GENERATED_BODY()

public:
	// Replaces the content; the new content's slot, or null for a null content.
	UPanelSlot* SetContent(UWidget* Content);
	UWidget* GetContent() const { return GetChildAt(0); }

protected:
	// The content's toolkit widget, or the null widget.
	TSharedRef<SWidget> GetContentWidget() const;
};
