#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "TextBlock.generated.h"

class STextBlock;

// A line of text.
UCLASS()
class UMG_API UTextBlock : public UWidget
{
	GENERATED_BODY()

public:
	UTextBlock();

	void SetText(FText InText);
	FText GetText() const { return Text; }
	void SetColorAndOpacity(FSlateColor InColorAndOpacity);
	void SetFont(FSlateFontInfo InFontInfo);
	void SetAutoWrapText(bool InAutoTextWrap);

	UPROPERTY()
	FText Text;

	FSlateColor ColorAndOpacity = FSlateColor(FLinearColor::White);
	FSlateFontInfo Font;
	bool bAutoWrapText = false;

protected:
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void SynchronizeProperties() override;

	TSharedPtr<STextBlock> MyTextBlock;
};
