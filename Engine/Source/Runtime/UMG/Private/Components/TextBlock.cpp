/*
 * Shows text through an STextBlock. The properties here are the lasting copy: each setter stores
 * one value and calls SynchronizeProperties, which pushes the full set to the Slate widget. Before
 * RebuildWidget has run there is nothing to push to, so values wait for the sync that TakeWidget
 * makes after building.
 */
#include "Components/TextBlock.h"

#include "Styling/CoreStyle.h"
#include "Widgets/Text/STextBlock.h"

// A new block starts in the core style's Regular face at size 24.
UTextBlock::UTextBlock() : Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 24.f)) {}

TSharedRef<SWidget> UTextBlock::RebuildWidget()
{
	MyTextBlock = SNew(STextBlock);
	return MyTextBlock.ToSharedRef();
}

void UTextBlock::SynchronizeProperties()
{
	// The base call pushes visibility, opacity and the enabled state.
	Super::SynchronizeProperties();
	if (MyTextBlock)
	{
		MyTextBlock->SetText(Text);
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
		MyTextBlock->SetFont(Font);
		MyTextBlock->SetAutoWrapText(bAutoWrapText);
		MyTextBlock->SetJustification(Justification);
		MyTextBlock->SetShadowOffset(ShadowOffset);
		MyTextBlock->SetShadowColorAndOpacity(ShadowColorAndOpacity);
	}
}

void UTextBlock::SetText(FText InText)
{
	Text = InText;
	SynchronizeProperties();
}

void UTextBlock::SetColorAndOpacity(FSlateColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	SynchronizeProperties();
}

void UTextBlock::SetFont(FSlateFontInfo InFontInfo)
{
	Font = InFontInfo;
	SynchronizeProperties();
}

void UTextBlock::SetAutoWrapText(bool InAutoTextWrap)
{
	bAutoWrapText = InAutoTextWrap;
	SynchronizeProperties();
}

void UTextBlock::SetJustification(ETextJustify::Type InJustification)
{
	Justification = InJustification;
	SynchronizeProperties();
}

void UTextBlock::SetShadowOffset(FVector2D InShadowOffset)
{
	ShadowOffset = InShadowOffset;
	SynchronizeProperties();
}

void UTextBlock::SetShadowColorAndOpacity(FLinearColor InShadowColorAndOpacity)
{
	ShadowColorAndOpacity = InShadowColorAndOpacity;
	SynchronizeProperties();
}
