#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class UUserWidget;

/** The toolkit side of a user widget: keeps the object alive while shown and ticks it with its geometry. */
class UMG_API SObjectWidget : public SCompoundWidget, public FGCObject
{
public:
	SLATE_BEGIN_ARGS(SObjectWidget) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, UUserWidget* InWidgetObject);
	void Construct(const FArguments& InArgs) { Construct(InArgs, nullptr); }
	void SetWidgetObject(UUserWidget* InWidgetObject) { WidgetObject = InWidgetObject; }
	/** The object lets go of this widget; it ticks nothing afterwards. */
	void ResetWidget() { WidgetObject = nullptr; }
	UUserWidget* GetWidgetObject() const { return WidgetObject; }

	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	virtual void AddReferencedObjects(FReferenceCollector& Collector) override;
	virtual FString GetReferencerName() const override { return TEXT("SObjectWidget"); }

private:
	UUserWidget* WidgetObject = nullptr;
};
