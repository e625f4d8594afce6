/*
 * Draws the harvesting overlay: the focused target with its health bar, a hint about the wrong
 * tool, a crosshair and a list of recent pickups. The widget tree is either built here or taken
 * from a designed one by widget names, and both ways fill the same member pointers. Each tick
 * copies the bound harvester's focused target, then moves opacities and timers on; hints and
 * pickups arrive through the harvester's delegates and only set text and time left. The tracked
 * opacities must match what the panels really show, because panels are touched only when the
 * tracked value changes.
 */
#include "HollinHarvestTargetWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/HorizontalBox.h"
#include "Components/Image.h"
#include "Components/PanelWidget.h"
#include "Components/ProgressBar.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "HollinHarvestItemCatalog.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestableComponent.h"
#include "HollinHarvesterComponent.h"
#include "HollinInventoryBridge.h"
#include "Styling/CoreStyle.h"

namespace
{
	const FLinearColor TextShadowColor(0.0f, 0.0f, 0.0f, 0.8f);

	// Compares identity only. Health and tool check may differ between two infos of the same
	// target, which lets the bar slide on a hit instead of starting afresh.
	bool IsSameTarget(const FHollinHarvestTargetInfo& A, const FHollinHarvestTargetInfo& B)
	{
		return A.bValid == B.bValid && A.Harvestable == B.Harvestable && A.InstancedMesh == B.InstancedMesh
			&& A.InstanceIndex == B.InstanceIndex;
	}

	float HealthFraction(const FHollinHarvestTargetInfo& Target)
	{
		// A maximum of zero or less reads as empty, which avoids the division; 30 of 120 gives
		// 0.25.
		return Target.MaxHealth <= 0.0f ? 0.0f : FMath::Clamp(Target.Health / Target.MaxHealth, 0.0f, 1.0f);
	}

	// Opacity is pushed only when it changed, visibility only when it crosses zero.
	void ApplyPanelOpacity(UWidget* Panel, float OldOpacity, float NewOpacity)
	{
		if (!Panel || OldOpacity == NewOpacity)
		{
			return;
		}
		Panel->SetRenderOpacity(NewOpacity);
		// Going from 0 to 0.2 shows the panel, while 0.2 to 0.5 changes the opacity alone. A
		// collapsed panel takes no room in the layout, so the hint moves up when the target panel
		// is gone.
		if ((OldOpacity > 0.0f) != (NewOpacity > 0.0f))
		{
			Panel->SetVisibility(NewOpacity > 0.0f ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		}
	}

	// Sets both properties whatever the tracked opacity says, for the moments when tracking starts
	// again at zero.
	void HidePanel(UWidget* Panel)
	{
		if (Panel)
		{
			Panel->SetRenderOpacity(0.0f);
			Panel->SetVisibility(ESlateVisibility::Collapsed);
		}
	}

	void StyleText(UTextBlock* Text, float FontSize, const FLinearColor& Color)
	{
		Text->SetFont(FCoreStyle::GetDefaultFontStyle(FName(TEXT("Bold")), FontSize));
		Text->SetColorAndOpacity(FSlateColor(Color));
		Text->SetShadowOffset(FVector2D(1.0f, 1.0f));
		Text->SetShadowColorAndOpacity(TextShadowColor);
	}

	// Alignment is the child's own pivot as a fraction of its size, and Position is the offset of
	// that pivot from the anchor. Auto size lets the slot follow its content, such as a longer
	// name.
	UCanvasPanelSlot* PinToCanvas(UCanvasPanel* Canvas, UWidget* Child, const FAnchors& Anchors, const FVector2D& Alignment,
		const FVector2D& Position)
	{
		UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Child);
		Slot->SetAnchors(Anchors);
		Slot->SetAlignment(Alignment);
		Slot->SetPosition(Position);
		Slot->SetAutoSize(true);
		return Slot;
	}

	void AddToColumn(UVerticalBox* Column, UWidget* Child, const FMargin& Padding = FMargin(0.0f))
	{
		UVerticalBoxSlot* Slot = Column->AddChildToVerticalBox(Child);
		Slot->SetHorizontalAlignment(HAlign_Center);
		Slot->SetPadding(Padding);
	}

	// A pointer that is already set is kept. A missing name or a widget of another type leaves it
	// null, so code that uses these members has to check them.
	template <typename WidgetT>
	void BindByName(const UWidgetTree* Tree, WidgetT*& Property, const TCHAR* Name)
	{
		if (!Property)
		{
			Property = Cast<WidgetT>(Tree->FindWidget(FName(Name)));
		}
	}
}

void UHollinHarvestTargetWidget::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// A designed tree keeps its own layout and is only searched for known names; the default
	// layout is built just for an empty tree.
	if (WidgetTree && !WidgetTree->RootWidget)
	{
		BuildDefaultTree();
	}
	else if (WidgetTree)
	{
		BindNamedWidgets();
	}
	// The overlay and its children must not take mouse input away from the game.
	SetVisibility(ESlateVisibility::HitTestInvisible);
	HidePanel(TargetPanel);
	HidePanel(WrongToolPanel);
	ApplyCrosshairVisibility();
}

void UHollinHarvestTargetWidget::NativeConstruct()
{
	Super::NativeConstruct();
	ApplyCrosshairVisibility();
}

void UHollinHarvestTargetWidget::NativeDestruct()
{
	// The same widget can be constructed again later, so old rows must not survive in the list
	// panel.
	for (const FHollinHarvestPickupRow& Row : PickupRows)
	{
		if (UWidget* RowWidget = Row.RowWidget.Get())
		{
			RowWidget->RemoveFromParent();
		}
	}
	PickupRows.Empty();
	// Reset together with the HidePanel calls below. If an opacity stayed at 1 while its panel was
	// collapsed, ApplyPanelOpacity would see no change and leave the panel hidden.
	TargetOpacity = 0.0f;
	WrongToolOpacity = 0.0f;
	LingerTimeLeft = 0.0f;
	WrongToolTimeLeft = 0.0f;
	HidePanel(TargetPanel);
	HidePanel(WrongToolPanel);
	Super::NativeDestruct();
}

void UHollinHarvestTargetWidget::BuildDefaultTree()
{
	UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), FName(TEXT("Root")));
	WidgetTree->RootWidget = Root;

	// The column hangs 40 px below the screen centre.
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("Column")));
	// The pivot (0.5, 0) centres the column sideways and fixes its top edge, so it grows downward
	// as panels appear.
	PinToCanvas(Root, Column, FAnchors(0.5f, 0.5f), FVector2D(0.5f, 0.0f), FVector2D(0.0f, 40.0f));

	UBorder* TargetBorder = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("TargetPanel")));
	TargetBorder->SetBrushColor(PanelColor);
	TargetBorder->SetPadding(FMargin(12.0f, 6.0f, 12.0f, 9.0f));
	AddToColumn(Column, TargetBorder);

	UVerticalBox* TargetColumn = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("TargetColumn")));
	TargetBorder->SetContent(TargetColumn);

	UTextBlock* NameText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("TargetNameText")));
	StyleText(NameText, 13.0f, TextColor);
	NameText->SetJustification(ETextJustify::Center);
	AddToColumn(TargetColumn, NameText);

	USizeBox* BarBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("HealthBarBox")));
	BarBox->SetWidthOverride(220.0f);
	BarBox->SetHeightOverride(8.0f);
	AddToColumn(TargetColumn, BarBox, FMargin(0.0f, 5.0f, 0.0f, 0.0f));

	UProgressBar* Bar = WidgetTree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), FName(TEXT("HealthBar")));
	Bar->WidgetStyle.BackgroundImage = FSlateColorBrush(BarBackgroundColor);
	// White brushes leave the tint set by SetFillColorAndOpacity unaltered.
	Bar->WidgetStyle.FillImage = FSlateColorBrush(FLinearColor::White);
	Bar->WidgetStyle.MarqueeImage = FSlateColorBrush(FLinearColor::White);
	Bar->SetPercent(1.0f);
	Bar->SetFillColorAndOpacity(HealthyColor);
	BarBox->SetContent(Bar);

	UBorder* HintBorder = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("WrongToolPanel")));
	HintBorder->SetBrushColor(WrongToolPanelColor);
	HintBorder->SetPadding(FMargin(10.0f, 4.0f, 10.0f, 4.0f));
	AddToColumn(Column, HintBorder, FMargin(0.0f, 6.0f, 0.0f, 0.0f));

	UTextBlock* HintText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName(TEXT("WrongToolText")));
	StyleText(HintText, 12.0f, FLinearColor(1.0f, 0.88f, 0.8f, 1.0f));
	HintText->SetJustification(ETextJustify::Center);
	HintBorder->SetContent(HintText);

	USizeBox* CrosshairBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(TEXT("Crosshair")));
	CrosshairBox->SetWidthOverride(4.0f);
	CrosshairBox->SetHeightOverride(4.0f);
	// The pivot (0.5, 0.5) puts the middle of the dot, not its corner, on the screen centre.
	PinToCanvas(Root, CrosshairBox, FAnchors(0.5f, 0.5f), FVector2D(0.5f, 0.5f), FVector2D(0.0f, 0.0f));

	UImage* Dot = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("CrosshairDot")));
	Dot->SetColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 0.85f));
	CrosshairBox->SetContent(Dot);

	// Rows stack upward from 40 px left of and 150 px above the bottom-right corner.
	UVerticalBox* Rows = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("PickupList")));
	PinToCanvas(Root, Rows, FAnchors(1.0f, 1.0f), FVector2D(1.0f, 1.0f), FVector2D(-40.0f, -150.0f));

	// HealthText is not set here, so in the default layout the percentage becomes part of the name
	// label.
	TargetPanel = TargetBorder;
	TargetNameText = NameText;
	HealthBar = Bar;
	WrongToolPanel = HintBorder;
	WrongToolText = HintText;
	Crosshair = CrosshairBox;
	PickupList = Rows;
}

void UHollinHarvestTargetWidget::BindNamedWidgets()
{
	BindByName(WidgetTree, TargetPanel, TEXT("TargetPanel"));
	BindByName(WidgetTree, TargetNameText, TEXT("TargetNameText"));
	BindByName(WidgetTree, HealthBar, TEXT("HealthBar"));
	BindByName(WidgetTree, HealthText, TEXT("HealthText"));
	BindByName(WidgetTree, WrongToolPanel, TEXT("WrongToolPanel"));
	BindByName(WidgetTree, WrongToolText, TEXT("WrongToolText"));
	BindByName(WidgetTree, Crosshair, TEXT("Crosshair"));
	BindByName(WidgetTree, PickupList, TEXT("PickupList"));
}

void UHollinHarvestTargetWidget::SetHarvester(UHollinHarvesterComponent* InHarvester)
{
	// The old harvester must be unbound first, or its events would still reach this widget.
	// Passing null only unbinds.
	if (UHollinHarvesterComponent* Old = BoundHarvester.Get())
	{
		Old->OnWrongTool.RemoveDynamic(this, &UHollinHarvestTargetWidget::HandleWrongTool);
		Old->OnLocalItemsHarvested.RemoveDynamic(this, &UHollinHarvestTargetWidget::HandleItemsHarvested);
	}
	BoundHarvester = InHarvester;
	if (InHarvester)
	{
		// Adding uniquely keeps a repeated call with the same harvester from showing each pickup
		// twice.
		InHarvester->OnWrongTool.AddUniqueDynamic(this, &UHollinHarvestTargetWidget::HandleWrongTool);
		InHarvester->OnLocalItemsHarvested.AddUniqueDynamic(this, &UHollinHarvestTargetWidget::HandleItemsHarvested);
	}
}

UHollinHarvesterComponent* UHollinHarvestTargetWidget::GetHarvester() const
{
	return BoundHarvester.Get();
}

void UHollinHarvestTargetWidget::SetCrosshairVisible(bool bVisible)
{
	bCrosshairVisible = bVisible;
	ApplyCrosshairVisibility();
}

void UHollinHarvestTargetWidget::ApplyCrosshairVisibility()
{
	if (Crosshair)
	{
		Crosshair->SetVisibility(bCrosshairVisible ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
	}
}

void UHollinHarvestTargetWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// Runs first because the panel update reads the shown target and the linger time that are set
	// here.
	UpdateShownTarget(InDeltaTime);
	UpdateTargetPanel(InDeltaTime);
	UpdateWrongToolHint(InDeltaTime);
	UpdatePickupRows(InDeltaTime);
}

// Decides whether the focused target deserves the panel; a false answer starts the linger
// countdown rather than hiding the panel at once.
bool UHollinHarvestTargetWidget::IsShowable(const FHollinHarvestTargetInfo& Target) const
{
	const UHollinHarvesterComponent* Harvester = BoundHarvester.Get();
	if (!Harvester || !Target.bValid || Target.bDepleted)
	{
		return false;
	}
	// No gather prompt is shown when the harvester reports that interaction is handled elsewhere,
	// which avoids a second prompt for the same target.
	if (Target.ToolCheck == EHollinHarvestToolCheck::Gather && Harvester->IsInteractionHandledElsewhere())
	{
		return false;
	}
	// An untouched target that the tool can harvest appears only with bShowAtFullHealth. A gather
	// target or one that refuses the tool appears even at full health.
	return bShowAtFullHealth || Target.MaxHealth > Target.Health || Target.ToolCheck != EHollinHarvestToolCheck::Ok;
}

// Copies the focused target while it is showable and refills the linger time. Otherwise the last
// copy stays on show and its time runs down.
void UHollinHarvestTargetWidget::UpdateShownTarget(float DeltaTime)
{
	const UHollinHarvesterComponent* Harvester = BoundHarvester.Get();
	if (Harvester)
	{
		const FHollinHarvestTargetInfo Focused = Harvester->GetFocusedTarget();
		if (IsShowable(Focused))
		{
			const bool bNewTarget = !bHasShownTarget || !IsSameTarget(Focused, ShownTarget);
			ShownTarget = Focused;
			if (bNewTarget)
			{
				// The bar starts at the target's health instead of sliding there from the last one.
				DisplayedFraction = HealthFraction(ShownTarget);
				// No real percentage is -1, so the texts are rewritten for the new target even if
				// it stands at the same percentage as the last one.
				LastPercent = -1;
				OnTargetChanged(ShownTarget);
			}
			bHasShownTarget = true;
			LingerTimeLeft = LingerSeconds;
			return;
		}
	}
	// Reached as well when nothing has been shown yet, so the value may run far below zero; it is
	// only ever compared with zero.
	LingerTimeLeft -= DeltaTime;
	// The lingering bar keeps up with the real target.
	const UHollinHarvestableComponent* Harvestable = ShownTarget.Harvestable;
	if (IsValid(Harvestable) && !Harvestable->IsBeingDestroyed())
	{
		// A target depleted by the last hit drains to an empty bar while it lingers. Without a
		// valid component the last copied health stays.
		ShownTarget.Health = Harvestable->IsDepleted() ? 0.0f : Harvestable->GetHealth();
	}
}

void UHollinHarvestTargetWidget::UpdateTargetPanel(float DeltaTime)
{
	const float Goal = (bHasShownTarget && LingerTimeLeft > 0.0f) ? 1.0f : 0.0f;
	const float OldOpacity = TargetOpacity;
	// The fade is linear: a FadeSpeed of 5 takes 0.2 s from hidden to full.
	TargetOpacity = FMath::FInterpConstantTo(TargetOpacity, Goal, DeltaTime, FadeSpeed);
	ApplyPanelOpacity(TargetPanel, OldOpacity, TargetOpacity);
	if (TargetOpacity > 0.0f)
	{
		UpdateHealthDisplay(DeltaTime);
	}
	// The target is forgotten only once the panel has faded out. Until then it still has content
	// to draw, and looking back at the same target carries on without another OnTargetChanged.
	if (TargetOpacity <= 0.0f && LingerTimeLeft <= 0.0f)
	{
		bHasShownTarget = false;
	}
}

void UHollinHarvestTargetWidget::UpdateHealthDisplay(float DeltaTime)
{
	const float Fraction = HealthFraction(ShownTarget);
	// Covers a share of the remaining distance each frame, so the bar moves fast at first and then
	// eases into the real value.
	DisplayedFraction = FMath::FInterpTo(DisplayedFraction, Fraction, DeltaTime, BarInterpSpeed);
	const bool bBlocked = ShownTarget.ToolCheck != EHollinHarvestToolCheck::Ok;
	if (HealthBar)
	{
		HealthBar->SetPercent(DisplayedFraction);
		HealthBar->SetFillColorAndOpacity(bBlocked ? BlockedColor : GetBarColor(DisplayedFraction));
		// A gather target has no health to show.
		const ESlateVisibility BarVisibility = ShownTarget.ToolCheck == EHollinHarvestToolCheck::Gather
			? ESlateVisibility::Collapsed
			: ESlateVisibility::HitTestInvisible;
		if (HealthBar->GetVisibility() != BarVisibility)
		{
			HealthBar->SetVisibility(BarVisibility);
		}
	}
	// The real fraction, not the animated bar; a sliver of health left still reads as 1 %.
	const int32 Percent = FMath::Clamp(FMath::CeilToInt(Fraction * 100.0f - 0.001f), 0, 100);
	// A fraction of 0.004 gives the ceiling of 0.399, which is 1. Exactly one half gives 49.999
	// and so 50; the small subtraction stops rounding noise from lifting it to 51. The texts are
	// rebuilt only when this number or the blocked state changes.
	if (Percent == LastPercent && bBlocked == bLastBlocked)
	{
		return;
	}
	LastPercent = Percent;
	bLastBlocked = bBlocked;
	if (TargetNameText)
	{
		TargetNameText->SetText(GetTargetLabel(ShownTarget, Percent));
	}
	if (HealthText)
	{
		HealthText->SetText(FText::Format(NSLOCTEXT("HollinHarvesting", "Percent", "{0}%"), FText::AsNumber(Percent)));
	}
}

// Blends over two ramps that meet in DamagedColor at one half. A fraction of 0.75 lies midway
// between damaged and healthy.
FLinearColor UHollinHarvestTargetWidget::GetBarColor(float Fraction) const
{
	if (Fraction > 0.5f)
	{
		return DamagedColor + (HealthyColor - DamagedColor) * ((Fraction - 0.5f) * 2.0f);
	}
	// The factor is 1 / 0.35, the width of the ramp from 0.15 to 0.5. A fraction of 0.325 gives
	// 0.5, midway between critical and damaged, and 0.15 or less is fully critical.
	return CriticalColor + (DamagedColor - CriticalColor) * FMath::Clamp((Fraction - 0.15f) * 2.857143f, 0.0f, 1.0f);
}

void UHollinHarvestTargetWidget::UpdateWrongToolHint(float DeltaTime)
{
	// A new hint only refills this time, so a repeated one keeps the panel up without flicker.
	WrongToolTimeLeft = FMath::Max(WrongToolTimeLeft - DeltaTime, 0.0f);
	const float OldOpacity = WrongToolOpacity;
	WrongToolOpacity = FMath::FInterpConstantTo(WrongToolOpacity, WrongToolTimeLeft > 0.0f ? 1.0f : 0.0f, DeltaTime, FadeSpeed);
	ApplyPanelOpacity(WrongToolPanel, OldOpacity, WrongToolOpacity);
}

void UHollinHarvestTargetWidget::UpdatePickupRows(float DeltaTime)
{
	// Runs backwards because RemoveAt shifts the later rows, which have been visited by then.
	for (int32 Index = PickupRows.Num() - 1; Index >= 0; --Index)
	{
		FHollinHarvestPickupRow& Row = PickupRows[Index];
		Row.TimeLeft -= DeltaTime;
		UWidget* RowWidget = Row.RowWidget.Get();
		if (RowWidget && Row.TimeLeft > 0.0f)
		{
			// Fades over its last half second.
			RowWidget->SetRenderOpacity(FMath::Clamp(Row.TimeLeft * 2.0f, 0.0f, 1.0f));
			continue;
		}
		// Rows that ran out of time leave the panel here; rows whose widget has already gone only
		// lose their entry.
		if (RowWidget)
		{
			RowWidget->RemoveFromParent();
		}
		PickupRows.RemoveAt(Index);
	}
}

FText UHollinHarvestTargetWidget::GetGatherKeyName() const
{
	return UHollinHarvestSettings::Get()->GatherKey.GetDisplayName(true);
}

// Picks the line above the bar: key and prompt for a gather target, otherwise name and percentage,
// as in "Oak 40%".
FText UHollinHarvestTargetWidget::GetTargetLabel_Implementation(const FHollinHarvestTargetInfo& Target, int32 Percent) const
{
	if (Target.ToolCheck == EHollinHarvestToolCheck::Gather && Target.Harvestable)
	{
		return FText::Format(NSLOCTEXT("HollinHarvesting", "GatherLabel", "{0}   {1}"), GetGatherKeyName(),
			Target.Harvestable->GetGatherPrompt());
	}
	// A layout with its own health text shows the percentage there, so the label keeps to the
	// name.
	if (HealthText)
	{
		return Target.DisplayName;
	}
	if (Target.DisplayName.IsEmpty())
	{
		return FText::Format(NSLOCTEXT("HollinHarvesting", "PercentOnly", "{0}%"), FText::AsNumber(Percent));
	}
	return FText::Format(NSLOCTEXT("HollinHarvesting", "NameAndPercent", "{0} {1}%"), Target.DisplayName, FText::AsNumber(Percent));
}

void UHollinHarvestTargetWidget::ShowWrongToolHint(FName RequiredTag, int32 RequiredTier)
{
	const FText Message = GetWrongToolMessage(RequiredTag, RequiredTier);
	if (WrongToolText)
	{
		WrongToolText->SetText(Message);
	}
	// A positive duration on the widget overrides the project setting; zero or less falls back to
	// it.
	WrongToolTimeLeft = WrongToolHintSeconds > 0.0f ? WrongToolHintSeconds : UHollinHarvestSettings::Get()->WrongToolHintSeconds;
	OnWrongToolHintShown(Message);
}

void UHollinHarvestTargetWidget::HandleWrongTool(FName RequiredTag, int32 RequiredTier)
{
	ShowWrongToolHint(RequiredTag, RequiredTier);
}

FText UHollinHarvestTargetWidget::GetWrongToolMessage_Implementation(FName RequiredTag, int32 RequiredTier) const
{
	const UHollinHarvesterComponent* Harvester = BoundHarvester.Get();
	// On a gather target no tool would help, so the key to press takes the place of the tool named
	// in the arguments.
	if (Harvester && Harvester->GetFocusedTarget().ToolCheck == EHollinHarvestToolCheck::Gather)
	{
		return FText::Format(NSLOCTEXT("HollinHarvesting", "UseGatherKey", "Press {0} to gather"), GetGatherKeyName());
	}
	if (!RequiredTag.IsNone())
	{
		const FText ToolName = UHollinHarvestSettings::Get()->GetToolDisplayName(RequiredTag);
		// A tier of zero or less is left out: tier 2 reads "Needs Axe (tier 2)", tier 0 just
		// "Needs Axe".
		if (RequiredTier > 0)
		{
			return FText::Format(NSLOCTEXT("HollinHarvesting", "NeedsToolTier", "Needs {0} (tier {1})"), ToolName,
				FText::AsNumber(RequiredTier));
		}
		return FText::Format(NSLOCTEXT("HollinHarvesting", "NeedsTool", "Needs {0}"), ToolName);
	}
	return FText::Format(NSLOCTEXT("HollinHarvesting", "NeedsBetterTool", "Needs a better tool (tier {0})"), FText::AsNumber(RequiredTier));
}

void UHollinHarvestTargetWidget::HandleItemsHarvested(FName ItemId, int32 Count)
{
	// With no live harvester its message policy cannot be asked, and bShowPickups alone decides.
	if (const UHollinHarvesterComponent* Harvester = BoundHarvester.Get())
	{
		if (Harvester->PickupMessages == EHollinHarvestPickupMessages::Never)
		{
			return;
		}
		UFunction* Function = nullptr;
		// Automatic stays silent when a function named AddItemById is found for the harvester's
		// owner; the function itself is not called here.
		if (Harvester->PickupMessages == EHollinHarvestPickupMessages::Automatic
			&& HollinInventoryBridge::FindFunctionOwner(Harvester->GetOwner(), FName(TEXT("AddItemById")), Function))
		{
			// The player's inventory shows its own pickups.
			return;
		}
	}
	if (bShowPickups)
	{
		ShowPickup(ItemId, Count);
	}
}

UHollinHarvestItemCatalog* UHollinHarvestTargetWidget::GetCatalog()
{
	// A catalog set on the widget goes before the one in the project settings.
	if (ItemCatalog)
	{
		return ItemCatalog;
	}
	// A catalog that fails to load is looked for only once.
	if (!bCatalogResolved)
	{
		bCatalogResolved = true;
		ResolvedCatalog = UHollinHarvestSettings::Get()->ItemCatalog.LoadSynchronous();
	}
	return ResolvedCatalog;
}

void UHollinHarvestTargetWidget::ShowPickup(FName ItemId, int32 Count)
{
	if (ItemId.IsNone() || Count < 1)
	{
		return;
	}
	// An empty catalog names every item from its id and has no icons.
	const UHollinHarvestItemCatalog* Catalog = GetCatalog();
	FHollinHarvestItemInfo Info;
	(Catalog ? Catalog : GetDefault<UHollinHarvestItemCatalog>())->GetItemInfo(ItemId, Info);
	const FText& ItemName = Info.DisplayName;
	UTexture2D* Icon = Info.Icon;
	for (FHollinHarvestPickupRow& Row : PickupRows)
	{
		// The same item adds to its row only before the fade begins: "+3 Wood" followed by two
		// more becomes "+5 Wood" with its full time again. A row in its last half second is left
		// to fade, and a new one is added.
		if (Row.ItemId != ItemId || Row.TimeLeft <= 0.5f || !Row.RowWidget.IsValid())
		{
			continue;
		}
		Row.Count += Count;
		Row.TimeLeft = PickupSeconds;
		Row.RowWidget->SetRenderOpacity(1.0f);
		if (UTextBlock* Text = Row.TextWidget.Get())
		{
			Text->SetText(GetPickupText(ItemId, ItemName, Row.Count));
		}
		// Listeners get the row's running total here, not the amount just added.
		OnPickupShown(ItemId, Row.Count);
		return;
	}
	AddPickupRow(ItemId, Count, GetPickupText(ItemId, ItemName, Count), Icon);
	OnPickupShown(ItemId, Count);
}

// Shares the pickup list with its limit and lifetime. The empty id keeps a notice from merging,
// since ShowPickup refuses that id.
void UHollinHarvestTargetWidget::ShowNotice(const FText& Message, UTexture2D* Icon)
{
	AddPickupRow(NAME_None, 0, Message, Icon);
}

FText UHollinHarvestTargetWidget::GetPickupText_Implementation(FName ItemId, const FText& ItemName, int32 Count) const
{
	return FText::Format(NSLOCTEXT("HollinHarvesting", "Pickup", "+{0} {1}"), FText::AsNumber(Count), ItemName);
}

void UHollinHarvestTargetWidget::AddPickupRow(FName ItemId, int32 Count, const FText& Text, UTexture2D* Icon)
{
	if (!PickupList || !WidgetTree)
	{
		return;
	}
	// Rows are appended, so index 0 is the oldest. Room is made before adding, and a limit of zero
	// or less still allows one row.
	while (PickupRows.Num() >= FMath::Max(MaxPickups, 1))
	{
		if (UWidget* Oldest = PickupRows[0].RowWidget.Get())
		{
			Oldest->RemoveFromParent();
		}
		PickupRows.RemoveAt(0);
	}
	UTextBlock* RowText = nullptr;
	UWidget* RowWidget = CreatePickupRow(Icon, RowText);
	if (!RowWidget)
	{
		return;
	}
	if (RowText)
	{
		RowText->SetText(Text);
	}
	if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(PickupList->AddChild(RowWidget)))
	{
		Slot->SetHorizontalAlignment(HAlign_Right);
		Slot->SetPadding(FMargin(0.0f, 3.0f, 0.0f, 0.0f));
	}
	FHollinHarvestPickupRow& Row = PickupRows.AddDefaulted_GetRef();
	Row.ItemId = ItemId;
	Row.Count = Count;
	Row.TimeLeft = PickupSeconds;
	Row.RowWidget = RowWidget;
	Row.TextWidget = RowText;
}

// Builds one row with an optional icon on the left and hands the text block back, so that the
// caller can fill it and change the count later.
UWidget* UHollinHarvestTargetWidget::CreatePickupRow(UTexture2D* Icon, UTextBlock*& OutText)
{
	UBorder* Border = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass());
	Border->SetBrushColor(PanelColor);
	Border->SetPadding(FMargin(6.0f, 4.0f, 14.0f, 4.0f));
	UHorizontalBox* Box = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
	Border->SetContent(Box);
	if (Icon)
	{
		USizeBox* IconBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		IconBox->SetWidthOverride(40.0f);
		IconBox->SetHeightOverride(40.0f);
		UImage* Image = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
		// False keeps the brush from taking the texture's size; the box around it fixes the icon
		// at 40 by 40.
		Image->SetBrushFromTexture(Icon, false);
		IconBox->SetContent(Image);
		UHorizontalBoxSlot* IconSlot = Box->AddChildToHorizontalBox(IconBox);
		IconSlot->SetVerticalAlignment(VAlign_Center);
		IconSlot->SetPadding(FMargin(0.0f, 0.0f, 8.0f, 0.0f));
	}
	OutText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
	StyleText(OutText, 16.0f, TextColor);
	UHorizontalBoxSlot* TextSlot = Box->AddChildToHorizontalBox(OutText);
	TextSlot->SetVerticalAlignment(VAlign_Center);
	// Without an icon the text gets 6 more on the left, which makes 12 together with the border's
	// padding.
	TextSlot->SetPadding(Icon ? FMargin(0.0f) : FMargin(6.0f, 0.0f, 0.0f, 0.0f));
	return Border;
}
