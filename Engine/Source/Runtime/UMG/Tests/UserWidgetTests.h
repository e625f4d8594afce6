#pragma once

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "UserWidgetTests.generated.h"

// Builds its own tree in code and records its life-cycle calls.
UCLASS()
class UTestPanelWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	virtual void NativeOnInitialized() override
	{
		Calls.Add(TEXT("Initialized"));
		UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
		Label = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("Label")));
		Label->SetText(FText::FromString(TEXT("Oak 80%")));
		Column->AddChildToVerticalBox(Label);
		WidgetTree->RootWidget = Column;
	}
	virtual void NativeConstruct() override { Calls.Add(TEXT("Construct")); }
	virtual void NativeDestruct() override { Calls.Add(TEXT("Destruct")); }
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override
	{
		Calls.Add(TEXT("Tick"));
		TickedSize = MyGeometry.GetLocalSize();
	}

	UPROPERTY(Transient)
	UTextBlock* Label = nullptr;

	TArray<FString> Calls;
	FVector2D TickedSize = FVector2D(0.f, 0.f);
};
