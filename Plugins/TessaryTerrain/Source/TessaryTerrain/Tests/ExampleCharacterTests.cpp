/*
 * Checks the example character in a single world that has authority, where its server requests run
 * in place and their effects can be read at once. The class tests read reflection data and the
 * default object without a world. The others start a world with one player, feed key and axis
 * events to its controller, advance frames of a thirtieth of a second and then read the character,
 * its movement and the terrain's edits, seed, profile or material. Input only reaches its handlers
 * in a tick, so a key event without a tick has no effect yet.
 */
#include "Examples/TessaryExampleCharacter.h"
#include "Examples/TessaryExampleChoppable.h"
#include "Examples/TessaryExampleHUD.h"
#include "ExampleCharacterAccess.h"
#include "TerrainTestProfiles.h"
#include "TerrainTestWorld.h"

#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/InputComponent.h"
#include "Containers/StringConv.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Materials/Material.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>
#include <string>

using TerrainTestWorld::FTerrainWorld;

namespace
{
	const FVector Start(0.0f, 0.0f, 3000.0f);

	// Returns a std::string because the buffer behind TCHAR_TO_UTF8 lives only until the end of
	// the expression that makes it.
	std::string KeyName(const FKey& Key)
	{
		return TCHAR_TO_UTF8(*Key.ToString());
	}

	// One local player whose example character stands on a settled hilly terrain.
	class ExampleCharacter : public FTerrainProfileTest
	{
	protected:
		void SetUp() override
		{
			Game = MakeUnique<FTerrainWorld>(Start, ATessaryExampleCharacter::StaticClass());
			Character = CastChecked<ATessaryExampleCharacter>(Game->Pawn);
			Game->TickUntilSettled();
			// One more second of frames lets the character drop from its start height and come to
			// rest on the ground the builds produced.
			Game->Tick(30);
		}

		void TearDown() override
		{
			// The world goes before the base class tears down, so nothing in it outlives what the
			// base set up.
			Game.Reset();
			FTerrainProfileTest::TearDown();
		}

		// Pressing and releasing a key within one frame.
		void Tap(const FKey& Key)
		{
			// Both events are queued before the one tick, so the handlers for press and release
			// run in the same frame.
			Game->Controller->InputKey(Key, IE_Pressed, 1.0f, Key.IsGamepadKey());
			Game->Controller->InputKey(Key, IE_Released, 0.0f, Key.IsGamepadKey());
			Game->Tick();
		}

		// The tick is part of the press: Press followed by Tick(14) holds the key for fifteen
		// frames.
		void Press(const FKey& Key)
		{
			Game->Controller->InputKey(Key, IE_Pressed, 1.0f, Key.IsGamepadKey());
			Game->Tick();
		}

		void Release(const FKey& Key)
		{
			Game->Controller->InputKey(Key, IE_Released, 0.0f, Key.IsGamepadKey());
			Game->Tick();
		}

		// Steep enough that the view from the camera meets the ground close to the character, well
		// within EditReach.
		void LookDown() { Game->Controller->SetControlRotation(FRotator(-60.0f, 0.0f, 0.0f)); }

		// Tests compare the total and not the number of edits, so they do not depend on whether
		// steps at one place are kept apart or joined.
		float TotalEditStrength() const
		{
			float Total = 0.0f;
			for (const FTessaryTerrainEdit& Edit : Game->Terrain->Edits)
			{
				Total += Edit.Strength;
			}
			return Total;
		}

		// A choppable with a box to aim at, standing Distance in front of the character.
		ATessaryExampleChoppable* SpawnChoppableAhead(float Distance)
		{
			// The box is 2000 high and centred on the actor, which stands 300 below the character.
			// It spans from 1300 below to 700 above, so a level view from the camera at 70 meets
			// it. Its front face is 50 nearer than Distance.
			UStaticMesh* Trunk = NewObject<UStaticMesh>();
			FKBoxElem& Box = Trunk->AggGeom.BoxElems.AddDefaulted_GetRef();
			Box.X = 100.0f;
			Box.Y = 100.0f;
			Box.Z = 2000.0f;
			Trunk->SetGeometry(FStaticMeshGeometry(), {});  // bounds from the box
			const FVector At = Character->GetActorLocation() + FVector(Distance, 0.0f, -300.0f);
			ATessaryExampleChoppable* Choppable = Game->World->SpawnActor<ATessaryExampleChoppable>(At, FRotator::ZeroRotator);
			Choppable->Mesh->SetStaticMesh(Trunk);
			return Choppable;
		}

		TUniquePtr<FTerrainWorld> Game;
		ATessaryExampleCharacter* Character = nullptr;
	};
}

TEST(ExampleCharacterClass, SettingsAreEditableNothingReplicatesAndWorldChangesAreReliableServerCalls)
{
	const UClass* Class = ATessaryExampleCharacter::StaticClass();
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Config));
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Class->GetConfigName())), "Game");

	// Only these flags are compared; others a property may carry are ignored. CPF_Net is among
	// them although no expected value has it, so a property that starts to replicate fails the
	// test.
	constexpr EPropertyFlags Shown = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Net;
	const char* const Settings[] = { "Camera", "WalkSpeed", "RunSpeed", "FlySpeed", "FastFlySpeed", "bAllowReroll",
		"bAllowSeedMenu", "MenuPresets", "TerrainMaterials", "InteractReach", "bAllowEditing", "EditRadius", "EditStrength",
		"EditInterval", "EditReach" };
	int32 Index = 0;
	// Walks the class's own properties in the order they are declared, without those of its
	// parents. Adding, removing or moving a property therefore needs the same change in Settings.
	for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It, ++Index)
	{
		const std::string Name = TCHAR_TO_UTF8(*It->GetName());
		// Has to be an assertion that ends the test, since Settings is indexed by Index right
		// after it.
		ASSERT_LT(Index, static_cast<int32>(std::size(Settings))) << Name << " is not expected";
		EXPECT_EQ(Name, Settings[Index]);
		// Camera, the first entry, is a component: it can be seen but not replaced. The rest are
		// settings that can be written.
		const EPropertyFlags Expected = Index == 0 ? CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly
												   : CPF_Edit | CPF_BlueprintVisible;
		EXPECT_EQ(It->GetPropertyFlags() & Shown, Expected) << Name;
	}
	// The loop alone would pass if the last properties were gone; the count catches that.
	EXPECT_EQ(Index, static_cast<int32>(std::size(Settings)));

	for (const TCHAR* Request : { TEXT("ServerEdit"), TEXT("ServerSetFlying"), TEXT("ServerInteract"), TEXT("ServerNewWorld"),
			 TEXT("ServerReroll") })
	{
		const UFunction* Function = Class->FindFunctionByName(FName(Request));
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Request);
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_Protected)) << TCHAR_TO_UTF8(Request);
		// Without a validate function a bad request is dropped by the request's own checks,
		// whereas a failed validation would disconnect the client.
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_NetValidate | FUNC_BlueprintCallable)) << TCHAR_TO_UTF8(Request);
	}
	for (const TCHAR* Query : { TEXT("CanChangeWorld"), TEXT("GetTerrain"), TEXT("IsFlying") })
	{
		const UFunction* Function = Class->FindFunctionByName(FName(Query));
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Query);
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const | FUNC_Public)) << TCHAR_TO_UTF8(Query);
	}
	const UFunction* WorldChanged = Class->FindFunctionByName(FName(TEXT("HandleWorldChanged")));
	ASSERT_NE(WorldChanged, nullptr);
	EXPECT_TRUE(WorldChanged->HasAnyFunctionFlags(FUNC_Protected));
	EXPECT_FALSE(WorldChanged->HasAnyFunctionFlags(FUNC_BlueprintCallable));
}

TEST(ExampleCharacterClass, AFreshCharacterHasTheDocumentedBodyMovementAndSettings)
{
	// The class default object is enough here: the constructor has already made its components,
	// and no world is needed.
	const ATessaryExampleCharacter* Character = GetDefault<ATessaryExampleCharacter>();
	EXPECT_TRUE(Character->PrimaryActorTick.bCanEverTick);
	EXPECT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 40.0f);
	// The placement and lift tests below count on this 92: they expect the character's centre that
	// far above the ground, plus a margin.
	EXPECT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 92.0f);
	ASSERT_NE(Character->Camera, nullptr);
	EXPECT_EQ(Character->Camera->GetFName(), FName(TEXT("Camera")));
	EXPECT_EQ(Character->Camera->GetAttachParent(), Character->GetCapsuleComponent());
	EXPECT_EQ(Character->Camera->GetRelativeLocation(), FVector(0.0f, 0.0f, 70.0f));
	EXPECT_TRUE(Character->Camera->bUsePawnControlRotation);
	EXPECT_TRUE(Character->bUseControllerRotationYaw);

	const UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	EXPECT_EQ(Movement->MaxWalkSpeed, 700.0f);
	EXPECT_EQ(Movement->MaxFlySpeed, 6000.0f);
	EXPECT_EQ(Movement->BrakingDecelerationFlying, 8000.0f);
	EXPECT_EQ(Movement->JumpZVelocity, 520.0f);
	EXPECT_EQ(Movement->AirControl, 0.4f);
	EXPECT_EQ(Movement->GetWalkableFloorAngle(), 50.0f);

	EXPECT_EQ(Character->WalkSpeed, 700.0f);
	EXPECT_EQ(Character->RunSpeed, 1600.0f);
	EXPECT_EQ(Character->FlySpeed, 6000.0f);
	EXPECT_EQ(Character->FastFlySpeed, 30000.0f);
	EXPECT_TRUE(Character->bAllowReroll);
	EXPECT_TRUE(Character->bAllowSeedMenu);
	EXPECT_EQ(Character->MenuPresets.Num(), 0);
	EXPECT_EQ(Character->TerrainMaterials.Num(), 0);
	EXPECT_EQ(Character->InteractReach, 450.0f);
	EXPECT_TRUE(Character->bAllowEditing);
	EXPECT_EQ(Character->EditRadius, 350.0f);
	EXPECT_EQ(Character->EditStrength, 30.0f);
	EXPECT_EQ(Character->EditInterval, 0.08f);
	EXPECT_EQ(Character->EditReach, 3000.0f);
	EXPECT_FALSE(FExampleCharacterAccess::IsEditing(*Character));
	EXPECT_EQ(FExampleCharacterAccess::EditModeOf(*Character), ETessaryEditMode::Lower);
}

TEST_F(ExampleCharacter, EditRequestsTheHostCannotTrustAreRefused)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Infinity = std::numeric_limits<float>::infinity();
	// Mode is a raw byte so that a case can hold values the enum does not have, as a client could
	// send them.
	struct FCase
	{
		const char* Name;
		FVector Offset;
		float EditReach;
		uint8 Mode;
		bool bAllowEditing;
		bool bMade;
	};
	// The allowed distance is at least 5000 and grows with EditReach. With a reach of 3000, 4990
	// passes and 6000 fails; with 4000, the same 6000 passes. The offsets count from the
	// character's position, and a value that is not finite must be refused before it gets into the
	// terrain.
	const FCase Cases[] = {
		{ "near", FVector(300.0f, 0.0f, -100.0f), 3000.0f, 1, true, true },
		{ "just inside the 5000 floor", FVector(0.0f, 4990.0f, 0.0f), 3000.0f, 1, true, true },
		{ "6000 away", FVector(6000.0f, 0.0f, 0.0f), 3000.0f, 1, true, false },
		{ "6000 away with a reach of 4000", FVector(6000.0f, 0.0f, 0.0f), 4000.0f, 1, true, true },
		{ "NaN location", FVector(NaN, 0.0f, 0.0f), 3000.0f, 1, true, false },
		{ "infinite height", FVector(0.0f, 0.0f, Infinity), 3000.0f, 1, true, false },
		{ "mode past flatten", FVector(300.0f, 0.0f, 0.0f), 3000.0f, 3, true, false },
		{ "mode 255", FVector(300.0f, 0.0f, 0.0f), 3000.0f, 255, true, false },
		{ "editing not allowed", FVector(300.0f, 0.0f, 0.0f), 3000.0f, 1, false, false },
	};
	for (const FCase& Case : Cases)
	{
		// Each case starts without edits and sets both settings anew, because all of them share
		// one character: the count is then 0 or 1 for this case alone.
		Game->Terrain->ClearEdits();
		Character->EditReach = Case.EditReach;
		Character->bAllowEditing = Case.bAllowEditing;
		FExampleCharacterAccess::Edit(*Character, Character->GetActorLocation() + Case.Offset, static_cast<ETessaryEditMode>(Case.Mode));
		EXPECT_EQ(Game->Terrain->Edits.Num(), Case.bMade ? 1 : 0) << Case.Name;
	}
}

TEST_F(ExampleCharacter, DigAndRaiseUseTheEditSettingsAndFlattenIsWiderGentlerAndClearsScatter)
{
	struct FCase
	{
		ETessaryEditMode Mode;
		float Radius;
		float Strength;
		bool bClearScatter;
	};
	// Lower and Raise take EditRadius and EditStrength as they are. Flatten widens the radius by
	// half, 350 * 1.5 = 525, and has a strength of its own scale, 0.15.
	const FCase Cases[] = {
		{ ETessaryEditMode::Lower, 350.0f, 30.0f, false },
		{ ETessaryEditMode::Raise, 350.0f, 30.0f, false },
		{ ETessaryEditMode::Flatten, 525.0f, 0.15f, true },
	};
	const FVector At = Character->GetActorLocation() + FVector(400.0f, 200.0f, -150.0f);
	for (const FCase& Case : Cases)
	{
		Game->Terrain->ClearEdits();
		FExampleCharacterAccess::Edit(*Character, At, Case.Mode);
		ASSERT_EQ(Game->Terrain->Edits.Num(), 1);
		const FTessaryTerrainEdit& Edit = Game->Terrain->Edits[0];
		EXPECT_EQ(Edit.Mode, Case.Mode);
		EXPECT_FLOAT_EQ(Edit.Radius, Case.Radius);
		EXPECT_FLOAT_EQ(Edit.Strength, Case.Strength);
		EXPECT_EQ(Edit.bClearScatter, Case.bClearScatter);
		// An edit stores its height relative to the terrain's origin, so the world height asked
		// for has the origin's Z taken off. This is filled in for all three modes.
		EXPECT_FLOAT_EQ(Edit.TargetHeight, At.Z - TerrainTestWorld::TerrainOrigin.Z);
	}
}

TEST_F(ExampleCharacter, HoldingTheDigButtonSendsAStepAtOnceAndThenOneEveryInterval)
{
	LookDown();
	Press(EKeys::LeftMouseButton);
	// Press has run one frame, and that frame already sends the first step of 30.
	EXPECT_FLOAT_EQ(TotalEditStrength(), 30.0f);
	Game->Tick(2);  // 0.067 s later the 0.08 s interval has not passed yet
	EXPECT_FLOAT_EQ(TotalEditStrength(), 30.0f);
	// The third frame after the first step brings the time to 0.1 s, past the 0.08 s interval, so
	// the second step goes out.
	Game->Tick();
	EXPECT_FLOAT_EQ(TotalEditStrength(), 60.0f);
	// Another 0.1 s has room for exactly one more step.
	Game->Tick(3);
	EXPECT_FLOAT_EQ(TotalEditStrength(), 90.0f);
	Release(EKeys::LeftMouseButton);
	// Ten frames would be enough for several steps if the release did not end the press.
	Game->Tick(10);
	EXPECT_FLOAT_EQ(TotalEditStrength(), 90.0f);
	for (const FTessaryTerrainEdit& Edit : Game->Terrain->Edits)
	{
		EXPECT_EQ(Edit.Mode, ETessaryEditMode::Lower);
		EXPECT_FLOAT_EQ(Edit.Radius, 350.0f);
	}
}

TEST_F(ExampleCharacter, AFlattenPressLevelsTowardsTheHeightItFirstHit)
{
	LookDown();
	Press(EKeys::MiddleMouseButton);
	// Read right after the first frame, before further steps change the ground under the view.
	// Every later edit must still aim at this height and not at what the view hits by then.
	const float FirstHit = FExampleCharacterAccess::FlattenHeightOf(*Character);
	Game->Tick(12);
	Release(EKeys::MiddleMouseButton);
	ASSERT_GT(Game->Terrain->Edits.Num(), 0);
	for (const FTessaryTerrainEdit& Edit : Game->Terrain->Edits)
	{
		EXPECT_EQ(Edit.Mode, ETessaryEditMode::Flatten);
		EXPECT_FLOAT_EQ(Edit.TargetHeight, FirstHit - TerrainTestWorld::TerrainOrigin.Z);
		EXPECT_TRUE(Edit.bClearScatter);
	}
}

TEST_F(ExampleCharacter, EditingStopsWhenTheHostForbidsIt)
{
	// Set before the press, so not even the step that normally goes out at once may be made.
	Character->bAllowEditing = false;
	LookDown();
	Press(EKeys::RightMouseButton);
	Game->Tick(10);
	EXPECT_EQ(Game->Terrain->Edits.Num(), 0);
}

TEST_F(ExampleCharacter, ExactlyTheControlKeysAreBoundWithoutModifiersConsumedAndIdleWhilePaused)
{
	const UInputComponent* Input = Character->InputComponent;
	ASSERT_NE(Input, nullptr);
	// The tables list the bindings in the order they are made, and the loops compare by index, so
	// a moved binding fails as well as a missing one. W, A, S and D are in neither table, yet the
	// movement test below relies on them: they act without a key binding of their own.
	const char* const Axes[] = { "MouseX", "MouseY", "Gamepad_LeftY", "Gamepad_LeftX", "Gamepad_RightX" };
	ASSERT_EQ(Input->AxisKeyBindings.Num(), static_cast<int32>(std::size(Axes)));
	for (int32 Index = 0; Index < Input->AxisKeyBindings.Num(); ++Index)
	{
		const FInputAxisKeyBinding& Binding = Input->AxisKeyBindings[Index];
		EXPECT_EQ(KeyName(Binding.AxisKey), Axes[Index]);
		EXPECT_TRUE(Binding.bConsumeInput) << Axes[Index];
		EXPECT_FALSE(Binding.bExecuteWhenPaused) << Axes[Index];
	}

	const struct
	{
		const char* Key;
		EInputEvent Event;
	} Keys[] = {
		{ "SpaceBar", IE_Pressed }, { "SpaceBar", IE_Released }, { "LeftControl", IE_Pressed }, { "LeftControl", IE_Released },
		{ "LeftShift", IE_Pressed }, { "LeftShift", IE_Released }, { "F", IE_Pressed }, { "R", IE_Pressed }, { "Tab", IE_Pressed },
		{ "M", IE_Pressed }, { "E", IE_Pressed }, { "H", IE_Pressed }, { "Gamepad_FaceButton_Left", IE_Pressed },
		{ "LeftMouseButton", IE_Pressed }, { "LeftMouseButton", IE_Released }, { "RightMouseButton", IE_Pressed },
		{ "RightMouseButton", IE_Released }, { "MiddleMouseButton", IE_Pressed }, { "MiddleMouseButton", IE_Released },
		{ "Gamepad_FaceButton_Bottom", IE_Pressed }, { "Gamepad_FaceButton_Bottom", IE_Released },
		{ "Gamepad_FaceButton_Top", IE_Pressed },
	};
	// Ends the test on a different count, so the loop never reads past the end of Keys.
	ASSERT_EQ(Input->KeyBindings.Num(), static_cast<int32>(std::size(Keys)));
	for (int32 Index = 0; Index < Input->KeyBindings.Num(); ++Index)
	{
		const FInputKeyBinding& Binding = Input->KeyBindings[Index];
		const FInputChord& Chord = Binding.Chord;
		EXPECT_EQ(KeyName(Chord.Key), Keys[Index].Key) << Index;
		EXPECT_EQ(Binding.KeyEvent, Keys[Index].Event) << Keys[Index].Key;
		// A chord without modifiers keeps a key working while another is held, such as Shift for
		// running.
		EXPECT_FALSE(Chord.bShift || Chord.bCtrl || Chord.bAlt || Chord.bCmd) << Keys[Index].Key;
		EXPECT_TRUE(Binding.bConsumeInput) << Keys[Index].Key;
		EXPECT_FALSE(Binding.bExecuteWhenPaused) << Keys[Index].Key;
	}
	EXPECT_EQ(Input->AxisBindings.Num(), 0);
}

TEST_F(ExampleCharacter, ATapOfEveryPressedKeyRunsItsHandlerOnce)
{
	UMaterial* Material = NewObject<UMaterial>();
	Character->TerrainMaterials = { Material };
	// At 250 the front of the box is 200 ahead, inside the InteractReach of 450, and the level
	// view set next points straight at it.
	ATessaryExampleChoppable* Choppable = SpawnChoppableAhead(250.0f);
	Game->Controller->SetControlRotation(FRotator::ZeroRotator);
	Game->Tick();

	// The two keys share one toggle: the first tap starts flying and the second, on the gamepad,
	// ends it.
	Tap(EKeys::F);
	EXPECT_TRUE(Character->IsFlying());
	Tap(EKeys::Gamepad_FaceButton_Top);
	EXPECT_FALSE(Character->IsFlying());

	Tap(EKeys::E);
	// Hits add up on the same choppable, so 1 and then 2 shows that each key landed one hit and
	// not two.
	EXPECT_EQ(Choppable->GetHitsTaken(), 1);
	Tap(EKeys::Gamepad_FaceButton_Left);
	EXPECT_EQ(Choppable->GetHitsTaken(), 2);

	Tap(EKeys::M);
	EXPECT_EQ(Game->Terrain->GetTerrainMaterialInUse(), Material);

	const int32 SeedBefore = Game->Terrain->Seed;
	Tap(EKeys::R);
	EXPECT_NE(Game->Terrain->Seed, SeedBefore);

	// The fixture's controller is given its HUD here, since H has nothing to toggle without one.
	Game->Controller->ClientSetHUD(ATessaryExampleHUD::StaticClass());
	ATessaryExampleHUD* HUD = Game->Controller->GetHUD<ATessaryExampleHUD>();
	ASSERT_NE(HUD, nullptr);
	Tap(EKeys::H);
	EXPECT_FALSE(HUD->bShowControls);
	Tap(EKeys::H);
	EXPECT_TRUE(HUD->bShowControls);

	// Tab goes to the seed menu (which needs a game viewport to open) and ends a held edit.
	Press(EKeys::LeftMouseButton);
	// The left button is still down during this tap, so only Tab can have ended the edit.
	Tap(EKeys::Tab);
	EXPECT_FALSE(FExampleCharacterAccess::IsEditing(*Character));
	Release(EKeys::LeftMouseButton);
	// With the seed menu turned off Tab does nothing, and the held edit has to go on.
	Character->bAllowSeedMenu = false;
	Press(EKeys::LeftMouseButton);
	Tap(EKeys::Tab);
	EXPECT_TRUE(FExampleCharacterAccess::IsEditing(*Character));
	Release(EKeys::LeftMouseButton);

	// Mouse buttons choose the mode; a release in the same frame ends the press before any step goes out.
	const struct
	{
		FKey Key;
		ETessaryEditMode Mode;
	} EditButtons[] = {
		{ EKeys::LeftMouseButton, ETessaryEditMode::Lower },
		{ EKeys::RightMouseButton, ETessaryEditMode::Raise },
		{ EKeys::MiddleMouseButton, ETessaryEditMode::Flatten },
	};
	for (const auto& Button : EditButtons)
	{
		// The press sets the mode and the release clears the editing state in the same frame, so
		// the mode stays behind as the trace of a handler that ran.
		Tap(Button.Key);
		EXPECT_EQ(FExampleCharacterAccess::EditModeOf(*Character), Button.Mode) << KeyName(Button.Key);
		EXPECT_FALSE(FExampleCharacterAccess::IsEditing(*Character)) << KeyName(Button.Key);
	}
}

TEST_F(ExampleCharacter, HeldKeysActUntilReleasedAndATapLeavesNothingHeld)
{
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Press(EKeys::LeftShift);
	// Shift changes the walking and the flying limit together, whichever of the two is in use, so
	// running carries over when flying is switched on.
	EXPECT_FLOAT_EQ(Movement->MaxWalkSpeed, 1600.0f);
	EXPECT_FLOAT_EQ(Movement->MaxFlySpeed, 30000.0f);
	Release(EKeys::LeftShift);
	EXPECT_FLOAT_EQ(Movement->MaxWalkSpeed, 700.0f);
	EXPECT_FLOAT_EQ(Movement->MaxFlySpeed, 6000.0f);

	// Flying is turned on first and stays on for the rest of the test, as Space only climbs in
	// that state.
	Character->ToggleFly();
	for (const FKey& Up : { EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom })
	{
		Press(Up);
		EXPECT_EQ(FExampleCharacterAccess::VerticalInputOf(*Character), 1.0f) << KeyName(Up);
		Release(Up);
		EXPECT_EQ(FExampleCharacterAccess::VerticalInputOf(*Character), 0.0f) << KeyName(Up);
	}
	Press(EKeys::LeftControl);
	EXPECT_EQ(FExampleCharacterAccess::VerticalInputOf(*Character), -1.0f);
	Release(EKeys::LeftControl);
	EXPECT_EQ(FExampleCharacterAccess::VerticalInputOf(*Character), 0.0f);

	// Space climbs while flying.
	const float Before = Character->GetActorLocation().Z;
	Press(EKeys::SpaceBar);
	// With the frame inside Press the key is down for eleven frames, about 0.37 s, which must
	// raise the character by more than 50.
	Game->Tick(10);
	Release(EKeys::SpaceBar);
	EXPECT_GT(Character->GetActorLocation().Z, Before + 50.0f);

	// Press and release arrive in one frame here. If the release were handled before the press or
	// lost, the speed or the vertical input would stay set.
	for (const FKey& Key : { EKeys::LeftShift, EKeys::SpaceBar, EKeys::LeftControl })
	{
		Tap(Key);
		EXPECT_EQ(FExampleCharacterAccess::VerticalInputOf(*Character), 0.0f) << KeyName(Key);
		EXPECT_FLOAT_EQ(Movement->MaxFlySpeed, 6000.0f) << KeyName(Key);
	}
}

TEST_F(ExampleCharacter, TheMouseAndTheRightStickTurnTheView)
{
	Game->Controller->SetControlRotation(FRotator::ZeroRotator);
	Game->Controller->InputAxis(EKeys::MouseX, 5.0f, 1.0f / 30.0f, 1, false);
	Game->Tick();
	const FRotator AfterMouseX = Game->Controller->GetControlRotation();
	// Only the direction of the effect is checked, as a change that is not zero: the amount
	// depends on the input settings. The other angle must stay exactly zero.
	EXPECT_NE(AfterMouseX.Yaw, 0.0f);
	EXPECT_EQ(AfterMouseX.Pitch, 0.0f);

	Game->Controller->SetControlRotation(FRotator::ZeroRotator);
	Game->Controller->InputAxis(EKeys::Gamepad_RightX, 1.0f, 1.0f / 30.0f, 1, true);
	Game->Tick();
	EXPECT_NE(Game->Controller->GetControlRotation().Yaw, 0.0f);
	// A stick keeps its last value until a new one comes, so it is set back to zero; otherwise it
	// would go on turning the yaw that the MouseY part expects to be zero.
	Game->Controller->InputAxis(EKeys::Gamepad_RightX, 0.0f, 1.0f / 30.0f, 1, true);
	Game->Tick();

	Game->Controller->SetControlRotation(FRotator::ZeroRotator);
	Game->Controller->InputAxis(EKeys::MouseY, 5.0f, 1.0f / 30.0f, 1, false);
	Game->Tick();
	const FRotator AfterMouseY = Game->Controller->GetControlRotation();
	EXPECT_EQ(AfterMouseY.Yaw, 0.0f);
	EXPECT_NE(AfterMouseY.Pitch, 0.0f);
}

TEST_F(ExampleCharacter, KeysAndTheLeftStickMoveAlongTheViewAndFlyingFollowsItsPitch)
{
	struct FCase
	{
		const char* Name;
		FKey Key;
		float AxisValue;  // 0: a key held, else the stick's value
		FVector Expected;
	};
	// Facing +Y, whose right is -X.
	const FCase Cases[] = {
		{ "W", EKeys::W, 0.0f, FVector(0.0f, 1.0f, 0.0f) },
		{ "S", EKeys::S, 0.0f, FVector(0.0f, -1.0f, 0.0f) },
		{ "D", EKeys::D, 0.0f, FVector(-1.0f, 0.0f, 0.0f) },
		{ "A", EKeys::A, 0.0f, FVector(1.0f, 0.0f, 0.0f) },
		{ "left stick up", EKeys::Gamepad_LeftY, 1.0f, FVector(0.0f, 1.0f, 0.0f) },
		{ "left stick right", EKeys::Gamepad_LeftX, 1.0f, FVector(-1.0f, 0.0f, 0.0f) },
	};
	for (const FCase& Case : Cases)
	{
		// The view is pitched up 40 degrees as well as turned, so a walking character has to drop
		// the pitch and move level along the yaw.
		Game->Controller->SetControlRotation(FRotator(40.0f, 90.0f, 0.0f));
		const FVector Before = Character->GetActorLocation();
		if (Case.AxisValue != 0.0f)
		{
			Game->Controller->InputAxis(Case.Key, Case.AxisValue, 1.0f / 30.0f, 1, true);
			// Fifteen frames, the same as a key held by Press and Tick(14).
			Game->Tick(15);
			Game->Controller->InputAxis(Case.Key, 0.0f, 1.0f / 30.0f, 1, true);
		}
		else
		{
			Press(Case.Key);
			Game->Tick(14);
			Release(Case.Key);
		}
		const FVector Moved = (Character->GetActorLocation() - Before).GetSafeNormal2D();
		// A dot product above 0.95 allows about 18 degrees between the movement and the expected
		// direction.
		EXPECT_GT(FVector::DotProduct(Moved, Case.Expected), 0.95f) << Case.Name;
		// A second of rest takes away the speed of this case before the next one measures its own
		// direction.
		Game->Tick(30);
	}

	// Flying, W goes where the camera looks.
	Character->ToggleFly();
	Game->Controller->SetControlRotation(FRotator(40.0f, 90.0f, 0.0f));
	const FVector Before = Character->GetActorLocation();
	Press(EKeys::W);
	Game->Tick(14);
	Release(EKeys::W);
	// All three axes count now, unlike in the walking cases: at a pitch of 40 the direction should
	// have about 0.64 in Z and 0.77 in Y.
	const FVector Moved = (Character->GetActorLocation() - Before).GetSafeNormal();
	EXPECT_NEAR(Moved.Z, FMath::Sin(FMath::DegreesToRadians(40.0f)), 0.05f);
	EXPECT_NEAR(Moved.Y, FMath::Cos(FMath::DegreesToRadians(40.0f)), 0.05f);
}

TEST_F(ExampleCharacter, OnlyAChoppableWithinReachTakesTheHit)
{
	struct FCase
	{
		float Distance;
		int32 Hits;
	};
	// The limit lies between 974 and 975, more than twice the InteractReach of 450. The host thus
	// leaves room beyond the reach of the player's own aim. No frame runs in the loop, so the
	// character stays where the distances are measured from.
	for (const FCase& Case : { FCase{ 900.0f, 1 }, FCase{ 974.0f, 1 }, FCase{ 975.0f, 0 }, FCase{ 1500.0f, 0 } })
	{
		const FVector At = Character->GetActorLocation() + FVector(0.0f, Case.Distance, 0.0f);
		ATessaryExampleChoppable* Choppable = Game->World->SpawnActor<ATessaryExampleChoppable>(At, FRotator::ZeroRotator);
		FExampleCharacterAccess::Interact(*Character, Choppable);
		EXPECT_EQ(Choppable->GetHitsTaken(), Case.Hits) << Case.Distance;
	}
	// Anything else is not chopped, and nothing breaks.
	FExampleCharacterAccess::Interact(*Character, Game->Terrain);
	FExampleCharacterAccess::Interact(*Character, nullptr);
}

TEST_F(ExampleCharacter, TheLocalPlayerRerollsWithinTheCLibraryRangeUnlessForbidden)
{
	EXPECT_TRUE(Character->CanChangeWorld());
	// A single roll could land in the range by chance, so it is repeated. 32767 is the smallest
	// maximum the C standard allows for rand.
	for (int32 Roll = 0; Roll < 20; ++Roll)
	{
		Tap(EKeys::R);
		EXPECT_GE(Game->Terrain->Seed, 0);
		EXPECT_LE(Game->Terrain->Seed, 32767);
	}
	// Only the reroll is switched off; bAllowSeedMenu governs RequestNewWorld on its own, as the
	// next test shows.
	Character->bAllowReroll = false;
	const int32 Kept = Game->Terrain->Seed;
	Tap(EKeys::R);
	EXPECT_EQ(Game->Terrain->Seed, Kept);
}

TEST_F(ExampleCharacter, ANewWorldTakesTheSeedAndTheMenuPresetAtTheIndex)
{
	UTessaryTerrainProfile* Flat = TerrainTestProfiles::MakeFlat(800.0f);
	UTessaryTerrainProfile* Hills = TerrainTestProfiles::MakeHills();
	Character->MenuPresets = { Flat, Hills };

	Character->RequestNewWorld(4242, 1);
	EXPECT_EQ(Game->Terrain->Seed, 4242);
	EXPECT_EQ(Game->Terrain->Profile, Hills);

	// The list has two entries, so index 7 names no preset: the seed is still taken and the
	// profile stays as it was.
	Character->RequestNewWorld(4243, 7);
	EXPECT_EQ(Game->Terrain->Seed, 4243);
	EXPECT_EQ(Game->Terrain->Profile, Hills);

	// The same seed with another preset still starts from unedited ground.
	FExampleCharacterAccess::Edit(*Character, Character->GetActorLocation() + FVector(200.0f, 0.0f, 0.0f), ETessaryEditMode::Raise);
	ASSERT_EQ(Game->Terrain->Edits.Num(), 1);
	// The seed is already 4243, so the edit cannot be cleared by a change of seed; the request
	// itself has to do it.
	Character->RequestNewWorld(4243, 0);
	EXPECT_EQ(Game->Terrain->Profile, Flat);
	EXPECT_EQ(Game->Terrain->Edits.Num(), 0);

	Character->bAllowSeedMenu = false;
	// The whole request is refused, both seed and preset, though each would have been valid.
	Character->RequestNewWorld(99, 1);
	EXPECT_EQ(Game->Terrain->Seed, 4243);
	EXPECT_EQ(Game->Terrain->Profile, Flat);
}

TEST_F(ExampleCharacter, MaterialsCycleInListOrderOnThisScreen)
{
	UMaterial* High = NewObject<UMaterial>();
	UMaterial* Performance = NewObject<UMaterial>();
	UMaterial* Simple = NewObject<UMaterial>();

	// An empty list has no entry to move to, so the terrain's material must be left alone.
	Character->TerrainMaterials = {};
	Character->CycleTerrainMaterial();
	EXPECT_EQ(Game->Terrain->Material, nullptr);

	Character->TerrainMaterials = { High, Performance, Simple };
	// The fourth step expects High again: after the last entry the cycle goes back to the first.
	for (UMaterial* Expected : { High, Performance, Simple, High })
	{
		Character->CycleTerrainMaterial();
		EXPECT_EQ(Game->Terrain->GetTerrainMaterialInUse(), Expected);
	}

	// With one entry the next one is the same again, so a second step must keep it.
	Character->TerrainMaterials = { Simple };
	Character->CycleTerrainMaterial();
	Character->CycleTerrainMaterial();
	EXPECT_EQ(Game->Terrain->GetTerrainMaterialInUse(), Simple);
}

TEST_F(ExampleCharacter, ACharacterSunkIntoTheGroundIsLiftedOntoIt)
{
	// Only the lift moves it: the movement would let it fall on in the same frame.
	Character->GetCharacterMovement()->SetComponentTickEnabled(false);
	const FVector Here = Character->GetActorLocation();
	const float Ground = Game->Terrain->GetHeightAt(Here);
	struct FCase
	{
		float Above;  // the actor's height over the ground; half the capsule is 46
		float Expected;
	};
	// The limit is half of the 92 half-height. At 20 and 45 the centre is below 46, and the
	// character is set to 92 + 20 = 112 over the ground; at 47 it is left where it is.
	for (const FCase& Case : { FCase{ 20.0f, 112.0f }, FCase{ 45.0f, 112.0f }, FCase{ 47.0f, 47.0f } })
	{
		// Moved without a sweep, as the ground would otherwise stop the character before it got
		// this deep.
		Character->SetActorLocation(FVector(Here.X, Here.Y, Ground + Case.Above), false, nullptr, ETeleportType::TeleportPhysics);
		Game->Tick();
		EXPECT_FLOAT_EQ(Character->GetActorLocation().Z, Ground + Case.Expected) << Case.Above;
	}
}

TEST_F(ExampleCharacter, ANewSeedPlacesTheCharacterOnDryGentleGround)
{
	// The character is moved in answer to the terrain's change of seed; the test never calls
	// PlaceOnGround itself.
	Game->Terrain->SetSeed(Game->Terrain->Seed + 1);
	Game->Tick();
	FVector Expected;
	const FVector Here = Character->GetActorLocation();
	// The search starts from where the character now stands. If that spot is dry and gentle
	// enough, the search gives the same spot back, so matching X and Y show that the placement was
	// good.
	ASSERT_TRUE(Game->Terrain->FindSpawnPoint(FVector(Here.X, Here.Y, 0.0f), 60000.0f, 30.0f, Expected));
	EXPECT_FLOAT_EQ(Here.X, Expected.X);
	EXPECT_FLOAT_EQ(Here.Y, Expected.Y);
	// The centre goes 92 above the ground for the capsule and 30 more as clearance. The tolerance
	// of 1 covers what the character falls within the tick.
	EXPECT_NEAR(Here.Z, Expected.Z + 92.0f + 30.0f, 1.0f);
}

TEST(ExampleCharacterPlacement, AWorldUnderWaterPlacesTheCharacterAtTheSurface)
{
	// The ground is flat at -400 and below the sea everywhere, so no search can find a dry place,
	// however far it looks.
	FTerrainWorld Game(Start, ATessaryExampleCharacter::StaticClass(),
		[](ATessaryTerrain& Terrain) { Terrain.Profile = TerrainTestProfiles::MakeFlat(-400.0f); });
	ATessaryExampleCharacter* Character = CastChecked<ATessaryExampleCharacter>(Game.Pawn);
	// Some speed is given first, so that the zero below shows placing the character clears it;
	// otherwise an old fall would go on at the new place.
	Character->GetCharacterMovement()->Velocity = FVector(300.0f, 0.0f, -900.0f);
	Character->PlaceOnGround();
	EXPECT_EQ(Character->GetCharacterMovement()->Velocity, FVector::ZeroVector);
	EXPECT_FLOAT_EQ(Character->GetActorLocation().X, Start.X);
	EXPECT_FLOAT_EQ(Character->GetActorLocation().Y, Start.Y);
	// With no dry ground the sea level takes the place of the ground height, with the same 92 + 30
	// = 122 on top, and X and Y stay those of the start.
	EXPECT_FLOAT_EQ(Character->GetActorLocation().Z, Game.Terrain->GetSeaLevel() + 92.0f + 30.0f);
}
