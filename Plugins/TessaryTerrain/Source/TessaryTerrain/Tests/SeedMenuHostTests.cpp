/*
 * Drives the seed menu through the example HUD in a test world and checks what opening, generating
 * and closing do to the input mode, the drawn elements, the terrain and the world message. Input
 * goes through the Slate application as keys, text and clicks, so these tests cover the whole way
 * from a key press to a changed terrain. The fixture adds checks on the application's list of draw
 * elements, and FHostWorld sets up a pawn that offers presets. Control positions and drawn text
 * depend on layout and painting, which is why tests tick the application before asking for them.
 */
#include "ExampleUITestWorld.h"

#include "Examples/TessaryExampleCharacter.h"
#include "TessaryTerrainProfile.h"
#include "UObject/Package.h"
#include "Widgets/Input/SEditableTextBox.h"

namespace
{
	class SeedMenuHostTest : public FExampleUIAppTest
	{
	protected:
		// Compares whole strings in the list as it stands and does not tick, so a test must tick
		// after opening or changing the menu.
		static bool Drawn(const FString& Text)
		{
			for (const FSlateDrawElement& Element : App().GetDrawElements().GetDrawElements())
			{
				if (Element.Type == FSlateDrawElement::EElementType::Text && Element.Text == Text)
				{
					return true;
				}
			}
			return false;
		}

		// Ticks first, so that elements painted while the menu was open do not count.
		static bool DrawsNothing()
		{
			App().Tick(0.0f);
			return App().GetDrawElements().GetDrawElements().IsEmpty();
		}
	};

	// The object's name matters, because the shown name is derived from it:
	// PF_Tessary_DesertCanyons reads "Desert Canyons" in the menu.
	UTessaryTerrainProfile* MakePreset(const TCHAR* Name)
	{
		return NewObject<UTessaryTerrainProfile>(GetTransientPackage(), Name);
	}
}

TEST_F(SeedMenuHostTest, OpensOverTheGameWithTheInterfaceTakingInputAndClosesBack)
{
	FExampleHUDWorld World;
	World.Frame();
	// Closing while nothing is open must do no harm.
	World.HUD->CloseSeedMenu();
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());

	World.HUD->OpenSeedMenu();
	ASSERT_TRUE(World.HUD->IsSeedMenuOpen());
	EXPECT_EQ(World.Controller->GetInputMode(), EInputModeKind::UIOnly);
	EXPECT_TRUE(World.Controller->bShowMouseCursor);
	App().Tick(0.0f);
	FVector2D Position;
	EXPECT_TRUE(World.HUD->GetSeedMenuButtonPosition(TEXT("Seed"), Position));
	EXPECT_TRUE(Drawn(TEXT("Now: seed 1337, Default")));
	// Not the example character: no presets and no right to generate.
	EXPECT_EQ(World.HUD->GetSeedMenuPresetIndex(), -1);
	EXPECT_FALSE(Drawn(TEXT("PRESET")));
	EXPECT_TRUE(Drawn(TEXT("Only the host can make a new world.")));

	// No click comes first, so this also shows that opening puts the keyboard focus in the seed
	// box.
	Type(TEXT("abc"));
	EXPECT_EQ(World.HUD->GetSeedMenuSeedText(), TEXT("abc"));
	// Opening an open menu must keep it and its typed text, not replace it with a fresh one.
	World.HUD->OpenSeedMenu();
	EXPECT_EQ(World.HUD->GetSeedMenuSeedText(), TEXT("abc"));

	EXPECT_TRUE(Key(TEXT("Escape")));
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());
	EXPECT_EQ(World.Controller->GetInputMode(), EInputModeKind::GameOnly);
	EXPECT_FALSE(World.Controller->bShowMouseCursor);
	// Focus must not stay on a widget that has left the viewport.
	EXPECT_FALSE(App().GetKeyboardFocusedWidget().IsValid());
	EXPECT_FALSE(World.HUD->GetSeedMenuButtonPosition(TEXT("Seed"), Position));
	EXPECT_TRUE(World.HUD->GetSeedMenuSeedText().IsEmpty());
	EXPECT_TRUE(DrawsNothing());

	// A new menu starts empty.
	World.HUD->ToggleSeedMenu();
	EXPECT_TRUE(World.HUD->GetSeedMenuSeedText().IsEmpty());
	World.HUD->ToggleSeedMenu();
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());
}

TEST_F(SeedMenuHostTest, NeedsAViewportAndARunningToolkit)
{
	FExampleHUDWorld World;
	World.Context().GameViewport = nullptr;
	World.HUD->OpenSeedMenu();
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());
	World.Context().GameViewport = World.Viewport;
	// The second reason to refuse: the viewport is back, but there is no Slate application to show
	// a menu in.
	FSlateApplication::Shutdown();
	World.HUD->OpenSeedMenu();
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());
	// Recreated before World goes out of scope, so that its teardown finds an application again.
	FSlateApplication::Create();
}

TEST_F(SeedMenuHostTest, WhileOpenTheBannerHidesButItsMessageIsKept)
{
	FExampleHUDWorld World;
	World.Frame();
	World.HUD->OpenSeedMenu();
	World.Terrain->SetSeed(77);
	World.Frame(0.5f);
	// The HUD notes the new seed even though the banner is not drawn while the menu is open.
	EXPECT_EQ(World.HUD->GetWorldMessage(), TEXT("New world: seed 77, Default"));
	EXPECT_EQ(FindText(World.Frame(0.1f), TEXT("New world: seed 77, Default")), nullptr);
	World.HUD->CloseSeedMenu();
	// Only 0.2 seconds of frames have passed since the message was set, so it is still due to be
	// shown.
	EXPECT_NE(FindText(World.Frame(0.1f), TEXT("New world: seed 77, Default")), nullptr);
}

TEST_F(SeedMenuHostTest, EndOfPlayClosesTheMenu)
{
	FExampleHUDWorld World;
	World.HUD->OpenSeedMenu();
	ASSERT_TRUE(World.HUD->IsSeedMenuOpen());
	// A new HUD class replaces the old HUD, whose play ends.
	World.Controller->ClientSetHUD(ATessaryExampleHUD::StaticClass());
	// Nobody called CloseSeedMenu, so the cleanup must come from the old HUD's end of play.
	EXPECT_TRUE(DrawsNothing());
	EXPECT_EQ(World.Controller->GetInputMode(), EInputModeKind::GameOnly);
}

namespace
{
	// The host's example character offering three presets, on a terrain whose profile is the third.
	class FHostWorld : public FExampleHUDWorld
	{
	public:
		FHostWorld() : FExampleHUDWorld(true, ATessaryExampleCharacter::StaticClass())
		{
			Character = Cast<ATessaryExampleCharacter>(Pawn);
			// Index 0 is Alpine, 1 is the null entry and 2 is Desert Canyons; the tests below rely
			// on this order.
			Character->MenuPresets = { MakePreset(TEXT("PF_Tessary_Alpine")), nullptr, MakePreset(TEXT("PF_Tessary_DesertCanyons")) };
			// Keeps the seed and changes the profile, so the menu has to find index 2 from the
			// terrain.
			Terrain->SetSeedAndProfile(Terrain->Seed, Character->MenuPresets[2]);
			Frame();
		}

		ATessaryExampleCharacter* Character = nullptr;
	};
}

TEST_F(SeedMenuHostTest, HostMenuStartsOnTheTerrainsPresetAndGeneratesATypedWord)
{
	FHostWorld World;
	World.HUD->OpenSeedMenu();
	App().Tick(0.0f);
	EXPECT_EQ(World.HUD->GetSeedMenuPresetIndex(), 2);
	EXPECT_TRUE(Drawn(TEXT("Now: seed 1337, Desert Canyons")));
	EXPECT_TRUE(Drawn(TEXT("Desert Canyons")));
	EXPECT_TRUE(Drawn(TEXT("Esc")));

	FVector2D Next;
	ASSERT_TRUE(World.HUD->GetSeedMenuButtonPosition(TEXT("Next"), Next));
	// Next on the last of three presets wraps round from 2 to 0.
	Click(Next);
	EXPECT_EQ(World.HUD->GetSeedMenuPresetIndex(), 0);
	// The click took the focus to the button; a click in the box brings it back.
	FVector2D SeedBox;
	ASSERT_TRUE(World.HUD->GetSeedMenuButtonPosition(TEXT("Seed"), SeedBox));
	Click(SeedBox);
	// The spaces must be trimmed before the word becomes a seed, since the result is compared with
	// the seed of plain "island".
	Type(TEXT("  island "));
	EXPECT_TRUE(Key(TEXT("Enter")));
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());
	EXPECT_EQ(World.Controller->GetInputMode(), EInputModeKind::GameOnly);
	const int32 IslandSeed = ATessaryTerrain::SeedFromText(TEXT("island"));
	EXPECT_EQ(World.Terrain->Seed, IslandSeed);
	EXPECT_EQ(World.Terrain->Profile, World.Character->MenuPresets[0]);

	World.Frame();
	// A word is quoted with its number behind it, as the number alone would not tell the player
	// what was typed.
	EXPECT_EQ(World.HUD->GetWorldMessage(), FString::Printf(TEXT("New world: seed \"island\" (%d), Alpine"), IslandSeed));

	// A typed number shows as it is; a later unrelated seed shows plainly too.
	World.HUD->OpenSeedMenu();
	Type(TEXT("42"));
	Key(TEXT("Enter"));
	World.Frame();
	EXPECT_EQ(World.HUD->GetWorldMessage(), TEXT("New world: seed 42, Alpine"));
	// One more than the word's seed no longer matches the typed text, so no quoted word may
	// appear.
	World.Terrain->SetSeed(IslandSeed + 1);
	World.Frame();
	EXPECT_EQ(World.HUD->GetWorldMessage(), FString::Printf(TEXT("New world: seed %d, Alpine"), IslandSeed + 1));
}

TEST_F(SeedMenuHostTest, EmptyBoxMakesARandomWorldAndNullPresetsReadDefault)
{
	FHostWorld World;
	World.Terrain->SetSeedAndProfile(World.Terrain->Seed, nullptr);
	// Makes sure the terrain has no profile when the menu opens, whatever the call above does with
	// null.
	World.Terrain->Profile = nullptr;
	World.HUD->OpenSeedMenu();
	App().Tick(0.0f);
	// The null entry stands for a terrain without profile.
	EXPECT_EQ(World.HUD->GetSeedMenuPresetIndex(), 1);
	EXPECT_TRUE(Drawn(TEXT("Default")));
	// Spaces alone count as an empty box, which asks for a random seed from 1 to 999999.
	Type(TEXT("   "));
	Key(TEXT("Enter"));
	EXPECT_GE(World.Terrain->Seed, 1);
	EXPECT_LE(World.Terrain->Seed, 999999);
	World.Frame();
	EXPECT_EQ(World.HUD->GetWorldMessage(), FString::Printf(TEXT("New world: seed %d, Default"), World.Terrain->Seed));
}

TEST_F(SeedMenuHostTest, DisallowedMenuStillClosesAndRemembersTheText)
{
	FHostWorld World;
	World.Character->bAllowSeedMenu = false;
	World.HUD->OpenSeedMenu();
	Type(TEXT("island"));
	// Enter still closes the menu, but the terrain must keep its seed of 1337.
	Key(TEXT("Enter"));
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());
	EXPECT_EQ(World.Terrain->Seed, 1337);
	// Should the world take that seed some other way, the word is shown.
	World.Terrain->SetSeed(ATessaryTerrain::SeedFromText(TEXT("island")));
	World.Frame();
	EXPECT_TRUE(World.HUD->GetWorldMessage().Contains(TEXT("\"island\"")));
}

TEST_F(SeedMenuHostTest, GenerateClickedClosesTheMenuFromItsOwnHandler)
{
	FHostWorld World;
	World.HUD->OpenSeedMenu();
	App().Tick(0.0f);
	Type(TEXT("7"));
	FVector2D Generate;
	ASSERT_TRUE(World.HUD->GetSeedMenuButtonPosition(TEXT("GENERATE"), Generate));
	// The button's handler leads to the HUD removing the menu that owns the button, while that
	// handler is still running.
	Click(Generate);
	EXPECT_FALSE(World.HUD->IsSeedMenuOpen());
	EXPECT_EQ(World.Terrain->Seed, 7);
	EXPECT_TRUE(DrawsNothing());
}
