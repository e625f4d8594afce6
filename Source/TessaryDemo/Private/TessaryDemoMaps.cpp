/*
 * Lets the player switch between the two demo maps with K and draws a small key panel in the lower
 * left corner. Initialize looks for the harvesting map and, only if it is installed, registers a
 * ticker and a draw callback; Deinitialize removes both. The ticker gives each new player
 * controller a K binding, whose handler opens the other map. The draw callback picks its title and
 * rows by the current map. Ticker, key handler and panel share TimeSinceBind, which drives the
 * fade-in.
 */
#include "TessaryDemoMaps.h"

#include "CanvasItem.h"
#include "Components/InputComponent.h"
#include "Containers/ArrayView.h"
#include "Containers/Ticker.h"
#include "Debug/DebugDrawService.h"
#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Examples/TessaryExampleStyle.h"
#include "Fonts/FontMeasure.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "Rendering/SlateRenderer.h"
#include "TessaryDemoMapNames.h"

using TessaryExampleStyle::HexColor;

namespace
{
	struct FPanelRow
	{
		const TCHAR* Key;
		const TCHAR* Description;
	};

	const FPanelRow HarvestingRows[] = {
		{ TEXT("WASD"), TEXT("Move (Shift runs)") },
		{ TEXT("1-4"), TEXT("Axe, pickaxe, iron tools") },
		{ TEXT("LMB"), TEXT("Chop trees, mine rocks (hold)") },
		{ TEXT("K"), TEXT("Back to Tessary Terrain") },
	};

	const FPanelRow TerrainRows[] = {
		{ TEXT("K"), TEXT("Tessary + Hollin Harvesting example") },
	};

	// Estimated label width per character at scale 1. KeyCapWidth sizes the cap with it and
	// DrawKeyCap centres the label with it, so both must use the same figure.
	constexpr float KeyCharWidth = 7.5f;
	constexpr float FadeSeconds = 0.35f;

	FSlateFontInfo PanelFont(const TCHAR* Typeface, float Size)
	{
		// Rounds to the nearest whole size and never goes below 6: a size of 9.75 becomes 10.
		return FSlateFontInfo(UEngine::GetMediumFont(), float(FMath::Max(6, FMath::FloorToInt(Size + 0.5f))), FName(Typeface));
	}

	void DrawRect(UCanvas* Canvas, const TCHAR* Hex, float Alpha, float X, float Y, float Width, float Height)
	{
		FCanvasTileItem Tile(FVector2D(X, Y), FVector2D(Width, Height), HexColor(Hex, Alpha));
		Tile.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Tile);
	}

	// At scale 1 a four-letter label gives 4 * 7.5 + 14 = 44. A single letter gives 21.5, so the
	// minimum of 22 applies and makes the cap square, as DrawKeyCap draws it 22 high.
	float KeyCapWidth(const FString& Label, float Scale)
	{
		return FMath::Max((float(Label.Len()) * KeyCharWidth + 14.0f) * Scale, 22.0f * Scale);
	}
}

void UTessaryDemoMaps::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	bHarvestingMapAvailable = FPackageName::DoesPackageExist(TessaryHarvestingMapPath);
	// With no second map to open, neither callback is registered, so both the panel and the K key
	// stay off.
	if (!bHarvestingMapAvailable)
	{
		return;
	}
	// A weak lambda is not run once this object is gone, so capturing this is no danger between
	// destruction and removal.
	TickerHandle = FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float DeltaTime) {
		return TickDemoMaps(DeltaTime);
	}));
	DrawHandle = UDebugDrawService::Register(TEXT("Game"), FDebugDrawDelegate::CreateWeakLambda(this, [this](UCanvas* Canvas, APlayerController* Controller) {
		DrawDemoPanel(Canvas, Controller);
	}));
}

void UTessaryDemoMaps::Deinitialize()
{
	// The handles are set only if Initialize got past its early return, so shutting down without
	// the harvesting map removes nothing.
	if (TickerHandle.IsValid())
	{
		FTicker::GetCoreTicker().RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	if (DrawHandle.IsValid())
	{
		UDebugDrawService::Unregister(DrawHandle);
		DrawHandle.Reset();
	}
	Super::Deinitialize();
}

// Returning true keeps the ticker registered, so even the paths with nothing to do return true; a
// false would end the binding of later controllers.
bool UTessaryDemoMaps::TickDemoMaps(float DeltaTime)
{
	const UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	// Counted before the early returns, so the fade goes on while there is no world or nothing new
	// to bind.
	TimeSinceBind += DeltaTime;
	if (!World)
	{
		return true;
	}
	APlayerController* Controller = World->GetFirstPlayerController();
	// BoundController limits this to one input component per controller; without it another would
	// be pushed on each tick. A map change brings a new controller, which is then bound afresh.
	// Networked games get no K binding.
	if (!Controller || Controller == BoundController.Get() || World->GetNetMode() != NM_Standalone)
	{
		return true;
	}
	BoundController = Controller;
	UInputComponent* Input = NewObject<UInputComponent>(Controller, TEXT("TessaryDemoMapsInput"));
	FInputKeyBinding& Binding = Input->BindKey(FInputChord(EKeys::K), IE_Pressed, this, &UTessaryDemoMaps::OnSwitchMapPressed);
	// Keeps K from reaching input components further down the controller's stack.
	Binding.bConsumeInput = true;
	Binding.bExecuteWhenPaused = false;
	Controller->PushInputComponent(Input);
	return true;
}

void UTessaryDemoMaps::OnSwitchMapPressed()
{
	const UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	const APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	// K does nothing while the mouse cursor shows, the same condition under which DrawDemoPanel
	// hides the panel.
	if (!Controller || Controller->bShowMouseCursor)
	{
		return;
	}
	TimeSinceBind = 0.0f;
	// The true makes the travel absolute, so options from the current map's URL are not carried
	// over.
	UGameplayStatics::OpenLevel(World, FName(IsHarvestingMap() ? TessaryTerrainMapPath : TessaryHarvestingMapPath), true, FString());
}

bool UTessaryDemoMaps::IsHarvestingMap() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return TessaryIsHarvestingMapWorld(GameInstance ? GameInstance->GetWorld() : nullptr);
}

// Without a Slate renderer there is no font measuring, so the width is estimated at 0.6 of the
// font size per character: 10 characters at size 12 give 72.
float UTessaryDemoMaps::MeasureTextWidth(const FString& Text, const FSlateFontInfo& Font)
{
	if (FSlateApplication::IsInitialized() && FSlateApplication::Get().GetRenderer())
	{
		return FSlateApplication::Get().GetRenderer()->GetFontMeasureService()->Measure(Text, Font, 1.0f).X;
	}
	return float(Text.Len()) * float(Font.Size) * 0.6f;
}

void UTessaryDemoMaps::DrawPanelText(UCanvas* Canvas, const FString& Text, const FSlateFontInfo& Font, const FLinearColor& Color,
	float X, float Y)
{
	// Rounding to whole pixels keeps the glyph edges sharp.
	FCanvasTextItem Item(FVector2D(FMath::FloorToFloat(X + 0.5f), FMath::FloorToFloat(Y + 0.5f)), FText::FromString(Text), Font, Color);
	Item.DisableShadow();
	Canvas->DrawItem(Item);
}

// Paints the fill first and the edge lines over it, then returns the cap's width so the caller can
// place the description beside it.
float UTessaryDemoMaps::DrawKeyCap(UCanvas* Canvas, const FString& Label, float X, float Y, float Scale) const
{
	const float Width = KeyCapWidth(Label, Scale);
	const float Height = 22.0f * Scale;
	DrawRect(Canvas, TEXT("FFFFFF"), 0.09f, X, Y, Width, Height);
	DrawRect(Canvas, TEXT("FFFFFF"), 0.24f, X, Y, Width, 1.0f);
	DrawRect(Canvas, TEXT("FFFFFF"), 0.24f, X, Y, 1.0f, Height);
	DrawRect(Canvas, TEXT("FFFFFF"), 0.24f, X + Width - 1.0f, Y, 1.0f, Height);
	DrawRect(Canvas, TEXT("000000"), 0.4f, X, Y + Height - 2.0f, Width, 2.0f);
	// Centres by the estimated width: a four-letter label of 30 in a cap of 44 starts 7 in from
	// the left.
	const float LabelX = X + (Width - float(Label.Len()) * KeyCharWidth * Scale) / 2.0f;
	DrawPanelText(Canvas, Label, PanelFont(TEXT("Bold"), 11.0f * Scale), HexColor(TEXT("ECF0EC"), 1.0f), LabelX, Y + 3.0f * Scale);
	return Width;
}

void UTessaryDemoMaps::DrawDemoPanel(UCanvas* Canvas, APlayerController* Controller)
{
	// The TessaryClean command line switch hides only the panel; the K binding stays active.
	if (!Canvas || !GEngine || FParse::Param(FCommandLine::Get(), TEXT("TessaryClean")) || (Controller && Controller->bShowMouseCursor))
	{
		return;
	}
	const bool bHarvesting = IsHarvestingMap();
	const TCHAR* Title = bHarvesting ? TEXT("TESSARY + HOLLIN HARVESTING") : TEXT("ALSO IN THIS DEMO");
	const TArrayView<const FPanelRow> Rows = bHarvesting ? TArrayView<const FPanelRow>(HarvestingRows) : TArrayView<const FPanelRow>(TerrainRows);

	// The layout is written for a height of 1080, so 2160 gives a scale of 2. Below 810 and above
	// 2700 the scale stops changing.
	const float S = FMath::Clamp(Canvas->ClipY / 1080.0f, 0.75f, 2.5f);
	const FSlateFontInfo TitleFont = PanelFont(TEXT("Bold"), 13.0f * S);
	const FSlateFontInfo RowFont = PanelFont(TEXT("Regular"), 12.0f * S);
	float ContentWidth = MeasureTextWidth(Title, TitleFont);
	for (const FPanelRow& Row : Rows)
	{
		// Must match the TextX calculation in the drawing loop below, or descriptions could run
		// past the panel's edge.
		const float KeyColumn = FMath::Max(KeyCapWidth(Row.Key, S) + 8.0f * S, 70.0f * S);
		ContentWidth = FMath::Max(ContentWidth, KeyColumn + MeasureTextWidth(Row.Description, RowFont));
	}
	const float Width = FMath::Max(ContentWidth + 2.0f * 21.0f * S, 340.0f * S);
	// At scale 1, four rows give 4 * 24 + 26.8 + 32 = 154.8. The last term is the padding of 16
	// above and below.
	const float Height = float(Rows.Num()) * 24.0f * S + 26.8f * S + 2.0f * 16.0f * S;
	const float X0 = 24.0f * S;
	// Anchored 24 scaled pixels above the bottom edge, so more rows make the panel grow upwards.
	const float Y0 = Canvas->ClipY - 24.0f * S - Height;
	const float Fade = FMath::Clamp(TimeSinceBind / FadeSeconds, 0.0f, 1.0f);

	DrawRect(Canvas, TEXT("0B1216"), 0.78f * Fade, X0, Y0, Width, Height);
	DrawRect(Canvas, TEXT("FFFFFF"), 0.08f * Fade, X0, Y0, Width, 1.0f);
	DrawRect(Canvas, TEXT("FFFFFF"), 0.08f * Fade, X0, Canvas->ClipY - 24.0f * S - 1.0f, Width, 1.0f);
	DrawRect(Canvas, TEXT("5FD49A"), Fade, X0, Y0, 3.0f * S, Height);
	DrawPanelText(Canvas, Title, TitleFont, HexColor(TEXT("5FD49A"), Fade), X0 + 21.0f * S, Y0 + 16.0f * S);
	float RowY = Y0 + 16.0f * S + 26.8f * S;
	for (const FPanelRow& Row : Rows)
	{
		const float Cap = DrawKeyCap(Canvas, Row.Key, X0 + 21.0f * S, RowY + S, S);
		const float TextX = FMath::Max(X0 + 21.0f * S + Cap + 8.0f * S, X0 + 21.0f * S + 70.0f * S);
		DrawPanelText(Canvas, Row.Description, RowFont, HexColor(TEXT("ECF0EC"), Fade), TextX, RowY + 3.0f * S);
		RowY += 24.0f * S;
	}
}
