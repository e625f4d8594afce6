/*
 * Hosts a user widget's content in Slate, forwards each Slate tick to it while it is set, and
 * reports it to the garbage collector so it stays referenced.
 */
#include "Slate/SObjectWidget.h"

#include "Blueprint/UserWidget.h"

void SObjectWidget::Construct(const FArguments& InArgs, UUserWidget* InWidgetObject)
{
	WidgetObject = InWidgetObject;
	ChildSlot[InArgs._Content.Widget];
}

void SObjectWidget::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	if (WidgetObject)
	{
		WidgetObject->TickFromSlate(AllottedGeometry, InDeltaTime);
	}
}

void SObjectWidget::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(WidgetObject);
}
