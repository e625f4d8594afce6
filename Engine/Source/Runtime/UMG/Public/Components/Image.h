#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Styling/SlateBrush.h"
#include "Image.generated.h"

class SImage;

// A tinted brush; it fills the room its slot gives it.
UCLASS()
class UMG_API UImage : public UWidget
{
	GENERATED_BODY()

public:
	UImage();

	void SetColorAndOpacity(FLinearColor InColorAndOpacity);
	void SetBrush(const FSlateBrush& InBrush);

	FSlateBrush Brush;
	FLinearColor ColorAndOpacity = FLinearColor::White;

protected:
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void SynchronizeProperties() override;

	TSharedPtr<SImage> MyImage;
};
