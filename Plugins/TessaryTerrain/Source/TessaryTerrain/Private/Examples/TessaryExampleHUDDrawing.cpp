/*
 * Holds the drawing and lookup helpers the HUD shares between its panel, banner, prompt and key
 * caps. Sizes come from MeasureText and positions from the caller; TextAt and FillRect do the
 * actual drawing, and PaintPanel and DrawKeyCap are built from them. Both skip work that would not
 * show, so callers may pass a fully faded colour or empty text.
 */
#include "Examples/TessaryExampleHUD.h"

#include "CanvasItem.h"
#include "EngineUtils.h"
#include "Engine/Canvas.h"
#include "Examples/TessaryExampleStyle.h"
#include "Fonts/FontMeasure.h"
#include "Framework/Application/SlateApplication.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"

using namespace TessaryExampleStyle;

// Takes the first terrain the iterator yields and ignores others; null when the world has none.
ATessaryTerrain* ATessaryExampleHUD::FindTerrain(const UWorld* World)
{
	TActorIterator<ATessaryTerrain> It(World);
	return It ? *It : nullptr;
}

FString ATessaryExampleHUD::PresetDisplayName(const UTessaryTerrainProfile* Profile)
{
	if (!Profile)
	{
		return TEXT("Default");
	}
	FString Name = Profile->GetName();
	// The longer prefix must go first, or "PF_" would match and leave "Tessary_" behind.
	// "PF_Tessary_RedDesert" becomes "Red Desert".
	Name.RemoveFromStart(TEXT("PF_Tessary_"), ESearchCase::IgnoreCase);
	Name.RemoveFromStart(TEXT("PF_"), ESearchCase::IgnoreCase);
	return FName::NameToDisplayString(Name, false);
}

// Fast at first, then slowing: 0.5 gives 0.75. Input outside 0 to 1 is clamped, which DrawBanner
// relies on.
float ATessaryExampleHUD::EaseOut(float X)
{
	const float C = FMath::Clamp(X, 0.0f, 1.0f);
	return 1.0f - (1.0f - C) * (1.0f - C);
}

FLinearColor ATessaryExampleHUD::PanelLineColor()
{
	return HexColor(TEXT("FFFFFF"), 0.08f);
}

float ATessaryExampleHUD::LineThickness(float S)
{
	// Whole pixels, at least one: 0.75 gives 1, 1.5 gives 2.
	return FMath::Max(1.0f, FMath::FloorToFloat(S + 0.5f));
}

FVector2D ATessaryExampleHUD::MeasureText(const FString& Text, const FSlateFontInfo& Font)
{
	if (FSlateApplication::IsInitialized() && FSlateApplication::Get().GetRenderer())
	{
		return FSlateApplication::Get().GetRenderer()->GetFontMeasureService()->Measure(Text, Font, 1.0f);
	}
	// Without a Slate renderer the size is estimated: ten characters at size 10 count as 60 by 13.
	return FVector2D(float(Text.Len()) * Font.Size * 0.6f, Font.Size * 1.3f);
}

void ATessaryExampleHUD::TextAt(UCanvas* Canvas, const FString& Text, const FSlateFontInfo& Font, const FLinearColor& Color, float X, float Y)
{
	if (!Canvas || Color.A <= 0.0f || Text.IsEmpty())
	{
		return;
	}
	// Rounded to whole pixels to keep the glyphs sharp.
	FCanvasTextItem Item(FVector2D(FMath::FloorToFloat(X + 0.5f), FMath::FloorToFloat(Y + 0.5f)), FText::FromString(Text), Font, Color);
	Canvas->DrawItem(Item);
}

void ATessaryExampleHUD::FillRect(UCanvas* Canvas, float X, float Y, float W, float H, const FLinearColor& Color)
{
	if (!Canvas || Color.A <= 0.0f || W <= 0.0f || H <= 0.0f)
	{
		return;
	}
	FCanvasTileItem Item(FVector2D(X, Y), FVector2D(W, H), Color);
	// Tile items are opaque by default, which would ignore the colour's alpha.
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
}

void ATessaryExampleHUD::PaintPanel(UCanvas* Canvas, float X, float Y, float W, float H, float S, float Alpha, const FLinearColor& Accent, float Opacity)
{
	if (!Canvas)
	{
		return;
	}
	const float T = LineThickness(S);
	const FLinearColor Line = Faded(PanelLineColor(), Alpha);
	FillRect(Canvas, X, Y, W, H, HexColor(TEXT("0B1216"), Alpha * Opacity));
	FillRect(Canvas, X, Y, W, T, Line);
	FillRect(Canvas, X, Y + H - T, W, T, Line);
	// Runs between the top and bottom lines, so the translucent corners are not painted twice.
	FillRect(Canvas, X + W - T, Y + T, T, H - 2.0f * T, Line);
	// The accent bar stands where a left edge would be.
	FillRect(Canvas, X, Y, 3.0f * S, H, Faded(Accent, Alpha));
}

float ATessaryExampleHUD::KeyCapWidth(const FString& Label, float S)
{
	// The minimum equals the cap height, so short labels get a square cap.
	return FMath::Max(14.0f * S + MeasureText(Label, FontFor(true, 11, S)).X, 22.0f * S);
}

// Returns the width so that the caller can place the next cap.
float ATessaryExampleHUD::DrawKeyCap(UCanvas* Canvas, const FString& Label, float X, float Y, float S, float Alpha)
{
	const float W = KeyCapWidth(Label, S);
	if (!Canvas)
	{
		return W;
	}
	const float T = LineThickness(S);
	const float H = 22.0f * S;
	const FLinearColor Edge(1.0f, 1.0f, 1.0f, 0.24f * Alpha);
	FillRect(Canvas, X, Y, W, H, FLinearColor(1.0f, 1.0f, 1.0f, 0.09f * Alpha));
	FillRect(Canvas, X, Y, W, T, Edge);
	FillRect(Canvas, X, Y, T, H, Edge);
	FillRect(Canvas, X + W - T, Y, T, H, Edge);
	FillRect(Canvas, X, Y + H - 2.0f * T, W, 2.0f * T, FLinearColor(0.0f, 0.0f, 0.0f, 0.4f * Alpha));
	const FSlateFontInfo Font = FontFor(true, 11, S);
	const FVector2D Size = MeasureText(Label, Font);
	// Centred, then raised by one line so the label sits above the bottom shade.
	TextAt(Canvas, Label, Font, Faded(TextColor(), Alpha), X + (W - Size.X) / 2.0f, Y + (H - Size.Y) / 2.0f - T);
	return W;
}
