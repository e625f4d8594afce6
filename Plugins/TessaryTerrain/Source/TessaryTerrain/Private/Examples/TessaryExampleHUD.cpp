/*
 * Draws the example's overlay: a panel with the seed, preset, height and key help, a banner after
 * a world change, and a prompt for the tree or rock in view. DrawHUD first brings its state up to
 * date (clock, seed watch, fades, prompt) and then paints from it, so the state keeps moving even
 * when nothing is painted. A world change is found by comparing the terrain's seed with the one
 * seen last frame, whoever changed it. Layout numbers are design units for a 1080-high canvas,
 * multiplied by the scale S.
 */
#include "Examples/TessaryExampleHUD.h"

#include "Camera/CameraComponent.h"
#include "CollisionQueryParams.h"
#include "Components/SceneComponent.h"
#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Examples/STessarySeedMenu.h"
#include "Examples/TessaryExampleCharacter.h"
#include "Examples/TessaryExampleChoppable.h"
#include "Examples/TessaryExampleStyle.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "TessaryTerrain.h"

using namespace TessaryExampleStyle;

namespace
{
	// Must equal the timeline written out in DrawBanner: the fade out starts at 4.2 s and takes
	// 0.6 s, which ends at 4.8 s.
	constexpr float BannerSeconds = 4.8f;

	// One line of the controls table: its key caps and what they do.
	struct FControlRow
	{
		TArray<FString> Keys;
		FString Action;
	};

	// The hidden state still returns one row, so the player can find the way back. DrawPanel sizes
	// itself from the number of rows returned.
	TArray<FControlRow> MakeControlRows(bool bShowControls, bool bMaterialRow)
	{
		if (!bShowControls)
		{
			return { { { TEXT("H") }, TEXT("Show controls") } };
		}
		TArray<FControlRow> Rows = {
			{ { TEXT("W"), TEXT("A"), TEXT("S"), TEXT("D") }, TEXT("Move") },
			{ { TEXT("Mouse") }, TEXT("Look") },
			{ { TEXT("Space") }, TEXT("Jump, up when flying") },
			{ { TEXT("Ctrl") }, TEXT("Down when flying") },
			{ { TEXT("Shift") }, TEXT("Run") },
			{ { TEXT("F") }, TEXT("Fly") },
			{ { TEXT("LMB") }, TEXT("Dig") },
			{ { TEXT("RMB") }, TEXT("Raise") },
			{ { TEXT("MMB") }, TEXT("Flatten a plot") },
			{ { TEXT("E") }, TEXT("Chop tree, break rock") },
			{ { TEXT("R") }, TEXT("Random world") },
			{ { TEXT("Tab") }, TEXT("Seed menu") },
		};
		if (bMaterialRow)
		{
			Rows.Add({ { TEXT("M") }, TEXT("Terrain material") });
		}
		Rows.Add({ { TEXT("H") }, TEXT("Hide controls") });
		return Rows;
	}

	// Has to match how DrawPanel advances along the caps, or labels would run out of the panel.
	// The floor of 110 lines the labels up in one column: at S = 1, four caps of the minimum width
	// 22 give 6 + 4 * 26 = 110, and a single cap (32) is raised to 110.
	float KeysWidth(const FControlRow& Row, float S)
	{
		float Width = 6.0f * S;
		for (const FString& Key : Row.Keys)
		{
			Width += ATessaryExampleHUD::KeyCapWidth(Key, S) + 4.0f * S;
		}
		return FMath::Max(Width, 110.0f * S);
	}
}

void ATessaryExampleHUD::DrawHUD()
{
	Super::DrawHUD();
	const UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}

	// Real time runs on while the game is paused, so fades and the banner do too.
	const float Now = World->GetRealTimeSeconds();
	float DeltaTime = 0.0f;
	// A negative LastFrameTime means there was no earlier frame; the step is then 0. A long hitch
	// counts as at most a quarter of a second.
	if (LastFrameTime >= 0.0f && Now - LastFrameTime >= 0.0f)
	{
		DeltaTime = FMath::Min(Now - LastFrameTime, 0.25f);
	}
	LastFrameTime = Now;
	// Starting at the first drawn frame, not at world start, lets the panel's fade in be seen from
	// its beginning.
	if (StartTime < 0.0f)
	{
		StartTime = Now;
	}

	if (const ATessaryTerrain* Terrain = FindTerrain(World))
	{
		// The first seed seen is the starting world, not a new one.
		if (bSeedSeen && Terrain->Seed != LastSeed)
		{
			WorldMessage = MakeWorldMessage(*Terrain, Terrain->Seed);
			WorldMessageTime = Now;
		}
		// Updated only after the comparison above. With no terrain in the world the old seed is
		// kept, so a terrain that appears later with another seed is still announced.
		bSeedSeen = true;
		LastSeed = Terrain->Seed;
	}

	// A full fade takes 0.2 s in either direction.
	ControlsFade = FMath::Clamp(ControlsFade + (bShowControls ? 5.0f : -5.0f) * DeltaTime, 0.0f, 1.0f);
	UpdatePrompt();

	// Checked after the updates, so GetWorldMessage and the prompt state stay current when the
	// switch turns painting off.
	if (!Canvas || FParse::Param(FCommandLine::Get(), TEXT("TessaryClean")))
	{
		return;
	}
	// With UIScale 1, a canvas 1440 high gives 1.33, and one 720 high gives 0.75 instead of 0.67.
	const float S = FMath::Max(UIScale, 0.25f) * FMath::Clamp(Canvas->ClipY / 1080.0f, 0.75f, 2.5f);
	DrawPanel(S, Now);
	DrawBanner(S, Now);
	DrawPrompt(S, DeltaTime);
}

// The menu sits in the game viewport, not in this actor, so it has to be taken down while the
// world and controller can still be reached.
void ATessaryExampleHUD::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	CloseSeedMenu();
	Super::EndPlay(EndPlayReason);
}

// WorldMessage itself is not cleared when it expires; its age decides. Unlike the banner, this
// also answers while the seed menu is open.
FString ATessaryExampleHUD::GetWorldMessage() const
{
	const UWorld* World = GetWorld();
	if (World && World->GetRealTimeSeconds() - WorldMessageTime < BannerSeconds)
	{
		return WorldMessage;
	}
	return FString();
}

FString ATessaryExampleHUD::MakeWorldMessage(const ATessaryTerrain& Terrain, int32 NewSeed) const
{
	FString SeedPart = FString::FromInt(NewSeed);
	if (!LastTypedSeed.IsEmpty())
	{
		// A typed word is shown with its number; a typed number is shown as it is.
		const int32 TypedSeed = ATessaryTerrain::SeedFromText(LastTypedSeed);
		// The typed text counts only if it yields the seed that arrived; a seed from elsewhere
		// shows its number alone. If "forest" gave 1234, the message would read: seed "forest"
		// (1234).
		if (!FString::FromInt(TypedSeed).Equals(LastTypedSeed, ESearchCase::IgnoreCase) && TypedSeed == NewSeed)
		{
			SeedPart = FString::Printf(TEXT("\"%s\" (%d)"), *LastTypedSeed, NewSeed);
		}
	}
	return FString::Printf(TEXT("New world: seed %s, %s"), *SeedPart, *PresetDisplayName(Terrain.Profile));
}

// Rebuilds the prompt from nothing each frame, so every early return leaves it empty and
// DrawPrompt fades it out.
void ATessaryExampleHUD::UpdatePrompt()
{
	Prompt.Reset();
	PromptProgress = 0.0f;
	const ATessaryExampleCharacter* Character = Cast<ATessaryExampleCharacter>(GetOwningPawn());
	const APlayerController* Controller = GetOwningPlayerController();
	if (!Character || !Controller || !Character->Camera || SeedMenu.IsValid())
	{
		return;
	}

	const FVector Start = Character->Camera->GetComponentLocation();
	const FVector End = Start + Character->InteractReach * Controller->GetControlRotation().Vector();
	// Traces simple collision and ignores the character, whose own body could otherwise stop a ray
	// that starts at its camera.
	const FCollisionQueryParams Params(FName(TEXT("TessaryPrompt")), false, Character);
	FHitResult Hit;
	if (!GetWorld()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params))
	{
		return;
	}
	const ATessaryExampleChoppable* Choppable = Cast<ATessaryExampleChoppable>(Hit.GetActor());
	// Something that has taken all its hits gets no prompt, even if it can still be traced.
	if (Choppable && Choppable->GetHitsTaken() < Choppable->HitsNeeded)
	{
		Prompt = Choppable->bFallsOver ? TEXT("Chop tree") : TEXT("Break rock");
		// Two hits of five give 0.4. An untouched object gives 0, which DrawPrompt takes as no
		// bar.
		PromptProgress = float(Choppable->GetHitsTaken()) / float(Choppable->HitsNeeded >= 2 ? Choppable->HitsNeeded : 1);
	}
}

bool ATessaryExampleHUD::ShowsMaterialRow() const
{
	const ATessaryExampleCharacter* Character = Cast<ATessaryExampleCharacter>(GetOwningPawn());
	return Character && Character->TerrainMaterials.Num() > 1;
}

// Everything is measured before anything is painted, because the background goes under the text
// and its width depends on the widest line. Returns the y of the panel's lower edge.
float ATessaryExampleHUD::DrawPanel(float S, float Now)
{
	const float A = EaseOut((Now - StartTime) / 0.35f);
	const FSlateFontInfo TitleFont = FontFor(true, 13, S);
	const FSlateFontInfo LabelFont = FontFor(true, 10, S);
	const FSlateFontInfo SeedFont = FontFor(true, 22, S);
	const FSlateFontInfo PresetFont = FontFor(true, 14, S);
	const FSlateFontInfo RowFont = FontFor(false, 12, S);
	const TArray<FControlRow> Rows = MakeControlRows(bShowControls, ShowsMaterialRow());

	const ATessaryTerrain* Terrain = FindTerrain(GetWorld());
	const FString SeedText = Terrain ? FString::FromInt(Terrain->Seed) : FString();
	const FString PresetText = Terrain ? PresetDisplayName(Terrain->Profile) : FString();
	const FString TitleText = Title.ToString();

	const float SeedColumn = FMath::Max(150.0f * S, 20.0f * S + MeasureText(SeedText, SeedFont).X);
	float ContentWidth = FMath::Max(MeasureText(TitleText, TitleFont).X, SeedColumn + MeasureText(PresetText, PresetFont).X);
	for (const FControlRow& Row : Rows)
	{
		ContentWidth = FMath::Max(ContentWidth, KeysWidth(Row, S) + MeasureText(Row.Action, RowFont).X);
	}
	// The 39 units are 21 left of the text and 18 right of it. The canvas limit is applied last,
	// so on a narrow canvas it wins over the minimum of 340.
	const float W = FMath::Min(FMath::Max(39.0f * S + ContentWidth, 340.0f * S), Canvas->ClipX - 48.0f * S);
	// Margins, the title, label, value and info lines (font size times line factor), the divider and the rows.
	const float H = 16.0f * S + 13.0f * 1.6f * S + 6.0f * S + 10.0f * 1.7f * S + 22.0f * 1.45f * S + 12.0f * 1.7f * S
		+ 12.0f * S + 1.0f + 12.0f * S + float(Rows.Num()) * 24.0f * S + 16.0f * S;
	// The height repeats the steps Y takes below, so change both together. At S = 1 it is 153.1
	// plus 24 per row: 177.1 with the controls hidden.
	PaintPanel(Canvas, 24.0f * S, 24.0f * S, W, H, S, A, AccentColor, PanelOpacity);

	const float X0 = 45.0f * S;
	const float X1 = X0 + SeedColumn;
	TextAt(Canvas, TitleText, TitleFont, Faded(AccentColor, A), X0, 40.0f * S);
	float Y = 40.0f * S + 13.0f * 1.6f * S + 6.0f * S;
	TextAt(Canvas, TEXT("SEED"), LabelFont, Faded(TextDimColor(), A), X0, Y);
	TextAt(Canvas, TEXT("PRESET"), LabelFont, Faded(TextDimColor(), A), X1, Y);
	Y += 10.0f * 1.7f * S;
	if (Terrain)
	{
		TextAt(Canvas, SeedText, SeedFont, Faded(TextColor(), A), X0, Y);
		// Centres the smaller preset text on the seed's line: at S = 1 it moves down by (31.9 -
		// 20.3) / 2 = 5.8.
		TextAt(Canvas, PresetText, PresetFont, Faded(TextColor(), A), X1, Y + (22.0f * 1.45f * S - 14.0f * 1.45f * S) / 2.0f);
		FString Info = FString::Printf(TEXT("%d chunks"), Terrain->GetLoadedChunkCount());
		if (const APawn* Pawn = GetOwningPawn())
		{
			const USceneComponent* Root = Pawn->GetRootComponent();
			const float Z = Root ? Root->GetComponentLocation().Z : 0.0f;
			// Unreal units are centimetres: Z = 2550 with the sea at 50 reads 25 m.
			Info = FString::Printf(TEXT("%.0f m above the sea   %s"), (Z - Terrain->GetSeaLevel()) / 100.0f, *Info);
		}
		TextAt(Canvas, Info, RowFont, Faded(TextDimColor(), A), X0, Y + 22.0f * 1.45f * S);
	}

	// Advances with or without a terrain, so the divider and rows keep their place.
	Y += 22.0f * 1.45f * S + 12.0f * 1.7f * S + 12.0f * S;
	FillRect(Canvas, X0, Y, W - 39.0f * S, LineThickness(S), Faded(PanelLineColor(), A));
	Y += 12.0f * S;

	// Hiding swaps the table for one row at once; showing fades the full table in.
	const float RowAlpha = bShowControls ? ControlsFade * A : A;
	for (const FControlRow& Row : Rows)
	{
		float X = X0;
		for (const FString& Key : Row.Keys)
		{
			X += DrawKeyCap(Canvas, Key, X, Y + (24.0f * S - 22.0f * S) / 2.0f, S, RowAlpha) + 4.0f * S;
		}
		const float LabelHeight = MeasureText(Row.Action, RowFont).Y;
		// X already includes the gap after the last cap, so this is the same column rule as in
		// KeysWidth.
		TextAt(Canvas, Row.Action, RowFont, Faded(TextColor(), RowAlpha), FMath::Max(X + 6.0f * S, X0 + 110.0f * S),
			Y + (24.0f * S - LabelHeight) / 2.0f);
		Y += 24.0f * S;
	}
	return 24.0f * S + H;
}

void ATessaryExampleHUD::DrawBanner(float S, float Now)
{
	const float Age = Now - WorldMessageTime;
	if (WorldMessage.IsEmpty() || Age < 0.0f || Age > BannerSeconds || SeedMenu.IsValid())
	{
		return;
	}
	// EaseOut clamps its input, so between 0.2 s and 4.2 s the second branch stays at 1. At 4.5 s
	// it gives 1 - 0.75 = 0.25.
	const float Alpha = Age < 0.2f ? EaseOut(Age / 0.2f) : 1.0f - EaseOut((Age - 4.2f) / 0.6f);
	const FSlateFontInfo Font = FontFor(false, 15, S);
	const FVector2D Size = MeasureText(WorldMessage, Font);
	const float PanelWidth = 39.0f * S + Size.X;
	const float PanelX = (Canvas->ClipX - PanelWidth) / 2.0f;
	PaintPanel(Canvas, PanelX, 40.0f * S, PanelWidth, 20.0f * S + Size.Y, S, Alpha, AccentColor, PanelOpacity);
	TextAt(Canvas, WorldMessage, Font, Faded(TextColor(), Alpha), PanelX + 21.0f * S, 50.0f * S);
}

void ATessaryExampleHUD::DrawPrompt(float S, float DeltaTime)
{
	if (!Prompt.IsEmpty())
	{
		DisplayedPrompt = Prompt;
	}
	// The prompt keeps its last text while it fades out.
	const float Fade = PromptFade + (Prompt.IsEmpty() ? -6.6666665f : 6.6666665f) * DeltaTime;
	// The rate of 6.67 per second makes a full fade 0.15 s long.
	if (Fade < 0.0f)
	{
		PromptFade = 0.0f;
		return;
	}
	PromptFade = FMath::Min(Fade, 1.0f);
	if (PromptFade == 0.0f || DisplayedPrompt.IsEmpty())
	{
		return;
	}

	const float Alpha = EaseOut(PromptFade);
	const FSlateFontInfo Font = FontFor(true, 15, S);
	const FVector2D Size = MeasureText(DisplayedPrompt, Font);
	const float CapWidth = KeyCapWidth(TEXT("E"), S);
	const float Line = FMath::Max(22.0f * S, Size.Y);
	// UpdatePrompt clears the progress along with the text, so the bar goes at once while the text
	// fades.
	const float Bar = PromptProgress > 0.0f ? 10.0f * S : 0.0f;
	const float BoxWidth = 39.0f * S + CapWidth + 10.0f * S + Size.X;
	const float BoxHeight = 20.0f * S + Line + Bar;
	// The lower edge is fixed; a box with a bar grows upwards.
	const float Bottom = Canvas->ClipY - 120.0f * S;
	const float BoxX = (Canvas->ClipX - BoxWidth) / 2.0f;
	const float BoxY = Bottom - BoxHeight;
	PaintPanel(Canvas, BoxX, BoxY, BoxWidth, BoxHeight, S, Alpha, AccentColor, PanelOpacity);
	DrawKeyCap(Canvas, TEXT("E"), BoxX + 21.0f * S, BoxY + 10.0f * S + (Line - 22.0f * S) / 2.0f, S, Alpha);
	TextAt(Canvas, DisplayedPrompt, Font, Faded(TextColor(), Alpha), BoxX + 21.0f * S + CapWidth + 10.0f * S,
		BoxY + 10.0f * S + (Line - Size.Y) / 2.0f);
	if (Bar > 0.0f)
	{
		const float BarWidth = BoxWidth - 39.0f * S;
		const float BarY = Bottom - 10.0f * S - 4.0f * S;
		// The track uses the panel line colour at twice its alpha, 0.16 instead of 0.08.
		FillRect(Canvas, BoxX + 21.0f * S, BarY, BarWidth, 4.0f * S, Faded(PanelLineColor(), 2.0f * Alpha));
		FillRect(Canvas, BoxX + 21.0f * S, BarY, FMath::Clamp(PromptProgress, 0.0f, 1.0f) * BarWidth, 4.0f * S,
			Faded(AccentColor, Alpha));
	}
}
