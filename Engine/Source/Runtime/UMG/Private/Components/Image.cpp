/*
 * Shows a tinted brush through an SImage. Setters change the stored brush or tint and push both
 * again; before RebuildWidget they only store. The brush's resource is reported to the garbage
 * collector by hand in AddReferencedObjects.
 */
#include "Components/Image.h"

#include "Engine/Texture2D.h"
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

void UImage::SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize)
{
	Brush.SetResourceObject(Texture);
	Brush.DrawAs = ESlateBrushDrawType::Image;
	// Without a texture, or without bMatchSize, the brush keeps its earlier ImageSize.
	if (Texture && bMatchSize)
	{
		Brush.ImageSize = FVector2D(float(Texture->GetSizeX()), float(Texture->GetSizeY()));
	}
	SynchronizeProperties();
}

void UImage::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UImage* This = static_cast<UImage*>(InThis);
	UObject* Resource = This->Brush.GetResourceObject();
	Collector.AddReferencedObject(Resource, This);
	// The collector takes the pointer by reference and may change it, so it is written back.
	This->Brush.SetResourceObject(Resource);
	Super::AddReferencedObjects(InThis, Collector);
}
