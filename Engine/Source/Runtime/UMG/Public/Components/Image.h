#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Styling/SlateBrush.h"
#include "Image.generated.h"

class SImage;
class UTexture2D;

// A tinted brush; it fills the room its slot gives it.
UCLASS()
class UMG_API UImage : public UWidget
{
	GENERATED_BODY()

public:
	UImage();

	void SetColorAndOpacity(FLinearColor InColorAndOpacity);
	void SetBrush(const FSlateBrush& InBrush);
	// Draws the texture; bMatchSize also makes the texture's size the brush's image size.
	void SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize = false);

	// The brush's texture lives as long as the image does.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	FSlateBrush Brush;
	FLinearColor ColorAndOpacity = FLinearColor::White;

protected:
	virtual TSharedRef<SWidget> RebuildWidget() override;
	virtual void SynchronizeProperties() override;

	TSharedPtr<SImage> MyImage;
};
