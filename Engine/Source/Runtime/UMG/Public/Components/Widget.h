#pragma once

#include "CoreMinimal.h"
#include "Components/SlateWrapperTypes.h"
#include "UObject/Object.h"
#include "Widget.generated.h"

class SWidget;
class UPanelSlot;
class UPanelWidget;

// An engine object wrapping a toolkit widget, built on first use and kept while the object lives.
UCLASS(Abstract)
class UMG_API UWidget : public UObject
{
	GENERATED_BODY()

public:
	// The toolkit widget, built the first time it is asked for.
	TSharedRef<SWidget> TakeWidget();
	TSharedPtr<SWidget> GetCachedWidget() const { return MyWidget.Pin(); }

	void SetVisibility(ESlateVisibility InVisibility);
	ESlateVisibility GetVisibility() const { return Visibility; }
	void SetRenderOpacity(float InOpacity);
	float GetRenderOpacity() const { return RenderOpacity; }
	void SetIsEnabled(bool bInIsEnabled);
	bool GetIsEnabled() const { return bIsEnabled; }

	UPanelWidget* GetParent() const;
	virtual void RemoveFromParent();

	// The slot that places this widget in its parent panel; null at the top of a tree.
	UPROPERTY(Transient)
	UPanelSlot* Slot = nullptr;

protected:
	virtual TSharedRef<SWidget> RebuildWidget();
	// Pushes this object's settings to the built toolkit widget.
	virtual void SynchronizeProperties();

	// Weak: the toolkit tree that shows the widget owns it.
	TWeakPtr<SWidget> MyWidget;

	UPROPERTY()
	ESlateVisibility Visibility = ESlateVisibility::Visible;
	UPROPERTY()
	float RenderOpacity = 1.f;
	UPROPERTY()
	bool bIsEnabled = true;
};
