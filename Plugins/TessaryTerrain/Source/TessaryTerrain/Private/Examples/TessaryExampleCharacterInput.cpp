/*
 * Binds keys and axes directly to the character's methods and turns them into movement, flight and
 * edit state. Press handlers leave VerticalInput, bEditing and EditMode behind for Tick to read on
 * later frames, and the release handlers clear the first two. The terrain is not touched here: an
 * edit goes out from Tick, and a reroll is only requested from the server. Methods that need the
 * HUD do nothing if it is of another class.
 */
#include "Examples/TessaryExampleCharacter.h"

#include "Components/InputComponent.h"
#include "Examples/TessaryExampleHUD.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Math/RotationMatrix.h"

// W, A, S and D are polled by Tick, so that holding them needs no bindings.
void ATessaryExampleCharacter::SetupPlayerInputComponent(UInputComponent* Input)
{
	Super::SetupPlayerInputComponent(Input);

	Input->BindAxisKey(EKeys::MouseX, this, &ATessaryExampleCharacter::LookYaw);
	Input->BindAxisKey(EKeys::MouseY, this, &ATessaryExampleCharacter::LookPitch);
	Input->BindAxisKey(EKeys::Gamepad_LeftY, this, &ATessaryExampleCharacter::MoveForward);
	Input->BindAxisKey(EKeys::Gamepad_LeftX, this, &ATessaryExampleCharacter::MoveRight);
	Input->BindAxisKey(EKeys::Gamepad_RightX, this, &ATessaryExampleCharacter::LookYaw);

	Input->BindKey(EKeys::SpaceBar, IE_Pressed, this, &ATessaryExampleCharacter::UpPressed);
	Input->BindKey(EKeys::SpaceBar, IE_Released, this, &ATessaryExampleCharacter::UpReleased);
	Input->BindKey(EKeys::LeftControl, IE_Pressed, this, &ATessaryExampleCharacter::DownPressed);
	Input->BindKey(EKeys::LeftControl, IE_Released, this, &ATessaryExampleCharacter::DownReleased);
	Input->BindKey(EKeys::LeftShift, IE_Pressed, this, &ATessaryExampleCharacter::RunPressed);
	Input->BindKey(EKeys::LeftShift, IE_Released, this, &ATessaryExampleCharacter::RunReleased);
	Input->BindKey(EKeys::F, IE_Pressed, this, &ATessaryExampleCharacter::ToggleFly);
	Input->BindKey(EKeys::R, IE_Pressed, this, &ATessaryExampleCharacter::RequestReroll);
	Input->BindKey(EKeys::Tab, IE_Pressed, this, &ATessaryExampleCharacter::ToggleSeedMenu);
	Input->BindKey(EKeys::M, IE_Pressed, this, &ATessaryExampleCharacter::CycleTerrainMaterial);
	Input->BindKey(EKeys::E, IE_Pressed, this, &ATessaryExampleCharacter::Interact);
	Input->BindKey(EKeys::H, IE_Pressed, this, &ATessaryExampleCharacter::ToggleHudControls);
	Input->BindKey(EKeys::Gamepad_FaceButton_Left, IE_Pressed, this, &ATessaryExampleCharacter::Interact);
	Input->BindKey(EKeys::LeftMouseButton, IE_Pressed, this, &ATessaryExampleCharacter::DigPressed);
	// The three mouse buttons share EditReleased, so with two of them held, letting go of either
	// stops the edit.
	Input->BindKey(EKeys::LeftMouseButton, IE_Released, this, &ATessaryExampleCharacter::EditReleased);
	Input->BindKey(EKeys::RightMouseButton, IE_Pressed, this, &ATessaryExampleCharacter::RaisePressed);
	Input->BindKey(EKeys::RightMouseButton, IE_Released, this, &ATessaryExampleCharacter::EditReleased);
	Input->BindKey(EKeys::MiddleMouseButton, IE_Pressed, this, &ATessaryExampleCharacter::FlattenPressed);
	Input->BindKey(EKeys::MiddleMouseButton, IE_Released, this, &ATessaryExampleCharacter::EditReleased);
	Input->BindKey(EKeys::Gamepad_FaceButton_Bottom, IE_Pressed, this, &ATessaryExampleCharacter::UpPressed);
	Input->BindKey(EKeys::Gamepad_FaceButton_Bottom, IE_Released, this, &ATessaryExampleCharacter::UpReleased);
	Input->BindKey(EKeys::Gamepad_FaceButton_Top, IE_Pressed, this, &ATessaryExampleCharacter::ToggleFly);
}

void ATessaryExampleCharacter::LookYaw(float Value)
{
	AddControllerYawInput(Value);
}

void ATessaryExampleCharacter::LookPitch(float Value)
{
	// A key bound directly has no scale in the input settings, so the sign is turned here.
	AddControllerPitchInput(-Value);
}

void ATessaryExampleCharacter::MoveForward(float Value)
{
	// The axis binding and Tick both call this each frame, mostly with 0.
	if (Value == 0.0f || !Controller)
	{
		return;
	}
	// Flying goes where the camera looks; walking stays level.
	const FRotator Control = Controller->GetControlRotation();
	// Without pitch, looking at the ground does not turn part of the walking input downwards.
	const FRotator Basis = IsFlying() ? Control : FRotator(0.0f, Control.Yaw, 0.0f);
	AddMovementInput(FRotationMatrix(Basis).GetUnitAxis(EAxis::X), Value);
}

void ATessaryExampleCharacter::MoveRight(float Value)
{
	if (Value == 0.0f || !Controller)
	{
		return;
	}
	// Yaw is enough even in flight: with no roll, the right-hand direction does not depend on
	// pitch.
	const FRotator Yaw(0.0f, Controller->GetControlRotation().Yaw, 0.0f);
	AddMovementInput(FRotationMatrix(Yaw).GetUnitAxis(EAxis::Y), Value);
}

void ATessaryExampleCharacter::UpPressed()
{
	if (IsFlying())
	{
		// Tick applies this each frame until the key is released.
		VerticalInput = 1.0f;
	}
	else
	{
		Jump();
	}
}

// Undoes both the climb and the jump, since flight may have been toggled between press and
// release.
void ATessaryExampleCharacter::UpReleased()
{
	VerticalInput = 0.0f;
	StopJumping();
}

void ATessaryExampleCharacter::DownPressed()
{
	// On foot this key does nothing but clear the vertical input.
	VerticalInput = IsFlying() ? -1.0f : 0.0f;
}

void ATessaryExampleCharacter::DownReleased()
{
	VerticalInput = 0.0f;
}

void ATessaryExampleCharacter::RunPressed()
{
	bRunning = true;
	// The flag alone changes nothing; ApplySpeeds copies the matching speeds into the movement
	// component.
	ApplySpeeds();
}

void ATessaryExampleCharacter::RunReleased()
{
	bRunning = false;
	ApplySpeeds();
}

void ATessaryExampleCharacter::RequestReroll()
{
	// Spares a pointless call; the server tests the flag again.
	if (bAllowReroll)
	{
		ServerReroll();
	}
}

void ATessaryExampleCharacter::ToggleHudControls()
{
	if (ATessaryExampleHUD* HUD = GetExampleHUD())
	{
		HUD->bShowControls = !HUD->bShowControls;
	}
}

void ATessaryExampleCharacter::ToggleSeedMenu()
{
	ATessaryExampleHUD* HUD = GetLocalPlayerController() ? GetExampleHUD() : nullptr;
	if (!bAllowSeedMenu || !HUD)
	{
		return;
	}
	// The release of a mouse button may go to the open menu and never reach EditReleased, which
	// would leave the edit running.
	bEditing = false;
	if (HUD->IsSeedMenuOpen())
	{
		HUD->CloseSeedMenu();
	}
	else
	{
		HUD->OpenSeedMenu();
	}
}

// Null without a player controller or with another HUD class, so callers must check.
ATessaryExampleHUD* ATessaryExampleCharacter::GetExampleHUD() const
{
	const APlayerController* PlayerController = Cast<APlayerController>(GetController());
	return PlayerController ? PlayerController->GetHUD<ATessaryExampleHUD>() : nullptr;
}

void ATessaryExampleCharacter::DigPressed()
{
	StartEdit(ETessaryEditMode::Lower);
}

void ATessaryExampleCharacter::RaisePressed()
{
	StartEdit(ETessaryEditMode::Raise);
}

void ATessaryExampleCharacter::FlattenPressed()
{
	StartEdit(ETessaryEditMode::Flatten);
	FVector Point;
	// Runs before the next Tick sends an edit, so the first step already levels to the height
	// under the crosshair at the press.
	if (TraceEdit(Point))
	{
		FlattenHeight = Point.Z;
	}
}

void ATessaryExampleCharacter::EditReleased()
{
	bEditing = false;
}

void ATessaryExampleCharacter::StartEdit(ETessaryEditMode Mode)
{
	// The first step goes out on the next tick.
	bEditing = true;
	EditMode = Mode;
	// Zero makes Tick send at once and not wait out the rest of the previous interval.
	EditCooldown = 0.0f;
}
