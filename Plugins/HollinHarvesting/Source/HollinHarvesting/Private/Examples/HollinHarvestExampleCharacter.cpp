/*
 * Drives a first-person character that walks, sprints, switches tools and harvests. The
 * constructor assembles camera, tool, body and harvester, and BeginPlay applies the first tool and
 * records the tool's rest pose for the animation. Input changes take effect on the owning machine
 * at once and are then sent to the server, whose tool and sprint state replicates to other
 * machines. The tool index and the sprint flag are the shared state: ApplySelectedTool and
 * ApplyWalkSpeed turn them into harvester and movement settings, and have to run after each
 * change.
 */
#include "Examples/HollinHarvestExampleCharacter.h"

#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/InputComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "HollinHarvestTargetWidget.h"
#include "HollinHarvesterComponent.h"
#include "Net/UnrealNetwork.h"

// Carries the tool index as a bound argument, so nine number keys can share SelectTool.
DECLARE_DELEGATE_OneParam(FHollinSelectToolSignature, int32);

namespace
{
	// Keeps a mesh out of collision and overlap tests, so it can neither block the character nor
	// catch a trace.
	void MakeCosmetic(UStaticMeshComponent* Mesh)
	{
		Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		Mesh->SetGenerateOverlapEvents(false);
	}
}

AHollinHarvestExampleCharacter::AHollinHarvestExampleCharacter()
{
	PrimaryActorTick.bCanEverTick = true;
	// The half height of 92 is repeated in the body mesh's offset, which puts that mesh's origin
	// at the capsule's bottom.
	GetCapsuleComponent()->InitCapsuleSize(40.0f, 92.0f);
	BaseEyeHeight = 64.0f;
	bUseControllerRotationYaw = true;
	bUseControllerRotationPitch = false;
	bUseControllerRotationRoll = false;

	FirstPersonCamera = CreateDefaultSubobject<UCameraComponent>(TEXT("FirstPersonCamera"));
	FirstPersonCamera->SetupAttachment(GetCapsuleComponent());
	FirstPersonCamera->SetRelativeLocation(FVector(0.0f, 0.0f, BaseEyeHeight));
	FirstPersonCamera->bUsePawnControlRotation = true;

	ToolPivot = CreateDefaultSubobject<USceneComponent>(TEXT("ToolPivot"));
	// Attached to the camera, so the tool follows the view in pitch as well as yaw.
	ToolPivot->SetupAttachment(FirstPersonCamera);
	ToolPivot->SetRelativeLocationAndRotation(FVector(52.0f, 30.0f, -40.0f), FRotator(-6.0f, -12.0f, -14.0f));

	ToolMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("ToolMesh"));
	ToolMesh->SetupAttachment(ToolPivot);
	// The owner sees the tool in hand but not the body; other players see the body but not this
	// tool.
	ToolMesh->SetOnlyOwnerSee(true);
	ToolMesh->SetCastShadow(false);
	MakeCosmetic(ToolMesh);

	BodyMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("BodyMesh"));
	BodyMesh->SetupAttachment(GetCapsuleComponent());
	BodyMesh->SetRelativeLocation(FVector(0.0f, 0.0f, -92.0f));
	BodyMesh->SetOwnerNoSee(true);
	MakeCosmetic(BodyMesh);

	Harvester = CreateDefaultSubobject<UHollinHarvesterComponent>(TEXT("Harvester"));
	// This class binds the harvest keys itself in SetupPlayerInputComponent.
	Harvester->bBindDefaultKeys = false;
	Harvester->bShowCrosshair = true;
	// The tool comes from the fields below, which ApplySelectedTool overwrites with the selected
	// entry of Tools.
	Harvester->bUseInventoryTool = false;
	Harvester->ToolTag = FName(TEXT("Tool.Axe"));
	Harvester->ToolTier = 1;
	Harvester->ToolDamage = 25.0f;
	Harvester->SwingInterval = 0.65f;
	// The swing animation also reads this delay to place its impact.
	Harvester->HitDelay = 0.3f;

	UCharacterMovementComponent* Movement = GetCharacterMovement();
	Movement->bOrientRotationToMovement = false;
	Movement->MaxWalkSpeed = WalkSpeed;
	Movement->JumpZVelocity = 460.0f;
	Movement->AirControl = 0.35f;
}

void AHollinHarvestExampleCharacter::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AHollinHarvestExampleCharacter, SelectedTool);
	// The owner has already set its own flag, and a late copy from the server could undo a newer
	// key press.
	DOREPLIFETIME_CONDITION(AHollinHarvestExampleCharacter, bIsSprinting, COND_SkipOwner);
}

void AHollinHarvestExampleCharacter::BeginPlay()
{
	Super::BeginPlay();
	// Every machine starts with the first tool; replication later brings the server's choice.
	if (Tools.Num() > 0 && SelectedTool == -1)
	{
		// Reached only while the index is still -1, so a choice that was replicated before
		// BeginPlay is kept.
		SelectedTool = 0;
		ApplySelectedTool();
	}
	ApplyWalkSpeed();
	// Adding uniquely keeps a repeated BeginPlay from handling each swing twice.
	Harvester->OnSwing.AddUniqueDynamic(this, &AHollinHarvestExampleCharacter::HandleSwing);
	// The animation adds swing and bob to this stored pose each frame; building on the current
	// pose would make the offsets pile up.
	ToolPivotRest = ToolPivot->GetRelativeTransform();
}

void AHollinHarvestExampleCharacter::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	const APlayerController* PlayerController = Cast<APlayerController>(GetController());
	if (IsLocallyControlled() && PlayerController && !PlayerController->IsMoveInputIgnored())
	{
		const auto Held = [PlayerController](const FKey& Key) { return PlayerController->IsInputKeyDown(Key) ? 1.0f : 0.0f; };
		// Opposite keys cancel: W and S together give 1 - 1 = 0.
		AddMoveInput(Held(EKeys::W) - Held(EKeys::S), Held(EKeys::D) - Held(EKeys::A));
	}
	// A dedicated server shows no view, so it skips the animation.
	if (!IsNetMode(NM_DedicatedServer))
	{
		UpdateToolAnimation(DeltaSeconds);
	}
}

void AHollinHarvestExampleCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	Super::SetupPlayerInputComponent(PlayerInputComponent);
	if (!PlayerInputComponent)
	{
		return;
	}
	using ThisClass = AHollinHarvestExampleCharacter;
	// Jump and StopJumping belong to ACharacter, and the binding needs an object pointer of the
	// same class as the method.
	ACharacter* const Character = this;
	PlayerInputComponent->BindAxisKey(EKeys::MouseX, this, &ThisClass::MouseLookX);
	PlayerInputComponent->BindAxisKey(EKeys::MouseY, this, &ThisClass::MouseLookY);
	PlayerInputComponent->BindAxisKey(EKeys::Gamepad_LeftY, this, &ThisClass::MoveForwardAxis);
	PlayerInputComponent->BindAxisKey(EKeys::Gamepad_LeftX, this, &ThisClass::MoveRightAxis);
	PlayerInputComponent->BindAxisKey(EKeys::Gamepad_RightX, this, &ThisClass::GamepadLookX);
	PlayerInputComponent->BindAxisKey(EKeys::Gamepad_RightY, this, &ThisClass::GamepadLookY);

	for (const FKey& Key : { EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom })
	{
		PlayerInputComponent->BindKey(Key, IE_Pressed, Character, &ACharacter::Jump);
		PlayerInputComponent->BindKey(Key, IE_Released, Character, &ACharacter::StopJumping);
	}
	for (const FKey& Key : { EKeys::LeftShift, EKeys::Gamepad_LeftThumbstick })
	{
		PlayerInputComponent->BindKey(Key, IE_Pressed, this, &ThisClass::StartSprint);
		PlayerInputComponent->BindKey(Key, IE_Released, this, &ThisClass::StopSprint);
	}
	for (const FKey& Key : { EKeys::LeftMouseButton, EKeys::Gamepad_RightTrigger })
	{
		PlayerInputComponent->BindKey(Key, IE_Pressed, this, &ThisClass::StartHarvestInput);
		PlayerInputComponent->BindKey(Key, IE_Released, this, &ThisClass::StopHarvestInput);
	}
	const FKey NumberKeys[] = { EKeys::One, EKeys::Two, EKeys::Three, EKeys::Four, EKeys::Five, EKeys::Six, EKeys::Seven,
		EKeys::Eight, EKeys::Nine };
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(NumberKeys)); ++Index)
	{
		// Key One passes 0 and key Nine passes 8; SelectTool ignores an index beyond the tools
		// there are.
		PlayerInputComponent->BindKey<FHollinSelectToolSignature>(NumberKeys[Index], IE_Pressed, this, &ThisClass::SelectTool, Index);
	}
	for (const FKey& Key : { EKeys::Gamepad_RightShoulder, EKeys::MouseScrollDown })
	{
		PlayerInputComponent->BindKey(Key, IE_Pressed, this, &ThisClass::SelectNextTool);
	}
	for (const FKey& Key : { EKeys::Gamepad_LeftShoulder, EKeys::MouseScrollUp })
	{
		PlayerInputComponent->BindKey(Key, IE_Pressed, this, &ThisClass::SelectPreviousTool);
	}
}

void AHollinHarvestExampleCharacter::MouseLookX(float Value)
{
	// The mouse reports how far it moved during the frame, so no frame time enters here.
	AddControllerYawInput(Value * MouseSensitivity);
}

void AHollinHarvestExampleCharacter::MouseLookY(float Value)
{
	AddControllerPitchInput(-Value * MouseSensitivity);
}

void AHollinHarvestExampleCharacter::GamepadLookX(float Value)
{
	if (Value != 0.0f)
	{
		// A stick reports a held deflection, so frame time is needed to turn equally fast at any
		// frame rate. Half deflection at a rate of 100 gives 0.5 * 100 * 0.4 = 20 input units per
		// second.
		AddControllerYawInput(Value * GamepadLookRate * GetWorld()->GetDeltaSeconds() * 0.4f);
	}
}

void AHollinHarvestExampleCharacter::GamepadLookY(float Value)
{
	if (Value != 0.0f)
	{
		AddControllerPitchInput(Value * GamepadLookRate * GetWorld()->GetDeltaSeconds() * -0.4f);
	}
}

void AHollinHarvestExampleCharacter::AddMoveInput(float Forward, float Right)
{
	const AController* OwnController = GetController();
	if (!OwnController || (Forward == 0.0f && Right == 0.0f))
	{
		return;
	}
	// Uses the yaw alone, so looking up or down does not tilt the walking direction. At yaw 90,
	// forward is (0, 1, 0).
	const FRotationMatrix YawMatrix(FRotator(0.0f, OwnController->GetControlRotation().Yaw, 0.0f));
	if (Forward != 0.0f)
	{
		AddMovementInput(YawMatrix.GetUnitAxis(EAxis::X), Forward);
	}
	if (Right != 0.0f)
	{
		AddMovementInput(YawMatrix.GetUnitAxis(EAxis::Y), Right);
	}
}

void AHollinHarvestExampleCharacter::ApplySelectedTool()
{
	// Without a valid index the harvester keeps the tool settings it already has.
	if (!Tools.IsValidIndex(SelectedTool))
	{
		return;
	}
	const FHollinHarvestExampleTool& Tool = Tools[SelectedTool];
	// Set directly: on the server the manual tool replicates to the owner.
	Harvester->ToolTag = Tool.ToolTag;
	Harvester->ToolTier = Tool.ToolTier;
	Harvester->ToolDamage = Tool.ToolDamage;
	if (ToolMesh && Tool.Mesh)
	{
		ToolMesh->SetStaticMesh(Tool.Mesh);
		ToolMesh->SetRelativeRotation(Tool.MeshRotation);
	}
}

void AHollinHarvestExampleCharacter::SelectTool(int32 Index)
{
	// Choosing the current tool again stops here, so it sends no server call and shows no row.
	if (!Tools.IsValidIndex(Index) || Index == SelectedTool)
	{
		return;
	}
	SelectedTool = Index;
	ApplySelectedTool();
	if (!HasAuthority())
	{
		// The client has already switched and does not wait for the server, which needs the index
		// for its own harvester.
		ServerSelectTool(Index);
	}
	if (UHollinHarvestTargetWidget* Widget = Harvester->GetTargetWidget())
	{
		// Borrows the pickup list to announce the new tool, with no item name and a count of 0.
		Widget->AddPickupRow(NAME_None, 0, Tools[Index].DisplayName, Tools[Index].Icon);
	}
}

// Without a tool, stepping starts from tool 0.
void AHollinHarvestExampleCharacter::SelectNextTool()
{
	const int32 Count = Tools.Num();
	// With three tools, index 2 gives 3 % 3 = 0 and an index of -1 gives 1. With no tools, 0 is
	// passed on and refused by SelectTool, which avoids a remainder by zero.
	SelectTool(Count == 0 ? 0 : ((SelectedTool < 0) ? 1 : SelectedTool + 1) % Count);
}

void AHollinHarvestExampleCharacter::SelectPreviousTool()
{
	const int32 Count = Tools.Num();
	// Adding Count keeps the left side from going negative: with three tools, index 0 gives (3 + 0
	// - 1) % 3 = 2.
	SelectTool(Count == 0 ? 0 : (Count + FMath::Max(SelectedTool, 0) - 1) % Count);
}

void AHollinHarvestExampleCharacter::ServerSelectTool_Implementation(int32 Index)
{
	// The index arrives from a client, so it is checked against the server's own tools.
	if (Tools.IsValidIndex(Index))
	{
		SelectedTool = Index;
		ApplySelectedTool();
	}
}

void AHollinHarvestExampleCharacter::OnRep_SelectedTool()
{
	ApplySelectedTool();
}

void AHollinHarvestExampleCharacter::SetSprinting(bool bSprint)
{
	// Both the owning client and the server set the speed; if they differed, the server's movement
	// would keep correcting the client's.
	bIsSprinting = bSprint;
	ApplyWalkSpeed();
	if (!HasAuthority())
	{
		ServerSetSprinting(bSprint);
	}
}

void AHollinHarvestExampleCharacter::ServerSetSprinting_Implementation(bool bSprint)
{
	bIsSprinting = bSprint;
	ApplyWalkSpeed();
}

void AHollinHarvestExampleCharacter::OnRep_Sprinting()
{
	// The flag alone moves nothing; the new speed has to be written to the movement component.
	ApplyWalkSpeed();
}

void AHollinHarvestExampleCharacter::ApplyWalkSpeed()
{
	GetCharacterMovement()->MaxWalkSpeed = bIsSprinting ? SprintSpeed : WalkSpeed;
}

void AHollinHarvestExampleCharacter::StartHarvestInput()
{
	if (Harvester)
	{
		Harvester->StartHarvesting();
	}
}

void AHollinHarvestExampleCharacter::StopHarvestInput()
{
	if (Harvester)
	{
		Harvester->StopHarvesting();
	}
}

void AHollinHarvestExampleCharacter::PlaySwing()
{
	// Zero starts the animation, which treats a negative time as idle; calling this during a swing
	// restarts it.
	SwingTime = 0.0f;
	bKickApplied = false;
}

void AHollinHarvestExampleCharacter::HandleSwing()
{
	// Other machines' copies of the character ignore this event.
	if (IsLocallyControlled())
	{
		PlaySwing();
	}
}
