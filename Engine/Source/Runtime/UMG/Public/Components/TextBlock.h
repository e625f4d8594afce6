/*
 * Wraps the toolkit's text block as an engine widget and keeps the text and its look in fields of
 * its own.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "Widgets/Text/STextBlock.h"
#include "TextBlock.generated.h"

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
	void SetJustification(ETextJustify::Type InJustification);
	void SetShadowOffset(FVector2D InShadowOffset);
	void SetShadowColorAndOpacity(FLinearColor InShadowColorAndOpacity);

	// The one setting here that reflection sees; the style fields below are plain members.
	UPROPERTY()
	FText Text;

	FSlateColor ColorAndOpacity = FSlateColor(FLinearColor::White);
	FSlateFontInfo Font;
	bool bAutoWrapText = false;
	ETextJustify::Type Justification = ETextJustify::Left;
	FVector2D ShadowOffset = FVector2D(1.f, 1.f);
	// Transparent by default, so no shadow shows until a colour is set, although ShadowOffset
	// already starts at one unit each way.
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;

protected:
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void SynchronizeProperties() override;

	TSharedPtr<STextBlock> MyTextBlock;
};
