/*
 * Drives the harvest target widget through real Slate frames and checks what it shows: the target
 * panel, the wrong tool hint and the pickup list. Tests write a target straight into the harvester
 * with Focus, or broadcast the harvester's events, then call Tick so the widget reads the state
 * and moves its fades and bar. Because the frame step is fixed at 0.05 s, opacities, bar positions
 * and row lifetimes can be worked out by hand. Focus takes effect at the next Tick, while messages
 * and rows can be read at once.
 */
#include "Blueprint/WidgetTree.h"
#include "Components/PanelWidget.h"
#include "Components/ProgressBar.h"
#include "Components/TextBlock.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "HollinHarvestItemCatalog.h"
#include "HollinHarvestSettings.h"
#include "HollinHarvestTargetWidget.h"
#include "HollinHarvesterComponent.h"
#include "HollinTestPrinters.h"
#include "HollinTestWorld.h"
#include "HollinWidgetTestTypes.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	const FName Wood(TEXT("Wood"));
	const FName Stone(TEXT("Stone"));

	// With a maximum of 100, the health passed in is also the percentage expected on the label.
	FHollinHarvestTargetInfo MakeTarget(float Health, EHollinHarvestToolCheck Check = EHollinHarvestToolCheck::Ok,
		UHollinHarvestableComponent* Harvestable = nullptr)
	{
		FHollinHarvestTargetInfo Target;
		Target.bValid = true;
		Target.DisplayName = FText::FromString(TEXT("Oak"));
		Target.Health = Health;
		Target.MaxHealth = 100.0f;
		Target.ToolCheck = Check;
		Target.Harvestable = Harvestable;
		return Target;
	}

	void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected)
	{
		EXPECT_NEAR(Actual.R, Expected.R, 1e-5f);
		EXPECT_NEAR(Actual.G, Expected.G, 1e-5f);
		EXPECT_NEAR(Actual.B, Expected.B, 1e-5f);
		EXPECT_NEAR(Actual.A, Expected.A, 1e-5f);
	}

	// A game world shown in a game viewport, a harvester on a pawn-less actor, and its widget on the screen.
	class HollinTargetWidget : public testing::Test
	{
	protected:
		// Slate has to run before any widget is built, and the world needs a context with a game
		// viewport before AddToViewport can place the widget, so the widget comes last.
		void SetUp() override
		{
			FSlateApplication::Create();
			FWorldContext& Context = GEngine->CreateNewWorldContext(EWorldType::Game);
			Context.SetCurrentWorld(Test.World);
			Context.GameViewport = NewObject<UGameViewportClient>(GEngine);
			// Rooting keeps the garbage collector from taking the viewport during a test; TearDown
			// has to undo it.
			Context.GameViewport->AddToRoot();
			Viewport = Context.GameViewport;
			Owner = Test.SpawnHarvester(FVector::ZeroVector);
			Harvester = NewObject<UHollinHarvesterComponent>(Owner, FName(TEXT("Harvester")));
			Widget = MakeWidget(UHollinHarvestTargetWidget::StaticClass());
		}

		// Undoes SetUp while the test world still exists, since the Test member is destroyed only
		// after TearDown. Slate goes last because the widgets live in it.
		void TearDown() override
		{
			Viewport->RemoveFromRoot();
			GEngine->DestroyWorldContext(Test.World);
			FSlateApplication::Shutdown();
		}

		// Uses the shared Harvester, so a second widget made in a test sees the same targets and
		// events as the first.
		UHollinHarvestTargetWidget* MakeWidget(UClass* Class)
		{
			UHollinHarvestTargetWidget* Made = CreateWidget<UHollinHarvestTargetWidget>(Test.World, Class);
			Made->SetHarvester(Harvester);
			Made->AddToViewport(5);
			return Made;
		}

		// Writes the harvester's FocusedTarget through reflection, without a trace or a pawn. The
		// property is looked up by name, so renaming it in the component breaks this at run time
		// and not at compile time. The value stays until the next Focus.
		void Focus(const FHollinHarvestTargetInfo& Target)
		{
			static FProperty* const Property = UHollinHarvesterComponent::StaticClass()->FindPropertyByName(FName(TEXT("FocusedTarget")));
			*Property->ContainerPtrToValuePtr<FHollinHarvestTargetInfo>(Harvester) = Target;
		}

		// Runs whole frames until the time is used up. The small tolerance stops rounding in the
		// running sum from adding a frame: Tick(0.1f) gives exactly two.
		void Tick(float Seconds, float Step = 0.05f)
		{
			for (float Done = 0.0f; Done < Seconds - 1e-4f; Done += Step)
			{
				FSlateApplication::Get().Tick(Step);
			}
		}

		FString Label() const { return Widget->TargetNameText->GetText().ToString(); }

		FHollinTestWorld Test;
		UGameViewportClient* Viewport = nullptr;
		AActor* Owner = nullptr;
		UHollinHarvesterComponent* Harvester = nullptr;
		UHollinHarvestTargetWidget* Widget = nullptr;
	};
}

// Each bound member must be the same object the tree finds under that name. HealthText is the
// exception: the default tree has none, so the percentage goes into the name label.
TEST_F(HollinTargetWidget, DefaultTreeBindsItsWidgetsAndStartsHidden)
{
	EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::HitTestInvisible);
	const char* const Names[] = { "TargetPanel", "TargetNameText", "HealthBar", "WrongToolPanel", "WrongToolText", "Crosshair",
		"PickupList" };
	UWidget* const Bound[] = { Widget->TargetPanel, Widget->TargetNameText, Widget->HealthBar, Widget->WrongToolPanel,
		Widget->WrongToolText, Widget->Crosshair, Widget->PickupList };
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Names)); ++Index)
	{
		ASSERT_NE(Bound[Index], nullptr) << Names[Index];
		EXPECT_EQ(Widget->WidgetTree->FindWidget(FName(Names[Index])), Bound[Index]) << Names[Index];
	}
	EXPECT_EQ(Widget->HealthText, nullptr);
	EXPECT_EQ(Widget->TargetPanel->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Widget->TargetPanel->GetRenderOpacity(), 0.0f);
	EXPECT_EQ(Widget->WrongToolPanel->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Widget->Crosshair->GetVisibility(), ESlateVisibility::Collapsed);

	Widget->SetCrosshairVisible(true);
	EXPECT_EQ(Widget->Crosshair->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Widget->GetHarvester(), Harvester);
}

// Rounding up means a target with any health left never reads 0%: 0.004 gives 1%, and only a true
// 0 gives 0%.
TEST_F(HollinTargetWidget, PercentRoundsUpFromTheRealHealth)
{
	struct FCase
	{
		float Health;
		const TCHAR* Label;
	};
	const FCase Cases[] = {
		{ 99.9995f, TEXT("Oak 100%") },
		{ 99.998f, TEXT("Oak 100%") },
		{ 99.0f, TEXT("Oak 99%") },
		{ 0.004f, TEXT("Oak 1%") },
		{ 0.0f, TEXT("Oak 0%") },
	};
	for (const FCase& Case : Cases)
	{
		Focus(MakeTarget(Case.Health));
		Tick(0.05f);
		EXPECT_EQ(Label(), FString(Case.Label)) << Case.Health;
	}

	// With no name the label is the percentage alone, without a leading space.
	FHollinHarvestTargetInfo Nameless = MakeTarget(50.0f);
	Nameless.DisplayName = FText::GetEmpty();
	Focus(Nameless);
	Tick(0.05f);
	EXPECT_EQ(Label(), FString(TEXT("50%")));
}

TEST_F(HollinTargetWidget, PanelFadesInLingersAfterTheTargetIsLostAndFadesOut)
{
	Focus(MakeTarget(80.0f));
	Tick(0.05f);
	EXPECT_TRUE(Widget->IsTargetShown());
	EXPECT_EQ(Widget->TargetPanel->GetVisibility(), ESlateVisibility::HitTestInvisible);
	// One frame of fading in at 8 per second: 0.05 * 8 = 0.4. Two more frames would reach 1.2,
	// which is capped at 1.
	EXPECT_FLOAT_EQ(Widget->TargetPanel->GetRenderOpacity(), 0.4f);
	Tick(0.1f);
	EXPECT_FLOAT_EQ(Widget->TargetPanel->GetRenderOpacity(), 1.0f);
	EXPECT_FLOAT_EQ(Widget->HealthBar->GetPercent(), 0.8f);

	// The target goes: the panel stays 0.4 s, then fades out at 8 per second.
	Focus(FHollinHarvestTargetInfo());
	// 0.35 s is still inside the 0.4 s wait. The next 0.1 s passes it and starts the fade, which
	// needs 1 / 8 = 0.125 s, so 0.6 s in total is enough to hide the panel.
	Tick(0.35f);
	EXPECT_FLOAT_EQ(Widget->TargetPanel->GetRenderOpacity(), 1.0f);
	Tick(0.1f);
	EXPECT_LT(Widget->TargetPanel->GetRenderOpacity(), 1.0f);
	Tick(0.15f);
	EXPECT_FALSE(Widget->IsTargetShown());
	EXPECT_EQ(Widget->TargetPanel->GetVisibility(), ESlateVisibility::Collapsed);
}

// A felled target is handled like a lost one, except that the label drops to 0% while the panel
// waits. It is still up after 0.3 s and gone after 0.7 s.
TEST_F(HollinTargetWidget, DepletedTargetLingersAtZeroHealth)
{
	AHollinTestTarget* Target = Test.SpawnTarget();
	UHollinHarvestableComponent* Harvestable = Target->Harvestable;
	Harvestable->SetHealth(60.0f);
	Focus(MakeTarget(60.0f, EHollinHarvestToolCheck::Ok, Harvestable));
	Tick(0.2f);
	EXPECT_EQ(Label(), FString(TEXT("Oak 60%")));

	Harvestable->SetHealth(0.0f);
	ASSERT_TRUE(Harvestable->IsDepleted());
	FHollinHarvestTargetInfo Depleted = MakeTarget(0.0f, EHollinHarvestToolCheck::Ok, Harvestable);
	Depleted.bDepleted = true;
	Focus(Depleted);
	Tick(0.3f);
	EXPECT_TRUE(Widget->IsTargetShown());
	EXPECT_EQ(Label(), FString(TEXT("Oak 0%")));
	Tick(0.4f);
	EXPECT_FALSE(Widget->IsTargetShown());

	// Once hidden, the same target counts as new again and its bar starts at its health.
	Focus(MakeTarget(60.0f, EHollinHarvestToolCheck::Ok, Harvestable));
	// At speed 1 a frame covers only 5% of the distance, so a bar that moved up from its old value
	// could not be at 0.6 after one frame. It has to jump there.
	Widget->BarInterpSpeed = 1.0f;
	Tick(0.05f);
	EXPECT_NEAR(Widget->HealthBar->GetPercent(), 0.6f, 1e-6f);
}

// Hiding at full health applies to targets the tool can harvest. A wrong tool still brings the
// panel up, and its bar takes the blocked colour instead of one based on health.
TEST_F(HollinTargetWidget, FullHealthAndToolChecksDecideWhatIsShown)
{
	Widget->bShowAtFullHealth = false;
	Focus(MakeTarget(100.0f));
	Tick(0.1f);
	EXPECT_FALSE(Widget->IsTargetShown());

	Focus(MakeTarget(100.0f, EHollinHarvestToolCheck::WrongTool));
	Tick(0.1f);
	EXPECT_TRUE(Widget->IsTargetShown());
	ExpectColor(Widget->HealthBar->FillColorAndOpacity, Widget->BlockedColor);
}

TEST_F(HollinTargetWidget, BarColourRunsFromHealthyThroughDamagedToCritical)
{
	// Speed 0 turns the animation off, so each case can be checked after a single frame.
	Widget->BarInterpSpeed = 0.0f;
	const FLinearColor Healthy = Widget->HealthyColor;
	const FLinearColor Damaged = Widget->DamagedColor;
	const FLinearColor Critical = Widget->CriticalColor;
	struct FCase
	{
		float Health;
		FLinearColor Expected;
	};
	// Healthy to damaged spans 100% to 50%, damaged to critical spans 50% to 15%. At 30% the blend
	// is 0.15 / 0.35, about 0.43 of the way up from critical; 2.857143 is 1 / 0.35. The 10% case
	// has to stay last, as the animated step below starts from the bar it leaves.
	const FCase Cases[] = {
		{ 100.0f, Healthy },
		{ 75.0f, Damaged + (Healthy - Damaged) * 0.5f },
		{ 50.0f, Damaged },
		{ 30.0f, Critical + (Damaged - Critical) * ((0.3f - 0.15f) * 2.857143f) },
		{ 10.0f, Critical },
	};
	for (const FCase& Case : Cases)
	{
		Focus(MakeTarget(Case.Health));
		Tick(0.05f);
		EXPECT_FLOAT_EQ(Widget->HealthBar->GetPercent(), Case.Health / 100.0f);
		ExpectColor(Widget->HealthBar->FillColorAndOpacity, Case.Expected);
	}

	// An animated bar moves by its speed's share of the distance each frame.
	Widget->BarInterpSpeed = 12.0f;
	Focus(MakeTarget(50.0f));
	Tick(0.05f);
	// The bar starts at 0.1 and covers 12 * 0.05 = 0.6 of the 0.4 to go, reaching 0.34. The label
	// already reads 50% because it follows the health and not the bar.
	EXPECT_NEAR(Widget->HealthBar->GetPercent(), 0.1f + 0.4f * 0.6f, 1e-5f);
	EXPECT_EQ(Label(), FString(TEXT("Oak 50%")));
}

TEST_F(HollinTargetWidget, GatherTargetShowsTheKeyAndPromptUnlessAnotherSystemTakesTheKey)
{
	AHollinTestTarget* Bush = Test.SpawnTarget([](AHollinTestTarget& Target) {
		Target.Harvestable->Settings.Method = EHollinHarvestMethod::Gather;
		Target.Harvestable->Settings.DisplayName = FText::FromString(TEXT("Berries"));
	});
	Focus(MakeTarget(100.0f, EHollinHarvestToolCheck::Gather, Bush->Harvestable));
	Tick(0.1f);
	EXPECT_TRUE(Widget->IsTargetShown());
	// The name comes from the component's own settings; the focused target info still says Oak.
	EXPECT_EQ(Label(), FString(TEXT("E   Gather Berries")));
	EXPECT_EQ(Widget->HealthBar->GetVisibility(), ESlateVisibility::Collapsed);

	// The focused gather target decides this text, so the hint asks for the key even though no
	// tool or tier is passed.
	Widget->ShowWrongToolHint(NAME_None, 0);
	EXPECT_EQ(Widget->WrongToolText->GetText().ToString(), FString(TEXT("Press E to gather")));

	// The interactor sits on the harvester's own actor. Once it is registered the gather prompt
	// gives way, although the focused target has not changed.
	UHollinTestInteractor* Interactor = NewObject<UHollinTestInteractor>(Owner);
	Interactor->RegisterComponent();
	Tick(0.5f);
	EXPECT_FALSE(Widget->IsTargetShown());
}

TEST_F(HollinTargetWidget, WrongToolHintNamesTheToolAndFadesAfterTheProjectsTime)
{
	struct FCase
	{
		const TCHAR* Tag;
		int32 Tier;
		const TCHAR* Message;
	};
	// A tier of 0 leaves out the bracket, and in the three named cases the tool is the part of the
	// tag after the dot.
	const FCase Cases[] = {
		{ TEXT("Tool.Axe"), 2, TEXT("Needs Axe (tier 2)") },
		{ TEXT("Tool.Axe"), 0, TEXT("Needs Axe") },
		{ TEXT("Tool.Drill"), 0, TEXT("Needs Drill") },
		{ TEXT(""), 3, TEXT("Needs a better tool (tier 3)") },
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Widget->GetWrongToolMessage(FName(Case.Tag), Case.Tier).ToString(), FString(Case.Message));
	}

	// The harvester's event shows the hint for the settings' 2 s.
	Harvester->OnWrongTool.Broadcast(FName(TEXT("Tool.Pickaxe")), 1);
	EXPECT_EQ(Widget->WrongToolText->GetText().ToString(), FString(TEXT("Needs Pickaxe (tier 1)")));
	Tick(0.15f);
	EXPECT_TRUE(Widget->IsWrongToolHintShown());
	EXPECT_FLOAT_EQ(Widget->WrongToolPanel->GetRenderOpacity(), 1.0f);
	// 1.95 s after the event the hint is still inside its 2 s; the next 0.2 s carries it past them
	// and through the fade.
	Tick(1.8f);
	EXPECT_TRUE(Widget->IsWrongToolHintShown());
	Tick(0.2f);
	EXPECT_FALSE(Widget->IsWrongToolHintShown());
	EXPECT_EQ(Widget->WrongToolPanel->GetVisibility(), ESlateVisibility::Collapsed);
}

// A row lives 3 s and fades during the last half second. Merging adds to the count and starts that
// life again.
TEST_F(HollinTargetWidget, PickupsMergeWhileFreshAndTheListKeepsItsNewestRows)
{
	UHollinHarvestItemCatalog* Catalog = NewObject<UHollinHarvestItemCatalog>();
	FHollinHarvestItemInfo& Info = Catalog->Items.AddDefaulted_GetRef();
	Info.ItemId = Wood;
	Info.DisplayName = FText::FromString(TEXT("Oak Log"));
	Widget->ItemCatalog = Catalog;

	Widget->ShowPickup(Wood, 1);
	Tick(2.5f);
	Widget->ShowPickup(Wood, 1);
	ASSERT_EQ(Widget->GetPickupRowCount(), 1);
	UPanelWidget* List = Widget->PickupList;
	ASSERT_EQ(List->GetChildrenCount(), 1);
	EXPECT_EQ(Widget->WidgetTree->FindWidget(FName(TEXT("PickupList"))), List);

	// A row in its last half second is not merged into; ids the catalog lacks get readable names.
	Tick(2.6f);
	Widget->ShowPickup(Wood, 3);
	Widget->ShowPickup(FName(TEXT("PineCone")), 1);
	Widget->ShowPickup(Stone, 0);
	Widget->ShowPickup(NAME_None, 2);
	// The fading wood row, the new wood row and the pine cone. A count of 0 and an item without a
	// name add nothing. Half a second later the old row is 3.1 s old and gone.
	EXPECT_EQ(Widget->GetPickupRowCount(), 3);
	Tick(0.5f);
	EXPECT_EQ(Widget->GetPickupRowCount(), 2);
	EXPECT_EQ(List->GetChildrenCount(), 2);

	// A limit of 0 still leaves room for one row, the newest. Notices share the list and its limit
	// with pickups.
	Widget->MaxPickups = 0;
	Widget->ShowNotice(FText::FromString(TEXT("Axe")), nullptr);
	EXPECT_EQ(Widget->GetPickupRowCount(), 1);
	ASSERT_EQ(List->GetChildrenCount(), 1);

	Widget->MaxPickups = 5;
	// The notice and six items make seven rows, so the oldest two are dropped.
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Widget->ShowPickup(FName(*FString::Printf(TEXT("Item%d"), Index)), 1);
	}
	EXPECT_EQ(Widget->GetPickupRowCount(), 5);
	EXPECT_EQ(List->GetChildrenCount(), 5);

	// Taking the widget off the screen empties both the row records and the panel's children,
	// which must stay equal in number.
	Widget->RemoveFromParent();
	EXPECT_EQ(Widget->GetPickupRowCount(), 0);
	EXPECT_EQ(List->GetChildrenCount(), 0);
}

TEST_F(HollinTargetWidget, PickupRowTextsComeFromTheCatalogAndFadeOut)
{
	UHollinHarvestItemCatalog* Catalog = NewObject<UHollinHarvestItemCatalog>();
	FHollinHarvestItemInfo& Info = Catalog->Items.AddDefaulted_GetRef();
	Info.ItemId = Wood;
	Info.DisplayName = FText::FromString(TEXT("Oak Log"));
	Widget->ItemCatalog = Catalog;

	auto RowText = [this](int32 Row) {
		// The row's text block is the last child of the box in the row's border.
		UPanelWidget* Box = Cast<UPanelWidget>(Cast<UPanelWidget>(Widget->PickupList->GetChildAt(Row))->GetChildAt(0));
		return Cast<UTextBlock>(Box->GetChildAt(Box->GetChildrenCount() - 1))->GetText().ToString();
	};
	Widget->ShowPickup(Wood, 1);
	Widget->ShowPickup(Wood, 1);
	Widget->ShowPickup(FName(TEXT("PineCone")), 12);
	EXPECT_EQ(RowText(0), FString(TEXT("+2 Oak Log")));
	// An id the catalog does not list is split at its capitals, so PineCone reads as Pine Cone.
	EXPECT_EQ(RowText(1), FString(TEXT("+12 Pine Cone")));

	// The row has 0.25 s of its 3 s left, half of the 0.5 s fade, which gives an opacity of 0.5.
	Tick(2.75f);
	EXPECT_NEAR(Widget->PickupList->GetChildAt(0)->GetRenderOpacity(), 0.5f, 1e-4f);
}

// Each step that must add no row uses an item that has none yet. A repeated item would merge into
// its existing row and leave the count unchanged even if the message had been shown.
TEST_F(HollinTargetWidget, PickupMessagesFollowTheHarvestersPolicy)
{
	Harvester->PickupMessages = EHollinHarvestPickupMessages::Automatic;
	Harvester->OnLocalItemsHarvested.Broadcast(Wood, 1);
	EXPECT_EQ(Widget->GetPickupRowCount(), 1);

	// An inventory on the pawn shows its own pickups.
	UHollinTestInventory* Inventory = NewObject<UHollinTestInventory>(Owner);
	Inventory->RegisterComponent();
	Harvester->OnLocalItemsHarvested.Broadcast(Stone, 1);
	EXPECT_EQ(Widget->GetPickupRowCount(), 1);

	Harvester->PickupMessages = EHollinHarvestPickupMessages::Always;
	Harvester->OnLocalItemsHarvested.Broadcast(Stone, 1);
	EXPECT_EQ(Widget->GetPickupRowCount(), 2);

	Harvester->PickupMessages = EHollinHarvestPickupMessages::Never;
	Harvester->OnLocalItemsHarvested.Broadcast(FName(TEXT("Sap")), 1);
	EXPECT_EQ(Widget->GetPickupRowCount(), 2);

	// The widget's own switch wins over the harvester's policy, even when that is Always.
	Widget->bShowPickups = false;
	Harvester->PickupMessages = EHollinHarvestPickupMessages::Always;
	Harvester->OnLocalItemsHarvested.Broadcast(FName(TEXT("Sap")), 1);
	EXPECT_EQ(Widget->GetPickupRowCount(), 2);
}

// Moving to another harvester has to drop the old bindings as well as add new ones, and setting
// the same harvester again must be harmless.
TEST_F(HollinTargetWidget, RebindingMovesTheEventsToTheNewHarvesterOnce)
{
	UHollinHarvesterComponent* Other = NewObject<UHollinHarvesterComponent>(Owner, FName(TEXT("Other")));
	Widget->SetHarvester(Other);
	Widget->SetHarvester(Other);
	Harvester->OnLocalItemsHarvested.Broadcast(Wood, 1);
	EXPECT_EQ(Widget->GetPickupRowCount(), 0);
	Other->OnLocalItemsHarvested.Broadcast(Wood, 1);
	Tick(0.05f);
	Other->OnLocalItemsHarvested.Broadcast(Stone, 1);
	EXPECT_EQ(Widget->GetPickupRowCount(), 2);

	// Unbound: nothing of the old harvester arrives, and no target is shown.
	Widget->SetHarvester(nullptr);
	Other->OnLocalItemsHarvested.Broadcast(FName(TEXT("Sap")), 1);
	Other->OnWrongTool.Broadcast(NAME_None, 1);
	// Unbinding stops new messages but leaves the rows already shown to run out by themselves.
	EXPECT_EQ(Widget->GetPickupRowCount(), 2);
	EXPECT_TRUE(Widget->WrongToolText->GetText().IsEmpty());
	Focus(MakeTarget(50.0f));
	Tick(0.1f);
	EXPECT_FALSE(Widget->IsTargetShown());
}

// The tree of a designed subclass may leave parts out. With its own HealthText the percentage
// moves there and the name stands alone; a missing crosshair or pickup list is tolerated by the
// calls that would use it.
TEST_F(HollinTargetWidget, DesignedTreeWithItsOwnPercentLabelsTheNameAlone)
{
	UHollinHarvestTargetWidget* Designed = MakeWidget(UHollinDesignedTargetWidget::StaticClass());
	ASSERT_NE(Designed->HealthText, nullptr);
	ASSERT_NE(Designed->TargetNameText, nullptr);
	ASSERT_NE(Designed->HealthBar, nullptr);
	EXPECT_EQ(Designed->Crosshair, nullptr);
	EXPECT_EQ(Designed->PickupList, nullptr);

	Focus(MakeTarget(57.0f));
	Tick(0.1f);
	EXPECT_TRUE(Designed->IsTargetShown());
	EXPECT_EQ(Designed->TargetNameText->GetText().ToString(), FString(TEXT("Oak")));
	EXPECT_EQ(Designed->HealthText->GetText().ToString(), FString(TEXT("57%")));

	// Without a list, rows and notices are dropped quietly.
	Designed->ShowPickup(Wood, 1);
	Designed->ShowNotice(FText::FromString(TEXT("Axe")), nullptr);
	Designed->SetCrosshairVisible(true);
	EXPECT_EQ(Designed->GetPickupRowCount(), 0);
}

TEST_F(HollinTargetWidget, WithoutACatalogOfItsOwnTheProjectsCatalogNamesTheItems)
{
	const auto FirstRowText = [](const UHollinHarvestTargetWidget* Shown) {
		const UPanelWidget* Box = Cast<UPanelWidget>(Cast<UPanelWidget>(Shown->PickupList->GetChildAt(0))->GetChildAt(0));
		return Cast<UTextBlock>(Box->GetChildAt(Box->GetChildrenCount() - 1))->GetText().ToString();
	};
	Widget->ShowPickup(FName(TEXT("Fiber")), 2);
	EXPECT_EQ(FirstRowText(Widget), FString(TEXT("+2 Plant Fiber")));

	// A catalog that does not load leaves the names to the ids.
	UHollinHarvestSettings* Settings = GetMutableDefault<UHollinHarvestSettings>();
	const TSoftObjectPtr<UHollinHarvestItemCatalog> Configured = Settings->ItemCatalog;
	Settings->ItemCatalog = TSoftObjectPtr<UHollinHarvestItemCatalog>(FSoftObjectPath(TEXT("/HollinHarvesting/Data/DA_Missing.DA_Missing")));
	// A fresh widget is needed, since the first one has already named Fiber from the project's
	// catalog. Both its creation and its first pickup happen while the missing path is set.
	UHollinHarvestTargetWidget* Unnamed = MakeWidget(UHollinHarvestTargetWidget::StaticClass());
	Unnamed->ShowPickup(FName(TEXT("Fiber")), 1);
	Settings->ItemCatalog = Configured;
	EXPECT_EQ(FirstRowText(Unnamed), FString(TEXT("+1 Fiber")));
	// Looked for once only: the project's catalog, back in the settings, is not tried again.
	Unnamed->ShowPickup(FName(TEXT("Fiber")), 1);
	// The count merges to 2 but the name stays Fiber; a second lookup would have found Plant
	// Fiber.
	EXPECT_EQ(FirstRowText(Unnamed), FString(TEXT("+2 Fiber")));
}
