/*
 * Builds a Slate panel in which the player types a seed, steps through presets and asks for a new
 * world. Construct first copies the arguments, brushes and styles into members, because the
 * widgets point at them, and MakeContent then assembles the rows. Clicks and keys end in the same
 * handlers, which change the seed box or PresetIndex or call the owner's OnGenerate and OnClose;
 * the menu makes no world itself. Outside code can reach a control by name, or ask where its
 * centre was last laid out.
 */
#include "Examples/STessarySeedMenu.h"

#include "Examples/TessaryExampleHUD.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "TessarySeedMenu"

using namespace TessaryExampleStyle;

namespace
{
	// Seconds that the fade-in lasts.
	constexpr float OpenDuration = 0.15f;

	FLinearColor White(float Alpha)
	{
		return FLinearColor(1.0f, 1.0f, 1.0f, Alpha);
	}

	// Red, green and blue times Factor, clamped; alpha kept.
	FLinearColor Scaled(const FLinearColor& Color, float Factor)
	{
		// Clamping matters when brightening: a channel of 0.95 times 1.1 would be 1.045 and is
		// held at 1.
		return FLinearColor(FMath::Clamp(Color.R * Factor, 0.0f, 1.0f), FMath::Clamp(Color.G * Factor, 0.0f, 1.0f),
			FMath::Clamp(Color.B * Factor, 0.0f, 1.0f), Color.A);
	}
}

void STessarySeedMenu::Construct(const FArguments& InArgs)
{
	// SBorder and SButton keep the pointers they are given, so these must be members that live as
	// long as the widgets, and must be filled before the tree below is built.
	PanelBrush = FSlateColorBrush(HexColor(TEXT("0B1216"), 0.78f));
	LineBrush = FSlateColorBrush(White(0.08f));
	AccentBrush = FSlateColorBrush(InArgs._AccentColor);
	KeyFaceBrush = FSlateColorBrush(White(0.09f));
	KeyEdgeBrush = FSlateColorBrush(White(0.24f));
	ButtonStyle = MakeButtonStyle(White(0.08f), White(0.14f), White(0.05f));
	const FLinearColor& Accent = InArgs._AccentColor;
	PrimaryButtonStyle = MakeButtonStyle(Accent, Scaled(Accent, 1.1f), Scaled(Accent, 0.9f));
	// Starting from the core style keeps the engine's look for whatever is not overridden here.
	SeedBoxStyle = FCoreStyle::Get().GetWidgetStyle<FEditableTextBoxStyle>(TEXT("NormalEditableTextBox"));
	SeedBoxStyle.SetBackgroundImageNormal(FSlateColorBrush(HexColor(TEXT("1A2328"))))
		.SetBackgroundImageHovered(FSlateColorBrush(HexColor(TEXT("1F2A30"))))
		.SetBackgroundImageFocused(FSlateColorBrush(HexColor(TEXT("222E34"))))
		.SetForegroundColor(TextColor())
		.SetPadding(FMargin(10.0f, 7.0f, 10.0f, 7.0f));
	// MakeContent reads AccentColor, PresetNames and bCanGenerate, so they have to be set before
	// the ChildSlot expression runs.
	AccentColor = Accent;
	OpenTime = 0.0f;
	PresetNames = InArgs._PresetNames;
	// An index outside the list becomes -1, for which GetPresetText shows "Current" and which
	// HandleGenerateClicked passes on as it is.
	PresetIndex = PresetNames.IsValidIndex(InArgs._PresetIndex) ? InArgs._PresetIndex : -1;
	bCanGenerate = InArgs._bCanGenerate;
	OnGenerate = InArgs._OnGenerate;
	OnClose = InArgs._OnClose;

	ChildSlot.HAlign(HAlign_Center).VAlign(VAlign_Center)
	[
		SNew(SBox).WidthOverride(520.0f)
		[
			SNew(SBorder).BorderImage(&LineBrush).Padding(1.0f)
			[
				SNew(SBorder).BorderImage(&PanelBrush).Padding(0.0f)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth()
					[
						SNew(SBox).WidthOverride(3.0f)
						[
							SNew(SBorder).BorderImage(&AccentBrush)
						]
					]
					+ SHorizontalBox::Slot().FillWidth(1.0f).Padding(26.0f, 22.0f, 26.0f, 20.0f)
					[
						MakeContent(InArgs._SeedText, InArgs._CurrentPreset)
					]
				]
			]
		]
	];

	// Starts invisible. A timer with period 0 runs AnimateOpen each frame until that returns Stop;
	// the delegate holds the menu weakly, so a pending timer does not keep it alive.
	SetRenderOpacity(0.0f);
	RegisterActiveTimer(0.0f, FWidgetActiveTimerDelegate::CreateSP(this, &STessarySeedMenu::AnimateOpen));
}

// Fills the column from top to bottom, so the order of the slots is the order on screen. The
// result varies with the arguments: no presets means no preset row, and a player who may not
// generate gets a notice in place of the key hints.
TSharedRef<SWidget> STessarySeedMenu::MakeContent(const FString& SeedText, const FString& CurrentPreset)
{
	// The seed in use appears only in this line, as the box below starts empty. With an empty
	// preset name the part after the comma is dropped: "Now: seed 1337".
	const FText CurrentLine = CurrentPreset.IsEmpty()
		? FText::Format(LOCTEXT("CurrentSeed", "Now: seed {0}"), FText::FromString(SeedText))
		: FText::Format(LOCTEXT("CurrentWorld", "Now: seed {0}, {1}"), FText::FromString(SeedText), FText::FromString(CurrentPreset));

	// The seed box offers keys to HandleSeedKeyDown before using them itself, so Enter, Escape and
	// Tab work while the player types. Escape does not revert the text, and a commit does not take
	// the focus away.
	TSharedRef<SVerticalBox> Content = SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()
		[
			SNew(STextBlock).Text(LOCTEXT("Title", "NEW WORLD")).Font(FontFor(true, 13)).ColorAndOpacity(AccentColor)
		]
		+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 4.0f, 0.0f, 18.0f)
		[
			SNew(STextBlock).Text(CurrentLine).Font(FontFor(false, 12)).ColorAndOpacity(TextDimColor())
		]
		+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 0.0f, 0.0f, 6.0f)
		[
			MakeLabel(LOCTEXT("SeedLabel", "SEED"))
		]
		+ SVerticalBox::Slot().AutoHeight()
		[
			SNew(SBorder).BorderImage(&AccentBrush).Padding(1.0f)
			[
				SAssignNew(SeedBox, SEditableTextBox)
				.Style(&SeedBoxStyle)
				.Font(FontFor(false, 15))
				.Text(FText::GetEmpty())
				.HintText(LOCTEXT("SeedHint", "1337, tallgrass, my island..."))
				.SelectAllTextWhenFocused(true)
				.RevertTextOnEscape(false)
				.ClearKeyboardFocusOnCommit(false)
				.OnKeyDownHandler(this, &STessarySeedMenu::HandleSeedKeyDown)
			]
		]
		+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 6.0f, 0.0f, 18.0f)
		[
			SNew(STextBlock)
			.Text(LOCTEXT("SeedExplain", "A number, or any word: the same word always makes the same world, for every player."))
			.Font(FontFor(false, 11))
			.ColorAndOpacity(TextDimColor())
			.AutoWrapText(true)
		];

	// Without this row PreviousButton and NextButton are never assigned, and FindControl has
	// nothing to return for them.
	if (PresetNames.Num() > 0)
	{
		Content->AddSlot().AutoHeight().Padding(0.0f, 0.0f, 0.0f, 6.0f)
		[
			MakeLabel(LOCTEXT("PresetLabel", "PRESET"))
		];
		// The name is bound to GetPresetText instead of copied, so it follows PresetIndex without
		// a rebuild.
		Content->AddSlot().AutoHeight().Padding(0.0f, 0.0f, 0.0f, 4.0f)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth()
			[
				MakeButton(LOCTEXT("Previous", "<"), false, &STessarySeedMenu::HandlePreviousClicked, 10.0f, PreviousButton)
			]
			+ SHorizontalBox::Slot().FillWidth(1.0f).HAlign(HAlign_Center).VAlign(VAlign_Center)
			[
				SNew(STextBlock).Text(this, &STessarySeedMenu::GetPresetText).Font(FontFor(true, 15)).ColorAndOpacity(TextColor())
			]
			+ SHorizontalBox::Slot().AutoWidth()
			[
				MakeButton(LOCTEXT("Next", ">"), false, &STessarySeedMenu::HandleNextClicked, 10.0f, NextButton)
			]
		];
	}

	// The empty box in the filling slot takes up the free width and pushes Close and Generate to
	// the right edge.
	Content->AddSlot().AutoHeight().Padding(0.0f, 20.0f, 0.0f, 0.0f)
	[
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth()
		[
			MakeButton(LOCTEXT("Random", "Random"), false, &STessarySeedMenu::HandleRandomClicked, 64.0f, RandomButton)
		]
		+ SHorizontalBox::Slot().FillWidth(1.0f)
		[
			SNew(SBox)
		]
		+ SHorizontalBox::Slot().AutoWidth().Padding(0.0f, 0.0f, 8.0f, 0.0f)
		[
			MakeButton(LOCTEXT("Close", "Close"), false, &STessarySeedMenu::HandleCloseClicked, 56.0f, CloseButton)
		]
		+ SHorizontalBox::Slot().AutoWidth()
		[
			MakeButton(LOCTEXT("Generate", "Generate"), true, &STessarySeedMenu::HandleGenerateClicked, 96.0f, GenerateButton)
		]
	];
	// A player who may not make a world still sees Generate, drawn disabled.
	GenerateButton->SetEnabled(bCanGenerate);

	Content->AddSlot().AutoHeight().Padding(0.0f, 18.0f, 0.0f, 12.0f)
	[
		SNew(SBox).HeightOverride(1.0f)
		[
			SNew(SBorder).BorderImage(&LineBrush)
		]
	];

	if (bCanGenerate)
	{
		Content->AddSlot().AutoHeight()
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth()[MakeKeyHint(TEXT("Enter"), LOCTEXT("EnterHint", "Generate"))]
			+ SHorizontalBox::Slot().AutoWidth()[MakeKeyHint(TEXT("Esc"), LOCTEXT("EscHint", "Close"))]
			+ SHorizontalBox::Slot().AutoWidth()[MakeKeyHint(TEXT("Tab"), LOCTEXT("TabHint", "Close"))]
		];
	}
	else
	{
		Content->AddSlot().AutoHeight()
		[
			SNew(STextBlock)
			.Text(LOCTEXT("HostOnly", "Only the host can make a new world."))
			.Font(FontFor(false, 12))
			.ColorAndOpacity(HexColor(TEXT("F0B45C")))
		];
	}
	return Content;
}

// A disabled button turns the same faint white in either style, so Generate loses its accent
// colour then. Both paddings are zero to keep the label still during a press; the room around it
// comes from ContentPadding in MakeButton.
FButtonStyle STessarySeedMenu::MakeButtonStyle(const FLinearColor& Normal, const FLinearColor& Hovered, const FLinearColor& Pressed)
{
	FButtonStyle Style = FCoreStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("Button"));
	Style.SetNormal(FSlateColorBrush(Normal))
		.SetHovered(FSlateColorBrush(Hovered))
		.SetPressed(FSlateColorBrush(Pressed))
		.SetDisabled(FSlateColorBrush(White(0.04f)))
		.SetNormalPadding(FMargin(0.0f))
		.SetPressedPadding(FMargin(0.0f));
	return Style;
}

// Stores the button in OutButton while building it, which is how Generate can be disabled and
// FindControl can reach the button later. MinWidth is only a lower bound: a longer translated
// label widens the button.
TSharedRef<SWidget> STessarySeedMenu::MakeButton(const FText& Label, bool bPrimary, FReply (STessarySeedMenu::*Handler)(),
	float MinWidth, TSharedPtr<SButton>& OutButton)
{
	return SAssignNew(OutButton, SButton)
		.ButtonStyle(bPrimary ? &PrimaryButtonStyle : &ButtonStyle)
		.HAlign(HAlign_Center)
		.VAlign(VAlign_Center)
		.ContentPadding(FMargin(14.0f, 7.0f, 14.0f, 7.0f))
		.OnClicked(this, Handler)
		[
			SNew(SBox).MinDesiredWidth(MinWidth).HAlign(HAlign_Center)
			[
				SNew(STextBlock).Text(Label).Font(FontFor(true, 12)).ColorAndOpacity(bPrimary ? HexColor(TEXT("08130E")) : TextColor())
			]
		];
}

TSharedRef<SWidget> STessarySeedMenu::MakeLabel(const FText& Text)
{
	return SNew(STextBlock).Text(Text).Font(FontFor(true, 10)).ColorAndOpacity(TextDimColor());
}

// Two nested borders draw the cap: the outer padding leaves the edge colour visible, 1 unit on
// three sides and 2 at the bottom, which gives the key some depth.
TSharedRef<SWidget> STessarySeedMenu::MakeKeyCap(const FString& Key) const
{
	return SNew(SBorder).BorderImage(&KeyEdgeBrush).Padding(FMargin(1.0f, 1.0f, 1.0f, 2.0f))
		[
			SNew(SBorder).BorderImage(&KeyFaceBrush).Padding(FMargin(7.0f, 2.0f, 7.0f, 2.0f))
			[
				SNew(SBox).MinDesiredWidth(8.0f).HAlign(HAlign_Center)
				[
					SNew(STextBlock).Text(FText::FromString(Key)).Font(FontFor(true, 11)).ColorAndOpacity(TextColor())
				]
			]
		];
}

// The 18 units after the label separate this hint from the next, so hints can be lined up without
// spacers.
TSharedRef<SWidget> STessarySeedMenu::MakeKeyHint(const FString& Key, const FText& Label) const
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 6.0f, 0.0f)
		[
			MakeKeyCap(Key)
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 18.0f, 0.0f)
		[
			SNew(STextBlock).Text(Label).Font(FontFor(false, 11)).ColorAndOpacity(TextDimColor())
		];
}

// Returns the text as typed, minus tab characters: "a", tab, "b" gives "ab". Nothing is parsed
// here, so whoever receives OnGenerate must turn a number, a word or an empty string into a seed.
FString STessarySeedMenu::GetSeedText() const
{
	if (!SeedBox.IsValid())
	{
		return FString();
	}
	return SeedBox->GetText().ToString().Replace(TEXT("\t"), TEXT(""));
}

FText STessarySeedMenu::GetPresetText() const
{
	if (PresetNames.IsValidIndex(PresetIndex))
	{
		return FText::FromString(PresetNames[PresetIndex]);
	}
	return LOCTEXT("CurrentPreset", "Current");
}

// Returns null for an unknown name and for a button that was not built, so callers must check the
// result.
TSharedPtr<SWidget> STessarySeedMenu::FindControl(FName Name) const
{
	// Names compare ignoring case.
	if (Name == FName(TEXT("Seed")))
	{
		return SeedBox;
	}
	if (Name == FName(TEXT("Generate")))
	{
		return GenerateButton;
	}
	if (Name == FName(TEXT("Random")))
	{
		return RandomButton;
	}
	if (Name == FName(TEXT("Previous")))
	{
		return PreviousButton;
	}
	if (Name == FName(TEXT("Next")))
	{
		return NextButton;
	}
	if (Name == FName(TEXT("Close")))
	{
		return CloseButton;
	}
	return nullptr;
}

// Writes Position only when it returns true.
bool STessarySeedMenu::GetControlScreenPosition(FName Name, FVector2D& Position) const
{
	const TSharedPtr<SWidget> Control = FindControl(Name);
	if (!Control.IsValid())
	{
		return false;
	}
	const FGeometry& Geometry = Control->GetCachedGeometry();
	const FVector2D Size = Geometry.GetLocalSize();
	// A control that has not been laid out yet has no size, and its centre would be a meaningless
	// point.
	if (Size.X < 0.0001f && Size.Y < 0.0001f)
	{
		return false;
	}
	// Takes the centre, not the corner: a control of 100 by 30 starts from the local point (50,
	// 15), which the accumulated transform then carries out of local space.
	Position = Geometry.GetAccumulatedRenderTransform().TransformPoint(Size * 0.5f);
	return true;
}

// A draw of 0 gives 1, 1000 gives 30519 and 32767 gives 999999. Seeds lie 30 or 31 apart, so at
// most 32768 different ones come up.
int32 STessarySeedMenu::RandomSeed()
{
	// 30.518478 is 999999 / 32767: the 15-bit range spread over 1..999999.
	const int32 Spread = FMath::TruncToInt(float(FMath::Rand() & 0x7fff) * 30.518478f);
	// Min keeps float rounding of the top draw from giving 1000000.
	return FMath::Min(Spread, 999998) + 1;
}

FReply STessarySeedMenu::HandleGenerateClicked()
{
	// The disabled button is not enough, because Enter arrives through HandleKey without touching
	// it.
	if (bCanGenerate)
	{
		// The owner usually closes the menu from here; it must outlive its own handler.
		const TSharedRef<STessarySeedMenu> KeepAlive = SharedThis(this);
		OnGenerate.ExecuteIfBound(GetSeedText(), PresetIndex);
	}
	return FReply::Handled();
}

FReply STessarySeedMenu::HandleCloseClicked()
{
	// OnClose may drop the owner's last reference during the call, as in HandleGenerateClicked.
	const TSharedRef<STessarySeedMenu> KeepAlive = SharedThis(this);
	OnClose.ExecuteIfBound();
	return FReply::Handled();
}

// Only fills the box; no world is made until the player generates, so the number can still be
// edited.
FReply STessarySeedMenu::HandleRandomClicked()
{
	if (SeedBox.IsValid())
	{
		SeedBox->SetText(FText::FromString(FString::FromInt(RandomSeed())));
	}
	return FReply::Handled();
}

FReply STessarySeedMenu::HandlePreviousClicked()
{
	const int32 Count = PresetNames.Num();
	if (Count > 0)
	{
		// Both -1 and 0 wrap to the last entry: with 3 presets they give 2, and 2 gives 1.
		PresetIndex = (PresetIndex < 1 ? Count : PresetIndex) - 1;
	}
	return FReply::Handled();
}

FReply STessarySeedMenu::HandleNextClicked()
{
	const int32 Count = PresetNames.Num();
	if (Count > 0)
	{
		// From -1 this gives 0, and with 3 presets 2 wraps to 0. Neither button leads back to -1.
		PresetIndex = (PresetIndex + 1) % Count;
	}
	return FReply::Handled();
}

// Serves both the seed box and the menu itself, and returns whether the key was used. Enter counts
// as used even if bCanGenerate is false.
bool STessarySeedMenu::HandleKey(const FKeyEvent& InKeyEvent)
{
	const FName Key = InKeyEvent.GetKey();
	if (Key == FName(TEXT("Escape")) || Key == FName(TEXT("Tab")))
	{
		HandleCloseClicked();
		return true;
	}
	if (Key == FName(TEXT("Enter")))
	{
		HandleGenerateClicked();
		return true;
	}
	return false;
}

// Unhandled lets the box go on with ordinary typing.
FReply STessarySeedMenu::HandleSeedKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	return HandleKey(InKeyEvent) ? FReply::Handled() : FReply::Unhandled();
}

// Gets keys when the menu has the focus or when a focused child left them unhandled.
FReply STessarySeedMenu::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	if (HandleKey(InKeyEvent))
	{
		return FReply::Handled();
	}
	return SCompoundWidget::OnKeyDown(MyGeometry, InKeyEvent);
}

EActiveTimerReturnType STessarySeedMenu::AnimateOpen(double InCurrentTime, float InDeltaTime)
{
	OpenTime += InDeltaTime;
	// The last call can hand EaseOut a ratio above 1: frames of 0.04 s end at 0.16 / 0.15, about
	// 1.07.
	const float Opacity = ATessaryExampleHUD::EaseOut(OpenTime / OpenDuration);
	if (Opacity != GetRenderOpacity())
	{
		SetRenderOpacity(Opacity);
	}
	// Stop removes the timer, so the open menu costs no further updates.
	return OpenTime < OpenDuration ? EActiveTimerReturnType::Continue : EActiveTimerReturnType::Stop;
}

#undef LOCTEXT_NAMESPACE
