/*
 * Tests the seed menu widget by itself, without HUD or terrain. The fixture's Open puts a menu on
 * the viewport, lays it out and focuses the seed box, and its callbacks write into Generated and
 * Closes, which the tests then read. Most input goes through the Slate application, while preset
 * stepping and part of the lifetime test call the menu's handlers directly. Looks are checked by
 * searching the draw elements for text, size, font and tint. Positions and draw elements come from
 * layout and painting, so a tick has to follow a change before they are read.
 */
#include "ExampleUITestWorld.h"

#include "Containers/StringConv.h"
#include "Examples/STessarySeedMenu.h"
#include "Examples/TessaryExampleStyle.h"
#include "Widgets/Input/SEditableTextBox.h"

namespace
{
	// One raised generate request, with the text as the menu passed it on and -1 as the index when
	// there is no preset.
	struct FGenerated
	{
		FString SeedText;
		int32 PresetIndex;
	};

	const TArray<FString> ThreePresets = { TEXT("Alpine"), TEXT("Desert Canyons"), TEXT("Islands") };

	// A seed menu alone on the viewport, laid out, with the seed box focused; it records what it raises.
	class SeedMenuTest : public FExampleUIAppTest
	{
	protected:
		// The 1337 given as SeedText is the current world's seed for the "Now:" line; the box
		// itself starts empty. The callbacks only record and leave the menu open, so a test can go
		// on using it afterwards.
		void Open(const TArray<FString>& Presets = ThreePresets, int32 PresetIndex = 0, bool bCanGenerate = true,
			const FString& CurrentPreset = TEXT("Alpine"))
		{
			Menu = SNew(STessarySeedMenu)
				.PresetNames(Presets)
				.PresetIndex(PresetIndex)
				.SeedText(TEXT("1337"))
				.CurrentPreset(CurrentPreset)
				.bCanGenerate(bCanGenerate)
				.OnGenerate_Lambda([this](FString SeedText, int32 Index) { Generated.Add({ SeedText, Index }); })
				.OnClose_Lambda([this]() { ++Closes; });
			App().AddViewportContent(Menu.ToSharedRef(), 0);
			// A tick of zero time gives the controls their geometry without moving the fade on.
			App().Tick(0.0f);
			App().SetKeyboardFocus(Menu->GetSeedBox());
		}

		// The click goes to the control's laid-out position, so hit testing is covered too. If the
		// control is missing, the ASSERT leaves only this helper and the calling test goes on.
		void ClickControl(const TCHAR* Name)
		{
			FVector2D Position;
			ASSERT_TRUE(Menu->GetControlScreenPosition(FName(Name), Position)) << "no control";
			Click(Position);
		}

		// Returns the first match in paint order. The pointer leads into the application's own
		// list, so use it before the next tick.
		const FSlateDrawElement* FindDrawnText(const FString& Text) const
		{
			for (const FSlateDrawElement& Element : App().GetDrawElements().GetDrawElements())
			{
				if (Element.Type == FSlateDrawElement::EElementType::Text && Element.Text == Text)
				{
					return &Element;
				}
			}
			return nullptr;
		}

		TSharedPtr<STessarySeedMenu> Menu;
		TArray<FGenerated> Generated;
		int32 Closes = 0;
	};
}

TEST_F(SeedMenuTest, TypedWordAndEnterGenerateWithTheSelectedPreset)
{
	Open();
	EXPECT_TRUE(Menu->GetSeedBox()->HasKeyboardFocusInText());
	Type(TEXT("island"));
	EXPECT_EQ(Menu->GetSeedText(), TEXT("island"));
	// The focus is in the text box, yet Enter must reach the menu and be reported as handled.
	EXPECT_TRUE(Key(TEXT("Enter")));
	ASSERT_EQ(Generated.Num(), 1);
	EXPECT_EQ(Generated[0].SeedText, TEXT("island"));
	EXPECT_EQ(Generated[0].PresetIndex, 0);
	// Generating does not raise a close as well; taking the menu down is left to the owner.
	EXPECT_EQ(Closes, 0);
	// Other keys stay the box's own.
	EXPECT_TRUE(Key(TEXT("BackSpace")));
	EXPECT_EQ(Menu->GetSeedText(), TEXT("islan"));
}

TEST_F(SeedMenuTest, TabCharactersNeverReachTheSeedText)
{
	Open();
	// Sets the text from code instead of typing it, so the tabs cannot be stopped as key presses
	// and must be removed from the text itself.
	Menu->GetSeedBox()->SetText(FText::FromString(TEXT("\tmy\tisland")));
	EXPECT_EQ(Menu->GetSeedText(), TEXT("myisland"));
	Key(TEXT("Enter"));
	ASSERT_EQ(Generated.Num(), 1);
	EXPECT_EQ(Generated[0].SeedText, TEXT("myisland"));
}

TEST_F(SeedMenuTest, EscapeAndTabCloseWhereverTheFocusIs)
{
	Open();
	const TCHAR* Keys[] = { TEXT("Escape"), TEXT("Tab") };
	for (const TCHAR* KeyName : Keys)
	{
		const int32 Before = Closes;
		// Both keys are tried with the focus in the box and then on the menu itself, which gives
		// two closes for each key.
		App().SetKeyboardFocus(Menu->GetSeedBox());
		EXPECT_TRUE(Key(KeyName));
		App().SetKeyboardFocus(Menu);
		EXPECT_TRUE(Key(KeyName));
		EXPECT_EQ(Closes, Before + 2);
	}
	// The focus is on the menu and not in the box here, so a letter has no taker and is reported
	// as unhandled.
	EXPECT_FALSE(Key(TEXT("A")));
	EXPECT_TRUE(Generated.IsEmpty());
}

TEST_F(SeedMenuTest, ButtonsStepPresetsRollAGenerateAndClose)
{
	Open();
	EXPECT_NE(FindDrawnText(TEXT("Alpine")), nullptr);
	ClickControl(TEXT("Next"));
	EXPECT_EQ(Menu->GetPresetIndex(), 1);
	// The index changes at once, but the new name is only in the draw elements after another
	// paint.
	App().Tick(0.0f);
	EXPECT_NE(FindDrawnText(TEXT("Desert Canyons")), nullptr);
	// From index 1 the first step goes to 0 and the second wraps round to 2.
	ClickControl(TEXT("Previous"));
	ClickControl(TEXT("Previous"));
	EXPECT_EQ(Menu->GetPresetIndex(), 2);

	ClickControl(TEXT("Random"));
	const int32 Rolled = FCString::Atoi(*Menu->GetSeedText());
	EXPECT_GE(Rolled, 1);
	EXPECT_LE(Rolled, 999999);
	// Turning the number back into text must give the same string, which rules out leading zeros,
	// signs and separators.
	EXPECT_EQ(Menu->GetSeedText(), FString::FromInt(Rolled));
	// Random only fills the box; it must not start a new world.
	EXPECT_TRUE(Generated.IsEmpty());

	// FName comparison ignores case, so this spelling and "CLOSE" below find the same controls as
	// "Generate" and "Close".
	ClickControl(TEXT("generate"));
	ASSERT_EQ(Generated.Num(), 1);
	EXPECT_EQ(Generated[0].SeedText, FString::FromInt(Rolled));
	EXPECT_EQ(Generated[0].PresetIndex, 2);
	ClickControl(TEXT("CLOSE"));
	EXPECT_EQ(Closes, 1);
}

TEST_F(SeedMenuTest, PresetStepping)
{
	struct FCase
	{
		int32 Count;
		int32 Start;
		int32 AfterNext;
		int32 AfterPrevious;
	};
	// An index outside the list, such as -1 or 7 of 3, steps as if nothing were selected: Next
	// gives the first entry, 0, and Previous the last, 2. A single preset stays at 0, and an empty
	// list stays at -1, so no step may divide by the count unchecked.
	const FCase Cases[] = {
		{ 3, -1, 0, 2 },
		{ 3, 0, 1, 2 },
		{ 3, 2, 0, 1 },
		{ 3, 7, 0, 2 },
		{ 1, 0, 0, 0 },
		{ 0, -1, -1, -1 },
	};
	for (const FCase& Case : Cases)
	{
		TArray<FString> Presets;
		for (int32 Index = 0; Index < Case.Count; ++Index)
		{
			Presets.Add(FString::FromInt(Index));
		}
		// Each direction gets its own menu, because a step changes the index the other one would
		// start from. The handlers need neither viewport nor layout.
		const TSharedRef<STessarySeedMenu> Next = SNew(STessarySeedMenu).PresetNames(Presets).PresetIndex(Case.Start);
		Next->HandleNextClicked();
		EXPECT_EQ(Next->GetPresetIndex(), Case.AfterNext) << Case.Count << " from " << Case.Start;
		const TSharedRef<STessarySeedMenu> Previous = SNew(STessarySeedMenu).PresetNames(Presets).PresetIndex(Case.Start);
		Previous->HandlePreviousClicked();
		EXPECT_EQ(Previous->GetPresetIndex(), Case.AfterPrevious) << Case.Count << " from " << Case.Start;
	}
	const TSharedRef<STessarySeedMenu> Unlisted = SNew(STessarySeedMenu).PresetNames(ThreePresets).PresetIndex(-1);
	// Presets exist but none is selected, so the picker needs a text that is not a preset's name.
	EXPECT_EQ(Unlisted->GetPresetText().ToString(), TEXT("Current"));
}

TEST_F(SeedMenuTest, WithoutPresetsThereIsNoPickerAndGenerateSendsNone)
{
	// The empty preset name must also drop the comma, leaving "Now: seed 1337".
	Open({}, -1, true, FString());
	FVector2D Position;
	EXPECT_FALSE(Menu->GetControlScreenPosition(TEXT("Next"), Position));
	EXPECT_FALSE(Menu->GetControlScreenPosition(TEXT("Previous"), Position));
	EXPECT_EQ(FindDrawnText(TEXT("PRESET")), nullptr);
	EXPECT_NE(FindDrawnText(TEXT("Now: seed 1337")), nullptr);
	Key(TEXT("Enter"));
	ASSERT_EQ(Generated.Num(), 1);
	EXPECT_EQ(Generated[0].PresetIndex, -1);
	// An empty box is passed on as empty text; the menu does not roll a seed of its own here.
	EXPECT_TRUE(Generated[0].SeedText.IsEmpty());
}

TEST_F(SeedMenuTest, OthersThanTheHostCannotGenerate)
{
	Open(ThreePresets, 0, false);
	Type(TEXT("42"));
	// Enter still counts as handled, although no request may be raised.
	EXPECT_TRUE(Key(TEXT("Enter")));
	ClickControl(TEXT("Generate"));
	EXPECT_TRUE(Generated.IsEmpty());
	App().Tick(0.0f);
	EXPECT_NE(FindDrawnText(TEXT("Only the host can make a new world.")), nullptr);
	EXPECT_EQ(FindDrawnText(TEXT("Esc")), nullptr);
	// Closing still works.
	EXPECT_TRUE(Key(TEXT("Escape")));
	EXPECT_EQ(Closes, 1);
}

TEST_F(SeedMenuTest, ControlPositionsNeedALayoutAndAKnownName)
{
	Menu = SNew(STessarySeedMenu).PresetNames(ThreePresets);
	App().AddViewportContent(Menu.ToSharedRef(), 0);
	FVector2D Position;
	// No tick has happened yet, so the controls have no geometry to give a position from.
	EXPECT_FALSE(Menu->GetControlScreenPosition(TEXT("Generate"), Position));
	App().Tick(0.0f);
	const TCHAR* Names[] = { TEXT("Seed"), TEXT("generate"), TEXT("Random"), TEXT("previous"), TEXT("Next"), TEXT("Close") };
	for (const TCHAR* Name : Names)
	{
		EXPECT_TRUE(Menu->GetControlScreenPosition(FName(Name), Position));
		// The centre of a control lies inside the centred 520-wide panel.
		EXPECT_GT(Position.X, 700.0f);
		// The panel is centred on 960 and reaches 260 to either side, from 700 to 1220.
		EXPECT_LT(Position.X, 1220.0f);
	}
	EXPECT_FALSE(Menu->GetControlScreenPosition(TEXT("Bogus"), Position));
}

TEST_F(SeedMenuTest, PanelIs520WideCentredWithTheCurrentWorld)
{
	Open();
	const FSlateDrawElement* Outline = nullptr;
	for (const FSlateDrawElement& Element : App().GetDrawElements().GetDrawElements())
	{
		// Only the outline is 520 wide; the panel inside it is 518.
		if (Element.Type == FSlateDrawElement::EElementType::Box && Element.Size.X == 520.0f)
		{
			Outline = &Element;
			break;
		}
	}
	ASSERT_NE(Outline, nullptr);
	EXPECT_FLOAT_EQ(Outline->Position.X, 700.0f);
	// The height follows from the content, so the test checks the middle of the panel, with half a
	// unit for rounding.
	EXPECT_NEAR(Outline->Position.Y + Outline->Size.Y / 2.0f, 540.0f, 0.5f);
	const FSlateDrawElement* Title = FindDrawnText(TEXT("NEW WORLD"));
	ASSERT_NE(Title, nullptr);
	// The outline, the accent bar and the content's left padding.
	EXPECT_FLOAT_EQ(Title->Position.X, 700.0f + 1.0f + 3.0f + 26.0f);
	EXPECT_NE(FindDrawnText(TEXT("Now: seed 1337, Alpine")), nullptr);
}

// Every text and flat box of the fully shown menu, with its font and colour.
TEST_F(SeedMenuTest, DrawsTheSharedLook)
{
	Open();
	// Longer than the fade of 0.1 seconds, so the tints below are painted at full opacity.
	App().Tick(0.2f);
	const FLinearColor Accent = TessaryExampleStyle::HexColor(TEXT("5FD49A"));
	const FLinearColor Text = TessaryExampleStyle::TextColor();
	const FLinearColor Dim = TessaryExampleStyle::TextDimColor();
	// Text alone does not identify an element: "Generate" and "Close" are each drawn twice, bold
	// at 12 on a button and regular at 11 as a key hint.
	struct FTextCase
	{
		const TCHAR* Text;
		bool bBold;
		float Size;
		FLinearColor Color;
	};
	const FTextCase Texts[] = {
		{ TEXT("NEW WORLD"), true, 13.0f, Accent },
		{ TEXT("Now: seed 1337, Alpine"), false, 12.0f, Dim },
		{ TEXT("SEED"), true, 10.0f, Dim },
		{ TEXT("PRESET"), true, 10.0f, Dim },
		{ TEXT("<"), true, 12.0f, Text },
		{ TEXT(">"), true, 12.0f, Text },
		{ TEXT("Alpine"), true, 15.0f, Text },
		{ TEXT("Random"), true, 12.0f, Text },
		{ TEXT("Close"), true, 12.0f, Text },
		{ TEXT("Generate"), true, 12.0f, TessaryExampleStyle::HexColor(TEXT("08130E")) },
		{ TEXT("Enter"), true, 11.0f, Text },
		{ TEXT("Generate"), false, 11.0f, Dim },
		{ TEXT("Esc"), true, 11.0f, Text },
		{ TEXT("Tab"), true, 11.0f, Text },
		{ TEXT("Close"), false, 11.0f, Dim },
	};
	const FName Bold(TEXT("Bold"));
	for (const FTextCase& Case : Texts)
	{
		bool bFound = false;
		for (const FSlateDrawElement& Element : App().GetDrawElements().GetDrawElements())
		{
			// All the properties must match on one and the same element; a match spread over two
			// elements does not count.
			bFound |= Element.Type == FSlateDrawElement::EElementType::Text && Element.Text == Case.Text
				&& (Element.Font.TypefaceFontName == Bold) == Case.bBold && Element.Font.Size == Case.Size
				&& Element.Tint.Equals(Case.Color, 1e-4f);
		}
		EXPECT_TRUE(bFound) << TCHAR_TO_UTF8(Case.Text) << " " << Case.Size;
	}
	// The explanation wraps to the panel's width in the small regular font.
	const FSlateDrawElement* Explain = nullptr;
	for (const FSlateDrawElement& Element : App().GetDrawElements().GetDrawElements())
	{
		// Matched by its beginning only, so the rest of the sentence can be reworded without
		// touching this test.
		if (Element.Type == FSlateDrawElement::EElementType::Text && Element.Text.StartsWith(TEXT("A number, or any word")))
		{
			Explain = &Element;
		}
	}
	ASSERT_NE(Explain, nullptr);
	EXPECT_EQ(Explain->Font.Size, 11.0f);
	EXPECT_TRUE(Explain->Tint.Equals(Dim, 1e-4f));

	// The panel's 518 is the outline's 520 less one unit on either side.
	struct FBoxCase
	{
		const char* What;
		FLinearColor Color;
		float Width;
	};
	// Width 0: any width.
	const FBoxCase Boxes[] = {
		{ "outline", FLinearColor(1.0f, 1.0f, 1.0f, 0.08f), 520.0f },
		{ "panel", TessaryExampleStyle::HexColor(TEXT("0B1216"), 0.78f), 518.0f },
		{ "accent bar", Accent, 3.0f },
		{ "focused seed box", TessaryExampleStyle::HexColor(TEXT("222E34")), 0.0f },
		{ "primary button", Accent, 0.0f },
		{ "key edge", FLinearColor(1.0f, 1.0f, 1.0f, 0.24f), 0.0f },
		{ "key face", FLinearColor(1.0f, 1.0f, 1.0f, 0.09f), 0.0f },
	};
	for (const FBoxCase& Case : Boxes)
	{
		bool bFound = false;
		for (const FSlateDrawElement& Element : App().GetDrawElements().GetDrawElements())
		{
			bFound |= Element.Type == FSlateDrawElement::EElementType::Box && Element.Tint.Equals(Case.Color, 1e-4f)
				&& (Case.Width == 0.0f || Element.Size.X == Case.Width);
		}
		EXPECT_TRUE(bFound) << Case.What;
	}
}

TEST_F(SeedMenuTest, FadesInOverAFewFrames)
{
	Open();
	EXPECT_EQ(Menu->GetRenderOpacity(), 0.0f);
	// The fade is linear over 0.1 seconds, so 0.075 seconds give an opacity of 0.75.
	App().Tick(0.075f);
	EXPECT_NEAR(Menu->GetRenderOpacity(), 0.75f, 1e-4f);
	App().Tick(0.05f);
	EXPECT_TRUE(Menu->HasActiveTimers());
	App().Tick(0.05f);
	EXPECT_EQ(Menu->GetRenderOpacity(), 1.0f);
	// The timer must end once the fade is done, or it would keep the menu updating for as long as
	// it is open.
	EXPECT_FALSE(Menu->HasActiveTimers());
}

TEST_F(SeedMenuTest, RandomSeedsSpreadOverOneToAMillion)
{
	// Each bound starts at the opposite end of the range, so the first draw replaces it.
	int32 Lowest = 999999;
	int32 Highest = 1;
	for (int32 Draw = 0; Draw < 4000; ++Draw)
	{
		const int32 Seed = STessarySeedMenu::RandomSeed();
		ASSERT_GE(Seed, 1);
		ASSERT_LE(Seed, 999999);
		Lowest = FMath::Min(Lowest, Seed);
		Highest = FMath::Max(Highest, Seed);
	}
	// About one value in a hundred lies below 10000, and as many above 990000. For even draws, the
	// chance that 4000 of them all miss one of these ends is about e^-40, so a failure points to
	// the range and not to luck.
	EXPECT_LT(Lowest, 10000);
	EXPECT_GT(Highest, 990000);
}

// The owner lets the menu go from inside its handlers and carries on, with the handler's own state included.
TEST_F(SeedMenuTest, MenuClosedFromItsOwnHandlersOutlivesThem)
{
	TArray<FString> Handled;
	const auto OpenOwnedByTest = [this, &Handled]() {
		// Drops the viewport's and the test's references and only then reads What. That string
		// lives in the lambda held by the menu's delegate and comes in by reference, so the
		// delegate has to survive until the handler returns.
		const auto LetGo = [this, &Handled](const FString& What) {
			App().RemoveViewportContent(Menu.ToSharedRef());
			Menu.Reset();
			Handled.Add(What);
		};
		// LetGo is captured by value, because the callbacks run after this function has returned
		// and its locals are gone.
		Menu = SNew(STessarySeedMenu)
			.PresetNames(ThreePresets)
			.OnClose_Lambda([LetGo, What = FString(TEXT("close"))]() { LetGo(What); })
			.OnGenerate_Lambda([LetGo, What = FString(TEXT("generate"))](FString, int32) { LetGo(What); });
		App().AddViewportContent(Menu.ToSharedRef(), 0);
		App().Tick(0.0f);
		App().SetKeyboardFocus(Menu->GetSeedBox());
	};
	const FKeyEvent Escape(FName(TEXT("Escape")), FModifierKeysState(), 0, false);
	const FKeyEvent Enter(FName(TEXT("Enter")), FModifierKeysState(), 0, false);

	OpenOwnedByTest();
	// Called through Menu, which the handler resets during the call, so no reference in the test
	// keeps the widget alive; the result must still come back.
	EXPECT_TRUE(Menu->HandleKey(Escape));
	OpenOwnedByTest();
	EXPECT_TRUE(Menu->HandleKey(Enter));
	OpenOwnedByTest();
	Menu->HandleCloseClicked();
	OpenOwnedByTest();
	// From here the same endings come through Slate's own key and mouse routing, which goes on
	// working after the handler returns.
	EXPECT_TRUE(Key(TEXT("Tab")));
	OpenOwnedByTest();
	EXPECT_TRUE(Key(TEXT("Enter")));
	OpenOwnedByTest();
	FVector2D Position;
	ASSERT_TRUE(Menu->GetControlScreenPosition(TEXT("Generate"), Position));
	Click(Position);

	EXPECT_FALSE(Menu.IsValid());
	// In order: Escape, Enter and the close handler called directly, then Tab, Enter and a click
	// on Generate through the application.
	const TArray<FString> Expected = { TEXT("close"), TEXT("generate"), TEXT("close"), TEXT("close"), TEXT("generate"), TEXT("generate") };
	EXPECT_EQ(Handled, Expected);
	App().Tick(0.0f);
	EXPECT_TRUE(App().GetDrawElements().GetDrawElements().IsEmpty());
}
