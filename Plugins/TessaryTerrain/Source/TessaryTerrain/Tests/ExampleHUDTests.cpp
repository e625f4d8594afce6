/*
 * Pins down what the example HUD draws and reports, by ticking a small game world and comparing
 * the recorded canvas elements with worked-out numbers. A test advances time through Frame, which
 * ticks the world, empties the one shared canvas and lets the HUD paint on it, then finds elements
 * by exact text or by position. The returned list belongs to that canvas, so references and
 * element pointers describe only the latest frame. The first frame matters: it starts the fades
 * and gives the HUD the seed that later changes are measured against. Other tests call the static
 * drawing helpers directly, without a world.
 */
#include "ExampleUITestWorld.h"

#include "Camera/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Examples/TessaryExampleCharacter.h"
#include "Examples/TessaryExampleChoppable.h"
#include "Examples/TessaryExampleStyle.h"
#include "Containers/StringConv.h"
#include "Misc/CommandLine.h"
#include "TessaryTerrainProfile.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <iterator>
#include <string>

// Without a running widget toolkit the HUD sizes text by its estimate, so layouts here are exact numbers.
namespace
{
	// Absorbs float rounding in positions and opacities that come from several additions or
	// multiplications; simpler results are compared exactly or with EXPECT_FLOAT_EQ.
	constexpr float Tolerance = 1e-3f;

	struct FRect
	{
		float X, Y, W, H;
	};

	// Relies on the panel's background being the first thing painted in a frame. The list must not
	// be empty, so a frame drawn while the panel is still fully transparent cannot be passed in.
	const FCanvasDrawElement& PanelFill(const TArray<FCanvasDrawElement>& Elements)
	{
		return Elements[0];
	}

	// Everything but the rows takes 152.1 units and each row 24, all scaled by S, while the final
	// 1 stays unscaled. Thirteen rows at scale 1 give 152.1 + 312 + 1 = 465.1.
	float PanelHeight(int32 Rows, float S)
	{
		return (152.1f + 24.0f * float(Rows)) * S + 1.0f;
	}

	void ExpectAt(const FCanvasDrawElement* Element, float X, float Y)
	{
		// A fatal assertion leaves only this helper, not the test that called it. It is enough to
		// keep the two lines below from reading through null, and the caller goes on with its
		// other checks.
		ASSERT_NE(Element, nullptr);
		EXPECT_FLOAT_EQ(Element->Position.X, X);
		EXPECT_FLOAT_EQ(Element->Position.Y, Y);
	}

	// Draws frames until the panel's fade-in is over.
	const TArray<FCanvasDrawElement>& SettledFrame(FExampleHUDWorld& World, int32 SizeX = 1920, int32 SizeY = 1080)
	{
		// The zero-length frame does not tick the world; it only lets the HUD draw once, so the
		// fade has a starting point. The 0.4 s after it then outlast the fade.
		World.Frame(0.0f, SizeX, SizeY);
		return World.Frame(0.4f, SizeX, SizeY);
	}
}

// Blueprint and the demo reach the HUD by these names and flags.
TEST(ExampleHUDClass, SettingsAreEditableAndTheInterfaceIsCallable)
{
	const UClass* Class = ATessaryExampleHUD::StaticClass();
	// HasAllClassFlags needs all three flags at once, so losing any one of them fails the check.
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Config | CLASS_Transient | CLASS_NotPlaceable));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Class->GetConfigName())), "Game");

	const char* const Settings[] = { "Title", "bShowControls", "UIScale", "AccentColor", "PanelOpacity" };
	int32 Index = 0;
	// ExcludeSuper leaves out inherited properties, and the iterator follows declaration order, so
	// reordering the settings in the class fails here as well as adding or renaming one.
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It, ++Index)
	{
		const std::string Name = TCHAR_TO_UTF8(*It->GetName());
		// Stops before Settings is read past its end when the class has more properties than
		// listed. The count after the loop catches the opposite case, a property that is missing.
		ASSERT_LT(Index, static_cast<int32>(std::size(Settings))) << Name << " is not expected";
		EXPECT_EQ(Name, Settings[Index]);
		// Masking with five flags and expecting two also proves the other three absent: a setting
		// is writable from Blueprint, not replicated and not itself read from the config file.
		EXPECT_EQ(It->GetPropertyFlags() & (CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Net | CPF_Config),
			CPF_Edit | CPF_BlueprintVisible) << Name;
	}
	EXPECT_EQ(Index, static_cast<int32>(std::size(Settings)));

	const ATessaryExampleHUD* Defaults = Class->GetDefaultObject<ATessaryExampleHUD>();
	EXPECT_EQ(Defaults->Title.ToString(), TEXT("TESSARY TERRAIN"));
	EXPECT_TRUE(Defaults->bShowControls);
	EXPECT_EQ(Defaults->UIScale, 1.0f);
	EXPECT_EQ(Defaults->AccentColor, FLinearColor(0.1144f, 0.6584f, 0.3231f, 1.0f));
	EXPECT_EQ(Defaults->PanelOpacity, 0.78f);
	EXPECT_FALSE(Defaults->GetIsReplicated());

	for (const TCHAR* Action : { TEXT("CloseSeedMenu"), TEXT("OpenSeedMenu"), TEXT("ToggleControls"), TEXT("ToggleSeedMenu") })
	{
		const UFunction* Function = Class->FindFunctionByName(FName(Action));
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Action);
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Final | FUNC_Native | FUNC_Public)) << TCHAR_TO_UTF8(Action);
		// A pure function has no execution pin in Blueprint, which would not suit calls made for
		// their effect. The queries below must be pure and const instead.
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure)) << TCHAR_TO_UTF8(Action);
	}
	for (const TCHAR* Query : { TEXT("GetPrompt"), TEXT("GetWorldMessage"), TEXT("IsSeedMenuOpen") })
	{
		const UFunction* Function = Class->FindFunctionByName(FName(Query));
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Query);
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const | FUNC_Final | FUNC_Public))
			<< TCHAR_TO_UTF8(Query);
	}
}

TEST(ExampleHUD, PanelLayoutAtFullHD)
{
	FExampleHUDWorld World;
	const TArray<FCanvasDrawElement>& Elements = SettledFrame(World);

	const FCanvasDrawElement& Fill = PanelFill(Elements);
	EXPECT_EQ(Fill.Kind, FCanvasDrawElement::EKind::Tile);
	// The panel's margin is 24 on both axes. Texts start 21 further in, which gives the 45 used
	// for the left column below.
	EXPECT_EQ(Fill.Position, FVector2D(24.0f, 24.0f));
	EXPECT_GE(Fill.Size.X, 340.0f);
	// Thirteen rows: the material row needs the example character.
	EXPECT_NEAR(Fill.Size.Y, 465.1f, Tolerance);
	EXPECT_EQ(Fill.Color, TessaryExampleStyle::HexColor(TEXT("0B1216"), 0.78f));

	ExpectAt(FindText(Elements, TEXT("TESSARY TERRAIN")), 45.0f, 40.0f);
	ExpectAt(FindText(Elements, TEXT("SEED")), 45.0f, 67.0f);
	ExpectAt(FindText(Elements, TEXT("1337")), 45.0f, 84.0f);
	// The preset column lies 150 right of the seed column. Its smaller text is lowered to sit
	// beside the large seed number: 83.8 + 5.8 = 89.6, which rounds to 90.
	ExpectAt(FindText(Elements, TEXT("Default")), 45.0f + 150.0f, FMath::FloorToFloat(83.8f + 4.0f * 1.45f + 0.5f));
	// 5000 is the height at which the test world spawns its pawn, in centimetres, hence the
	// division by 100. Sea level and chunk count are read from the terrain, so the expected line
	// follows its settings.
	const FString Info = FString::Printf(TEXT("%.0f m above the sea   %d chunks"), (5000.0f - World.Terrain->GetSeaLevel()) / 100.0f,
		World.Terrain->GetLoadedChunkCount());
	ExpectAt(FindText(Elements, Info), 45.0f, FMath::FloorToFloat(83.8f + 31.9f + 0.5f));
	EXPECT_EQ(FindText(Elements, TEXT("Terrain material")), nullptr);

	// The first row starts at 160.1; its caps stand 1 below, 4 apart, its label 110 in or 6 after the caps.
	const FCanvasDrawElement* Move = FindText(Elements, TEXT("Move"));
	ASSERT_NE(Move, nullptr);
	const float CapW = ATessaryExampleHUD::KeyCapWidth(TEXT("W"), 1.0f);
	// "W" takes the minimum cap width of 22, so four caps and gaps end at 45 + 4 x 26 = 149.
	// Adding 6 gives 155, exactly the label column, so both arms of the Max agree here.
	EXPECT_FLOAT_EQ(Move->Position.X, FMath::FloorToFloat(FMath::Max(45.0f + 4.0f * (CapW + 4.0f) + 6.0f, 155.0f) + 0.5f));
	// Text lines are 1.3 times the font size high, so size 12 takes 15.6 of the 24 high row.
	// Centring adds 4.2, and 164.3 rounds to 164.
	EXPECT_FLOAT_EQ(Move->Position.Y, FMath::FloorToFloat(160.1f + (24.0f - 12.0f * 1.3f) / 2.0f + 0.5f));
	int32 CapFaces = 0;
	for (const FCanvasDrawElement& Element : Elements)
	{
		// Caps are recognised by height on the canvas and by exact size, which leaves out their
		// edges, since those share the position but are thinner. The four faces must stand at 45,
		// 71, 97 and 123.
		if (Element.Kind == FCanvasDrawElement::EKind::Tile && FMath::IsNearlyEqual(Element.Position.Y, 161.1f, Tolerance)
			&& Element.Size == FVector2D(CapW, 22.0f))
		{
			EXPECT_NEAR(Element.Position.X, 45.0f + float(CapFaces) * (CapW + 4.0f), Tolerance);
			++CapFaces;
		}
	}
	EXPECT_EQ(CapFaces, 4);
	const FCanvasDrawElement* Hide = FindText(Elements, TEXT("Hide controls"));
	ASSERT_NE(Hide, nullptr);
	// Twelve rows come before this one, so it is the last of thirteen: 160.1 + 288 + 4.2 = 452.3,
	// drawn at 452.
	EXPECT_FLOAT_EQ(Hide->Position.Y, FMath::FloorToFloat(160.1f + 12.0f * 24.0f + (24.0f - 15.6f) / 2.0f + 0.5f));
}

TEST(ExampleHUD, PanelTextsInTheirFontSizesAndColours)
{
	FExampleHUDWorld World;
	const TArray<FCanvasDrawElement>& Elements = SettledFrame(World);
	const FString Info = FString::Printf(TEXT("%.0f m above the sea   %d chunks"), (5000.0f - World.Terrain->GetSeaLevel()) / 100.0f,
		World.Terrain->GetLoadedChunkCount());
	const FLinearColor Text = TessaryExampleStyle::TextColor();
	const FLinearColor Dim = TessaryExampleStyle::TextDimColor();
	struct FCase
	{
		FString Text;
		float Size;
		FLinearColor Color;
	};
	const FCase Cases[] = {
		{ TEXT("TESSARY TERRAIN"), 13.0f, World.HUD->AccentColor },
		{ TEXT("SEED"), 10.0f, Dim },
		{ TEXT("PRESET"), 10.0f, Dim },
		{ TEXT("1337"), 22.0f, Text },
		{ TEXT("Default"), 14.0f, Text },
		{ Info, 12.0f, Dim },
		{ TEXT("Move"), 12.0f, Text },
		{ TEXT("W"), 11.0f, Text },
	};
	for (const FCase& Case : Cases)
	{
		const FCanvasDrawElement* Element = FindText(Elements, Case.Text);
		ASSERT_NE(Element, nullptr) << TCHAR_TO_UTF8(*Case.Text);
		EXPECT_EQ(Element->FontSizePoints, Case.Size) << TCHAR_TO_UTF8(*Case.Text);
		EXPECT_TRUE(Element->Color.Equals(Case.Color, 1e-4f)) << TCHAR_TO_UTF8(*Case.Text);
	}
}

TEST(ExampleHUD, InterfaceScaleFollowsCanvasHeightAndUserFactor)
{
	struct FCase
	{
		int32 SizeY;
		float UIScale;
		float S;
	};
	// The height gives a factor of SizeY / 1080 held between 0.75 and 2.5: 720 would be 0.67 and
	// 4320 would be 4. The user's factor has its own floor of 0.25 and is multiplied in
	// afterwards, so 720 with 0.1 gives 0.75 x 0.25 = 0.1875, below either limit.
	const FCase Cases[] = {
		{ 1080, 1.0f, 1.0f },
		{ 720, 1.0f, 0.75f },
		{ 4320, 1.0f, 2.5f },
		{ 2160, 1.0f, 2.0f },
		{ 1080, 0.1f, 0.25f },
		{ 720, 0.1f, 0.1875f },
	};
	FExampleHUDWorld World;
	for (const FCase& Case : Cases)
	{
		World.HUD->UIScale = Case.UIScale;
		// A canvas 4000 wide leaves room for the panel even at scale 2.5, where its minimum width
		// is 850, so the limit for narrow canvases cannot disturb these numbers.
		const TArray<FCanvasDrawElement>& Elements = SettledFrame(World, 4000, Case.SizeY);
		const FCanvasDrawElement& Fill = PanelFill(Elements);
		EXPECT_NEAR(Fill.Position.X, 24.0f * Case.S, Tolerance) << Case.SizeY << " " << Case.UIScale;
		EXPECT_NEAR(Fill.Size.Y, PanelHeight(13, Case.S), Tolerance) << Case.SizeY << " " << Case.UIScale;
		EXPECT_GE(Fill.Size.X, 340.0f * Case.S - Tolerance);
		// The title's font follows the scale, never below 6.
		const FCanvasDrawElement* Title = FindText(Elements, TEXT("TESSARY TERRAIN"));
		ASSERT_NE(Title, nullptr);
		// Scale 0.75 gives 9.75, rounded to 10, and 2.5 gives 32.5, rounded up to 33. At 0.1875
		// the product is about 2.4, so the floor of 6 takes over.
		EXPECT_EQ(Title->FontSizePoints, FMath::Max(6.0f, FMath::FloorToFloat(13.0f * Case.S + 0.5f)));
	}
}

TEST(ExampleHUD, PanelNeverOverrunsANarrowCanvas)
{
	FExampleHUDWorld World;
	const FCanvasDrawElement& Fill = PanelFill(SettledFrame(World, 300, 1080));
	// The panel gives up its minimum width of 340 to keep a margin of 24 on both sides, leaving
	// 252.
	EXPECT_FLOAT_EQ(Fill.Size.X, 300.0f - 48.0f);
}

TEST(ExampleHUD, PanelFadesInOverItsFirstThirdOfASecond)
{
	FExampleHUDWorld World;
	// At age zero the opacity is zero, and fully transparent elements are not recorded at all, so
	// the list is empty rather than full of invisible entries.
	EXPECT_TRUE(World.Frame(0.0f).IsEmpty());
	const TArray<FCanvasDrawElement>& Elements = World.Frame(0.175f);
	// The fade multiplies each element's own opacity. The background ends at 0.78 and so stands at
	// 0.585 here, while the opaque label below shows the plain fade value of 0.75.
	EXPECT_NEAR(PanelFill(Elements).Color.A, 0.75f * 0.78f, Tolerance);
	const FCanvasDrawElement* Seed = FindText(Elements, TEXT("SEED"));
	ASSERT_NE(Seed, nullptr);
	EXPECT_NEAR(Seed->Color.A, 0.75f, Tolerance);
}

TEST(ExampleHUD, HidingControlsSwapsTheTableAtOnceAndShowingFadesItIn)
{
	FExampleHUDWorld World;
	SettledFrame(World);
	// Writing the field directly must work as well as calling ToggleControls, because Blueprint
	// can set it too.
	World.HUD->bShowControls = false;
	const TArray<FCanvasDrawElement>& Hidden = World.Frame();
	EXPECT_EQ(FindText(Hidden, TEXT("Move")), nullptr);
	const FCanvasDrawElement* Show = FindText(Hidden, TEXT("Show controls"));
	ASSERT_NE(Show, nullptr);
	EXPECT_FLOAT_EQ(Show->Color.A, 1.0f);
	EXPECT_NEAR(PanelFill(Hidden).Size.Y, PanelHeight(1, 1.0f), Tolerance);

	World.Frame(0.25f);
	World.HUD->ToggleControls();
	// The table's opacity rises evenly over 0.2 s, so 0.1 s gives one half. The panel takes its
	// full height at once, as the next height check shows, and only the contents fade.
	const FCanvasDrawElement* Move = FindText(World.Frame(0.1f), TEXT("Move"));
	ASSERT_NE(Move, nullptr);
	EXPECT_NEAR(Move->Color.A, 0.5f, Tolerance);
	EXPECT_NEAR(PanelFill(World.Canvas->GetDrawList()).Size.Y, PanelHeight(13, 1.0f), Tolerance);
	// The earlier pointer led into the draw list that this frame has refilled, so the text has to
	// be looked up again.
	Move = FindText(World.Frame(0.1f), TEXT("Move"));
	ASSERT_NE(Move, nullptr);
	EXPECT_NEAR(Move->Color.A, 1.0f, Tolerance);
}

TEST(ExampleHUD, WithoutTerrainThePanelShowsLabelsWithoutValues)
{
	FExampleHUDWorld World(false);
	const TArray<FCanvasDrawElement>& Elements = SettledFrame(World);
	EXPECT_NE(FindText(Elements, TEXT("SEED")), nullptr);
	ExpectAt(FindText(Elements, TEXT("PRESET")), 45.0f + 150.0f, 67.0f);
	for (const FCanvasDrawElement& Element : Elements)
	{
		EXPECT_FALSE(Element.Text.Contains(TEXT("chunks")));
	}
	// Missing values do not shorten the panel: the rows below keep their places whether or not a
	// terrain exists.
	EXPECT_NEAR(PanelFill(Elements).Size.Y, PanelHeight(13, 1.0f), Tolerance);
}

TEST(ExampleHUD, NewWorldBannerEasesInHoldsAndEasesOut)
{
	FExampleHUDWorld World;
	// The HUD has to see the starting seed before it changes; otherwise the new seed would be its
	// first one and there would be nothing to announce.
	SettledFrame(World);
	EXPECT_TRUE(World.HUD->GetWorldMessage().IsEmpty());

	World.Terrain->SetSeed(7);
	// This frame notices the new seed and starts the banner at age zero, so the advances in the
	// table below add up from here.
	World.Frame();
	const FString Message = TEXT("New world: seed 7, Default");
	EXPECT_EQ(World.HUD->GetWorldMessage(), Message);

	struct FCase
	{
		float Advance;
		float Alpha;
	};
	// Ages 0.1, 2.0 and 4.5 s after the change.
	const FCase Cases[] = { { 0.1f, 0.75f }, { 1.9f, 1.0f }, { 2.5f, 0.25f } };
	for (const FCase& Case : Cases)
	{
		const TArray<FCanvasDrawElement>& Elements = World.Frame(Case.Advance);
		const FCanvasDrawElement* Text = FindText(Elements, Message);
		ASSERT_NE(Text, nullptr) << Case.Advance;
		EXPECT_NEAR(Text->Color.A, Case.Alpha, Tolerance);
		EXPECT_FLOAT_EQ(Text->Position.Y, 50.0f);
		// The banner's fill is the tile right before its edges, centred on the canvas.
		const FCanvasDrawElement* Fill = nullptr;
		for (const FCanvasDrawElement& Element : Elements)
		{
			// The check on the kind matters, because the panel's title text also sits at height
			// 40. Stopping at the first match matters too, since the banner's top edge starts at
			// the same height as its fill.
			if (Element.Kind == FCanvasDrawElement::EKind::Tile && Element.Position.Y == 40.0f)
			{
				Fill = &Element;
				break;
			}
		}
		ASSERT_NE(Fill, nullptr);
		EXPECT_NEAR(Fill->Position.X + Fill->Size.X / 2.0f, 960.0f, Tolerance);
		EXPECT_NEAR(Fill->Size.Y, 20.0f + 15.0f * 1.3f, Tolerance);
		EXPECT_FLOAT_EQ(Text->Position.X, FMath::FloorToFloat(Fill->Position.X + 21.0f + 0.5f));
	}
	EXPECT_EQ(World.HUD->GetWorldMessage(), Message);
	// The age is now 4.85 s. The banner and the text that Blueprint can query end together, so no
	// message is reported once nothing is shown.
	EXPECT_EQ(FindText(World.Frame(0.35f), Message), nullptr);
	EXPECT_TRUE(World.HUD->GetWorldMessage().IsEmpty());
}

TEST(ExampleHUD, OnlySeedChangesAreAnnounced)
{
	FExampleHUDWorld World;
	World.Frame();
	World.Terrain->Profile = NewObject<UTessaryTerrainProfile>(GetTransientPackage(), TEXT("PF_Tessary_Alpine"));
	World.Frame();
	EXPECT_TRUE(World.HUD->GetWorldMessage().IsEmpty());
	// The seed is compared from one frame to the next, so a change that is undone before the next
	// frame goes unnoticed. 1337 is the seed the terrain started with.
	World.Terrain->Seed = 9;
	World.Terrain->Seed = 1337;
	World.Frame();
	EXPECT_TRUE(World.HUD->GetWorldMessage().IsEmpty());
	World.Terrain->Seed = 9;
	World.Frame();
	// The preset change caused no banner of its own, but the announcement reads the preset at the
	// moment the seed changes and so names the new one.
	EXPECT_EQ(World.HUD->GetWorldMessage(), TEXT("New world: seed 9, Alpine"));
}

TEST(ExampleHUD, CleanSwitchDrawsNothingButKeepsWatching)
{
	FExampleHUDWorld World;
	SettledFrame(World);
	// The command line is shared by the whole process, so it is copied here and put back before
	// any check runs. Results are kept in locals meanwhile, and later tests do not inherit the
	// switch.
	const FString CommandLine = FCommandLine::Get();
	FCommandLine::Set(TEXT("-TessaryClean"));
	World.Terrain->SetSeed(8);
	const bool bDrewNothing = World.Frame().IsEmpty();
	const FString Message = World.HUD->GetWorldMessage();
	FCommandLine::Set(*CommandLine);
	EXPECT_TRUE(bDrewNothing);
	EXPECT_EQ(Message, TEXT("New world: seed 8, Default"));
}

TEST(ExampleHUD, WithoutCanvasTheClocksAndSeedWatchStillRun)
{
	FExampleHUDWorld World;
	World.Frame();
	World.Terrain->SetSeed(5);
	// Frame would hand the HUD a canvas, so the world is ticked and the HUD called by hand here.
	World.World->Tick(LEVELTICK_All, 0.1f);
	World.HUD->SetCanvas(nullptr);
	World.HUD->DrawHUD();
	EXPECT_EQ(World.HUD->GetWorldMessage(), TEXT("New world: seed 5, Default"));
}

TEST(ExampleHUD, PresetDisplayNames)
{
	struct FCase
	{
		const TCHAR* AssetName;
		const TCHAR* Display;
	};
	// Both prefixes are optional and matched without regard to case, and a repeated one is removed
	// as well, as the fourth name shows. What remains is split before inner capitals.
	const FCase Cases[] = {
		{ TEXT("PF_Tessary_DesertCanyons"), TEXT("Desert Canyons") },
		{ TEXT("PF_Tessary_Alpine"), TEXT("Alpine") },
		{ TEXT("PF_Alpine"), TEXT("Alpine") },
		{ TEXT("pf_tessary_pf_Islands"), TEXT("Islands") },
		{ TEXT("RollingHills"), TEXT("Rolling Hills") },
	};
	for (const FCase& Case : Cases)
	{
		const UTessaryTerrainProfile* Profile = NewObject<UTessaryTerrainProfile>(GetTransientPackage(), Case.AssetName);
		EXPECT_EQ(ATessaryExampleHUD::PresetDisplayName(Profile), Case.Display) ;
	}
	EXPECT_EQ(ATessaryExampleHUD::PresetDisplayName(nullptr), TEXT("Default"));
}

TEST(ExampleHUD, CanvasPrimitivesLandOnWholePixelsAndSkipWhatCannotShow)
{
	UCanvas* Canvas = NewObject<UCanvas>();
	Canvas->Init(100, 100);
	const FSlateFontInfo Font = TessaryExampleStyle::FontFor(false, 12);
	ATessaryExampleHUD::TextAt(Canvas, TEXT("a"), Font, FLinearColor::White, 10.4f, 20.5f);
	// This call and the next two must leave no trace: empty text, zero opacity and a null canvas
	// are all accepted and skipped. The same holds for the rectangles below with no width,
	// negative height or zero opacity.
	ATessaryExampleHUD::TextAt(Canvas, TEXT(""), Font, FLinearColor::White, 0.0f, 0.0f);
	ATessaryExampleHUD::TextAt(Canvas, TEXT("b"), Font, FLinearColor(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0.0f);
	ATessaryExampleHUD::TextAt(nullptr, TEXT("c"), Font, FLinearColor::White, 0.0f, 0.0f);
	ATessaryExampleHUD::FillRect(Canvas, 1.5f, 2.5f, 3.0f, 4.0f, FLinearColor(0.0f, 1.0f, 0.0f, 0.5f));
	ATessaryExampleHUD::FillRect(Canvas, 0.0f, 0.0f, 0.0f, 4.0f, FLinearColor::White);
	ATessaryExampleHUD::FillRect(Canvas, 0.0f, 0.0f, 4.0f, -1.0f, FLinearColor::White);
	ATessaryExampleHUD::FillRect(Canvas, 0.0f, 0.0f, 4.0f, 4.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.0f));

	const TArray<FCanvasDrawElement>& Elements = Canvas->GetDrawList();
	ASSERT_EQ(Elements.Num(), 2);
	EXPECT_EQ(Elements[0].Text, TEXT("a"));
	EXPECT_EQ(Elements[0].Position, FVector2D(10.0f, 21.0f));
	EXPECT_EQ(Elements[0].FontSizePoints, 12.0f);
	EXPECT_EQ(Elements[1].Kind, FCanvasDrawElement::EKind::Tile);
	// Only text is moved to whole pixels, with halves going up (20.5 became 21). Rectangles keep
	// their fractions.
	EXPECT_EQ(Elements[1].Position, FVector2D(1.5f, 2.5f));
	EXPECT_EQ(Elements[1].Size, FVector2D(3.0f, 4.0f));
	EXPECT_EQ(Elements[1].BlendMode, BLEND_Translucent);
}

TEST(ExampleHUD, PanelBoxAndKeyCapShapes)
{
	UCanvas* Canvas = NewObject<UCanvas>();
	Canvas->Init(400, 400);
	const FLinearColor Accent(0.2f, 0.4f, 0.6f, 0.5f);
	ATessaryExampleHUD::PaintPanel(Canvas, 10.0f, 20.0f, 100.0f, 50.0f, 2.0f, 0.5f, Accent, 0.8f);
	const TArray<FCanvasDrawElement>& Panel = Canvas->GetDrawList();
	ASSERT_EQ(Panel.Num(), 5);
	// In drawing order: fill, top, bottom, right and the accent bar, which stands in for a left
	// edge. The right edge starts under the top one and stops above the bottom one, so the
	// translucent corners are not blended twice.
	const FRect PanelRects[] = {
		{ 10.0f, 20.0f, 100.0f, 50.0f }, { 10.0f, 20.0f, 100.0f, 2.0f }, { 10.0f, 68.0f, 100.0f, 2.0f },
		{ 108.0f, 22.0f, 2.0f, 46.0f }, { 10.0f, 20.0f, 6.0f, 50.0f },
	};
	// Each value carries the fade of 0.5: the fill is 0.8 x 0.5, the edges 0.08 x 0.5, and the
	// accent bar multiplies the accent colour's own 0.5 by it.
	const float PanelAlphas[] = { 0.4f, 0.04f, 0.04f, 0.04f, 0.25f };
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(Panel[Index].Position, FVector2D(PanelRects[Index].X, PanelRects[Index].Y)) << Index;
		EXPECT_EQ(Panel[Index].Size, FVector2D(PanelRects[Index].W, PanelRects[Index].H)) << Index;
		EXPECT_NEAR(Panel[Index].Color.A, PanelAlphas[Index], Tolerance) << Index;
	}
	EXPECT_FLOAT_EQ(Panel[4].Color.B, 0.6f);

	// "Space" is 5 x 11 x 0.6 = 33 wide by the estimate, so its cap is 47; "E" keeps the 22 minimum.
	EXPECT_FLOAT_EQ(ATessaryExampleHUD::KeyCapWidth(TEXT("Space"), 1.0f), 47.0f);
	EXPECT_FLOAT_EQ(ATessaryExampleHUD::KeyCapWidth(TEXT("E"), 1.0f), 22.0f);
	// Starting the canvas again empties its draw list, so the cap's elements count from zero.
	// Panel refers to that same list and no longer describes the panel.
	Canvas->Init(400, 400);
	EXPECT_FLOAT_EQ(ATessaryExampleHUD::DrawKeyCap(Canvas, TEXT("E"), 5.0f, 7.0f, 1.0f, 1.0f), 22.0f);
	const TArray<FCanvasDrawElement>& Cap = Canvas->GetDrawList();
	ASSERT_EQ(Cap.Num(), 6);
	// The order is face, top, left, right and a black strip 2 high along the bottom, at 7 + 22 - 2
	// = 27, which gives the key its depth.
	const FRect CapRects[] = {
		{ 5.0f, 7.0f, 22.0f, 22.0f }, { 5.0f, 7.0f, 22.0f, 1.0f }, { 5.0f, 7.0f, 1.0f, 22.0f }, { 26.0f, 7.0f, 1.0f, 22.0f },
		{ 5.0f, 27.0f, 22.0f, 2.0f },
	};
	const float CapAlphas[] = { 0.09f, 0.24f, 0.24f, 0.24f, 0.4f };
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(Cap[Index].Position, FVector2D(CapRects[Index].X, CapRects[Index].Y)) << Index;
		EXPECT_EQ(Cap[Index].Size, FVector2D(CapRects[Index].W, CapRects[Index].H)) << Index;
		EXPECT_NEAR(Cap[Index].Color.A, CapAlphas[Index], Tolerance) << Index;
	}
	EXPECT_EQ(Cap[4].Color.R, 0.0f);
	// The label is centred, then raised by one line: (22 - 6.6) / 2 and (22 - 14.3) / 2 - 1, rounded.
	EXPECT_EQ(Cap[5].Text, TEXT("E"));
	EXPECT_EQ(Cap[5].Position, FVector2D(FMath::FloorToFloat(5.0f + 7.7f + 0.5f), FMath::FloorToFloat(7.0f + 3.85f - 1.0f + 0.5f)));
}

TEST(ExampleHUD, FontsScaleAndNeverFallBelowSix)
{
	struct FCase
	{
		bool bBold;
		int32 Size;
		float Scale;
		float Expected;
	};
	// The sizes are rounded after scaling, with halves going up: 13 x 2.5 = 32.5 becomes 33. The
	// first case would be about 1.9 and is raised to 6.
	const FCase Cases[] = {
		{ true, 10, 0.25f * 0.75f, 6.0f },
		{ false, 22, 1.0f, 22.0f },
		{ true, 13, 2.5f, 33.0f },
		{ false, 12, 0.75f, 9.0f },
	};
	for (const FCase& Case : Cases)
	{
		const FSlateFontInfo Font = TessaryExampleStyle::FontFor(Case.bBold, Case.Size, Case.Scale);
		EXPECT_EQ(Font.Size, Case.Expected) << Case.Size << " at " << Case.Scale;
		EXPECT_EQ(Font.TypefaceFontName, FName(Case.bBold ? TEXT("Bold") : TEXT("Regular")));
	}
}

namespace
{
	// An example character far above any ground, with a choppable 300 in front of its camera.
	class FPromptWorld : public FExampleHUDWorld
	{
	public:
		// The base constructor has already spawned and possessed the pawn when this body runs, so
		// the cast and the camera position are available. There is no terrain, so nothing else
		// stands in front of the camera.
		FPromptWorld() : FExampleHUDWorld(false, ATessaryExampleCharacter::StaticClass())
		{
			Character = Cast<ATessaryExampleCharacter>(Pawn);
			UStaticMesh* Box = NewObject<UStaticMesh>(Character);
			FKBoxElem Elem;
			Elem.X = Elem.Y = Elem.Z = 100.0f;
			Box->AggGeom.BoxElems.Add(Elem);
			// The render geometry stays empty; the 100 wide collision box is the only shape the
			// object gets. Centred 300 ahead, its near face is 250 from the camera.
			Box->SetGeometry(FStaticMeshGeometry(), {});
			const FVector Eye = Character->Camera->GetComponentLocation();
			// The pawn is spawned without rotation and so looks along X, which puts this offset
			// straight ahead of the camera.
			Choppable = World->SpawnActor<ATessaryExampleChoppable>(Eye + FVector(300.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
			Choppable->Mesh->SetStaticMesh(Box);
		}

		const FCanvasDrawElement* PromptFill(const TArray<FCanvasDrawElement>& Elements) const
		{
			for (const FCanvasDrawElement& Element : Elements)
			{
				// The controls panel ends at about 489 and the prompt sits near the bottom, so the
				// first tile below the middle is the prompt's background. This holds for canvases
				// 1080 high only.
				if (Element.Kind == FCanvasDrawElement::EKind::Tile && Element.Position.Y > 540.0f)
				{
					return &Element;
				}
			}
			return nullptr;
		}

		ATessaryExampleCharacter* Character = nullptr;
		ATessaryExampleChoppable* Choppable = nullptr;
	};
}

TEST(ExampleHUD, PromptOverAStandingTreeWithItsProgress)
{
	FPromptWorld World;
	// One hit before the first frame gives the prompt some progress to show; an untouched object
	// would have no bar.
	World.Choppable->Chop(World.Character);
	World.Frame();
	EXPECT_EQ(World.HUD->GetPrompt(), TEXT("Chop tree"));
	const TArray<FCanvasDrawElement>& Elements = World.Frame(0.2f);

	// 9 characters of size 15 by the estimate: 81 wide and 19.5 high, on a line of 22 with a bar below.
	const FCanvasDrawElement* Fill = World.PromptFill(Elements);
	ASSERT_NE(Fill, nullptr);
	// Margins of 21 left and 18 right, the key cap, a gap of 10 and the text add up to 152, which
	// puts the box at x = 884.
	const float BoxWidth = 39.0f + 22.0f + 10.0f + 81.0f;
	EXPECT_FLOAT_EQ(Fill->Size.X, BoxWidth);
	EXPECT_FLOAT_EQ(Fill->Size.Y, 20.0f + 22.0f + 10.0f);
	EXPECT_FLOAT_EQ(Fill->Position.X, (1920.0f - BoxWidth) / 2.0f);
	EXPECT_FLOAT_EQ(Fill->Position.Y + Fill->Size.Y, 1080.0f - 120.0f);
	EXPECT_FLOAT_EQ(Fill->Color.A, 0.78f);
	const FCanvasDrawElement* Text = FindText(Elements, TEXT("Chop tree"));
	ASSERT_NE(Text, nullptr);
	EXPECT_FLOAT_EQ(Text->Position.X, FMath::FloorToFloat(Fill->Position.X + 21.0f + 22.0f + 10.0f + 0.5f));
	EXPECT_NE(FindText(Elements, TEXT("E")), nullptr);

	// The track spans the box less its margins; a quarter of it is filled in the accent colour.
	int32 Bars = 0;
	for (const FCanvasDrawElement& Element : Elements)
	{
		if (Element.Kind == FCanvasDrawElement::EKind::Tile && Element.Position.Y == 1080.0f - 120.0f - 14.0f)
		{
			EXPECT_FLOAT_EQ(Element.Size.Y, 4.0f);
			// The track is drawn before its filled part, so the count tells them apart: 152 - 39 =
			// 113 for the track, 28.25 for the fill.
			EXPECT_FLOAT_EQ(Element.Size.X, Bars == 0 ? BoxWidth - 39.0f : 0.25f * (BoxWidth - 39.0f));
			EXPECT_NEAR(Element.Color.A, Bars == 0 ? 0.16f : 1.0f, Tolerance);
			++Bars;
		}
	}
	EXPECT_EQ(Bars, 2);
}

TEST(ExampleHUD, PromptNamesRocksHidesTheBarAtNoHitsAndLeavesFelledObjects)
{
	FPromptWorld World;
	World.Choppable->bFallsOver = false;
	World.Choppable->HitsNeeded = 1;
	World.Frame();
	EXPECT_EQ(World.HUD->GetPrompt(), TEXT("Break rock"));
	const FCanvasDrawElement* Fill = World.PromptFill(World.Frame(0.2f));
	ASSERT_NE(Fill, nullptr);
	// Without the bar the box loses the extra 10 and is 42 high.
	EXPECT_FLOAT_EQ(Fill->Size.Y, 20.0f + 22.0f);

	// The felling hit ends the prompt; its text fades out over 0.15 s.
	World.Choppable->Chop(World.Character);
	World.Frame(0.05f);
	// The query goes empty as soon as the object is felled, while the HUD keeps the old text for
	// itself to fade it out.
	EXPECT_TRUE(World.HUD->GetPrompt().IsEmpty());
	const FCanvasDrawElement* Fading = FindText(World.Canvas->GetDrawList(), TEXT("Break rock"));
	ASSERT_NE(Fading, nullptr);
	// 6.6666665 is 1 / 0.15, so 0.05 s use up a third of the fade and EaseOut receives two thirds.
	// The two frames below bring the total to 0.16 s, just past the end.
	EXPECT_NEAR(Fading->Color.A, ATessaryExampleHUD::EaseOut(1.0f - 0.05f * 6.6666665f), Tolerance);
	World.Frame(0.05f);
	EXPECT_EQ(FindText(World.Frame(0.06f), TEXT("Break rock")), nullptr);
}

TEST(ExampleHUD, PromptIsReportedUnderTheCleanSwitch)
{
	FPromptWorld World;
	const FString CommandLine = FCommandLine::Get();
	FCommandLine::Set(TEXT("-TessaryClean"));
	const bool bDrewNothing = World.Frame().IsEmpty();
	const FString Prompt = World.HUD->GetPrompt();
	FCommandLine::Set(*CommandLine);
	EXPECT_TRUE(bDrewNothing);
	EXPECT_EQ(Prompt, TEXT("Chop tree"));
	// The fade did not advance without drawing: the first drawn frame starts it from nothing.
	const FCanvasDrawElement* Text = FindText(World.Frame(1.0f / 30.0f), TEXT("Chop tree"));
	ASSERT_NE(Text, nullptr);
	// One thirtieth of a second is about 0.22 of the fade. Had the hidden frame counted, the
	// opacity would already be higher.
	EXPECT_NEAR(Text->Color.A, ATessaryExampleHUD::EaseOut(6.6666665f / 30.0f), Tolerance);
}

TEST(ExampleHUD, MaterialRowOnlyWithTwoMaterials)
{
	FExampleHUDWorld World(false, ATessaryExampleCharacter::StaticClass());
	ATessaryExampleCharacter* Character = Cast<ATessaryExampleCharacter>(World.Pawn);
	// Null entries are enough, because the row depends on how many materials are listed, not on
	// what they are.
	Character->TerrainMaterials.Add(nullptr);
	EXPECT_EQ(FindText(SettledFrame(World), TEXT("Terrain material")), nullptr);
	Character->TerrainMaterials.Add(nullptr);
	const TArray<FCanvasDrawElement>& Elements = World.Frame();
	const FCanvasDrawElement* Row = FindText(Elements, TEXT("Terrain material"));
	ASSERT_NE(Row, nullptr);
	// The row takes the thirteenth place, where "Hide controls" stands in the shorter table, and
	// the panel grows by one row of 24.
	EXPECT_FLOAT_EQ(Row->Position.Y, FMath::FloorToFloat(160.1f + 12.0f * 24.0f + (24.0f - 15.6f) / 2.0f + 0.5f));
	EXPECT_NEAR(PanelFill(Elements).Size.Y, PanelHeight(14, 1.0f), Tolerance);
}
