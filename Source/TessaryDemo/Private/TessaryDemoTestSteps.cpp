/*
 * Scripts an automatic play-through of the demo as a queue of steps that send input, read the
 * world back and record results and screenshots. A step's lambda is called repeatedly with its
 * elapsed time and returns true when it is done. Each call takes a new FDemoView, while values
 * needed later are kept in fields of the test object. The order of the groups matters: the seed
 * menu steps leave the world on seed 12345, which the tree steps then save and reload. If the
 * harvesting map is installed, a last step opens it and TickHarvestingMap finishes the run.
 */
#include "TessaryTerrainDemoTest.h"

#include "Engine/World.h"
#include "Examples/TessaryExampleCharacter.h"
#include "Examples/TessaryExampleChoppable.h"
#include "Examples/TessaryExampleHUD.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Math/RotationMatrix.h"
#include "Misc/PackageName.h"
#include "TessaryDemoMapNames.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"
#include "UObject/Package.h"
#include "Widgets/SWidget.h"

namespace
{
	const TCHAR* const SeedWord = TEXT("tallgrass");
	const TCHAR* const SeedNumberText = TEXT("12345");
	// Must be the number spelled by SeedNumberText: the text is typed into the menu and this value
	// is compared with the resulting seed.
	constexpr int32 SeedNumber = 12345;
	const TCHAR* const SaveSlot = TEXT("TessaryDemoTest");

	// One of Forward and Right is zero in each case. The other picks the axis to measure along,
	// and its sign the direction that counts as progress.
	struct FWalkCase
	{
		const TCHAR* Key;
		float Forward;
		float Right;
		const TCHAR* Name;
	};

	const FWalkCase WalkCases[] = {
		{ TEXT("W"), 1.0f, 0.0f, TEXT("W walks forward") },
		{ TEXT("S"), -1.0f, 0.0f, TEXT("S walks back") },
		{ TEXT("A"), 0.0f, -1.0f, TEXT("A walks left") },
		{ TEXT("D"), 0.0f, 1.0f, TEXT("D walks right") },
	};

	// Material is an index into the explorer's TerrainMaterials. Percentage applies to each screen
	// axis, so 200 means four times the pixels.
	struct FFrameTimeCase
	{
		const TCHAR* Name;
		int32 Material;
		int32 Percentage;
	};

	// The sequence of materials is 0, 1, 2, 2, 1, 0, so the 100% and 200% runs of the simple
	// material need no switch between them. It ends on material 0, which the "M switches back"
	// step relies on.
	const FFrameTimeCase FrameTimeCases[] = {
		{ TEXT("high quality 100%"), 0, 100 },
		{ TEXT("performance 100%"), 1, 100 },
		{ TEXT("simple 100%"), 2, 100 },
		{ TEXT("simple 200%"), 2, 200 },
		{ TEXT("performance 200%"), 1, 200 },
		{ TEXT("high quality 200%"), 0, 200 },
	};

	// Indexed by material, so the order has to follow the material indices 0 to 2.
	const TCHAR* const PerfShotNames[] = { TEXT("dt_perf_high"), TEXT("dt_perf_performance"), TEXT("dt_perf_simple") };

	// What the checks read; a part of the demo that has gone reads as nothing, so the run still reaches its end.
	struct FDemoView
	{
		// The view holds raw pointers found at this moment, so it is built inside a step call and
		// not kept from one call to the next.
		explicit FDemoView(const UTessaryTerrainDemoTest& Test)
			: Terrain(Test.FindTerrain()), Explorer(Test.GetExplorer()), HUD(Test.GetExampleHUD()),
			  Controller(Test.GetFirstPlayerController())
		{
		}

		ATessaryTerrain* Terrain;
		ATessaryExampleCharacter* Explorer;
		ATessaryExampleHUD* HUD;
		APlayerController* Controller;

		// Without an explorer both the start and the end of a walk read as zero, so the distance
		// is 0 and the walk check fails instead of crashing.
		FVector Location() const { return Explorer ? Explorer->GetActorLocation() : FVector::ZeroVector; }
		int32 Seed() const { return Terrain ? Terrain->Seed : 0; }
		bool IsWorldReady() const { return Terrain && Terrain->IsWorldReady(); }
		bool IsOnGround() const
		{
			return Explorer && Explorer->GetCharacterMovement() && Explorer->GetCharacterMovement()->IsMovingOnGround();
		}
		bool IsFlying() const { return Explorer && Explorer->IsFlying(); }
		bool IsMenuOpen() const { return HUD && HUD->IsSeedMenuOpen(); }
		bool IsCursorShown() const { return Controller && Controller->bShowMouseCursor; }
		int32 PresetCount() const { return Explorer ? Explorer->MenuPresets.Num() : 0; }
		bool IsRemoved(const FIntVector& Key) const { return Terrain && Terrain->IsScatterRemoved(Key); }
		bool IsVisible(const FIntVector& Key) const { return Terrain && Terrain->IsScatterInstanceVisible(Key); }
		bool HasActor(const FIntVector& Key) const { return Terrain && Terrain->GetScatterActor(Key); }
		bool IsGroundReady() const { return IsWorldReady() && IsOnGround(); }
	};

	// Leaves height out, so going up or down a slope does not add to the distance.
	float HorizontalDistance(const FVector& A, const FVector& B)
	{
		return FVector2D(A.X - B.X, A.Y - B.Y).Size();
	}

	// Holds one key for 1.2 seconds and measures how far the explorer got in the direction that
	// key stands for.
	void AddWalkStep(UTessaryTerrainDemoTest& Test, const FWalkCase& Case)
	{
		// The lambda runs after this function has returned, so Case is copied into it. Test is
		// held by reference and has to outlive its steps.
		Test.AddStep(Case.Name, [&Test, Case](float Elapsed) {
			const FDemoView View(Test);
			if (Test.IsAt(0.0f))
			{
				Test.SavedLocation = View.Location();
				const float Yaw = View.Controller ? View.Controller->GetControlRotation().Yaw : 0.0f;
				// Only the yaw is kept. With the camera's pitch included, the forward vector would
				// tilt and level walking would measure too short.
				Test.SavedRotation = FRotator(0.0f, Yaw, 0.0f);
				Test.PressKey(Case.Key, true);
			}
			if (!Test.IsAt(1.2f))
			{
				return false;
			}
			Test.PressKey(Case.Key, false);
			const FVector Moved = View.Location() - Test.SavedLocation;
			// Projects the movement onto the wanted axis and flips the sign for S and A. Walking
			// 300 cm backwards gives -300 * -1 = 300, while moving the wrong way comes out
			// negative and fails.
			const float Distance = Case.Forward != 0.0f
				? FVector::DotProduct(Moved, Test.SavedRotation.Vector()) * Case.Forward
				: FVector::DotProduct(Moved, FRotationMatrix(Test.SavedRotation).GetScaledAxis(EAxis::Y)) * Case.Right;
			Test.RecordResult(Case.Name, Distance > 150.0f, FString::Printf(TEXT("%.0f cm"), Distance));
			return true;
		}, 5.0f);
	}

	// Waits for the rebuilt world with the explorer standing on it.
	void AddWorldReadyStep(UTessaryTerrainDemoTest& Test, const TCHAR* Name, const TCHAR* Shot)
	{
		Test.AddStep(Name, [&Test, Shot](float Elapsed) {
			// Records no result of its own; it only holds the queue until the terrain is ready and
			// the explorer stands on it, so later steps do not act on a half-built world.
			if (Elapsed <= 1.0f || !FDemoView(Test).IsGroundReady())
			{
				return false;
			}
			if (Shot)
			{
				Test.TakeScreenshot(Shot);
			}
			return true;
		}, 90.0f);
	}

	void AddMovementSteps(UTessaryTerrainDemoTest& Test)
	{
		Test.AddStep(TEXT("world ready, explorer on the ground"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			// Waits past the first four seconds even if the world is ready sooner.
			if (!View.IsGroundReady() || Elapsed <= 4.0f)
			{
				return false;
			}
			// IsGroundReady has already established that Terrain is not null, so it is used here
			// without a check.
			Test.RecordResult(TEXT("world ready, explorer on the ground"), true,
				FString::Printf(TEXT("%d chunks"), View.Terrain->GetLoadedChunkCount()));
			Test.TakeScreenshot(TEXT("dt_start"));
			return true;
		}, 120.0f);

		for (const FWalkCase& Case : WalkCases)
		{
			AddWalkStep(Test, Case);
		}

		Test.AddStep(TEXT("F flies, Space climbs, F lands"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			if (Test.IsAt(0.0f))
			{
				Test.TapKey(TEXT("F"));
				Test.SavedLocation = View.Location();
			}
			if (Test.IsAt(0.3f))
			{
				Test.RecordResult(TEXT("F switches to flying"), View.IsFlying(), FString());
				// Space is held from 0.3 to 1.3 seconds, and the rise is measured from where the
				// explorer stood when F was tapped.
				Test.PressKey(TEXT("SpaceBar"), true);
			}
			if (!Test.IsAt(1.3f))
			{
				return false;
			}
			Test.PressKey(TEXT("SpaceBar"), false);
			const float Rise = View.Location().Z - Test.SavedLocation.Z;
			Test.RecordResult(TEXT("Space climbs while flying"), Rise > 100.0f, FString::Printf(TEXT("%.0f cm"), Rise));
			// Only switches flying off; the fall takes an unknown time, so the next step waits for
			// the landing.
			Test.TapKey(TEXT("F"));
			return true;
		}, 5.0f);

		Test.AddStep(TEXT("lands again"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			// The half second gives the F tap time to act before the ground check can end the
			// step.
			if (!View.IsOnGround() || Elapsed <= 0.5f)
			{
				return false;
			}
			Test.RecordResult(TEXT("F again: falls back to walking"), !View.IsFlying(), FString());
			return true;
		}, 20.0f);

		Test.AddStep(TEXT("R picks a new seed and says so"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			if (Test.IsAt(0.0f))
			{
				// Read in the same call as the tap but before it, so the comparison a second later
				// has the old seed.
				Test.SavedSeed = View.Seed();
				Test.TapKey(TEXT("R"));
			}
			if (!Test.IsAt(1.0f))
			{
				return false;
			}
			const int32 Seed = View.Seed();
			Test.RecordResult(TEXT("R picks a new seed"), Seed != Test.SavedSeed, FString::Printf(TEXT("%d -> %d"), Test.SavedSeed, Seed));
			const FString Message = View.HUD ? View.HUD->GetWorldMessage() : FString();
			Test.RecordResult(TEXT("the HUD shows the new seed"), Message.Contains(FString::FromInt(Seed)), Message);
			Test.TakeScreenshot(TEXT("dt_reroll"));
			return true;
		}, 5.0f);
		AddWorldReadyStep(Test, TEXT("new world ready"), nullptr);
	}

	// Gives -1 when the terrain's profile is not among the presets, as well as when the explorer
	// or terrain is missing. The preset step takes -1 to mean that nothing is selected yet.
	int32 IndexOfProfile(const FDemoView& View)
	{
		if (!View.Explorer || !View.Terrain)
		{
			return -1;
		}
		return View.Explorer->MenuPresets.IndexOfByKey(View.Terrain->Profile);
	}

	// Returns the widget's type name, which the menu step searches for "EditableText", so both the
	// plain text field and the text box around it match.
	FString FocusedWidgetType()
	{
		const TSharedPtr<SWidget> Focused = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetKeyboardFocusedWidget() : nullptr;
		return Focused ? Focused->GetTypeAsString() : FString(TEXT("nothing"));
	}

	// The first four steps share one open menu: Tab opens it, a word is typed, > changes the
	// preset and Generate closes it. They cannot be reordered or run alone. The later steps open
	// and close the menu themselves.
	void AddSeedMenuSteps(UTessaryTerrainDemoTest& Test)
	{
		Test.AddStep(TEXT("Tab opens the seed menu"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			if (Test.IsAt(0.0f))
			{
				Test.TapKey(TEXT("Tab"));
				// Remembers which preset the current world uses, so that the > step can work out
				// the one that should follow.
				Test.SavedPreset = IndexOfProfile(View);
			}
			if (!Test.IsAt(0.6f))
			{
				return false;
			}
			Test.RecordResult(TEXT("Tab opens the seed menu"), View.IsMenuOpen(), FString());
			Test.RecordResult(TEXT("the mouse cursor shows"), View.IsCursorShown(), FString());
			const FString Focused = FocusedWidgetType();
			Test.RecordResult(TEXT("the seed box has the keyboard"), Focused.Contains(TEXT("EditableText")), Focused);
			return true;
		}, 5.0f);

		Test.AddStep(TEXT("type a word"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.TypeText(SeedWord);
			}
			if (!Test.IsAt(0.3f))
			{
				return false;
			}
			const FDemoView View(Test);
			const FString Typed = View.HUD ? View.HUD->GetSeedMenuSeedText() : FString();
			Test.RecordResult(TEXT("typing reaches the seed box"), Typed.Equals(SeedWord, ESearchCase::IgnoreCase), Typed);
			Test.TakeScreenshot(TEXT("dt_menu"));
			return true;
		}, 3.0f);

		Test.AddStep(TEXT("> picks the next preset"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.RecordResult(TEXT("the > button can be clicked"), Test.ClickHudButton(TEXT("Next")), FString());
			}
			if (!Test.IsAt(0.3f))
			{
				return false;
			}
			const FDemoView View(Test);
			const int32 Index = View.HUD ? View.HUD->GetSeedMenuPresetIndex() : -1;
			// With three presets, index 2 is followed by (2 + 1) % 3 = 0, and -1 by 0. The
			// FMath::Max avoids a modulo by zero when there are no presets.
			const int32 Expected = Test.SavedPreset < 0 ? 0 : (Test.SavedPreset + 1) % FMath::Max(View.PresetCount(), 1);
			Test.RecordResult(TEXT("> picks the next preset"), Index == Expected, FString::Printf(TEXT("%d -> %d"), Test.SavedPreset, Index));
			return true;
		}, 3.0f);

		Test.AddStep(TEXT("Generate makes that world"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				const FDemoView View(Test);
				// Read before the click, because Generate closes the menu and the check a second
				// later needs the index that was picked.
				Test.SavedPreset = View.HUD ? View.HUD->GetSeedMenuPresetIndex() : -1;
				Test.RecordResult(TEXT("Generate can be clicked"), Test.ClickHudButton(TEXT("Generate")), FString());
			}
			if (!Test.IsAt(1.0f))
			{
				return false;
			}
			const FDemoView View(Test);
			// Worked out with the terrain's own conversion, so this checks that the typed word
			// reaches the terrain, not which number the word turns into.
			const int32 Want = ATessaryTerrain::SeedFromText(SeedWord);
			Test.RecordResult(TEXT("Generate closes the menu and hides the cursor"), !View.IsMenuOpen() && !View.IsCursorShown(), FString());
			Test.RecordResult(TEXT("the typed word becomes the seed"), View.Seed() == Want,
				FString::Printf(TEXT("seed %d, want %d"), View.Seed(), Want));
			const UTessaryTerrainProfile* Profile = View.Terrain ? View.Terrain->Profile : nullptr;
			// The range check also protects View.Explorer: without an explorer PresetCount is 0,
			// so the && stops before the pointer is used.
			const bool bPicked = Test.SavedPreset >= 0 && Test.SavedPreset < View.PresetCount()
				&& Profile == View.Explorer->MenuPresets[Test.SavedPreset];
			Test.RecordResult(TEXT("the picked preset is used"), bPicked, Profile ? Profile->GetName() : FString(TEXT("none")));
			return true;
		}, 5.0f);
		AddWorldReadyStep(Test, TEXT("tallgrass world ready"), TEXT("dt_tallgrass"));

		Test.AddStep(TEXT("a number and Enter"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.TapKey(TEXT("Tab"));
			}
			if (Test.IsAt(0.5f))
			{
				Test.TypeText(SeedNumberText);
				// Keys meant for the open menu go through SendSlateKey, while those meant for the
				// game, such as the Tab that opens the menu, go through TapKey.
				Test.SendSlateKey(TEXT("Enter"));
			}
			if (!Test.IsAt(1.5f))
			{
				return false;
			}
			const FDemoView View(Test);
			Test.RecordResult(TEXT("Enter generates seed 12345"), View.Seed() == SeedNumber && !View.IsMenuOpen(),
				FString::Printf(TEXT("seed %d"), View.Seed()));
			return true;
		}, 5.0f);
		AddWorldReadyStep(Test, TEXT("12345 world ready"), nullptr);

		Test.AddStep(TEXT("Esc closes the menu"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.TapKey(TEXT("Tab"));
			}
			if (Test.IsAt(0.5f))
			{
				Test.RecordResult(TEXT("Tab opens it again"), FDemoView(Test).IsMenuOpen(), FString());
				Test.SendSlateKey(TEXT("Escape"));
			}
			if (!Test.IsAt(1.0f))
			{
				return false;
			}
			const FDemoView View(Test);
			// The seed must still be 12345 from the step before, which shows that Escape closed
			// the menu without generating a world.
			Test.RecordResult(TEXT("Esc closes it, cursor gone, world kept"),
				!View.IsMenuOpen() && !View.IsCursorShown() && View.Seed() == SeedNumber, FString());
			return true;
		}, 5.0f);

		Test.AddStep(TEXT("Tab closes the menu while typing"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.TapKey(TEXT("Tab"));
			}
			if (Test.IsAt(0.5f))
			{
				// This text is left in the seed box on purpose: closing with Tab must discard it
				// and keep seed 12345.
				Test.TypeText(TEXT("ab"));
				Test.SendSlateKey(TEXT("Tab"));
			}
			if (!Test.IsAt(1.0f))
			{
				return false;
			}
			const FDemoView View(Test);
			Test.RecordResult(TEXT("Tab closes it while typing, world kept"), !View.IsMenuOpen() && View.Seed() == SeedNumber, FString());
			return true;
		}, 5.0f);

		// Shows that the keyboard is back with the game after the menu steps. Direction does not
		// matter here, so any horizontal movement of more than 150 cm passes.
		Test.AddStep(TEXT("keys move the explorer again after the menu"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.SavedLocation = FDemoView(Test).Location();
				Test.PressKey(TEXT("W"), true);
			}
			if (!Test.IsAt(1.0f))
			{
				return false;
			}
			Test.PressKey(TEXT("W"), false);
			const float Distance = HorizontalDistance(FDemoView(Test).Location(), Test.SavedLocation);
			Test.RecordResult(TEXT("W walks again after the menu closed"), Distance > 150.0f, FString::Printf(TEXT("%.0f cm"), Distance));
			return true;
		}, 5.0f);

		Test.AddStep(TEXT("H hides and shows the controls"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.TapKey(TEXT("H"));
			}
			if (Test.IsAt(0.4f))
			{
				const FDemoView View(Test);
				Test.RecordResult(TEXT("H hides the controls"), View.HUD && !View.HUD->bShowControls, FString());
				Test.TakeScreenshot(TEXT("dt_controls_hidden"));
				// The second tap brings the controls back, so later steps and screenshots start
				// with them visible.
				Test.TapKey(TEXT("H"));
			}
			if (!Test.IsAt(0.8f))
			{
				return false;
			}
			const FDemoView View(Test);
			Test.RecordResult(TEXT("H shows them again"), View.HUD && View.HUD->bShowControls, FString());
			return true;
		}, 3.0f);
	}

	// The nearest example tree that falls over, by horizontal distance; the first of equally near ones.
	void FindNearestTree(UTessaryTerrainDemoTest& Test, const FDemoView& View, float& OutDistance)
	{
		// Cleared first, so a tree from an earlier search cannot remain when nothing qualifies
		// this time.
		Test.Tree.Reset();
		// Keeps this largest value when no tree is found, so the caller has to go by Test.Tree and
		// not by the distance.
		OutDistance = TNumericLimits<float>::Max();
		if (!View.Terrain)
		{
			return;
		}
		for (AActor* Actor : View.Terrain->GetScatterActors())
		{
			const ATessaryExampleChoppable* Choppable = Cast<ATessaryExampleChoppable>(Actor);
			if (!Choppable || !Choppable->bFallsOver)
			{
				continue;
			}
			const float Distance = HorizontalDistance(Choppable->GetActorLocation(), View.Location());
			if (Distance < OutDistance)
			{
				OutDistance = Distance;
				Test.Tree = Actor;
			}
		}
	}

	// Follows one tree through all its steps. Test.Tree refers to the actor and becomes invalid
	// once that is destroyed, while Test.TreeKey keeps identifying its scatter instance through
	// the chopping, the new seed and the load.
	void AddTreeSteps(UTessaryTerrainDemoTest& Test)
	{
		Test.AddStep(TEXT("scatter actors near the player"), [&Test](float Elapsed) {
			if (Elapsed < 2.0f)
			{
				return false;
			}
			const FDemoView View(Test);
			const int32 Actors = View.Terrain ? View.Terrain->GetScatterActorCount() : 0;
			const int32 Hidden = View.Terrain ? View.Terrain->GetHiddenInstanceCount() : 0;
			Test.RecordResult(TEXT("trees and rocks near the player are actors"), Actors > 0, FString::Printf(TEXT("%d actors"), Actors));
			Test.RecordResult(TEXT("each actor hides its instance"), Hidden >= Actors, FString::Printf(TEXT("%d hidden instances"), Hidden));
			float Distance = 0.0f;
			FindNearestTree(Test, View, Distance);
			Test.RecordResult(TEXT("an example tree stands near the player"), Test.Tree.IsValid(),
				FString::Printf(TEXT("%.0f m away"), Distance * 0.01f));
			if (Test.Tree.IsValid())
			{
				// The key has to be taken while the actor still exists. Terrain cannot be null
				// here, since the tree was found through it.
				View.Terrain->GetScatterKeyOfActor(Test.Tree.Get(), Test.TreeKey);
			}
			return true;
		}, 10.0f);

		Test.AddStep(TEXT("walk to the tree"), [&Test](float Elapsed) {
			const AActor* Tree = Test.Tree.Get();
			// With no tree there is nothing to walk to, so the step ends without a result and the
			// chopping step reports what happened.
			if (!Tree)
			{
				return true;
			}
			const FDemoView View(Test);
			const FVector ToTree = Tree->GetActorLocation() - View.Location();
			if (View.Controller)
			{
				// Turned towards the tree again on each call, so holding W still leads there after
				// the explorer has slid off its line.
				View.Controller->SetControlRotation(FRotator(0.0f, ToTree.Rotation().Yaw, 0.0f));
			}
			// 48400 is 220 squared, so the explorer counts as near within 220 cm. Height is
			// ignored, which keeps a tree on a slope reachable.
			const bool bNear = FVector2D(ToTree.X, ToTree.Y).SizeSquared() < 48400.0f;
			if (Test.IsAt(0.0f) && !bNear)
			{
				Test.PressKey(TEXT("W"), true);
			}
			if (!bNear)
			{
				return false;
			}
			Test.PressKey(TEXT("W"), false);
			Test.RecordResult(TEXT("W walks the explorer to the tree"), true, FString::Printf(TEXT("after %.1f s"), Elapsed));
			return true;
		}, 25.0f);

		Test.AddStep(TEXT("E chops the tree"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			AActor* Tree = Test.Tree.Get();
			if (!Tree)
			{
				// The walking step returns without releasing W when the tree disappears on the
				// way, so the key is let go here.
				Test.PressKey(TEXT("W"), false);
				Test.RecordResult(TEXT("E chops the tree"), View.IsRemoved(Test.TreeKey), TEXT("tree gone before the hits"));
				return true;
			}
			if (View.Explorer && View.Controller)
			{
				// Aims from eye height at a point 120 cm above the tree's origin, again on each
				// call, so the view stays on the trunk.
				const FVector Eye = View.Location() + FVector(0.0f, 0.0f, View.Explorer->BaseEyeHeight);
				const FRotator Aim = (Tree->GetActorLocation() + FVector(0.0f, 0.0f, 120.0f) - Eye).Rotation();
				View.Controller->SetControlRotation(FRotator(Aim.Pitch, Aim.Yaw, 0.0f));
			}
			if (Test.IsAt(1.3f))
			{
				const FString Prompt = View.HUD ? View.HUD->GetPrompt() : FString();
				Test.RecordResult(TEXT("looking at the tree shows the E prompt"), Prompt.Equals(TEXT("Chop tree"), ESearchCase::IgnoreCase), Prompt);
			}
			// Up to six hits, half a second apart. The step ends as soon as the tree is felled, so
			// later taps may not be sent.
			if (Test.IsAtAnyOf({ 0.3f, 0.8f, 1.3f, 1.8f, 2.3f, 2.8f }))
			{
				Test.TapKey(TEXT("E"));
			}
			if (Test.IsAt(1.8f))
			{
				Test.TakeScreenshot(TEXT("dt_chop"));
			}
			const ATessaryExampleChoppable* Choppable = Cast<ATessaryExampleChoppable>(Tree);
			if (!Choppable || !Choppable->IsFelled())
			{
				return false;
			}
			Test.RecordResult(TEXT("E chops the tree (it falls)"), true, FString::Printf(TEXT("%d hits"), Choppable->GetHitsTaken()));
			return true;
		}, 10.0f);

		Test.AddStep(TEXT("the felled tree is gone for good"), [&Test](float Elapsed) {
			// Leaves the tree 3.5 seconds to fall and disappear before it is looked for.
			if (Elapsed < 3.5f)
			{
				return false;
			}
			const FDemoView View(Test);
			const FIntVector& Key = Test.TreeKey;
			// A hidden instance alone would prove little, since a living actor hides its instance
			// too. So the actor must be gone, its key marked as removed and no new actor standing
			// in its place.
			const bool bGone = !Test.Tree.IsValid() && View.IsRemoved(Key) && !View.HasActor(Key) && !View.IsVisible(Key);
			Test.RecordResult(TEXT("the felled tree is removed"), bGone, FString::Printf(TEXT("key %d,%d,%d"), Key.X, Key.Y, Key.Z));
			return true;
		}, 8.0f);

		Test.AddStep(TEXT("save, new seed, load"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			if (Test.IsAt(0.0f))
			{
				// Saved before R is tapped, while the world still has seed 12345 and the removed
				// tree.
				Test.RecordResult(TEXT("Save To Slot"), View.Terrain && View.Terrain->SaveToSlot(SaveSlot, 0), FString());
				Test.TapKey(TEXT("R"));
			}
			if (Test.IsAt(1.0f))
			{
				// Checked before loading: once the new seed has forgotten the removal, finding it
				// again afterwards can only come from the slot.
				Test.RecordResult(TEXT("a new seed forgets the removed tree"), !View.IsRemoved(Test.TreeKey) && View.Seed() != SeedNumber, FString());
				Test.RecordResult(TEXT("Load From Slot"), View.Terrain && View.Terrain->LoadFromSlot(SaveSlot, 0), FString());
			}
			return Elapsed > 2.0f && View.IsGroundReady();
		}, 90.0f);

		Test.AddStep(TEXT("after loading the tree stays gone"), [&Test](float Elapsed) {
			// The extra wait gives scatter actors time to appear, so a tree that wrongly came back
			// would be seen.
			if (Elapsed < 2.5f)
			{
				return false;
			}
			const FDemoView View(Test);
			const FIntVector& Key = Test.TreeKey;
			Test.RecordResult(TEXT("loading restores seed 12345"), View.Seed() == SeedNumber, FString());
			Test.RecordResult(TEXT("after loading the tree stays gone (no actor, instance hidden)"),
				View.IsRemoved(Key) && !View.HasActor(Key) && !View.IsVisible(Key),
				FString::Printf(TEXT("%d actors near"), View.Terrain ? View.Terrain->GetScatterActorCount() : 0));
			return true;
		}, 10.0f);
	}

	// Sets the screen percentage and material first, drops the samples at 1.5 seconds and averages
	// those collected up to 7.5, about six seconds of frames.
	void AddFrameTimeStep(UTessaryTerrainDemoTest& Test, const FFrameTimeCase& Case)
	{
		Test.AddStep(FString(TEXT("frame time, ")) + Case.Name, [&Test, Case](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.SetScreenPercentage(Case.Percentage);
			}
			const FDemoView View(Test);
			// M is tapped only while the wanted material is not in use. Going from the third
			// material to the second takes two taps, as the cycle passes through the first, and
			// the three moments leave one to spare.
			if (Test.IsAtAnyOf({ 0.0f, 0.3f, 0.6f }) && View.Explorer && View.Terrain
				&& View.Explorer->TerrainMaterials.IsValidIndex(Case.Material)
				&& View.Terrain->GetTerrainMaterialInUse() != View.Explorer->TerrainMaterials[Case.Material])
			{
				Test.TapKey(TEXT("M"));
			}
			if (Test.IsAt(1.5f))
			{
				// Throws away the frames from the switch itself, which would distort the average.
				Test.FrameMs.Empty();
				Test.GpuMs.Empty();
			}
			if (!Test.IsAt(7.5f))
			{
				return false;
			}
			Test.WritePerfLine(Case.Name);
			const int32 Material = FMath::Clamp(Case.Material, 0, 2);
			// Each material has two slots, 100% in the even one and 200% in the odd one:
			// performance at 200% lands in 1 * 2 + 1 = 3 and simple at 100% in 2 * 2 + 0 = 4.
			Test.PerfAvg[Material * 2 + (Case.Percentage == 200 ? 1 : 0)] = UTessaryTerrainDemoTest::Average(Test.FrameMs);
			if (Case.Percentage == 100)
			{
				Test.TakeScreenshot(PerfShotNames[Material]);
			}
			return true;
		}, 12.0f);
	}

	void AddFrameTimeSteps(UTessaryTerrainDemoTest& Test)
	{
		// Puts the explorer in flight 1500 cm above the ground with a fixed view, so that all
		// frame time cases measure the same scene.
		Test.AddStep(TEXT("frame time view"), [&Test](float Elapsed) {
			const FDemoView View(Test);
			if (Test.IsAt(0.0f))
			{
				Test.TapKey(TEXT("F"));
			}
			if (View.Explorer && View.Terrain)
			{
				const FVector Location = View.Location();
				const float Ground = View.Terrain->GetHeightAt(Location);
				// Repeated on each call together with zeroing the velocity, so the explorer cannot
				// drift during the eight seconds of this step.
				View.Explorer->SetActorLocation(FVector(Location.X, Location.Y, Ground + 1500.0f), false, nullptr, ETeleportType::TeleportPhysics);
				View.Explorer->GetCharacterMovement()->Velocity = FVector::ZeroVector;
			}
			if (View.Controller)
			{
				View.Controller->SetControlRotation(FRotator(-12.0f, 30.0f, 0.0f));
			}
			return Elapsed > 8.0f;
		}, 20.0f);

		for (const FFrameTimeCase& Case : FrameTimeCases)
		{
			AddFrameTimeStep(Test, Case);
		}

		Test.AddStep(TEXT("M switches back"), [&Test](float Elapsed) {
			if (Test.IsAt(0.0f))
			{
				Test.SetScreenPercentage(100);
			}
			if (!Test.IsAt(0.5f))
			{
				return false;
			}
			const FDemoView View(Test);
			const int32 Count = View.Explorer ? View.Explorer->TerrainMaterials.Num() : 0;
			// Count is 0 without an explorer, so testing it first also protects the access to
			// element 0.
			const bool bBackToFirst = Count > 2 && View.Terrain && View.Terrain->GetTerrainMaterialInUse() == View.Explorer->TerrainMaterials[0];
			Test.RecordResult(TEXT("M cycles the terrain materials (High Quality at the end)"), bBackToFirst,
				FString::Printf(TEXT("%d materials"), Count));
			const float* Perf = Test.PerfAvg;
			// Slots 3 and 1 are performance and high quality, both at 200%. The 0.3 ms allows for
			// noise between runs.
			Test.RecordResult(TEXT("at 4x the pixels Performance costs no more than High Quality"), Perf[3] <= Perf[1] + 0.3f,
				FString::Printf(TEXT("%.2f vs %.2f ms per frame"), Perf[3], Perf[1]));
			// Slots 0 and 4 are high quality and simple, both at 100%. If simple takes 4 ms, high
			// quality may take up to 4 * 1.5 + 1 = 7 ms. A zero in slot 0 does not count as fast.
			Test.RecordResult(TEXT("at 1080p High Quality costs at most 1.5x the frame time of the colour-only material (+1 ms)"),
				Perf[0] > 0.0f && Perf[0] <= Perf[4] * 1.5f + 1.0f, FString::Printf(TEXT("%.2f vs %.2f ms"), Perf[0], Perf[4]));
			return true;
		}, 3.0f);
	}
}

// The frame time group follows the tree group because it takes the explorer into the air, whereas
// the tree steps need it walking.
void UTessaryTerrainDemoTest::BuildDemoSteps()
{
	AddMovementSteps(*this);
	AddSeedMenuSteps(*this);
	AddTreeSteps(*this);
	AddFrameTimeSteps(*this);
	if (FPackageName::DoesPackageExist(TessaryHarvestingMapPath))
	{
		AddStep(TEXT("K opens the Tessary + Hollin example"), [this](float Elapsed) {
			if (IsAt(0.5f))
			{
				TapKey(TEXT("K"));
				// Marks the switch to TickHarvestingMap and starts its clock at zero, since the
				// terrain and explorer the other steps work on belong to the map being left.
				bHarvestingPhase = true;
				HarvestingTime = 0.0f;
			}
			return Elapsed > 0.6f;
		}, 5.0f);
	}
}

// Works in two phases: it first waits for the new map and checks its scatter, then leaves a pause
// after the screenshot before ending the test.
bool UTessaryTerrainDemoTest::TickHarvestingMap(float DeltaTime)
{
	HarvestingTime += DeltaTime;
	if (bHarvestingChecked)
	{
		if (HarvestingTime <= 3.0f)
		{
			return true;
		}
		bHarvestingPhase = false;
		FinishTest();
		return false;
	}
	const UWorld* World = GetGameWorld();
	const ATessaryTerrain* Terrain = FindTerrain();
	// The map name is tested because the old map's terrain can still be found while the new one
	// loads. The 25 seconds give the scatter actors time to appear.
	if (!TessaryIsHarvestingMapWorld(World) || !Terrain || HarvestingTime < 25.0f)
	{
		if (HarvestingTime > 120.0f)
		{
			RecordResult(TEXT("K opens the Tessary + Hollin example map"), false, World ? World->GetOutermost()->GetName() : FString());
			FinishTest();
		}
		return true;
	}
	RecordResult(TEXT("K opens the Tessary + Hollin example map"), true, FString());
	int32 Harvestables = 0;
	for (const AActor* Actor : Terrain->GetScatterActors())
	{
		// Recognised by class name, so no Hollin type has to be known here and the content can
		// stay optional. Null entries count as zero.
		Harvestables += Actor && Actor->GetClass()->GetName().Contains(TEXT("HollinHarvest")) ? 1 : 0;
	}
	RecordResult(TEXT("Hollin harvestables stand in for trees and rocks there"), Harvestables > 0,
		FString::Printf(TEXT("%d of %d scatter actors"), Harvestables, Terrain->GetScatterActorCount()));
	TakeScreenshot(TEXT("dt_hollin"));
	bHarvestingChecked = true;
	// Restarts the clock, so the three seconds in the branch above run from the screenshot and not
	// from the key press.
	HarvestingTime = 0.0f;
	return true;
}
