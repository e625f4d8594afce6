/*
 * Shows progress as a bar through an SProgressBar, starting from the core style's "ProgressBar"
 * entry. Setters store and push everything again; before RebuildWidget they only store.
 */
#include "Components/ProgressBar.h"

#include "Styling/CoreStyle.h"
#include "Widgets/Notifications/SProgressBar.h"

UProgressBar::UProgressBar() : WidgetStyle(FCoreStyle::Get().GetWidgetStyle<FProgressBarStyle>(TEXT("ProgressBar"))) {}

TSharedRef<SWidget> UProgressBar::RebuildWidget()
{
	MyProgressBar = SNew(SProgressBar);
	return MyProgressBar.ToSharedRef();
}

void UProgressBar::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyProgressBar)
	{
		MyProgressBar->SetStyle(&WidgetStyle);
		// The optional always holds a value, and Percent is passed on without clamping here.
		MyProgressBar->SetPercent(TOptional<float>(Percent));
		MyProgressBar->SetFillColorAndOpacity(FillColorAndOpacity);
	}
}

void UProgressBar::SetPercent(float InPercent)
{
	Percent = InPercent;
	SynchronizeProperties();
}

void UProgressBar::SetFillColorAndOpacity(FLinearColor InColor)
{
	FillColorAndOpacity = InColor;
	SynchronizeProperties();
}
