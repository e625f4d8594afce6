/*
 * Supplies the two user widgets that the tests put on screen. Each builds its tree in
 * NativeOnInitialized and sets the root last, keeping pointers to the parts whose geometry is
 * checked. Sizes and paddings here are repeated as literal numbers in the expected positions of
 * the tests, so both have to change together.
 */
#pragma once

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/Image.h"
#include "Components/Overlay.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBoxSlot.h"
#include "Components/HorizontalBox.h"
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
		// The test finds this widget again in the tree by the name given here.
		Label = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("Label")));
		Label->SetText(FText::FromString(TEXT("Oak 80%")));
		UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("Row")));
		// Margins run left, top, right, bottom, so this moves the label 6 units to the right.
		Row->AddChildToHorizontalBox(Label)->SetPadding(FMargin(6.f, 0.f, 0.f, 0.f));
		Column->AddChildToVerticalBox(Row)->SetHorizontalAlignment(HAlign_Left);
		UBorder* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("Panel")));
		// With the 220 by 8 bar inside, the panel measures 12 + 220 + 12 = 244 by 6 + 8 + 9 = 23.
		Panel->SetPadding(FMargin(12.f, 6.f, 12.f, 9.f));
		Panel->SetBrushColor(FLinearColor(0.02f, 0.02f, 0.025f, 0.55f));
		USizeBox* BarBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("BarBox")));
		BarBox->SetWidthOverride(220.f);
		BarBox->SetHeightOverride(8.f);
		Bar = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Bar")));
		BarBox->SetContent(Bar);
		Panel->SetContent(BarBox);
		Column->AddChildToVerticalBox(Panel)->SetHorizontalAlignment(HAlign_Center);
		// The column hangs 40 units below the screen centre.
		UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("Root")));
		UCanvasPanelSlot* ColumnSlot = Root->AddChildToCanvas(Column);
		ColumnSlot->SetAnchors(FAnchors(0.5f, 0.5f));
		// The column's top centre is its pivot, so it stays centred at any width and grows
		// downwards.
		ColumnSlot->SetAlignment(FVector2D(0.5f, 0.f));
		ColumnSlot->SetPosition(FVector2D(0.f, 40.f));
		// Sizes the column from its content, which makes it as wide as the panel.
		ColumnSlot->SetAutoSize(true);
		WidgetTree->RootWidget = Root;
	}
	virtual void NativeConstruct() override { Calls.Add(TEXT("Construct")); }
	virtual void NativeDestruct() override { Calls.Add(TEXT("Destruct")); }
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override
	{
		// Recorded in the same list as the other calls, so the test can check their order as well
		// as their number.
		Calls.Add(TEXT("Tick"));
		TickedSize = MyGeometry.GetLocalSize();
	}

	// A reflected property, so the garbage collector sees the reference.
	UPROPERTY(Transient)
	UTextBlock* Label = nullptr;

	UPROPERTY(Transient)
	UImage* Bar = nullptr;

	TArray<FString> Calls;
	// Starts at zero, so a screen width found here must have come from a tick.
	FVector2D TickedSize = FVector2D(0.f, 0.f);
};

// A picture filling the screen and a badge pinned to its bottom right corner, one above the other.
UCLASS()
class UTestOverlayWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	virtual void NativeOnInitialized() override
	{
		UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName(TEXT("Root")));
		Back = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Back")));
		UOverlaySlot* BackSlot = Root->AddChildToOverlay(Back);
		BackSlot->SetHorizontalAlignment(HAlign_Fill);
		BackSlot->SetVerticalAlignment(VAlign_Fill);
		// The image sits in a size box so that its size is 20 by 10 whatever its brush would ask
		// for.
		USizeBox* BadgeBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("BadgeBox")));
		BadgeBox->SetWidthOverride(20.f);
		BadgeBox->SetHeightOverride(10.f);
		Badge = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Badge")));
		BadgeBox->SetContent(Badge);
		// Added after the picture, which places the badge on a higher layer.
		UOverlaySlot* BadgeSlot = Root->AddChildToOverlay(BadgeBox);
		BadgeSlot->SetHorizontalAlignment(HAlign_Right);
		BadgeSlot->SetVerticalAlignment(VAlign_Bottom);
		// Keeps the badge 5 units from the right and bottom edges it is aligned to.
		BadgeSlot->SetPadding(FMargin(5.f));
		WidgetTree->RootWidget = Root;
	}

	UPROPERTY(Transient)
	UImage* Back = nullptr;

	UPROPERTY(Transient)
	UImage* Badge = nullptr;
};
