#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "GameFramework/HUD.h"
#include "TessaryExampleHUD.generated.h"

class ATessaryTerrain;
class STessarySeedMenu;
class SWidget;
class UCanvas;
class UTessaryTerrainProfile;
class UWorld;

/**
 * The terrain example's canvas HUD: the status and controls panel, the new-world banner and the chop prompt.
 * It also hosts the seed menu, which it opens over the game view and turns into new-world requests.
 */
UCLASS(Config = Game, Transient, NotPlaceable)
class TESSARYTERRAIN_API ATessaryExampleHUD : public AHUD
{
	GENERATED_BODY()

public:
	/** First line of the panel, in the accent colour. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|HUD")
	FText Title = NSLOCTEXT("Tessary", "HudTitle", "TESSARY TERRAIN");

	/** The full key table; otherwise one "Show controls" row. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|HUD")
	bool bShowControls = true;

	/** The user's factor in the interface scale. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|HUD")
	float UIScale = 1.0f;

	/** Title, accent bars and progress fill; the seed menu uses it too. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|HUD")
	FLinearColor AccentColor = FLinearColor(0.1144f, 0.6584f, 0.3231f, 1.0f);

	/** Alpha of the dark panel fill. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tessary|HUD")
	float PanelOpacity = 0.78f;

	UFUNCTION(BlueprintCallable, Category = "Tessary|HUD")
	void CloseSeedMenu();

	/** "Chop tree" or "Break rock" while the player aims at a standing choppable; empty otherwise. */
	UFUNCTION(BlueprintPure, Category = "Tessary|HUD")
	FString GetPrompt() const { return Prompt; }

	/** The new-world banner's text for 4.8 s after the world's seed changed; empty otherwise. */
	UFUNCTION(BlueprintPure, Category = "Tessary|HUD")
	FString GetWorldMessage() const;

	UFUNCTION(BlueprintPure, Category = "Tessary|HUD")
	bool IsSeedMenuOpen() const { return SeedMenu.IsValid(); }

	UFUNCTION(BlueprintCallable, Category = "Tessary|HUD")
	void OpenSeedMenu();

	UFUNCTION(BlueprintCallable, Category = "Tessary|HUD")
	void ToggleControls() { bShowControls = !bShowControls; }

	UFUNCTION(BlueprintCallable, Category = "Tessary|HUD")
	void ToggleSeedMenu();

	virtual void DrawHUD() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** The absolute screen centre of a seed-menu control (see STessarySeedMenu); false while the menu is closed. */
	bool GetSeedMenuButtonPosition(FName Name, FVector2D& Position) const;
	/** The open menu's preset selection, or -1. */
	int32 GetSeedMenuPresetIndex() const;
	/** The open menu's seed text, or an empty string. */
	FString GetSeedMenuSeedText() const;

	/** The menu's Generate: the seed text (blank for a random seed) and the preset index become a new-world request. */
	void HandleGenerate(FString SeedText, int32 PresetIndex);

	// The look and the canvas drawing, shared by every part of the HUD. Functions that draw do nothing without a canvas.

	static ATessaryTerrain* FindTerrain(const UWorld* World);
	/** "Default" without a profile; otherwise the asset name without its "PF_Tessary_" or "PF_" prefix, in words. */
	static FString PresetDisplayName(const UTessaryTerrainProfile* Profile);
	static float EaseOut(float X);
	static FLinearColor PanelLineColor();
	/** Lines are whole pixels, at least one. */
	static float LineThickness(float S);
	/** Width and height of the text as the toolkit measures it; an estimate without a running toolkit. */
	static FVector2D MeasureText(const FString& Text, const FSlateFontInfo& Font);
	/** One text item on whole pixels; nothing for empty text or a colour without alpha. */
	static void TextAt(UCanvas* Canvas, const FString& Text, const FSlateFontInfo& Font, const FLinearColor& Color, float X, float Y);
	/** One translucent tile; nothing for an empty rectangle or a colour without alpha. */
	static void FillRect(UCanvas* Canvas, float X, float Y, float W, float H, const FLinearColor& Color);
	static void PaintPanel(UCanvas* Canvas, float X, float Y, float W, float H, float S, float Alpha, const FLinearColor& Accent, float Opacity);
	static float KeyCapWidth(const FString& Label, float S);
	/** Draws a key cap with its label; returns its width. */
	static float DrawKeyCap(UCanvas* Canvas, const FString& Label, float X, float Y, float S, float Alpha);

private:
	/** The new-world banner's text for a world of NewSeed on Terrain. */
	FString MakeWorldMessage(const ATessaryTerrain& Terrain, int32 NewSeed) const;
	void UpdatePrompt();
	float DrawPanel(float S, float Now);
	void DrawBanner(float S, float Now);
	void DrawPrompt(float S, float DeltaTime);
	bool ShowsMaterialRow() const;

	TSharedPtr<STessarySeedMenu> SeedMenu;
	TSharedPtr<SWidget> SeedMenuHost;
	bool bSeedSeen = false;
	int32 LastSeed = 0;
	FString LastTypedSeed;
	FString WorldMessage;
	float WorldMessageTime = -100.0f;
	float StartTime = -1.0f;
	float LastFrameTime = -1.0f;
	float ControlsFade = 1.0f;
	FString Prompt;
	FString DisplayedPrompt;
	float PromptProgress = 0.0f;
	float PromptFade = 0.0f;
};
