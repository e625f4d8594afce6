/*
 * Opens and closes the seed menu and turns its result into a request for a new world. While the
 * menu is up the interface has the input and the mouse cursor; closing gives both back to the
 * game. SeedMenu doubles as the open flag: it is set together with SeedMenuHost and both are reset
 * together.
 */
#include "Examples/TessaryExampleHUD.h"

#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Examples/STessarySeedMenu.h"
#include "Examples/TessaryExampleCharacter.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "TessaryTerrain.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SWeakWidget.h"

void ATessaryExampleHUD::OpenSeedMenu()
{
	APlayerController* Controller = GetOwningPlayerController();
	UWorld* World = GetWorld();
	UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr;
	if (SeedMenu.IsValid() || !Controller || !Viewport || !FSlateApplication::IsInitialized())
	{
		return;
	}

	const ATessaryTerrain* Terrain = FindTerrain(World);
	TArray<FString> PresetNames;
	// Stays -1 when no entry matches the terrain's profile.
	int32 PresetIndex = -1;
	bool bCanGenerate = false;
	if (const ATessaryExampleCharacter* Character = Cast<ATessaryExampleCharacter>(GetOwningPawn()))
	{
		for (int32 Index = 0; Index < Character->MenuPresets.Num(); ++Index)
		{
			const UTessaryTerrainProfile* Preset = Character->MenuPresets[Index];
			// One name per entry, null ones included, so an index in the menu is also an index
			// into MenuPresets.
			PresetNames.Add(PresetDisplayName(Preset));
			// A null entry stands for a terrain without profile.
			if (Terrain && Preset == Terrain->Profile)
			{
				PresetIndex = Index;
			}
		}
		bCanGenerate = Character->CanChangeWorld();
	}

	SeedMenu = SNew(STessarySeedMenu)
		.PresetNames(PresetNames)
		.PresetIndex(PresetIndex)
		.SeedText(Terrain ? FString::FromInt(Terrain->Seed) : FString(TEXT("-")))
		.bCanGenerate(bCanGenerate)
		.CurrentPreset(Terrain ? PresetDisplayName(Terrain->Profile) : FString())
		.AccentColor(AccentColor)
		.OnClose(this, &ATessaryExampleHUD::CloseSeedMenu)
		.OnGenerate(this, &ATessaryExampleHUD::HandleGenerate);
	// The viewport only shows the menu; the HUD owns it.
	SeedMenuHost = SNew(SWeakWidget).PossiblyNullContent(SeedMenu);
	Viewport->AddViewportWidgetContent(SeedMenuHost.ToSharedRef(), 50);

	// Keys held for the game must not stay down while the interface has them.
	const TSharedPtr<SEditableTextBox> SeedBox = SeedMenu->GetSeedBox();
	Controller->FlushPressedKeys();
	Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(SeedBox).SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock));
	Controller->bShowMouseCursor = true;
	if (SeedBox.IsValid())
	{
		FSlateApplication::Get().SetKeyboardFocus(SeedBox, EFocusCause::SetDirectly);
	}
}

// Does nothing when the menu is already closed, so HandleGenerate, the menu's close event and
// EndPlay can all call it.
void ATessaryExampleHUD::CloseSeedMenu()
{
	if (!SeedMenu.IsValid())
	{
		return;
	}
	const UWorld* World = GetWorld();
	if (UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr)
	{
		// Has to come before the resets below, since ToSharedRef needs a valid pointer.
		Viewport->RemoveViewportWidgetContent(SeedMenuHost.ToSharedRef());
	}
	// The menu goes with its last reference; it may be running the handler that closes it, and keeps itself
	// alive until that returns.
	SeedMenu.Reset();
	SeedMenuHost.Reset();
	if (APlayerController* Controller = GetOwningPlayerController())
	{
		Controller->SetInputMode(FInputModeGameOnly());
		Controller->bShowMouseCursor = false;
	}
	// EndPlay can lead here during shutdown, and Get() needs a running Slate application.
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetAllUserFocusToGameViewport(EFocusCause::SetDirectly);
	}
}

void ATessaryExampleHUD::ToggleSeedMenu()
{
	if (IsSeedMenuOpen())
	{
		CloseSeedMenu();
	}
	else
	{
		OpenSeedMenu();
	}
}

void ATessaryExampleHUD::HandleGenerate(FString SeedText, int32 PresetIndex)
{
	FString Text = SeedText.TrimStartAndEnd();
	if (Text.IsEmpty())
	{
		// Blank input, spaces included, asks for a random seed.
		Text = FString::FromInt(STessarySeedMenu::RandomSeed());
	}
	if (ATessaryExampleCharacter* Character = Cast<ATessaryExampleCharacter>(GetOwningPawn()))
	{
		// Stored before the request, so that MakeWorldMessage can match the text once the
		// terrain's seed changes. A random seed is stored as its number and so is shown without
		// quotes.
		LastTypedSeed = Text;
		const int32 NewSeed = ATessaryTerrain::SeedFromText(Text);
		// Without this permission no request is sent, but the menu still closes.
		if (Character->bAllowSeedMenu)
		{
			Character->ServerNewWorld(NewSeed, PresetIndex);
		}
	}
	CloseSeedMenu();
}

bool ATessaryExampleHUD::GetSeedMenuButtonPosition(FName Name, FVector2D& Position) const
{
	// Position is left untouched while the menu is closed.
	return SeedMenu.IsValid() && SeedMenu->GetControlScreenPosition(Name, Position);
}

int32 ATessaryExampleHUD::GetSeedMenuPresetIndex() const
{
	// -1 stands for a closed menu as well as for no matching preset.
	return SeedMenu.IsValid() ? SeedMenu->GetPresetIndex() : -1;
}

FString ATessaryExampleHUD::GetSeedMenuSeedText() const
{
	return SeedMenu.IsValid() ? SeedMenu->GetSeedText() : FString();
}
