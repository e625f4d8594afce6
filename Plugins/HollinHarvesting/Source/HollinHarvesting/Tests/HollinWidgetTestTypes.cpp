/*
 * Builds a widget tree in code, as a designer asset would supply it, and sets up a character
 * carrying three tools. The tree has a root box holding a panel, whose column stacks the name, the
 * health text and the health bar.
 */
#include "HollinWidgetTestTypes.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/ProgressBar.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "GameFramework/CharacterMovementComponent.h"

void UHollinDesignedTargetWidget::NativeOnInitialized()
{
	UVerticalBox* Root = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Root")));
	UBorder* Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("TargetPanel")));
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
	Panel->SetContent(Column);
	Column->AddChild(WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("TargetNameText"))));
	Column->AddChild(WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("HealthText"))));
	Column->AddChild(WidgetTree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), FName(TEXT("HealthBar"))));
	Root->AddChild(Panel);
	WidgetTree->RootWidget = Root;
	// Called last so that the base class finds the finished tree.
	Super::NativeOnInitialized();
}

AHollinTestExampleCharacter::AHollinTestExampleCharacter()
{
	for (const TCHAR* Tag : { TEXT("Tool.Axe"), TEXT("Tool.Pickaxe"), TEXT("Tool.Sickle") })
	{
		FHollinHarvestExampleTool& Tool = Tools.AddDefaulted_GetRef();
		Tool.ToolTag = FName(Tag);
		// Num already counts the tool just added, so starting from an empty list the tiers are 1,
		// 2 and 3.
		Tool.ToolTier = Tools.Num();
		Tool.DisplayName = FText::FromName(Tool.ToolTag);
	}
	// Without gravity the character does not fall in a world that has no floor.
	GetCharacterMovement()->GravityScale = 0.0f;
}
