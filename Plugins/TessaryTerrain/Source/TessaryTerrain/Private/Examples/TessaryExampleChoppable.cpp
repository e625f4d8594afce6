/*
 * Counts hits on a tree or rock and plays a wobble or a fall on each machine. Chop works only with
 * authority: it raises HitsTaken and, once the object is felled, starts the timer that destroys
 * it. Clients receive the count and the fall direction by replication and enter the same
 * StartVisuals, which resets a clock and turns Tick on. Only the mesh moves, relative to Root, so
 * the actor itself stays in place.
 */
#include "Examples/TessaryExampleChoppable.h"

#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Net/UnrealNetwork.h"
#include "TessaryTerrain.h"
#include "TimerManager.h"

namespace
{
	// A tree tips to 86 degrees over 1.3 s, accelerating, and sinks from 1.5 s on until it is destroyed.
	constexpr float TreeFallAngle = 86.0f;
	// This is 1.3 squared, so AnimateFall can compare it with the squared time.
	constexpr float TreeFallSecondsSquared = 1.69f;
	constexpr float TreeSinkStart = 1.5f;
	constexpr float TreeSinkSpeed = 220.0f;
	constexpr float TreeLifetime = 2.4f;

	// A rock sinks by 160 and shrinks to 0.65 over 1.4 s.
	constexpr float RockSinkSeconds = 1.4f;
	constexpr float RockSinkDepth = 160.0f;
	constexpr float RockShrink = 0.35f;
	constexpr float RockLifetime = 1.6f;

	// A hit that does not fell rocks the object in a quickly fading wobble.
	constexpr float ShakeAngle = 3.5f;
	constexpr float ShakeFrequency = 32.0f;
	constexpr float ShakeDamping = 7.0f;
	// By then the damping is exp(-4.9), which leaves under 0.03 of the 3.5 degrees, so the snap
	// back to rest does not show.
	constexpr float ShakeSeconds = 0.7f;

	constexpr float NearlyZero = 1.0e-4f;
}

ATessaryExampleChoppable::ATessaryExampleChoppable()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetRootComponent(Root);
	Mesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Mesh"));
	Mesh->SetupAttachment(Root);
	Mesh->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
	Mesh->SetCollisionResponseToAllChannels(ECR_Block);
	Mesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);

	bReplicates = true;
	// Each machine animates the mesh itself, and a low update rate is enough because Chop forces
	// an update at each hit.
	bReplicateMovement = false;
	NetUpdateFrequency = 2.0f;
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bStartWithTickEnabled = false;
}

void ATessaryExampleChoppable::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ATessaryExampleChoppable, HitsTaken);
	// Notifies run after the received values are written, so OnRep_HitsTaken sees the direction
	// that came with the count.
	DOREPLIFETIME(ATessaryExampleChoppable, FallDirection);
	DOREPLIFETIME(ATessaryExampleChoppable, ScatterMesh);
}

void ATessaryExampleChoppable::BeginPlay()
{
	Super::BeginPlay();
	// A client whose mesh reference never replicates (none was taken) gets no notify, so the constructor's pawn
	// blocking would stay.
	ApplyPawnResponse();
}

bool ATessaryExampleChoppable::ShouldStayActor_Implementation() const
{
	return HitsTaken > 0;
}

void ATessaryExampleChoppable::OnTessaryScatterSpawned_Implementation(ATessaryTerrain* Terrain, FIntVector ScatterKey)
{
	if (bUseScatterMesh && Terrain)
	{
		if (UStaticMesh* RuleMesh = Terrain->GetScatterMesh(ScatterKey.Z))
		{
			// Setting the replicated property as well as the component lets clients show the same
			// mesh.
			ScatterMesh = RuleMesh;
			Mesh->SetStaticMesh(RuleMesh);
		}
	}
	ApplyPawnResponse();
}

void ATessaryExampleChoppable::OnRep_ScatterMesh()
{
	if (ScatterMesh)
	{
		Mesh->SetStaticMesh(ScatterMesh);
	}
	ApplyPawnResponse();
}

void ATessaryExampleChoppable::ApplyPawnResponse()
{
	Mesh->SetCollisionResponseToChannel(ECC_Pawn, bBlocksPlayers ? ECR_Block : ECR_Ignore);
}

// Returns true only for the hit that fells; a refused hit and one that leaves the object standing
// both give false.
bool ATessaryExampleChoppable::Chop(AActor* ByWhom)
{
	if (!HasAuthority() || IsFelled())
	{
		return false;
	}
	++HitsTaken;
	if (ByWhom)
	{
		FVector Away = GetActorLocation() - ByWhom->GetActorLocation();
		Away.Z = 0.0f;
		// Someone at (0, 0) hitting an object at (300, 400) gives (0.6, 0.8). Directly above or
		// below it nothing is left to normalize, and the forward vector steps in.
		Away = Away.GetSafeNormal2D();
		if (Away.IsNearlyZero(NearlyZero))
		{
			Away = Root ? Root->GetForwardVector() : FVector(1.0f, 0.0f, 0.0f);
		}
		FallDirection = Away;
	}
	// A C++ rep notify does not run on the server, so the visuals are started directly.
	StartVisuals();
	ForceNetUpdate();
	if (!IsFelled())
	{
		return false;
	}
	GetWorldTimerManager().SetTimer(FallTimerHandle, this, &ATessaryExampleChoppable::FinishFelling,
		bFallsOver ? TreeLifetime : RockLifetime, false);
	return true;
}

void ATessaryExampleChoppable::OnRep_HitsTaken()
{
	StartVisuals();
}

void ATessaryExampleChoppable::StartVisuals()
{
	if (HitsTaken == LastHits)
	{
		return;
	}
	// A client that missed hits goes straight to the state of the count it got.
	LastHits = HitsTaken;
	if (HitsTaken < HitsNeeded)
	{
		ShakeTime = 0.0f;
	}
	else
	{
		FallTime = 0.0f;
	}
	SetActorTickEnabled(true);
}

void ATessaryExampleChoppable::FinishFelling()
{
	// Destroying the replicated actor on the server removes it on the clients too.
	Destroy();
}

void ATessaryExampleChoppable::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// A clock below zero is off, and a fall takes precedence over a wobble.
	if (FallTime >= 0.0f)
	{
		FallTime += DeltaSeconds;
		AnimateFall(GetHingeAxis());
	}
	else if (ShakeTime >= 0.0f)
	{
		ShakeTime += DeltaSeconds;
		AnimateShake(GetHingeAxis());
	}
}

FVector ATessaryExampleChoppable::GetHingeAxis() const
{
	// Turning about up x direction tips the top of the mesh towards the fall direction.
	const FVector World = (FVector(0.0f, 0.0f, 1.0f) ^ FallDirection).GetSafeNormal();
	// The mesh rotates relative to Root, so the axis has to be in its space. A fall along X turns
	// about Y.
	const FVector Local = Root ? Root->GetComponentQuat().Inverse().RotateVector(World) : World;
	// A zero fall direction gives no axis, and the quaternion needs one of unit length.
	return Local.IsNearlyZero(NearlyZero) ? FVector(1.0f, 0.0f, 0.0f) : Local;
}

void ATessaryExampleChoppable::AnimateFall(const FVector& Axis)
{
	const float Time = FallTime;
	if (bFallsOver)
	{
		// At 0.65 s the ratio is 0.25 and the angle 21.5 degrees; from 1.3 s on it stays at 86.
		const float Angle = FMath::Min(Time * Time / TreeFallSecondsSquared, 1.0f) * TreeFallAngle;
		Mesh->SetRelativeRotation(FQuat(Axis, FMath::DegreesToRadians(Angle)));
		// Zero until 1.5 s; at 2.0 s the tree is 110 lower.
		Mesh->SetRelativeLocation(FVector(0.0f, 0.0f, -TreeSinkSpeed * FMath::Max(Time - TreeSinkStart, 0.0f)));
		return;
	}
	// Halfway, at 0.7 s, the rock is 80 lower and at 0.825 of its size.
	const float Progress = FMath::Min(Time / RockSinkSeconds, 1.0f);
	const float Scale = 1.0f - RockShrink * Progress;
	Mesh->SetRelativeLocation(FVector(0.0f, 0.0f, -RockSinkDepth * Progress));
	Mesh->SetRelativeScale3D(FVector(Scale, Scale, Scale));
}

void ATessaryExampleChoppable::AnimateShake(const FVector& Axis)
{
	const float Time = ShakeTime;
	const float Angle = ShakeAngle * FMath::Sin(ShakeFrequency * Time) * FMath::Exp(-ShakeDamping * Time);
	Mesh->SetRelativeRotation(FQuat(Axis, FMath::DegreesToRadians(Angle)));
	if (Time > ShakeSeconds)
	{
		// Switches the clock and the tick off until StartVisuals sees another hit.
		ShakeTime = -1.0f;
		Mesh->SetRelativeRotation(FQuat::Identity);
		SetActorTickEnabled(false);
	}
}
