/*
 * Drives the example character as a local player would and checks its defaults, tool choice,
 * sprint, swing animation, view kick, head bob and behaviour on a dedicated server. The fixture
 * logs a player in, spawns a character with three tools and possesses it, after which tests feed
 * keys to the controller or call the character directly and tick the world. Results are read from
 * the character's components, the harvester's widget and the additive offset of the camera. Most
 * timing is counted in ticks, so the number and length of ticks belong to what each test states.
 */
#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMesh.h"
#include "Examples/HollinHarvestExampleCharacter.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "HollinHarvestTargetWidget.h"
#include "HollinHarvesterComponent.h"
#include "HollinTestPrinters.h"
#include "HollinTestWorld.h"

#include <gtest/gtest.h>

namespace
{
	// Damage follows from the tier, 10 per tier, so a tier 2 tool deals 20. Mesh may be null for a
	// tool that has none of its own.
	FHollinHarvestExampleTool MakeTool(const TCHAR* Name, const TCHAR* Tag, int32 Tier, UStaticMesh* Mesh)
	{
		FHollinHarvestExampleTool Tool;
		Tool.DisplayName = FText::FromString(Name);
		Tool.ToolTag = FName(Tag);
		Tool.ToolTier = Tier;
		Tool.ToolDamage = 10.0f * Tier;
		Tool.Mesh = Mesh;
		Tool.MeshRotation = FRotator(0.0f, 90.0f, 0.0f);
		return Tool;
	}

	// A local player that plays an example character holding an axe, a pickaxe with its own mesh and a sickle
	// without one.
	class HollinExampleCharacter : public testing::Test
	{
	protected:
		void SetUp() override
		{
			AxeMesh = NewObject<UStaticMesh>();
			PickaxeMesh = NewObject<UStaticMesh>();
			// The fixture holds the meshes in plain pointers that garbage collection does not see,
			// so they are rooted until TearDown.
			AxeMesh->AddToRoot();
			PickaxeMesh->AddToRoot();
			FString Error;
			Controller = Test.World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
			// The local player is attached between login and PostLogin, so the game mode finishes
			// the login with a controller that already has its player.
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("HarvestExamplePlayer"))));
			Test.World->GetAuthGameMode()->PostLogin(Controller);
			// Comes last, since SpawnCharacter needs the meshes for the tool list and the
			// controller for possession.
			Character = SpawnCharacter(true);
		}

		void TearDown() override
		{
			AxeMesh->RemoveFromRoot();
			PickaxeMesh->RemoveFromRoot();
		}

		TArray<FHollinHarvestExampleTool> ThreeTools() const
		{
			return { MakeTool(TEXT("Axe"), TEXT("Tool.Axe"), 1, AxeMesh), MakeTool(TEXT("Pickaxe"), TEXT("Tool.Pickaxe"), 2, PickaxeMesh),
				MakeTool(TEXT("Sickle"), TEXT("Tool.Sickle"), 3, nullptr) };
		}

		// With bToolsAtStart false the tools arrive after begin-play, so that no tool is chosen yet.
		AHollinHarvestExampleCharacter* SpawnCharacter(bool bToolsAtStart)
		{
			// High above the origin and, with gravity turned off below, hanging still, so the
			// character neither falls nor meets anything during a test.
			const FTransform Transform(FVector(0.0f, 0.0f, 5000.0f));
			AHollinHarvestExampleCharacter* Spawned = Test.World->SpawnActorDeferred<AHollinHarvestExampleCharacter>(
				AHollinHarvestExampleCharacter::StaticClass(), Transform);
			if (bToolsAtStart)
			{
				// Deferred spawning leaves this gap before begin-play, which lets begin-play find
				// the list and choose the first tool.
				Spawned->Tools = ThreeTools();
			}
			Spawned->FinishSpawning(Transform);
			Spawned->Tools = ThreeTools();
			Spawned->GetCharacterMovement()->GravityScale = 0.0f;
			// Keys reach the character through its controller, so possession has to precede any
			// Tap.
			Controller->Possess(Spawned);
			Test.Tick(2);
			return Spawned;
		}

		// Press and release are both handed over before a single tick, because player input is
		// processed during the tick and not inside InputKey.
		void Tap(const FKey& Key)
		{
			Controller->InputKey(Key, IE_Pressed, 1.0f, Key.IsGamepadKey());
			Controller->InputKey(Key, IE_Released, 0.0f, Key.IsGamepadKey());
			Test.Tick();
		}

		int32 Notices() const
		{
			const UHollinHarvestTargetWidget* Widget = Character->Harvester->GetTargetWidget();
			// Returns -1 without a widget, which keeps that case apart from a widget that shows no
			// rows.
			return Widget ? Widget->GetPickupRowCount() : -1;
		}

		// The kick is a negative pitch in the camera's additive offset; the sign is turned so that
		// a stronger kick gives a larger positive number and no kick gives 0.
		float ViewKick() const
		{
			FTransform Offset;
			float FOV = 0.0f;
			Character->FirstPersonCamera->GetAdditiveOffset(Offset, FOV);
			return -Offset.Rotator().Pitch;
		}

		FHollinTestWorld Test;
		UStaticMesh* AxeMesh = nullptr;
		UStaticMesh* PickaxeMesh = nullptr;
		APlayerController* Controller = nullptr;
		AHollinHarvestExampleCharacter* Character = nullptr;
	};
}

TEST_F(HollinExampleCharacter, ConstructionSetsUpAFirstPersonHarvester)
{
	// Plain defaults are read from the class default object, while the component layout below is
	// read from the spawned character.
	const AHollinHarvestExampleCharacter* Defaults = GetDefault<AHollinHarvestExampleCharacter>();
	EXPECT_EQ(Defaults->GetCapsuleComponent()->GetScaledCapsuleRadius(), 40.0f);
	EXPECT_EQ(Defaults->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 92.0f);
	EXPECT_EQ(Defaults->GetCharacterMovement()->MaxWalkSpeed, 450.0f);
	EXPECT_EQ(Defaults->GetCharacterMovement()->JumpZVelocity, 460.0f);
	EXPECT_FALSE(Defaults->GetCharacterMovement()->bOrientRotationToMovement);
	EXPECT_TRUE(Defaults->bUseControllerRotationYaw);
	EXPECT_FALSE(Defaults->bUseControllerRotationPitch);

	EXPECT_EQ(Character->FirstPersonCamera->GetName(), FString(TEXT("FirstPersonCamera")));
	EXPECT_EQ(Character->FirstPersonCamera->GetAttachParent(), Character->GetCapsuleComponent());
	EXPECT_EQ(Character->FirstPersonCamera->GetRelativeLocation(), FVector(0.0f, 0.0f, 64.0f));
	EXPECT_TRUE(Character->FirstPersonCamera->bUsePawnControlRotation);
	EXPECT_EQ(Character->ToolPivot->GetAttachParent(), Character->FirstPersonCamera);
	EXPECT_EQ(Character->ToolMesh->GetAttachParent(), Character->ToolPivot);
	// The capsule's half height is 92, so this offset puts the body's origin at the bottom of the
	// capsule.
	EXPECT_EQ(Character->BodyMesh->GetRelativeLocation(), FVector(0.0f, 0.0f, -92.0f));
	EXPECT_FALSE(Character->ToolMesh->CastShadow);
	EXPECT_FALSE(Character->ToolMesh->IsCollisionEnabled());
	EXPECT_FALSE(Character->BodyMesh->IsCollisionEnabled());

	// The held tool is seen only from the character's own view, the body from every other.
	const AActor* Other = Test.SpawnHarvester(FVector::ZeroVector);
	EXPECT_TRUE(Character->ToolMesh->IsShownTo(Character));
	EXPECT_FALSE(Character->ToolMesh->IsShownTo(Other));
	EXPECT_FALSE(Character->BodyMesh->IsShownTo(Character));
	EXPECT_TRUE(Character->BodyMesh->IsShownTo(Other));

	const UHollinHarvesterComponent* Harvester = Character->Harvester;
	EXPECT_FALSE(Harvester->bBindDefaultKeys);
	EXPECT_TRUE(Harvester->bShowCrosshair);
	EXPECT_FALSE(Harvester->bUseInventoryTool);
	EXPECT_EQ(Harvester->SwingInterval, 0.65f);
	EXPECT_EQ(Harvester->HitDelay, 0.3f);
}

TEST_F(HollinExampleCharacter, KeysChooseToolsAndTheFirstIsHeldFromTheStart)
{
	EXPECT_EQ(Character->GetSelectedTool(), 0);
	EXPECT_EQ(Character->Harvester->ToolTag, FName(TEXT("Tool.Axe")));
	EXPECT_EQ(Character->ToolMesh->GetStaticMesh(), AxeMesh);
	ASSERT_NE(Character->Harvester->GetTargetWidget(), nullptr);
	// Choosing the first tool may already have left a row, so later counts are compared with this
	// one.
	const int32 NoticesBefore = Notices();

	Tap(EKeys::Two);
	EXPECT_EQ(Character->GetSelectedTool(), 1);
	EXPECT_EQ(Character->Harvester->ToolTag, FName(TEXT("Tool.Pickaxe")));
	EXPECT_EQ(Character->Harvester->ToolTier, 2);
	EXPECT_EQ(Character->Harvester->ToolDamage, 20.0f);
	EXPECT_EQ(Character->ToolMesh->GetStaticMesh(), PickaxeMesh);
	EXPECT_EQ(Character->ToolMesh->GetRelativeRotation(), FRotator(0.0f, 90.0f, 0.0f));
	EXPECT_EQ(Notices(), NoticesBefore + 1);

	// The tool already held and a key past the list do nothing.
	Tap(EKeys::Two);
	// Nine stands for index 8, while the list ends at index 2.
	Tap(EKeys::Nine);
	EXPECT_EQ(Character->GetSelectedTool(), 1);
	EXPECT_EQ(Notices(), NoticesBefore + 1);

	// A tool without a mesh leaves the held mesh.
	Tap(EKeys::Gamepad_RightShoulder);
	EXPECT_EQ(Character->GetSelectedTool(), 2);
	EXPECT_EQ(Character->Harvester->ToolTag, FName(TEXT("Tool.Sickle")));
	EXPECT_EQ(Character->ToolMesh->GetStaticMesh(), PickaxeMesh);
	// Stepping forward from the last tool, index 2, wraps to 0; the left shoulder then steps back
	// from 0 and wraps to 2.
	Tap(EKeys::MouseScrollDown);
	EXPECT_EQ(Character->GetSelectedTool(), 0);
	Tap(EKeys::Gamepad_LeftShoulder);
	EXPECT_EQ(Character->GetSelectedTool(), 2);
}

TEST_F(HollinExampleCharacter, StepsWithoutAToolCountFromTheFirst)
{
	for (const FKey& Key : { EKeys::MouseScrollDown, EKeys::MouseScrollUp })
	{
		// A new character for each key, because the first tap chooses a tool and would end the
		// state under test.
		Character = SpawnCharacter(false);
		ASSERT_EQ(Character->GetSelectedTool(), -1);
		Tap(Key);
		// With nothing chosen (-1) the step is counted from index 0: down gives 0 + 1 = 1, and up
		// gives 0 - 1, which wraps to 2.
		EXPECT_EQ(Character->GetSelectedTool(), Key == EKeys::MouseScrollDown ? 1 : 2);
	}
}

TEST_F(HollinExampleCharacter, SprintKeySwitchesTheWalkingSpeed)
{
	Controller->InputKey(EKeys::LeftShift, IE_Pressed, 1.0f, false);
	Test.Tick();
	EXPECT_TRUE(Character->IsSprinting());
	EXPECT_EQ(Character->GetCharacterMovement()->MaxWalkSpeed, 750.0f);
	Controller->InputKey(EKeys::LeftShift, IE_Released, 0.0f, false);
	Test.Tick();
	EXPECT_FALSE(Character->IsSprinting());
	EXPECT_EQ(Character->GetCharacterMovement()->MaxWalkSpeed, 450.0f);
}

TEST_F(HollinExampleCharacter, SwingKicksTheViewAtTheHitAndReturnsTheToolToRest)
{
	// Taken before the swing starts, as the pose the pivot has to come back to.
	const FTransform Rest = Character->ToolPivot->GetRelativeTransform();
	ASSERT_TRUE(Character->Harvester->Harvest());
	Test.Tick(4);
	// Winding up: the pivot has turned away from its rest.
	EXPECT_FALSE(Character->ToolPivot->GetRelativeTransform().GetRotation().Equals(Rest.GetRotation(), 1e-3f));
	// Eight ticks in all: the swing is under way but the hit has not landed, so the view must
	// still be exactly level.
	Test.Tick(4);
	EXPECT_EQ(ViewKick(), 0.0f);
	// The impact is at 0.3 s, when the harvester traces its hit; the kick then fades.
	Test.Tick(2);
	EXPECT_GT(ViewKick(), 0.0f);
	EXPECT_LT(ViewKick(), 1.2f);
	// Nineteen ticks after the start the swing has ended, and both rotation and location must
	// match the pose recorded at the beginning.
	Test.Tick(9);
	EXPECT_TRUE(Character->ToolPivot->GetRelativeTransform().GetRotation().Equals(Rest.GetRotation(), 1e-5f));
	EXPECT_TRUE(Character->ToolPivot->GetRelativeLocation().Equals(Rest.GetLocation(), 1e-4f));
}

TEST_F(HollinExampleCharacter, ImpactFollowsTheHitDelayWithinItsLimits)
{
	struct FCase
	{
		float SwingDuration;
		float HitDelay;
		// Ticks that must pass with no kick at all; two ticks later the kick must be visible.
		int32 FramesWithoutKick;
		// Ticks counted from the start of the swing, chosen just past its end: 12 frames are 120
		// ms for a swing of 100 ms, and 62 frames are 620 ms for one of 600 ms.
		int32 FramesToEnd;
	};
	// In frames of 10 ms: a 0.05 s swing lasts 0.1 s, so a 0.3 s delay hits at 0.85 of it (85 ms); a 0.9 s delay in
	// a 0.6 s swing hits at 0.85 of it as well (510 ms).
	const FCase Cases[] = {
		{ 0.05f, 0.3f, 8, 12 },
		{ 0.6f, 0.9f, 50, 62 },
	};
	// Steps the world directly by 10 ms, because the impact has to be pinned between two frames:
	// 85 ms lies after frame 8 and before frame 10, and 510 ms after frame 50 and before frame 52.
	const auto TickFrames = [this](int32 Frames) {
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Test.World->Tick(LEVELTICK_All, 0.01f);
		}
	};
	for (const FCase& Case : Cases)
	{
		Character->SwingDuration = Case.SwingDuration;
		Character->Harvester->HitDelay = Case.HitDelay;
		// Three seconds of rest let the swing and kick of the previous case die out, as the check
		// for exactly 0 would otherwise see their remains.
		TickFrames(300);
		Character->PlaySwing();
		TickFrames(Case.FramesWithoutKick);
		EXPECT_EQ(ViewKick(), 0.0f) << Case.SwingDuration;
		TickFrames(2);
		EXPECT_GT(ViewKick(), 0.0f) << Case.SwingDuration;
		// The two frames already spent on the kick are taken off, so the first case ticks 12 - 8 -
		// 2 = 2 more.
		TickFrames(Case.FramesToEnd - Case.FramesWithoutKick - 2);
		EXPECT_NEAR(Character->ToolPivot->GetRelativeRotation().Pitch, -6.0f, 1e-3f) << Case.SwingDuration;
	}
}

TEST_F(HollinExampleCharacter, HeldMoveKeysWaitWhileTheControllerIgnoresMoveInput)
{
	// The controller counts these calls: two requests and one release leave one in force, so input
	// stays ignored until the release further down.
	Controller->SetIgnoreMoveInput(true);
	Controller->SetIgnoreMoveInput(true);
	Controller->SetIgnoreMoveInput(false);
	Controller->InputKey(EKeys::W, IE_Pressed, 1.0f, false);
	Test.Tick(10);
	EXPECT_EQ(Character->GetVelocity().Size2D(), 0.0f);
	// A plain request is dropped while input is ignored; the last argument of the next call forces
	// the movement through.
	Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), 1.0f);
	EXPECT_TRUE(Character->GetPendingMovementInputVector().IsZero());
	Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), 1.0f, true);
	EXPECT_FALSE(Character->GetPendingMovementInputVector().IsZero());

	Controller->SetIgnoreMoveInput(false);
	Test.Tick(10);
	// W has been held since before the release, so movement must start without a new key press.
	EXPECT_GT(Character->GetVelocity().X, 0.0f);
}

TEST_F(HollinExampleCharacter, WalkingBobsTheHeadAndStandingStillFadesItOut)
{
	AActor* Floor = Test.World->SpawnActor<AActor>();
	UBoxComponent* Box = NewObject<UBoxComponent>(Floor);
	Floor->SetRootComponent(Box);
	Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
	Box->InitBoxExtent(FVector(5000.0f, 5000.0f, 50.0f));
	// The box reaches 50 units up and down from its centre, so a centre at -50 puts the floor's
	// surface at height 0.
	Box->SetWorldTransform(FTransform(FVector(0.0f, 0.0f, -50.0f)));
	Box->RegisterComponent();
	Box->UpdateBounds();
	// Away from the pawn the game mode gave the player at the origin.
	Character->SetActorLocation(FVector(-1000.0f, 1000.0f, 100.0f));
	// SpawnCharacter turned gravity off. From a height of 100, with a capsule half height of 92,
	// the character drops about 8 units and lands within the second that follows.
	Character->GetCharacterMovement()->GravityScale = 1.0f;
	Test.Advance(1.0f);
	ASSERT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());

	const auto CameraOffset = [this] {
		FTransform Offset;
		float FOV = 0.0f;
		Character->FirstPersonCamera->GetAdditiveOffset(Offset, FOV);
		return Offset.GetLocation();
	};
	// Measured at rest first, so that the movement found later can only come from walking.
	EXPECT_TRUE(CameraOffset().IsNearlyZero(1e-4f));

	// While walking the camera sways sideways and dips, never rising above its rest.
	Controller->InputKey(EKeys::W, IE_Pressed, 1.0f, false);
	float Lowest = 0.0f;
	float Widest = 0.0f;
	for (int32 Frame = 0; Frame < 60; ++Frame)
	{
		Test.Tick();
		Lowest = FMath::Min(Lowest, CameraOffset().Z);
		Widest = FMath::Max(Widest, FMath::Abs(CameraOffset().Y));
		// Checked in every frame, since a short rise between two dips would not show in the lowest
		// value.
		EXPECT_LE(CameraOffset().Z, 0.0f);
	}
	EXPECT_GT(Character->GetVelocity().Size2D(), 100.0f);
	EXPECT_LT(Lowest, -0.5f);
	EXPECT_GE(Lowest, -1.4f);
	EXPECT_GT(Widest, 0.3f);
	// The sway may reach at most 60 percent of the dip's limit: 1.4 * 0.6 = 0.84.
	EXPECT_LE(Widest, 1.4f * 0.6f);

	Controller->InputKey(EKeys::W, IE_Released, 0.0f, false);
	Test.Advance(3.0f);
	// The tolerance is wider than before the walk, because the bob only has to fade close to zero.
	EXPECT_TRUE(CameraOffset().IsNearlyZero(1e-2f));
}

TEST_F(HollinExampleCharacter, ADedicatedServerAnimatesNothing)
{
	Test.World->SetNetMode(NM_DedicatedServer);
	const FTransform Rest = Character->ToolPivot->GetRelativeTransform();
	// The swing is started directly, so that the result does not depend on whether the harvester
	// accepts a harvest in this net mode.
	Character->PlaySwing();
	Test.Tick(10);
	EXPECT_TRUE(Character->ToolPivot->GetRelativeTransform().Equals(Rest));
	EXPECT_EQ(ViewKick(), 0.0f);
}
