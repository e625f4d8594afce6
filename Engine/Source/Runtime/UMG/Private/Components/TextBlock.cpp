#include "Components/TextBlock.h"

#include "Styling/CoreStyle.h"
#include "Widgets/Text/STextBlock.h"

UTextBlock::UTextBlock() : Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 24.f)) {}

TSharedRef<SWidget> UTextBlock::RebuildWidget()
{
	MyTextBlock = SNew(STextBlock);
	return MyTextBlock.ToSharedRef();
}

void UTextBlock::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyTextBlock)
	{
		MyTextBlock->SetText(Text);
		MyTextBlock->SetColorAndOpacity(ColorAndOpacity);
		MyTextBlock->SetFont(Font);
		MyTextBlock->SetAutoWrapText(bAutoWrapText);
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
