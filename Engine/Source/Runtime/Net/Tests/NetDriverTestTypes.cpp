/*
 * Actors, a component and game modes that the net driver tests spawn and then question. Net
 * functions append a line to Calls and notifies append one to Notes, so a test compares a whole
 * list and sees missing, repeated and misordered calls alike. The GetLifetimeReplicatedProps
 * overrides decide which properties are sent and to whom.
 */
#include "NetDriverTestTypes.h"

#include "Components/BoxComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/CollisionProfile.h"
#include "GameFramework/Character.h"
#include "Net/UnrealNetwork.h"

void UNetDriverTestGauge::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(UNetDriverTestGauge, Charge);
}

// Changes a replicated value besides logging, so the effect of the call can be seen on other
// clients too.
void UNetDriverTestGauge::ServerCharge_Implementation(int32 Amount)
{
	Charge += Amount;
	Calls.Add(FString::Printf(TEXT("ServerCharge %d"), Amount));
}

void UNetDriverTestGauge::MulticastSpark_Implementation(int32 Amount)
{
	Calls.Add(FString::Printf(TEXT("Spark %d"), Amount));
}

ANetDriverTestActor::ANetDriverTestActor()
{
	bReplicates = true;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	// The fixed subobject name gives the component the same name under each copy of the actor, and
	// tests expect it in logged names as ".Gauge". Its Charge reaches clients because the
	// component itself is set to replicate.
	Gauge = CreateDefaultSubobject<UNetDriverTestGauge>(TEXT("Gauge"));
	Gauge->SetIsReplicated(true);
}

// Keeps what was known at this moment. A copy that began play before its first state arrived would
// record the default Health of 100 instead of the server's value.
void ANetDriverTestActor::BeginPlay()
{
	Super::BeginPlay();
	bBegunPlay = true;
	HealthAtBeginPlay = Health;
	LabelAtBeginPlay = Label;
}

void ANetDriverTestActor::ServerAdd_Implementation(int32 Amount)
{
	Health += Amount;
	Calls.Add(FString::Printf(TEXT("ServerAdd %d"), Amount));
}

void ANetDriverTestActor::MulticastPing_Implementation(const FString& Text)
{
	Calls.Add(TEXT("Ping ") + Text);
}

void ANetDriverTestActor::MulticastBlink_Implementation(int32 Count)
{
	Calls.Add(FString::Printf(TEXT("Blink %d"), Count));
}

void ANetDriverTestActor::ClientTell_Implementation(int32 Value)
{
	Calls.Add(FString::Printf(TEXT("ClientTell %d"), Value));
}

void ANetDriverTestActor::ServerPoint_Implementation(AActor* Target)
{
	Calls.Add(TEXT("ServerPoint ") + (Target ? Target->GetName() : FString(TEXT("null"))));
}

void ANetDriverTestActor::ServerPointComponent_Implementation(UActorComponent* Target)
{
	Calls.Add(TEXT("ServerPointComponent ") + (Target ? Target->GetOwner()->GetName() + TEXT(".") + Target->GetName() : FString(TEXT("null"))));
}

void ANetDriverTestActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ANetDriverTestActor, Health);
	DOREPLIFETIME(ANetDriverTestActor, Label);
	// Clients that do not own the actor keep the default of 0.
	DOREPLIFETIME_CONDITION(ANetDriverTestActor, OwnerSecret, COND_OwnerOnly);
}

ANetDriverTestPawn::ANetDriverTestPawn()
{
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	SetReplicateMovement(true);
}

ANetDriverTestGameMode::ANetDriverTestGameMode()
{
	DefaultPawnClass = ANetDriverTestPawn::StaticClass();
}

void ANetDriverTestGameMode::Logout(AController* Exiting)
{
	Super::Logout(Exiting);
	++Logouts;
}

ANetDriverCharacterGameMode::ANetDriverCharacterGameMode()
{
	DefaultPawnClass = ACharacter::StaticClass();
}

// The box is 50 in half height and centred at -50, so it spans -100 to 0 and its top lies at the
// actor's origin. It hangs under a plain scene root because an offset on the root itself would
// move the actor instead.
ANetDriverTestFloor::ANetDriverTestFloor()
{
	UBoxComponent* Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
	Box->InitBoxExtent(FVector(5000.0f, 5000.0f, 50.0f));
	Box->SetRelativeLocation(FVector(0.0f, 0.0f, -50.0f));
	Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
	Box->SetupAttachment(GetRootComponent());
}

ANetDriverStateActor::ANetDriverStateActor()
{
	bReplicates = true;
	SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
}

// Logs Tag as well as Score: "Score 1->2 two" can come out only if Tag, registered after Score,
// was already applied when the notify ran.
void ANetDriverStateActor::OnRep_Score(int32 OldScore)
{
	Notes.Add(FString::Printf(TEXT("Score %d->%d %s"), OldScore, Score, *Tag));
}

void ANetDriverStateActor::OnRep_Partner()
{
	Notes.Add(TEXT("Partner ") + (Partner ? Partner->Label : FString(TEXT("null"))));
}

void ANetDriverStateActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(ANetDriverStateActor, Score);
	DOREPLIFETIME(ANetDriverStateActor, Tag);
	DOREPLIFETIME_CONDITION(ANetDriverStateActor, ForOthers, COND_SkipOwner);
	// Sent with the first state alone: a later change from 5 to 6 leaves connected clients at 5,
	// while a late joiner starts with 6.
	DOREPLIFETIME_CONDITION(ANetDriverStateActor, AtStart, COND_InitialOnly);
	DOREPLIFETIME(ANetDriverStateActor, Entries);
	DOREPLIFETIME(ANetDriverStateActor, List);
	DOREPLIFETIME(ANetDriverStateActor, Partner);
	DOREPLIFETIME(ANetDriverStateActor, PartnerGauge);
}
