/*
 * Moves a first-person pawn over the terrain, edits the ground it looks at and keeps it above the
 * surface. Tick does two jobs: for the local player it polls keys and sends edits at a fixed pace,
 * and with authority it places the pawn and lifts it out of the ground. Edits, chops and new
 * worlds go through Server functions, which apply their own checks to what a client sends.
 * PlacedSeed remembers the seed the pawn was last placed for, so that another seed places it
 * again.
 */
#include "Examples/TessaryExampleCharacter.h"

#include "Camera/CameraComponent.h"
#include "CollisionQueryParams.h"
#include "Components/CapsuleComponent.h"
#include "EngineUtils.h"
#include "Examples/TessaryExampleChoppable.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "TessaryTerrain.h"

namespace
{
	// How far from the character an edit may land: the edit trace's length with slack for latency, at least 5000.
	float MaxEditDistance(float EditReach)
	{
		// A reach of 2000 gives 5000, and one of 4000 gives 6000.
		return FMath::Max(1.5f * EditReach, 5000.0f);
	}

	// A mode from the network is a plain number that need not match an enumerator; such a value
	// falls out of the switch.
	bool IsKnownEditMode(ETessaryEditMode Mode)
	{
		switch (Mode)
		{
		case ETessaryEditMode::Raise:
		case ETessaryEditMode::Lower:
		case ETessaryEditMode::Flatten:
			return true;
		}
		return false;
	}

	// The ring search of a placement reaches this far and takes slopes up to 30 degrees.
	constexpr float PlacementSearchRadius = 60000.0f;
	constexpr float PlacementMaxSlope = 30.0f;
}

ATessaryExampleCharacter::ATessaryExampleCharacter()
{
	PrimaryActorTick.bCanEverTick = true;
	GetCapsuleComponent()->InitCapsuleSize(40.0f, 92.0f);

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(GetCapsuleComponent());
	Camera->SetRelativeLocation(FVector(0.0f, 0.0f, 70.0f));
	Camera->bUsePawnControlRotation = true;
	bUseControllerRotationYaw = true;

	UCharacterMovementComponent* Movement = GetCharacterMovement();
	// Copies the speeds as they stand during construction; later changes reach the movement
	// component through ApplySpeeds.
	Movement->MaxWalkSpeed = WalkSpeed;
	Movement->MaxFlySpeed = FlySpeed;
	Movement->BrakingDecelerationFlying = 8000.0f;
	Movement->JumpZVelocity = 520.0f;
	Movement->AirControl = 0.4f;
	Movement->SetWalkableFloorAngle(50.0f);
}

void ATessaryExampleCharacter::BeginPlay()
{
	Super::BeginPlay();
	// If no terrain exists yet, nothing is bound, and the seed comparison in Tick does the work
	// instead.
	if (ATessaryTerrain* Terrain = GetTerrain())
	{
		Terrain->OnWorldReady.AddDynamic(this, &ATessaryExampleCharacter::HandleWorldChanged);
	}
}

void ATessaryExampleCharacter::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);

	// Null except on the machine whose player controls this pawn, so keys are read only there.
	if (const APlayerController* PlayerController = GetLocalPlayerController())
	{
		const auto Held = [PlayerController](const FKey& Key) { return PlayerController->IsInputKeyDown(Key) ? 1.0f : 0.0f; };
		MoveForward(Held(EKeys::W) - Held(EKeys::S));
		MoveRight(Held(EKeys::D) - Held(EKeys::A));
		if (IsFlying() && VerticalInput != 0.0f)
		{
			AddMovementInput(FVector(0.0f, 0.0f, 1.0f), VerticalInput);
		}

		EditCooldown -= DeltaSeconds;
		if (bEditing && bAllowEditing && EditCooldown <= 0.0f)
		{
			// The pause starts before the trace, so a miss also waits for EditInterval.
			EditCooldown = EditInterval;
			FVector Point;
			if (TraceEdit(Point))
			{
				if (EditMode == ETessaryEditMode::Flatten)
				{
					// Keeps the height taken at the press. With the traced height each step would
					// level to a different spot and the target would drift.
					Point.Z = FlattenHeight;
				}
				ServerEdit(Point, EditMode);
			}
		}
	}

	if (HasAuthority())
	{
		if (ATessaryTerrain* Terrain = GetTerrain())
		{
			// Places a pawn that spawned before its terrain as soon as one is found, and catches a
			// new seed even without the OnWorldReady event.
			if (!bPlacedOnGround || Terrain->Seed != PlacedSeed)
			{
				PlaceOnGround();
			}
			LiftOutOfGround(*Terrain);
		}
	}
}

void ATessaryExampleCharacter::LiftOutOfGround(const ATessaryTerrain& Terrain)
{
	// An edit under its feet can leave the character inside the ground.
	const FVector Location = GetActorLocation();
	const float Ground = Terrain.GetHeightAt(Location);
	const float HalfHeight = GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
	// With a half height of 92 the pawn is lifted once its centre is less than 46 above the
	// ground, and ends up 112 above it. The margin keeps a pawn that stands normally from being
	// teleported.
	if (Location.Z < Ground + 0.5f * HalfHeight)
	{
		SetActorLocation(FVector(Location.X, Location.Y, Ground + HalfHeight + 20.0f), false, nullptr, ETeleportType::TeleportPhysics);
	}
}

// True for the pawn of a player at the server's own machine or in a standalone game; a remote
// player's pawn is not locally controlled on the server.
bool ATessaryExampleCharacter::CanChangeWorld() const
{
	return GetNetMode() != NM_Client && IsLocallyControlled();
}

// Searches the world again whenever the cached terrain is gone. With several terrains, the first
// one the iterator yields is used.
ATessaryTerrain* ATessaryExampleCharacter::GetTerrain() const
{
	if (ATessaryTerrain* Cached = CachedTerrain.Get())
	{
		return Cached;
	}
	TActorIterator<ATessaryTerrain> First(GetWorld());
	if (!First)
	{
		return nullptr;
	}
	CachedTerrain = *First;
	return *First;
}

void ATessaryExampleCharacter::HandleWorldChanged()
{
	const ATessaryTerrain* Terrain = GetTerrain();
	// The seed test skips a placement that Tick has already made for this seed.
	if (HasAuthority() && Terrain && Terrain->Seed != PlacedSeed)
	{
		PlaceOnGround();
	}
}

bool ATessaryExampleCharacter::IsFlying() const
{
	const UCharacterMovementComponent* Movement = GetCharacterMovement();
	return Movement && Movement->MovementMode == MOVE_Flying;
}

void ATessaryExampleCharacter::PlaceOnGround()
{
	ATessaryTerrain* Terrain = GetTerrain();
	if (!Terrain)
	{
		return;
	}
	const FVector Location = GetActorLocation();
	FVector Ground;
	if (!Terrain->FindSpawnPoint(Location, PlacementSearchRadius, PlacementMaxSlope, Ground))
	{
		// No point was found, so the pawn keeps its X and Y and goes to the ground or sea level,
		// whichever is higher.
		Ground = FVector(Location.X, Location.Y, FMath::Max(Terrain->GetSeaLevel(), Terrain->GetHeightAt(Location)));
	}
	const float HalfHeight = GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
	SetActorLocation(FVector(Ground.X, Ground.Y, Ground.Z + HalfHeight + 30.0f), false, nullptr, ETeleportType::TeleportPhysics);
	// Speed gathered before the teleport, such as from a fall, would otherwise carry on.
	GetCharacterMovement()->Velocity = FVector::ZeroVector;
	bPlacedOnGround = true;
	PlacedSeed = Terrain->Seed;
}

void ATessaryExampleCharacter::CycleTerrainMaterial()
{
	ATessaryTerrain* Terrain = GetTerrain();
	if (!Terrain || TerrainMaterials.Num() == 0)
	{
		return;
	}
	const int32 Current = TerrainMaterials.Find(Terrain->Material);
	// A material outside the list leads to entry 0; with three entries, 2 wraps to 0.
	const int32 Next = Current == INDEX_NONE ? 0 : (Current + 1) % TerrainMaterials.Num();
	Terrain->SetTerrainMaterial(TerrainMaterials[Next]);
}

void ATessaryExampleCharacter::RequestNewWorld(int32 NewSeed, int32 PresetIndex)
{
	if (bAllowSeedMenu)
	{
		ServerNewWorld(NewSeed, PresetIndex);
	}
}

// Switches locally first, so the player need not wait for the server. The call carries the wanted
// state, not a toggle, so the two sides cannot end up opposite.
void ATessaryExampleCharacter::ToggleFly()
{
	const bool bFly = !IsFlying();
	SetFlying(bFly);
	if (!HasAuthority())
	{
		ServerSetFlying(bFly);
	}
}

void ATessaryExampleCharacter::SetFlying(bool bFly)
{
	// Falling turns into walking on landing, so flight can end at any height.
	GetCharacterMovement()->SetMovementMode(bFly ? MOVE_Flying : MOVE_Falling);
	ApplySpeeds();
}

void ATessaryExampleCharacter::ApplySpeeds()
{
	UCharacterMovementComponent* Movement = GetCharacterMovement();
	Movement->MaxWalkSpeed = bRunning ? RunSpeed : WalkSpeed;
	Movement->MaxFlySpeed = bRunning ? FastFlySpeed : FlySpeed;
}

void ATessaryExampleCharacter::Interact()
{
	FHitResult Hit;
	if (TraceFromCamera(InteractReach, TEXT("TessaryInteract"), Hit))
	{
		if (ATessaryExampleChoppable* Choppable = Cast<ATessaryExampleChoppable>(Hit.GetActor()))
		{
			ServerInteract(Choppable);
		}
	}
}

bool ATessaryExampleCharacter::TraceEdit(FVector& OutPoint) const
{
	const ATessaryTerrain* Terrain = GetTerrain();
	FHitResult Hit;
	// The trace stops at the first blocking hit: a tree in front of the ground means no edit.
	if (!Terrain || !TraceFromCamera(EditReach, TEXT("TessaryEdit"), Hit) || Hit.GetActor() != Terrain)
	{
		return false;
	}
	OutPoint = Hit.ImpactPoint;
	return true;
}

bool ATessaryExampleCharacter::TraceFromCamera(float Reach, FName TraceTag, FHitResult& OutHit) const
{
	const APlayerController* PlayerController = Cast<APlayerController>(GetController());
	if (!PlayerController || !Camera)
	{
		return false;
	}
	const FVector Start = Camera->GetComponentLocation();
	const FVector End = Start + Reach * PlayerController->GetControlRotation().Vector();
	// Ignores this pawn, as the camera sits inside its capsule.
	const FCollisionQueryParams Params(TraceTag, false, this);
	return GetWorld()->LineTraceSingleByChannel(OutHit, Start, End, ECC_Visibility, Params);
}

APlayerController* ATessaryExampleCharacter::GetLocalPlayerController() const
{
	APlayerController* PlayerController = Cast<APlayerController>(GetController());
	// A server also holds the controllers of remote players, so having one is not enough.
	return PlayerController && PlayerController->IsLocalController() ? PlayerController : nullptr;
}

// Tells the host only where the code runs on the server, as in its two callers; on a client it is
// true for the client's own pawn as well.
bool ATessaryExampleCharacter::IsHostPlayer() const
{
	return GetLocalPlayerController() != nullptr;
}

void ATessaryExampleCharacter::ServerEdit_Implementation(FVector Location, ETessaryEditMode Mode)
{
	// A location from the network may be NaN, which no distance test refuses, and a mode may be out of range.
	ATessaryTerrain* Terrain = GetTerrain();
	if (!bAllowEditing || !Terrain || Location.ContainsNaN() || !IsKnownEditMode(Mode))
	{
		return;
	}
	if (FVector::Dist(GetActorLocation(), Location) > MaxEditDistance(EditReach))
	{
		return;
	}
	// A client sends just the place and the mode; radius and strength are chosen here. An
	// EditRadius of 400 flattens over 600.
	const bool bFlatten = Mode == ETessaryEditMode::Flatten;
	const float Radius = bFlatten ? 1.5f * EditRadius : EditRadius;
	const float Strength = bFlatten ? 0.15f : EditStrength;
	Terrain->EditTerrain(Location, Radius, Strength, Mode, bFlatten);
}

void ATessaryExampleCharacter::ServerSetFlying_Implementation(bool bFly)
{
	SetFlying(bFly);
}

void ATessaryExampleCharacter::ServerInteract_Implementation(AActor* Target)
{
	ATessaryExampleChoppable* Choppable = Cast<ATessaryExampleChoppable>(Target);
	// A reach of 400 allows 900, because the distance runs to the actor's origin, not to the point
	// that was hit.
	if (Choppable && FVector::Dist(GetActorLocation(), Choppable->GetActorLocation()) < 1.5f * InteractReach + 300.0f)
	{
		Choppable->Chop(this);
	}
}

void ATessaryExampleCharacter::ServerNewWorld_Implementation(int32 NewSeed, int32 PresetIndex)
{
	ATessaryTerrain* Terrain = GetTerrain();
	if (!bAllowSeedMenu || !IsHostPlayer() || !Terrain || !Terrain->HasAuthority())
	{
		return;
	}
	// An index outside the list, such as -1, passes a null preset.
	UTessaryTerrainProfile* Preset = MenuPresets.IsValidIndex(PresetIndex) ? MenuPresets[PresetIndex] : nullptr;
	Terrain->SetSeedAndProfile(NewSeed, Preset);
}

void ATessaryExampleCharacter::ServerReroll_Implementation()
{
	ATessaryTerrain* Terrain = GetTerrain();
	if (bAllowReroll && IsHostPlayer() && Terrain)
	{
		Terrain->SetSeed(FMath::Rand());
	}
}
