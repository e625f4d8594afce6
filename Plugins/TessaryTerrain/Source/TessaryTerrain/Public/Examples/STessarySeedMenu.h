#pragma once

#include "CoreMinimal.h"
#include "Examples/TessaryExampleStyle.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SButton;
class SEditableTextBox;

DECLARE_DELEGATE_TwoParams(FTessarySeedMenuGenerate, FString, int32);

// The host's "new world" panel: a seed box that takes a number or any word, a preset picker and the buttons
// that roll, close or generate. It only reports what was chosen; its owner makes the world and closes it.
class TESSARYTERRAIN_API STessarySeedMenu : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STessarySeedMenu)
		: _PresetIndex(-1)
		, _bCanGenerate(true)
		, _AccentColor(TessaryExampleStyle::HexColor(TEXT("5FD49A")))
		{}
		SLATE_ARGUMENT(TArray<FString>, PresetNames)
		SLATE_ARGUMENT(int32, PresetIndex)
		SLATE_ARGUMENT(FString, SeedText)
		SLATE_ARGUMENT(bool, bCanGenerate)
		SLATE_ARGUMENT(FString, CurrentPreset)
		SLATE_ARGUMENT(FLinearColor, AccentColor)
		SLATE_EVENT(FTessarySeedMenuGenerate, OnGenerate)
		SLATE_EVENT(FSimpleDelegate, OnClose)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// The seed box's text without tab characters; empty without a seed box.
	FString GetSeedText() const;
	// The selected preset's name, or "Current" when none of them is selected.
	FText GetPresetText() const;
	int32 GetPresetIndex() const { return PresetIndex; }
	TSharedPtr<SEditableTextBox> GetSeedBox() const { return SeedBox; }
	// The absolute centre of "Seed", "Generate", "Random", "Previous", "Next" or "Close" (any case); false for
	// another name or a control that has not been laid out yet.
	bool GetControlScreenPosition(FName Name, FVector2D& Position) const;

	// A seed in 1..999999 from the C library's random numbers, one of 32768 values spread evenly.
	static int32 RandomSeed();

	FReply HandleGenerateClicked();
	FReply HandleCloseClicked();
	FReply HandleRandomClicked();
	FReply HandlePreviousClicked();
	FReply HandleNextClicked();
	// Escape and Tab close, Enter generates; false for any other key.
	bool HandleKey(const FKeyEvent& InKeyEvent);
	FReply HandleSeedKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);

	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	virtual bool SupportsKeyboardFocus() const override { return true; }

	EActiveTimerReturnType AnimateOpen(double InCurrentTime, float InDeltaTime);

private:
	static FButtonStyle MakeButtonStyle(const FLinearColor& Normal, const FLinearColor& Hovered, const FLinearColor& Pressed);
	TSharedRef<SWidget> MakeButton(const FText& Label, bool bPrimary, FReply (STessarySeedMenu::*Handler)(), float MinWidth,
		TSharedPtr<SButton>& OutButton);
	static TSharedRef<SWidget> MakeLabel(const FText& Text);
	TSharedRef<SWidget> MakeKeyCap(const FString& Key) const;
	TSharedRef<SWidget> MakeKeyHint(const FString& Key, const FText& Label) const;
	TSharedRef<SWidget> MakeContent(const FString& SeedText, const FString& CurrentPreset);
	TSharedPtr<SWidget> FindControl(FName Name) const;

	FSlateBrush PanelBrush;
	FSlateBrush LineBrush;
	FSlateBrush AccentBrush;
	FSlateBrush KeyFaceBrush;
	FSlateBrush KeyEdgeBrush;
	FButtonStyle ButtonStyle;
	FButtonStyle PrimaryButtonStyle;
	FEditableTextBoxStyle SeedBoxStyle;
	FLinearColor AccentColor;
	float OpenTime = 0.0f;
	TArray<FString> PresetNames;
	int32 PresetIndex = -1;
	bool bCanGenerate = true;
	FTessarySeedMenuGenerate OnGenerate;
	FSimpleDelegate OnClose;
	TSharedPtr<SEditableTextBox> SeedBox;
	TSharedPtr<SButton> GenerateButton;
	TSharedPtr<SButton> RandomButton;
	TSharedPtr<SButton> PreviousButton;
	TSharedPtr<SButton> NextButton;
	TSharedPtr<SButton> CloseButton;
};
