/*
 * Wraps one child in an SBox with optional fixed and minimum sizes. Setters store a float and push
 * all four again; before RebuildWidget they only store.
 */
#include "Components/SizeBox.h"

#include "Widgets/Layout/SBox.h"

namespace
{
	// Zero and negative values mean no constraint: 120 gives an override of 120, while 0 or -1
	// gives an unset size.
	FOptionalSize SizeOrUnset(float Size)
	{
		return Size > 0.f ? FOptionalSize(Size) : FOptionalSize();
	}
}

TSharedRef<SWidget> USizeBox::RebuildWidget()
{
	MySizeBox = SNew(SBox)[GetContentWidget()];
	return MySizeBox.ToSharedRef();
}

void USizeBox::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MySizeBox)
	{
		MySizeBox->SetWidthOverride(SizeOrUnset(WidthOverride));
		MySizeBox->SetHeightOverride(SizeOrUnset(HeightOverride));
		MySizeBox->SetMinDesiredWidth(SizeOrUnset(MinDesiredWidth));
		MySizeBox->SetMinDesiredHeight(SizeOrUnset(MinDesiredHeight));
	}
}

void USizeBox::OnSlotAdded(UPanelSlot* InSlot)
{
	if (MySizeBox)
	{
		// The SBox is kept and only its child is swapped, so the size settings stay in place.
		MySizeBox->SetContent(GetContentWidget());
	}
}

void USizeBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	if (MySizeBox)
	{
		MySizeBox->SetContent(SNullWidget::NullWidget);
	}
}

void USizeBox::SetWidthOverride(float InWidthOverride) { WidthOverride = InWidthOverride; SynchronizeProperties(); }
void USizeBox::SetHeightOverride(float InHeightOverride) { HeightOverride = InHeightOverride; SynchronizeProperties(); }
void USizeBox::SetMinDesiredWidth(float InMinDesiredWidth) { MinDesiredWidth = InMinDesiredWidth; SynchronizeProperties(); }
void USizeBox::SetMinDesiredHeight(float InMinDesiredHeight) { MinDesiredHeight = InMinDesiredHeight; SynchronizeProperties(); }
