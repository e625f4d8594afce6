/*
 * Keeps a background and one padded child as stored properties and mirrors them to an SBorder.
 * Setters store a value, then push the whole set again through SynchronizeProperties. Until
 * RebuildWidget has run there is no SBorder, so changes are only stored and the first build picks
 * them up.
 */
#include "Components/Border.h"

#include "Components/PanelSlot.h"
#include "Widgets/Layout/SBorder.h"

UBorder::UBorder()
{
	Background.DrawAs = ESlateBrushDrawType::Box;
}

TSharedRef<SWidget> UBorder::RebuildWidget()
{
	MyBorder = SNew(SBorder)[GetContentWidget()];
	return MyBorder.ToSharedRef();
}

void UBorder::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyBorder)
	{
		// The brush goes over by address, so Background must outlive its use by the SBorder.
		MyBorder->SetBorderImage(&Background);
		MyBorder->SetPadding(Padding);
		MyBorder->SetHAlign(HorizontalAlignment);
		MyBorder->SetVAlign(VerticalAlignment);
	}
}

void UBorder::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MyBorder)
	{
		MyBorder->SetContent(GetContentWidget());
	}
}

void UBorder::OnSlotRemoved(UPanelSlot* InSlot)
{
	if (MyBorder)
	{
		MyBorder->SetContent(SNullWidget::NullWidget);
	}
}

void UBorder::SetBrushColor(FLinearColor InBrushColor)
{
	Background.TintColor = InBrushColor;
	SynchronizeProperties();
}

void UBorder::SetPadding(FMargin InPadding)
{
	Padding = InPadding;
	SynchronizeProperties();
}

void UBorder::SetHorizontalAlignment(EHorizontalAlignment InAlignment)
{
	HorizontalAlignment = InAlignment;
	SynchronizeProperties();
}

void UBorder::SetVerticalAlignment(EVerticalAlignment InAlignment)
{
	VerticalAlignment = InAlignment;
	SynchronizeProperties();
}
