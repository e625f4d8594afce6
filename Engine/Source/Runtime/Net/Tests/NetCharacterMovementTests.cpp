#include <gtest/gtest.h>

#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "NetDriverTestTypes.h"
#include "NetTestMapFolder.h"
#include "Tests/InProcessNetSession.h"

namespace
{
// Two players on a floor; the second one's character is put a little aside, so that they do not bump.
class NetCharacterMovement : public FNetTestMapFolder
{
protected:
	void SetUp() override
	{
		FNetTestMapFolder::SetUp();
		const FString Field = WriteMap(TEXT("Field"),
			FString::Printf(TEXT("[Actor]\nClass=%s\nName=Floor\n\n[Actor]\nClass=/Script/Engine.PlayerStart\nName=Start\nLocation=(X=0,Y=0,Z=100)\n"),
				*ANetDriverTestFloor::StaticClass()->GetPathName()));
		Session = MakeUnique<FInProcessNetSession>(ANetDriverCharacterGameMode::StaticClass(), FInProcessNetServerSetup{ .Map = Field });
		Session->AddClient();
		Session->AddClient();
		ASSERT_NE(ServerCharacter(1), nullptr);
		ServerCharacter(1)->SetActorLocation(FVector(0.0f, 1000.0f, 100.0f));
		Session->Run(30);
	}

	void TearDown() override
	{
		Session.Reset();
		FNetTestMapFolder::TearDown();
	}

	ACharacter* ServerCharacter(int32 Client) const
	{
		APlayerController* Controller = Session->ServerControllerOf(Client);
		return Controller ? Cast<ACharacter>(Controller->GetPawn()) : nullptr;
	}

	// On a client, its own character or the one of the other player it watches.
	ACharacter* ClientCharacter(int32 Client, ENetRole Role) const
	{
		for (ACharacter* Character : FInProcessNetSession::Find<ACharacter>(Session->ClientWorlds[Client]))
		{
			if (Character->GetLocalRole() == Role)
			{
				return Character;
			}
		}
		return nullptr;
	}

	void Walk(ACharacter* Character, int32 Frames, const FVector& Direction = FVector(1.0f, 0.0f, 0.0f))
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Character->AddMovementInput(Direction);
			Session->Run(1);
		}
	}

	TUniquePtr<FInProcessNetSession> Session;
};
}

TEST_F(NetCharacterMovement, TheOwnerMovesAtOnceAndTheServerAndTheOtherClientFollow)
{
	ACharacter* Server = ServerCharacter(0);
	ACharacter* Owner = ClientCharacter(0, ROLE_AutonomousProxy);
	ACharacter* Watched = ClientCharacter(1, ROLE_SimulatedProxy);
	ASSERT_NE(Owner, nullptr);
	ASSERT_NE(Watched, nullptr);
	const FVector Start = Server->GetActorLocation();
	EXPECT_LT(FVector::Dist(Owner->GetActorLocation(), Start), 1.0f);

	Walk(Owner, 1);
	EXPECT_GT(Owner->GetActorLocation().X, Start.X);
	EXPECT_EQ(Server->GetActorLocation().X, Start.X);

	Walk(Owner, 44);
	EXPECT_GT(Owner->GetActorLocation().X - Start.X, 300.0f);
	// Answered as it goes: only the moves still on their way wait.
	EXPECT_LE(Owner->GetCharacterMovement()->GetNumPendingMoves(), 3);
	Session->Run(30);
	EXPECT_LT(FVector::Dist(Owner->GetActorLocation(), Server->GetActorLocation()), 0.5f);
	EXPECT_LT(FVector::Dist(Watched->GetActorLocation(), Server->GetActorLocation()), 0.5f);
	EXPECT_NEAR(Server->GetActorLocation().Z, Start.Z, 1.0f);
}

TEST_F(NetCharacterMovement, TheServerPutsTheOwnerBackWhereItSaysTheCharacterIs)
{
	ACharacter* Server = ServerCharacter(0);
	ACharacter* Owner = ClientCharacter(0, ROLE_AutonomousProxy);
	ASSERT_NE(Owner, nullptr);

	// The server moves the character: the owner is corrected, and walks on from there.
	Server->SetActorLocation(Server->GetActorLocation() + FVector(0.0f, 500.0f, 0.0f));
	Session->Run(5);
	EXPECT_LT(FVector::Dist(Owner->GetActorLocation(), Server->GetActorLocation()), 0.5f);
	Walk(Owner, 20, FVector(0.0f, 1.0f, 0.0f));
	Session->Run(30);
	EXPECT_LT(FVector::Dist(Owner->GetActorLocation(), Server->GetActorLocation()), 0.5f);
	EXPECT_GT(Server->GetActorLocation().Y, 600.0f);

	// A client that puts its own character elsewhere is put back.
	const FVector Truth = Server->GetActorLocation();
	Owner->SetActorLocation(Truth + FVector(2000.0f, 0.0f, 0.0f));
	Session->Run(5);
	EXPECT_LT(FVector::Dist(Owner->GetActorLocation(), Truth), 0.5f);
	EXPECT_LT(FVector::Dist(Server->GetActorLocation(), Truth), 0.5f);
}

TEST_F(NetCharacterMovement, TheServerMakesLateAndOverlongMovesNoLongerThanAllowed)
{
	ACharacter* Server = ServerCharacter(0);
	UCharacterMovementComponent* Movement = Server->GetCharacterMovement();
	// The owner's own moves stop here, so that only these reach the server.
	Session->Clients[0]->Shutdown();
	const FVector Start = Server->GetActorLocation();
	const FVector Accel(Movement->MaxAcceleration, 0.0f, 0.0f);
	const uint8 Walking = uint8(MOVE_Walking);

	// A move said to have lasted far longer than a frame is made as a move of the longest allowed time.
	Movement->ServerMove_Implementation(1000.0f, Accel, Start, Server->GetActorRotation(), FRotator::ZeroRotator, false, Walking);
	const float Moved = Server->GetActorLocation().X - Start.X;
	EXPECT_GT(Moved, 0.0f);
	EXPECT_LE(Moved, Movement->MaxWalkSpeed * Movement->MaxMoveDeltaTime + 0.01f);

	// A move older than one already made, or with a non-finite value, changes nothing.
	const FVector After = Server->GetActorLocation();
	Movement->ServerMove_Implementation(999.0f, Accel, After, Server->GetActorRotation(), FRotator::ZeroRotator, false, Walking);
	Movement->ServerMove_Implementation(1001.0f, FVector(NAN, 0.0f, 0.0f), After, Server->GetActorRotation(), FRotator::ZeroRotator, false,
		Walking);
	EXPECT_EQ(Server->GetActorLocation(), After);
}

TEST_F(NetCharacterMovement, AWatchedCharacterGlidesBetweenRareUpdatesAndJumpsOnlyFar)
{
	ACharacter* Server = ServerCharacter(0);
	ACharacter* Owner = ClientCharacter(0, ROLE_AutonomousProxy);
	ACharacter* Watched = ClientCharacter(1, ROLE_SimulatedProxy);
	ASSERT_NE(Owner, nullptr);
	ASSERT_NE(Watched, nullptr);
	Server->NetUpdateFrequency = 5.0f;
	Walk(Owner, 30);

	// At full speed an update carries 120 cm; the watched copy moves on nearly every frame and never by much.
	float LargestStep = 0.0f;
	int32 StillFrames = 0;
	constexpr int32 Frames = 30;
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		const FVector Before = Watched->GetActorLocation();
		Walk(Owner, 1);
		const float Step = FVector::Dist(Before, Watched->GetActorLocation());
		LargestStep = FMath::Max(LargestStep, Step);
		StillFrames += Step < 1.0f ? 1 : 0;
	}
	EXPECT_LT(LargestStep, 60.0f);
	EXPECT_LT(StillFrames, Frames / 4);

	Session->Run(30);
	const FVector Far = Server->GetActorLocation() + FVector(0.0f, 2000.0f, 0.0f);
	Server->SetActorLocation(Far);
	Server->ForceNetUpdate();
	Session->Run(2);
	EXPECT_LT(FVector::Dist(Watched->GetActorLocation(), Far), 50.0f);
}

TEST_F(NetCharacterMovement, TheOwnerAndTheServerAgreeAfterWalkingUnderLossReorderingAndLatency)
{
	Session->Network.Conditions.LossRate = 0.2f;
	Session->Network.Conditions.ReorderRate = 0.2f;
	Session->Network.Conditions.Latency = 0.05;
	ACharacter* Server = ServerCharacter(0);
	ACharacter* Owner = ClientCharacter(0, ROLE_AutonomousProxy);
	ACharacter* Watched = ClientCharacter(1, ROLE_SimulatedProxy);
	ASSERT_NE(Owner, nullptr);
	ASSERT_NE(Watched, nullptr);
	const FVector Start = Server->GetActorLocation();
	Walk(Owner, 30);
	Walk(Owner, 30, FVector(0.0f, 1.0f, 0.0f));
	Owner->Jump();
	Session->Run(90);

	EXPECT_GT(FVector::Dist2D(Server->GetActorLocation(), Start), 400.0f);
	EXPECT_LT(FVector::Dist(Owner->GetActorLocation(), Server->GetActorLocation()), 0.5f);
	EXPECT_LT(FVector::Dist(Watched->GetActorLocation(), Server->GetActorLocation()), 0.5f);
	EXPECT_TRUE(Server->GetCharacterMovement()->IsMovingOnGround());
}
