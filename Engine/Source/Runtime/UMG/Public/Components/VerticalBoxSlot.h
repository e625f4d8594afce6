/*
 * Holds the layout settings of one child of a vertical box and passes them to the toolkit slot
 * built for it.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"
#include "Layout/Margin.h"
#include "Widgets/SBoxPanel.h"
#include "VerticalBoxSlot.generated.h"

// A child's row in a vertical box.
UCLASS()
class UMG_API UVerticalBoxSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	// Each setter stores its value before synchronizing, because SynchronizeProperties takes no
	// arguments and works from the fields.
	void SetPadding(FMargin InPadding) { Padding = InPadding; SynchronizeProperties(); }
	void SetSize(FSlateChildSize InSize) { Size = InSize; SynchronizeProperties(); }
	void SetHorizontalAlignment(EHorizontalAlignment InAlignment) { HorizontalAlignment = InAlignment; SynchronizeProperties(); }
	void SetVerticalAlignment(EVerticalAlignment InAlignment) { VerticalAlignment = InAlignment; SynchronizeProperties(); }

	// Builds the toolkit slot in the box.
	void BuildSlot(TSharedRef<SVerticalBox> InBox);
	virtual void SynchronizeProperties() override;

	FMargin Padding;
	// Overrides the Fill default of FSlateChildSize, so a row takes its content's height unless
	// told otherwise.
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;

private:
	SBoxPanel::FSlot* BoxSlot = nullptr;
};
