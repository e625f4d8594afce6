/*
 * Moves a character's capsule by sweeping it through the world in short steps and keeps the owning
 * client and the server in agreement. TickComponent turns input into an acceleration for
 * PerformMovement, which applies launches and jumps, simulates the steps and turns the character.
 * An owning client also saves and sends its moves; the server makes them again and either
 * acknowledges or corrects them, and after a correction the client replays those still unanswered.
 * Other clients glide towards received positions. The steps share Velocity, Acceleration,
 * MovementMode and CurrentFloor, which has to be found again after a walking move.
 */
#include "GameFramework/CharacterMovementComponent.h"

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"

namespace
{
	// The engine's default gravity, cm/s².
	constexpr float DefaultGravityZ = -980.0f;
	// A walking capsule hovers this far above its floor, so that moving along it does not scrape it.
	constexpr float MinFloorDist = 1.9f;
	constexpr float MaxFloorDist = 2.4f;
	// Heights from 1.9 to 2.4 are left alone and anything else is brought to the middle, 2.15, so
	// small changes do not cause a correction at each step.
	constexpr float TargetFloorDist = 0.5f * (MinFloorDist + MaxFloorDist);
	constexpr float MaxSimulationTimeStep = 0.05f;
	constexpr int32 MaxSimulationIterations = 8;
	// Shorter times count as none, which also keeps PhysWalking from dividing by zero.
	constexpr float MinTickTime = 1e-6f;
	constexpr float BrakingSubStepTime = 1.0f / 33.0f;
	constexpr float BrakeToStopVelocity = 10.0f;
	// The floor sweep uses a slightly thinner capsule, so that walls beside the character are not taken for floor.
	constexpr float FloorSweepRadiusScale = 0.9f;
	// Added to the penetration depth, so that the capsule ends clear of the surface and not just
	// touching it.
	constexpr float PenetrationPushOut = 0.125f;
	// The owner keeps at most this many unanswered moves; older ones are given up.
	constexpr int32 MaxSavedMoves = 96;

	float FixedTurn(float Current, float Desired, float DeltaRate)
	{
		// Turns the short way round: from 170 to -170 the delta is 20, and with a DeltaRate of 15
		// the result is 185, unwound to -175. DeltaRate must not be negative.
		const float Delta = FMath::FindDeltaAngleDegrees(Current, Desired);
		return FMath::UnwindDegrees(Current + FMath::Clamp(Delta, -DeltaRate, DeltaRate));
	}
}

UCharacterMovementComponent::UCharacterMovementComponent()
{
	bWantsInitializeComponent = true;
	bAutoActivate = true;
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	// Null when the owning pawn is not a character; TickComponent then moves nothing.
	CharacterOwner = Cast<ACharacter>(PawnOwner);
}

void UCharacterMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	// A mode chosen before play began is kept.
	if (MovementMode == MOVE_None && CharacterOwner)
	{
		SetMovementMode(DefaultLandMovementMode);
	}
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
	if (NewMovementMode != MOVE_Custom)
	{
		// The custom number has a meaning only in MOVE_Custom; zeroing it keeps a stale one from
		// being stored.
		NewCustomMode = 0;
	}
	if (MovementMode == NewMovementMode && (NewMovementMode != MOVE_Custom || CustomMovementMode == NewCustomMode))
	{
		return;
	}
	const EMovementMode PreviousMovementMode = MovementMode;
	const uint8 PreviousCustomMode = CustomMovementMode;
	MovementMode = NewMovementMode;
	CustomMovementMode = NewCustomMode;
	if (MovementMode == MOVE_Walking)
	{
		// Walking holds no vertical speed, since MoveAlongFloor takes the height from the slope.
		Velocity.Z = 0.0f;
	}
	else
	{
		// The stored floor belongs to the place where walking stopped; cleared, it makes the next
		// walking step search afresh.
		CurrentFloor.Clear();
	}
	if (MovementMode == MOVE_None)
	{
		Velocity = FVector::ZeroVector;
	}
	// Called last, so that the handler sees the new mode, velocity and floor.
	OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::DisableMovement()
{
	SetMovementMode(MOVE_None);
}

void UCharacterMovementComponent::StopMovementImmediately()
{
	Super::StopMovementImmediately();
	Acceleration = FVector::ZeroVector;
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking:
		case MOVE_Falling: return MaxWalkSpeed;
		case MOVE_Swimming: return MaxSwimSpeed;
		case MOVE_Flying: return MaxFlySpeed;
		default: return 0.0f;
	}
}

float UCharacterMovementComponent::GetMaxBrakingDeceleration() const
{
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking: return BrakingDecelerationWalking;
		case MOVE_Falling: return BrakingDecelerationFalling;
		case MOVE_Swimming: return BrakingDecelerationSwimming;
		case MOVE_Flying: return BrakingDecelerationFlying;
		default: return 0.0f;
	}
}

float UCharacterMovementComponent::GetGravityZ() const
{
	return DefaultGravityZ * GravityScale;
}

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
	WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.0f, 90.0f);
}

float UCharacterMovementComponent::GetWalkableFloorZ() const
{
	// The cosine is the least upward part of a walkable normal: 45 degrees gives about 0.71, 0
	// degrees allows only level ground, and 90 degrees gives 0.
	return FMath::Cos(FMath::DegreesToRadians(FMath::Clamp(WalkableFloorAngle, 0.0f, 90.0f)));
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
	// A hair of tolerance keeps a floor at exactly the limit walkable.
	return Hit.IsValidBlockingHit() && Hit.ImpactNormal.Z >= GetWalkableFloorZ() - KINDA_SMALL_NUMBER;
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Consumed before the checks, so that input from a frame that does not move is not added to a
	// later one.
	const FVector Input = ConsumeInputVector();
	if (!CharacterOwner || !UpdatedComponent || !CharacterOwner->GetCapsuleComponent() || DeltaTime < MinTickTime)
	{
		return;
	}
	// A velocity set from outside, or input summed past the float range, may be non-finite; moving by either would
	// put NaN into the location.
	if (Velocity.ContainsNaN())
	{
		Velocity = FVector::ZeroVector;
	}
	const ENetRole Role = CharacterOwner->GetLocalRole();
	if (Role == ROLE_SimulatedProxy)
	{
		SmoothClientPosition(DeltaTime);
		return;
	}
	// A remote player's character moves on the server when its moves arrive; simulating it here as
	// well would move it twice.
	if (IsMovedByRemoteOwner())
	{
		return;
	}
	// Diagonal input is not faster: (1, 1, 0) becomes about (0.71, 0.71, 0), while input shorter
	// than 1 keeps its strength.
	FVector Direction = Input.ContainsNaN() ? FVector::ZeroVector : Input.GetClampedToMaxSize(1.0f);
	if (MovementMode != MOVE_Flying && MovementMode != MOVE_Swimming)
	{
		Direction.Z = 0.0f;
	}
	// The press and the rotation are taken before the move, because PerformMovement clears the one
	// and may change the other, and the server has to start from the same state.
	const bool bPressedJump = CharacterOwner->bPressedJump;
	const FRotator StartRotation = UpdatedComponent->GetComponentRotation();
	PerformMovement(DeltaTime, Direction * MaxAcceleration);
	if (Role == ROLE_AutonomousProxy)
	{
		SendMoveToServer(DeltaTime, Direction * MaxAcceleration, bPressedJump, StartRotation);
	}
}

bool UCharacterMovementComponent::IsMovedByRemoteOwner() const
{
	const AController* Controller = CharacterOwner->GetController();
	// AI-controlled characters and a listen server's own player fail this test and so are moved by
	// their tick.
	return CharacterOwner->GetLocalRole() == ROLE_Authority && Controller && Controller->IsPlayerController() && !Controller->IsLocalController();
}

void UCharacterMovementComponent::PerformMovement(float DeltaTime, const FVector& InAcceleration)
{
	Acceleration = InAcceleration;
	// Applied once per move and ahead of the steps, so that even the first step runs with the new
	// velocity and mode.
	ApplyPendingLaunchAndJump();

	float RemainingTime = DeltaTime;
	for (int32 Iteration = 0; Iteration < MaxSimulationIterations && RemainingTime >= MinTickTime; ++Iteration)
	{
		// A move of 0.12 s runs as 0.05, 0.05 and 0.02. The last allowed step takes whatever is
		// left, so a very long frame gets coarser but loses no time.
		const float Step = Iteration + 1 == MaxSimulationIterations ? RemainingTime : FMath::Min(RemainingTime, MaxSimulationTimeStep);
		RemainingTime -= Step;
		SimulateStep(Step);
	}
	PhysicsRotation(DeltaTime);
	UpdateComponentVelocity();
}

// Networking.

void UCharacterMovementComponent::SendMoveToServer(float DeltaTime, const FVector& InAcceleration, bool bPressedJump,
	const FRotator& StartRotation)
{
	// The stamp is a running sum of move times, which lets the server work out a move's length
	// from the difference of two stamps.
	ClientTimeStamp += DeltaTime;
	if (SavedMoves.Num() >= MaxSavedMoves)
	{
		SavedMoves.RemoveAt(0);
	}
	SavedMoves.Add({ ClientTimeStamp, DeltaTime, InAcceleration, bPressedJump });
	const AController* Controller = CharacterOwner->GetController();
	CharacterOwner->ServerMove(ClientTimeStamp, InAcceleration, UpdatedComponent->GetComponentLocation(), StartRotation,
		Controller ? Controller->GetControlRotation() : StartRotation, bPressedJump, uint8(MovementMode.GetValue()));
}

void UCharacterMovementComponent::ServerMove_Implementation(float TimeStamp, const FVector& InAccel, const FVector& ClientLocation,
	const FRotator& ClientRotation, const FRotator& ClientControlRotation, bool bClientPressedJump, uint8 ClientMovementMode)
{
	// Moves arrive unreliably: a late one is older than what was made already.
	if (!CharacterOwner || !UpdatedComponent || !IsMovedByRemoteOwner() || !FMath::IsFinite(TimeStamp)
		|| TimeStamp <= CurrentServerMoveTimeStamp || InAccel.ContainsNaN() || ClientLocation.ContainsNaN()
		|| ClientRotation.ContainsNaN() || ClientControlRotation.ContainsNaN())
	{
		return;
	}
	// The difference also spans moves lost on the way, whose time is then simulated with this
	// move's input. What exceeds MaxMoveDeltaTime is dropped.
	const float DeltaTime = FMath::Min(TimeStamp - CurrentServerMoveTimeStamp, MaxMoveDeltaTime);
	CurrentServerMoveTimeStamp = TimeStamp;
	if (AController* Controller = CharacterOwner->GetController())
	{
		Controller->SetControlRotation(ClientControlRotation);
	}
	// The client's rotation from before its move is set first; PerformMovement may then turn the
	// character just as it did on the client.
	UpdatedComponent->MoveComponent(FVector::ZeroVector, ClientRotation, false);
	// The acceleration is held to the server's own limit and flattened by the same rule as in
	// TickComponent, so both sides simulate alike.
	FVector Direction = InAccel.GetClampedToMaxSize(MaxAcceleration);
	if (MovementMode != MOVE_Flying && MovementMode != MOVE_Swimming)
	{
		Direction.Z = 0.0f;
	}
	CharacterOwner->bPressedJump = bClientPressedJump;
	PerformMovement(DeltaTime, Direction);

	const FVector Location = UpdatedComponent->GetComponentLocation();
	// Within the tolerance the server keeps its own location and does not take over the client's.
	// A differing mode is corrected even at the same place, since walking and falling would soon
	// part.
	if (FVector::DistSquared(Location, ClientLocation) > MaxPositionErrorSquared || ClientMovementMode != uint8(MovementMode.GetValue()))
	{
		CharacterOwner->ClientAdjustPosition(TimeStamp, Location, Velocity, uint8(MovementMode.GetValue()));
	}
	else
	{
		CharacterOwner->ClientAckGoodMove(TimeStamp);
	}
}

void UCharacterMovementComponent::ClientAckGoodMove_Implementation(float TimeStamp)
{
	// Answers can arrive out of order; one older than the last must not take the client back.
	if (TimeStamp <= LastAnsweredTimeStamp)
	{
		return;
	}
	LastAnsweredTimeStamp = TimeStamp;
	// An answer settles all moves up to its stamp: of moves at 1.0, 1.1 and 1.2, an answer for 1.1
	// leaves just the last.
	SavedMoves.RemoveAll([TimeStamp](const FSavedMove& Move) { return Move.TimeStamp <= TimeStamp; });
}

void UCharacterMovementComponent::ClientAdjustPosition_Implementation(float TimeStamp, const FVector& NewLocation, const FVector& NewVelocity,
	uint8 ServerMovementMode)
{
	if (!CharacterOwner || !UpdatedComponent || TimeStamp <= LastAnsweredTimeStamp || ServerMovementMode >= uint8(MOVE_MAX)
		|| NewLocation.ContainsNaN() || NewVelocity.ContainsNaN())
	{
		return;
	}
	// Settling the answered moves first leaves exactly those that must be replayed.
	ClientAckGoodMove_Implementation(TimeStamp);
	UpdatedComponent->SetWorldLocation(NewLocation, false, nullptr, ETeleportType::TeleportPhysics);
	Velocity = NewVelocity;
	// Set after the velocity, because entering a mode may change it: walking drops its vertical
	// part.
	SetMovementMode(EMovementMode(ServerMovementMode));
	// The moves the server has not made yet are made again from where it says the character is.
	const bool bPendingJump = CharacterOwner->bPressedJump;
	// PerformMovement clears bPressedJump, so each move brings its own press, and the one waiting
	// for the next frame is put back afterwards. The moves stay saved until they are answered.
	for (const FSavedMove& Move : SavedMoves)
	{
		CharacterOwner->bPressedJump = Move.bPressedJump;
		PerformMovement(Move.DeltaTime, Move.Acceleration);
	}
	CharacterOwner->bPressedJump = bPendingJump;
}

void UCharacterMovementComponent::SmoothCorrection(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewVelocity)
{
	if (!UpdatedComponent || NewLocation.ContainsNaN() || NewRotation.ContainsNaN() || NewVelocity.ContainsNaN())
	{
		return;
	}
	Velocity = NewVelocity;
	SmoothTargetLocation = NewLocation;
	SmoothTargetRotation = NewRotation;
	SmoothTargetAge = 0.0f;
	bHasSmoothTarget = true;
	// Over a large distance, such as a teleport, gliding would draw the character through
	// everything between, so it is placed at once.
	if (FVector::DistSquared(UpdatedComponent->GetComponentLocation(), NewLocation) > FMath::Square(NetworkNoSmoothUpdateDistance))
	{
		UpdatedComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, false, nullptr, ETeleportType::TeleportPhysics);
	}
}

void UCharacterMovementComponent::SmoothClientPosition(float DeltaTime)
{
	if (!bHasSmoothTarget)
	{
		return;
	}
	// Towards where the character is by now, going on at its velocity for up to one smoothing time.
	SmoothTargetAge += DeltaTime;
	// With a smoothing time of 0.1 s and a speed of 300, the target runs at most 30 units ahead
	// and then waits for the next update.
	const FVector Target = SmoothTargetLocation + Velocity * FMath::Min(SmoothTargetAge, NetworkSimulatedSmoothLocationTime);
	// The share of the remaining way covered in this frame: 0.02 s out of 0.1 s gives 0.2. With a
	// smoothing time of zero the share is 1 and the character goes straight to the target.
	const float LocationAlpha = FMath::Min(DeltaTime / FMath::Max(NetworkSimulatedSmoothLocationTime, MinTickTime), 1.0f);
	const float RotationAlpha = FMath::Min(DeltaTime / FMath::Max(NetworkSimulatedSmoothRotationTime, MinTickTime), 1.0f);
	const FVector Location = FMath::Lerp(UpdatedComponent->GetComponentLocation(), Target, LocationAlpha);
	const FRotator Current = UpdatedComponent->GetComponentRotation();
	// Normalizing the difference takes the short way round: from a yaw of 170 to -170 it turns
	// -340 into 20.
	const FRotator Rotation = (Current + (SmoothTargetRotation - Current).GetNormalized() * RotationAlpha).GetNormalized();
	UpdatedComponent->SetWorldLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
	UpdateComponentVelocity();
}

void UCharacterMovementComponent::ApplyPendingLaunchAndJump()
{
	// A launch requested while movement is disabled stays pending until there is a mode to move
	// in.
	if (!CharacterOwner->PendingLaunchVelocity.IsZero() && MovementMode != MOVE_None)
	{
		Velocity = CharacterOwner->PendingLaunchVelocity;
		CharacterOwner->PendingLaunchVelocity = FVector::ZeroVector;
		SetMovementMode(MOVE_Falling);
	}
	// A press jumps once; holding the key does not jump again on landing.
	if (CharacterOwner->bPressedJump)
	{
		if (CharacterOwner->CanJump())
		{
			Velocity.Z = FMath::Max(Velocity.Z, JumpZVelocity);
			SetMovementMode(MOVE_Falling);
			++CharacterOwner->JumpCurrentCount;
		}
		// Cleared even when no jump was possible, so a press in the air is not kept for the
		// landing.
		CharacterOwner->bPressedJump = false;
	}
}

void UCharacterMovementComponent::SimulateStep(float DeltaTime)
{
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking: PhysWalking(DeltaTime); break;
		case MOVE_Falling: PhysFalling(DeltaTime); break;
		case MOVE_Flying: PhysFlying(DeltaTime); break;
		default: break;
	}
}

void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration)
{
	Friction = FMath::Max(0.0f, Friction);
	const float MaxSpeed = GetMaxSpeed();
	const bool bZeroAcceleration = Acceleration.IsZero();
	const bool bVelocityOverMax = Velocity.SizeSquared() > FMath::Square(MaxSpeed);
	// Above the limit, for instance after a launch, the character brakes even while accelerating,
	// so that the excess fades instead of being cut off.
	if (bZeroAcceleration || bVelocityOverMax)
	{
		const FVector OldVelocity = Velocity;
		ApplyVelocityBraking(DeltaTime, bUseSeparateBrakingFriction ? BrakingFriction : Friction, BrakingDeceleration);
		// Braking down from over the limit stops at the limit while still accelerating that way.
		if (bVelocityOverMax && Velocity.SizeSquared() < FMath::Square(MaxSpeed) && (Acceleration | OldVelocity) > 0.0f)
		{
			Velocity = OldVelocity.GetSafeNormal() * MaxSpeed;
		}
	}
	else
	{
		// Friction turns the velocity towards the acceleration.
		const FVector AccelerationDirection = Acceleration.GetSafeNormal();
		const float Speed = Velocity.Size();
		// With a friction of 8 and a step of 0.05 s the velocity closes 0.4 of the gap; the cap at
		// 1 keeps it from overshooting the new direction.
		Velocity = Velocity - (Velocity - AccelerationDirection * Speed) * FMath::Min(DeltaTime * Friction, 1.0f);
	}
	if (bFluid)
	{
		Velocity = Velocity * (1.0f - FMath::Min(Friction * DeltaTime, 1.0f));
	}
	if (!bZeroAcceleration)
	{
		// A velocity still over the limit sets the ceiling for this step: acceleration may bend it
		// but not make it faster.
		const float NewMaxSpeed = Velocity.SizeSquared() > FMath::Square(MaxSpeed) ? Velocity.Size() : MaxSpeed;
		Velocity = (Velocity + Acceleration * DeltaTime).GetClampedToMaxSize(NewMaxSpeed);
	}
}

void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
	if (Velocity.IsZero() || DeltaTime < MinTickTime)
	{
		return;
	}
	Friction = FMath::Max(0.0f, Friction * FMath::Max(0.0f, BrakingFrictionFactor));
	BrakingDeceleration = FMath::Max(0.0f, BrakingDeceleration);
	const bool bZeroFriction = Friction == 0.0f;
	const bool bZeroBraking = BrakingDeceleration == 0.0f;
	if (bZeroFriction && bZeroBraking)
	{
		return;
	}
	const FVector OldVelocity = Velocity;
	const FVector ReverseAcceleration = bZeroBraking ? FVector::ZeroVector : -BrakingDeceleration * Velocity.GetSafeNormal();
	float RemainingTime = DeltaTime;
	while (RemainingTime >= MinTickTime)
	{
		// Sub-steps keep strong friction stable.
		const float Step = (RemainingTime > BrakingSubStepTime && !bZeroFriction) ? FMath::Min(BrakingSubStepTime, RemainingTime * 0.5f) : RemainingTime;
		RemainingTime -= Step;
		Velocity = Velocity + (-Friction * Velocity + ReverseAcceleration) * Step;
		// Pointing against the old velocity means the braking went past standstill; stopping here
		// keeps it from driving the character backwards.
		if ((Velocity | OldVelocity) <= 0.0f)
		{
			Velocity = FVector::ZeroVector;
			return;
		}
	}
	// Friction alone shrinks the velocity without ever quite reaching zero, so a small rest is cut
	// off. With a braking deceleration the cut comes earlier, at a speed of 10.
	if (Velocity.SizeSquared() <= KINDA_SMALL_NUMBER || (!bZeroBraking && Velocity.SizeSquared() <= FMath::Square(BrakeToStopVelocity)))
	{
		Velocity = FVector::ZeroVector;
	}
}

bool UCharacterMovementComponent::SafeMove(const FVector& Delta, FHitResult& OutHit)
{
	const FQuat Rotation = UpdatedComponent->GetComponentQuat();
	UpdatedComponent->MoveComponent(Delta, Rotation, true, &OutHit);
	// A sweep that starts inside something gets nowhere. The capsule is pushed out along the
	// normal without a sweep and the move is tried once more, so OutHit then describes the second
	// try.
	if (OutHit.bStartPenetrating)
	{
		UpdatedComponent->MoveComponent(OutHit.Normal * (OutHit.PenetrationDepth + PenetrationPushOut), Rotation, false);
		UpdatedComponent->MoveComponent(Delta, Rotation, true, &OutHit);
	}
	// True means blocked, not moved; OutHit.Time is the share of Delta covered before the hit.
	return OutHit.bBlockingHit;
}

void UCharacterMovementComponent::FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const
{
	OutFloorResult.Clear();
	const UCapsuleComponent* Capsule = CharacterOwner ? CharacterOwner->GetCapsuleComponent() : nullptr;
	const UWorld* World = GetWorld();
	if (!Capsule || !World)
	{
		return;
	}
	float Radius = 0.0f, HalfHeight = 0.0f;
	Capsule->GetScaledCapsuleSize(Radius, HalfHeight);
	// Reaching down by a full step as well as the hover height lets a character walk down a step
	// without starting to fall.
	const float SweepDistance = MaxStepHeight + MaxFloorDist;
	FCollisionQueryParams Params(TEXT("CharacterFloor"), false, CharacterOwner);
	const FCollisionResponseParams Responses(Capsule->GetCollisionResponseToChannels());
	const ECollisionChannel Channel = Capsule->GetCollisionObjectType();
	const FVector End = CapsuleLocation - FVector(0.0f, 0.0f, SweepDistance);
	FHitResult Hit;
	const FCollisionShape Shape = FCollisionShape::MakeCapsule(Radius * FloorSweepRadiusScale, HalfHeight);
	if (World->SweepSingleByChannel(Hit, CapsuleLocation, End, FQuat::Identity, Channel, Shape, Params, Responses) && !Hit.bStartPenetrating
		&& IsWalkable(Hit))
	{
		OutFloorResult.bBlockingHit = true;
		OutFloorResult.bWalkableFloor = true;
		// Time is a share of the sweep: with a MaxStepHeight of 45 the sweep is 47.4 long, and a
		// hit at 0.05 means a floor 2.37 below.
		OutFloorResult.FloorDist = Hit.Time * SweepDistance;
		OutFloorResult.HitResult = Hit;
		return;
	}
	// On an edge the capsule meets the corner at a slant: the floor straight below decides.
	FHitResult LineHit;
	const FVector Bottom = CapsuleLocation - FVector(0.0f, 0.0f, HalfHeight);
	if (World->LineTraceSingleByChannel(LineHit, CapsuleLocation, Bottom - FVector(0.0f, 0.0f, SweepDistance), Channel, Params, Responses)
		&& IsWalkable(LineHit))
	{
		OutFloorResult.bBlockingHit = true;
		OutFloorResult.bWalkableFloor = true;
		// The line starts at the capsule's centre, so the half height comes off: a hit at 90.1
		// with a half height of 88 leaves 2.1.
		OutFloorResult.FloorDist = FMath::Max(0.0f, LineHit.Distance - HalfHeight);
		OutFloorResult.HitResult = LineHit;
		return;
	}
	// A surface too steep to walk on is still reported, but with bWalkableFloor left false, so
	// walking does not accept it.
	if (Hit.bBlockingHit)
	{
		OutFloorResult.bBlockingHit = true;
		OutFloorResult.FloorDist = Hit.Time * SweepDistance;
		OutFloorResult.HitResult = Hit;
	}
}

FVector UCharacterMovementComponent::SlideNormal(const FHitResult& Hit) const
{
	FVector Normal = Hit.Normal;
	// On the ground, what cannot be walked on is a wall: it never pushes the character up or down.
	if (IsMovingOnGround() && !IsWalkable(Hit))
	{
		const FVector Flat = FVector(Normal.X, Normal.Y, 0.0f).GetSafeNormal();
		// A surface facing straight up or down has no flat part, and then its own normal has to
		// serve.
		Normal = Flat.IsZero() ? Normal : Flat;
	}
	return Normal;
}

void UCharacterMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FHitResult& Hit)
{
	const FVector Normal = SlideNormal(Hit);
	// Taking out the part that runs into the surface leaves the part along it. Time is the share
	// still to be travelled; callers that have already scaled Delta pass 1.
	const FVector SlideDelta = FVector::VectorPlaneProject(Delta, Normal) * Time;
	// A slide that would not go forward is given up, so the character does not jitter back and
	// forth in a corner.
	if ((SlideDelta | Delta) <= 0.0f)
	{
		return;
	}
	FHitResult SecondHit;
	if (!SafeMove(SlideDelta, SecondHit) || SecondHit.Time >= 1.0f)
	{
		return;
	}
	// Between two surfaces the move follows their crease.
	const FVector SecondNormal = SlideNormal(SecondHit);
	const FVector Crease = (Normal ^ SecondNormal).GetSafeNormal();
	const FVector Remaining = SlideDelta * (1.0f - SecondHit.Time);
	// Parallel surfaces have a zero cross product and no crease; the move then follows the second
	// surface alone.
	const FVector CreaseDelta = Crease.IsZero() ? FVector::VectorPlaneProject(Remaining, SecondNormal) : Crease * (Remaining | Crease);
	if ((CreaseDelta | Delta) > 0.0f)
	{
		FHitResult ThirdHit;
		SafeMove(CreaseDelta, ThirdHit);
	}
}

// Tries the blocked move as up, forward and down, with real sweeps of the capsule, and puts it
// back if the result is no valid step. On false the location is unchanged and the caller may slide
// instead.
bool UCharacterMovementComponent::StepUp(const FVector& Delta, const FHitResult& Hit)
{
	const UCapsuleComponent* Capsule = CharacterOwner->GetCapsuleComponent();
	const FVector StartLocation = UpdatedComponent->GetComponentLocation();
	const float Bottom = StartLocation.Z - Capsule->GetScaledCapsuleHalfHeight();
	const float FloorDist = CurrentFloor.IsWalkableFloor() ? CurrentFloor.FloorDist : 0.0f;
	if (Hit.ImpactPoint.Z - Bottom > MaxStepHeight || Delta.IsNearlyZero())
	{
		return false;
	}
	const float StepHeight = MaxStepHeight + FloorDist;
	FHitResult UpHit, ForwardHit, DownHit;
	SafeMove(FVector(0.0f, 0.0f, StepHeight), UpHit);
	// A low ceiling can cut the rise short, so the way down is measured from the height really
	// gained: raised by 20, the capsule goes down by 22.4 at most.
	const float Raised = UpdatedComponent->GetComponentLocation().Z - StartLocation.Z;
	SafeMove(Delta, ForwardHit);
	const FVector AfterForward = UpdatedComponent->GetComponentLocation();
	// Without progress along the move the capsule has merely gone up and down in front of a wall.
	const bool bMovedForward = (FVector(AfterForward.X - StartLocation.X, AfterForward.Y - StartLocation.Y, 0.0f) | Delta) > KINDA_SMALL_NUMBER;
	SafeMove(FVector(0.0f, 0.0f, -(Raised + MaxFloorDist)), DownHit);
	// The step counts only when it lands the character on a walkable floor no higher than the step height.
	const float Climbed = UpdatedComponent->GetComponentLocation().Z - StartLocation.Z;
	if (!bMovedForward || !DownHit.bBlockingHit || !IsWalkable(DownHit) || Climbed > MaxStepHeight
		|| DownHit.ImpactPoint.Z - Bottom > MaxStepHeight)
	{
		UpdatedComponent->SetWorldLocation(StartLocation);
		return false;
	}
	return true;
}

void UCharacterMovementComponent::MoveAlongFloor(const FVector& InDelta)
{
	// Along a walkable floor the move follows its slope.
	FVector Delta(InDelta.X, InDelta.Y, 0.0f);
	const FHitResult& FloorHit = CurrentFloor.HitResult;
	if (CurrentFloor.IsWalkableFloor() && FloorHit.ImpactNormal.Z > KINDA_SMALL_NUMBER)
	{
		// Chosen so that the move lies in the floor's plane: on a 45 degree rise towards X, with a
		// normal of about (-0.71, 0, 0.71), an X of 10 gives a Z of 10. The horizontal part is
		// kept, so slopes do not change the ground speed.
		Delta.Z = -(FloorHit.ImpactNormal.X * Delta.X + FloorHit.ImpactNormal.Y * Delta.Y) / FloorHit.ImpactNormal.Z;
	}
	FHitResult Hit;
	if (!SafeMove(Delta, Hit))
	{
		return;
	}
	FVector Remaining = Delta * (1.0f - Hit.Time);
	if (IsWalkable(Hit) && Hit.Time > 0.0f)
	{
		// Onto a ramp: the rest of the move follows it.
		const FVector Flat(Remaining.X, Remaining.Y, 0.0f);
		Remaining = Flat;
		Remaining.Z = -(Hit.ImpactNormal.X * Flat.X + Hit.ImpactNormal.Y * Flat.Y) / Hit.ImpactNormal.Z;
		if (!SafeMove(Remaining, Hit))
		{
			return;
		}
		Remaining = Remaining * (1.0f - Hit.Time);
	}
	// A step is tried before a slide, because a slide treats the obstacle as a wall and would turn
	// the character aside at a low kerb.
	if (Hit.bBlockingHit && !StepUp(FVector(Remaining.X, Remaining.Y, 0.0f), Hit))
	{
		SlideAlongSurface(Remaining, 1.0f, Hit);
	}
}

void UCharacterMovementComponent::SnapToFloor()
{
	if (!CurrentFloor.IsWalkableFloor() || (CurrentFloor.FloorDist >= MinFloorDist && CurrentFloor.FloorDist <= MaxFloorDist))
	{
		return;
	}
	FHitResult Hit;
	// A floor 5 below moves the capsule down by 2.85, and one 1 below moves it up by 1.15. The
	// sweep stops it at anything in the way.
	SafeMove(FVector(0.0f, 0.0f, TargetFloorDist - CurrentFloor.FloorDist), Hit);
	// The stored distance is out of date after the move.
	FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
}

void UCharacterMovementComponent::PhysWalking(float DeltaTime)
{
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();
	// The floor is unknown on the first step after a change of mode; with none below, the whole
	// step is spent falling so that its time is not lost.
	if (!CurrentFloor.IsWalkableFloor())
	{
		FindFloor(OldLocation, CurrentFloor);
		if (!CurrentFloor.IsWalkableFloor())
		{
			SetMovementMode(MOVE_Falling);
			PhysFalling(DeltaTime);
			return;
		}
	}
	CalcVelocity(DeltaTime, GroundFriction, false, BrakingDecelerationWalking);
	Velocity.Z = 0.0f;
	MoveAlongFloor(Velocity * DeltaTime);
	FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
	if (!CurrentFloor.IsWalkableFloor())
	{
		// Where walking off is not allowed the step is undone and the character stands still, with
		// the floor found again for the old place.
		if (!bCanWalkOffLedges)
		{
			UpdatedComponent->SetWorldLocation(OldLocation);
			Velocity = FVector::ZeroVector;
			FindFloor(OldLocation, CurrentFloor);
			return;
		}
		SetMovementMode(MOVE_Falling);
		return;
	}
	SnapToFloor();
	// What blocked the move also took its speed.
	const FVector Moved = UpdatedComponent->GetComponentLocation() - OldLocation;
	// A move of 30 in 0.05 s, blocked after 10, leaves a speed of 200 instead of 600. Height is
	// left out, so slopes and SnapToFloor add no vertical speed.
	Velocity = FVector(Moved.X, Moved.Y, 0.0f) / DeltaTime;
}

void UCharacterMovementComponent::PhysFalling(float DeltaTime)
{
	const FVector OldVelocity = Velocity;
	// Air control steers only across the ground.
	const FVector FullAcceleration = Acceleration;
	Acceleration = FVector(Acceleration.X, Acceleration.Y, 0.0f) * AirControl;
	// With the vertical part out of the way, friction, braking and the speed limit act only across
	// the ground and do not slow the fall.
	Velocity.Z = 0.0f;
	CalcVelocity(DeltaTime, FallingLateralFriction, false, BrakingDecelerationFalling);
	// Put back because later steps and PhysicsRotation need the acceleration without air control
	// applied.
	Acceleration = FullAcceleration;
	Velocity.Z = OldVelocity.Z + GetGravityZ() * DeltaTime;
	// The mean of old and new velocity gives the right drop under constant gravity for any step
	// length: from rest at -980, a step of 0.05 s reaches -49 and falls 1.225.
	const FVector Delta = (OldVelocity + Velocity) * 0.5f * DeltaTime;
	FHitResult Hit;
	if (!SafeMove(Delta, Hit))
	{
		return;
	}
	const UCapsuleComponent* Capsule = CharacterOwner->GetCapsuleComponent();
	const float LowerHemisphereZ = UpdatedComponent->GetComponentLocation().Z - Capsule->GetScaledCapsuleHalfHeight() + Capsule->GetScaledCapsuleRadius();
	// Landing takes a walkable surface touched by the lower rounded end while not rising. A ledge
	// that meets the capsule's side is slid along instead.
	if (IsWalkable(Hit) && Hit.ImpactPoint.Z <= LowerHemisphereZ + KINDA_SMALL_NUMBER && Velocity.Z <= 0.0f)
	{
		Land();
		return;
	}
	// The speed into the surface is lost, so bumping against a ceiling ends the rise.
	Velocity = FVector::VectorPlaneProject(Velocity, Hit.Normal);
	SlideAlongSurface(Delta * (1.0f - Hit.Time), 1.0f, Hit);
}

void UCharacterMovementComponent::Land()
{
	Velocity.Z = 0.0f;
	CharacterOwner->JumpCurrentCount = 0;
	SetMovementMode(MOVE_Walking);
	// Finding the floor and settling the height right away lets the next walking step start from a
	// known floor.
	FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
	SnapToFloor();
}

void UCharacterMovementComponent::PhysFlying(float DeltaTime)
{
	// Without friction the velocity is not turned towards the acceleration; only the acceleration
	// itself bends the flight.
	CalcVelocity(DeltaTime, 0.0f, false, BrakingDecelerationFlying);
	const FVector Delta = Velocity * DeltaTime;
	FHitResult Hit;
	if (SafeMove(Delta, Hit))
	{
		Velocity = FVector::VectorPlaneProject(Velocity, Hit.Normal);
		SlideAlongSurface(Delta * (1.0f - Hit.Time), 1.0f, Hit);
	}
}

void UCharacterMovementComponent::PhysicsRotation(float DeltaTime)
{
	if (!bOrientRotationToMovement && !bUseControllerDesiredRotation)
	{
		return;
	}
	const FRotator Current = UpdatedComponent->GetComponentRotation();
	FRotator Desired = Current;
	if (bOrientRotationToMovement)
	{
		// Without acceleration the facing stays as it is; a zero vector has no direction and would
		// turn the character to a yaw of 0.
		if (Acceleration.SizeSquared2D() < KINDA_SMALL_NUMBER)
		{
			return;
		}
		Desired = FRotator(0.0f, Acceleration.Rotation().Yaw, 0.0f);
	}
	else if (const AController* Controller = CharacterOwner->GetController())
	{
		Desired = FRotator(0.0f, Controller->GetControlRotation().Yaw, 0.0f);
	}
	// A yaw rate of 360 degrees per second allows a turn of 18 degrees in 0.05 s. Pitch and roll
	// return to zero at rates of their own.
	const FRotator Rate = RotationRate * DeltaTime;
	const FRotator NewRotation(FixedTurn(Current.Pitch, Desired.Pitch, Rate.Pitch), FixedTurn(Current.Yaw, Desired.Yaw, Rate.Yaw),
		FixedTurn(Current.Roll, Desired.Roll, Rate.Roll));
	UpdatedComponent->MoveComponent(FVector::ZeroVector, NewRotation, false);
}
