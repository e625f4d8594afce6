#include "Components/Image.h"

#include "Widgets/Images/SImage.h"

UImage::UImage()
{
	Brush.DrawAs = ESlateBrushDrawType::Image;
}

TSharedRef<SWidget> UImage::RebuildWidget()
{
	MyImage = SNew(SImage);
	return MyImage.ToSharedRef();
}

void UImage::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyImage)
	{
		MyImage->SetImage(&Brush);
		MyImage->SetColorAndOpacity(ColorAndOpacity);
	}
}

void UImage::SetColorAndOpacity(FLinearColor InColorAndOpacity)
{
	ColorAndOpacity = InColorAndOpacity;
	SynchronizeProperties();
}

void UImage::SetBrush(const FSlateBrush& InBrush)
{
	Brush = InBrush;
	SynchronizeProperties();
}
