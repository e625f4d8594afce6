/*
 * Plays the example character over an in-process session, one host world and one client world, and
 * checks that what the client's player does takes effect on the host and comes back. The fixture
 * keeps both copies of the same player's character, so a test can act on one and read the other.
 * Input goes in as key events or as direct calls to the server requests. Nothing crosses between
 * the worlds until a test runs frames, so each act is followed by Session.Run or RunUntil before
 * its result is read.
 */
#include "Examples/TessaryExampleCharacter.h"
#include "Examples/TessaryExampleChoppable.h"
#include "ExampleCharacterAccess.h"
#include "ExampleTestTypes.h"
#include "TerrainTestTypes.h"
#include "TessaryTerrainProfile.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/PlayerStart.h"
#include "Tests/InProcessNetSession.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
	// A host with a small terrain on a preset, and one client whose player is an example character.
	class ExampleCharacterNet : public testing::Test
	{
	protected:
		ExampleCharacterNet()
			: Session(AExampleTestGameMode::StaticClass(), MakeSetup())
		{
		}

		void SetUp() override
		{
			// The host's terrain is found before the client joins, since Settled reads Host from
			// its first call on.
			Host = FInProcessNetSession::FindOne<ATerrainTestSmallTerrain>(Session.ServerWorld);
			Session.AddClient();
			ASSERT_TRUE(RunUntil([this]() { return Settled(); }));
			// The thirty frames let builds that only start once the client's character is in the
			// world show up; the second wait then covers those too.
			Session.Run(30);
			ASSERT_TRUE(RunUntil([this]() { return Settled(); }));
			ClientController = Session.ClientWorlds[0]->GetFirstPlayerController();
			ClientCharacter = FInProcessNetSession::FindOne<ATessaryExampleCharacter>(Session.ClientWorlds[0]);
			HostCharacter = Cast<ATessaryExampleCharacter>(Session.ServerControllerOf(0)->GetPawn());
			ASSERT_NE(ClientController, nullptr);
			// The client world has no game instance, whose local player would take the keys.
			ClientController->SetPlayer(NewObject<ULocalPlayer>(ClientController, FName(TEXT("ExampleClientPlayer"))));
			ASSERT_NE(ClientCharacter, nullptr);
			ASSERT_NE(HostCharacter, nullptr);
		}

		// Looked up on each call rather than kept, because Settled already asks while the terrain
		// may not have reached the client yet.
		ATerrainTestSmallTerrain* ClientTerrain() const
		{
			return FInProcessNetSession::FindOne<ATerrainTestSmallTerrain>(Session.ClientWorlds[0]);
		}

		// Worker builds finish in their own time: frames wait a little for them.
		bool RunUntil(const TFunction<bool()>& Done, int32 MaxFrames = 3000)
		{
			// With at least a millisecond of sleep per frame, the default 3000 frames give the
			// workers three seconds or more of real time.
			for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
			{
				if (Done())
				{
					return true;
				}
				Session.Run(1);
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			// The last frame may have met the condition after the check at the top of the loop, so
			// it is asked once more.
			return Done();
		}

		bool Settled() const
		{
			for (const ATessaryTerrain* Terrain : { static_cast<const ATessaryTerrain*>(Host), static_cast<const ATessaryTerrain*>(ClientTerrain()) })
			{
				if (!Terrain || !Terrain->IsWorldReady() || Terrain->PendingBuilds.Num() > 0)
				{
					return false;
				}
			}
			return true;
		}

		void ClientTap(const FKey& Key)
		{
			// Both events go in before any frame runs, so the client sees a tap within one frame;
			// the ten frames after it carry the request over and the answer back.
			ClientController->InputKey(Key, IE_Pressed, 1.0f, false);
			ClientController->InputKey(Key, IE_Released, 0.0f, false);
			Session.Run(10);
		}

		FInProcessNetSession Session;
		ATerrainTestSmallTerrain* Host = nullptr;
		APlayerController* ClientController = nullptr;
		ATessaryExampleCharacter* ClientCharacter = nullptr;
		ATessaryExampleCharacter* HostCharacter = nullptr;

	private:
		// Static because the constructor calls it to build Session, before any member of the
		// fixture exists.
		static FInProcessNetServerSetup MakeSetup()
		{
			FInProcessNetServerSetup Setup;
			Setup.BeforeBeginPlay = [](UWorld* World) {
				World->SpawnActor<APlayerStart>(FVector(1500.0f, 500.0f, 8000.0f), FRotator::ZeroRotator);
				ATerrainTestSmallTerrain* Terrain = World->SpawnActor<ATerrainTestSmallTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
				Terrain->Profile = LoadObject<UTessaryTerrainProfile>(nullptr, TEXT("/TessaryTerrain/Presets/PF_Tessary_Plains.PF_Tessary_Plains"));
				Terrain->Seed = 4242;
			};
			return Setup;
		}
	};
}

TEST_F(ExampleCharacterNet, AClientCannotReplaceTheWorld)
{
	const int32 Seed = Host->Seed;
	// Both copies must refuse: the host's copy is the one that decides, and it belongs to a remote
	// player.
	EXPECT_FALSE(ClientCharacter->CanChangeWorld());
	EXPECT_FALSE(HostCharacter->CanChangeWorld());

	ClientTap(EKeys::R);
	ClientCharacter->RequestNewWorld(99, 0);
	Session.Run(10);
	EXPECT_EQ(Host->Seed, Seed);
	EXPECT_EQ(ClientTerrain()->Seed, Seed);
}

TEST_F(ExampleCharacterNet, TheHostsOwnPlayerRollsANewWorldThatReachesTheClient)
{
	FString Error;
	// A player of the host's own, logged in by hand. The local player has to be set before
	// PostLogin, which spawns the pawn, so that the pawn gets a locally controlled owner from the
	// start.
	APlayerController* HostPlayer = Session.ServerWorld->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
	HostPlayer->SetPlayer(NewObject<ULocalPlayer>(HostPlayer, FName(TEXT("ExampleHostPlayer"))));
	Session.ServerWorld->GetAuthGameMode()->PostLogin(HostPlayer);
	ATessaryExampleCharacter* HostsOwn = Cast<ATessaryExampleCharacter>(HostPlayer->GetPawn());
	ASSERT_NE(HostsOwn, nullptr);
	EXPECT_TRUE(HostsOwn->CanChangeWorld());

	HostsOwn->RequestNewWorld(2468, -1);
	Session.Run(10);
	EXPECT_EQ(Host->Seed, 2468);
	EXPECT_EQ(ClientTerrain()->Seed, 2468);

	HostPlayer->InputKey(EKeys::R, IE_Pressed, 1.0f, false);
	HostPlayer->InputKey(EKeys::R, IE_Released, 0.0f, false);
	Session.Run(10);
	EXPECT_NE(Host->Seed, 2468);
	EXPECT_LE(Host->Seed, 32767);
	EXPECT_EQ(ClientTerrain()->Seed, Host->Seed);
}

TEST_F(ExampleCharacterNet, AClientsDiggingReachesTheHostAndComesBackToTheClient)
{
	ClientController->SetControlRotation(FRotator(-60.0f, 0.0f, 0.0f));
	ClientController->InputKey(EKeys::LeftMouseButton, IE_Pressed, 1.0f, false);
	Session.Run(4);
	ClientController->InputKey(EKeys::LeftMouseButton, IE_Released, 0.0f, false);
	ASSERT_TRUE(RunUntil([this]() { return Host->Edits.Num() > 0 && ClientTerrain()->Edits.Num() == Host->Edits.Num(); }));
	// Equal counts do not yet show that the latest values of the last edit have arrived, so a few
	// more frames run before the comparison.
	Session.Run(10);

	// Strength is summed instead of counting edits, so the check holds however the steps are
	// stored: 30 + 30 = 60.
	float Strength = 0.0f;
	for (const FTessaryTerrainEdit& Edit : Host->Edits)
	{
		EXPECT_EQ(Edit.Mode, ETessaryEditMode::Lower);
		EXPECT_LT(FVector2D::Distance(Edit.Center, FVector2D(HostCharacter->GetActorLocation())), 1000.0f);
		Strength += Edit.Strength;
	}
	EXPECT_FLOAT_EQ(Strength, 60.0f);  // a step at once and one 0.08 s later
	ASSERT_EQ(ClientTerrain()->Edits.Num(), Host->Edits.Num());
	for (int32 Index = 0; Index < Host->Edits.Num(); ++Index)
	{
		const FTessaryTerrainEdit& Mine = ClientTerrain()->Edits[Index];
		const FTessaryTerrainEdit& Theirs = Host->Edits[Index];
		EXPECT_EQ(Mine.Center, Theirs.Center);
		EXPECT_EQ(Mine.Strength, Theirs.Strength);
		EXPECT_EQ(Mine.TargetHeight, Theirs.TargetHeight);
		const FVector Centre(Theirs.Center.X, Theirs.Center.Y, 0.0f);
		EXPECT_EQ(ClientTerrain()->GetHeightAt(Centre), Host->GetHeightAt(Centre));
	}
}

TEST_F(ExampleCharacterNet, AClientFliesAndChopsThroughTheHost)
{
	ClientTap(EKeys::F);
	EXPECT_TRUE(ClientCharacter->IsFlying());
	EXPECT_TRUE(HostCharacter->IsFlying());

	const FVector Near = HostCharacter->GetActorLocation() + FVector(300.0f, 0.0f, 0.0f);
	const FVector Far = HostCharacter->GetActorLocation() + FVector(0.0f, 3000.0f, 0.0f);
	ATessaryExampleChoppable* HostNear = Session.ServerWorld->SpawnActor<ATessaryExampleChoppable>(Near, FRotator::ZeroRotator);
	ATessaryExampleChoppable* HostFar = Session.ServerWorld->SpawnActor<ATessaryExampleChoppable>(Far, FRotator::ZeroRotator);
	// The two worlds hold separate objects, so a client copy is matched to its host actor by
	// place, with one unit of slack.
	const auto CopyAt = [this](const FVector& At) -> ATessaryExampleChoppable* {
		for (ATessaryExampleChoppable* Copy : FInProcessNetSession::Find<ATessaryExampleChoppable>(Session.ClientWorlds[0]))
		{
			if (FVector::Dist(Copy->GetActorLocation(), At) < 1.0f)
			{
				return Copy;
			}
		}
		return nullptr;
	};
	ASSERT_TRUE(RunUntil([&]() { return CopyAt(Near) && CopyAt(Far); }));
	ATessaryExampleChoppable* ClientNear = CopyAt(Near);
	ATessaryExampleChoppable* ClientFar = CopyAt(Far);
	ASSERT_NE(ClientNear, nullptr);
	ASSERT_NE(ClientFar, nullptr);
	// No mesh was taken from the terrain, so no mesh notify ever runs on the client.
	EXPECT_EQ(ClientNear->Mesh->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);

	// Called on the client's character, the request travels to the host, which measures the
	// distance itself: 300 counts and 3000 does not.
	FExampleCharacterAccess::Interact(*ClientCharacter, ClientNear);
	FExampleCharacterAccess::Interact(*ClientCharacter, ClientFar);
	// A chop made directly on the client's copy is turned down, so the single hit found below can
	// only be the one from the request.
	EXPECT_FALSE(ClientNear->Chop(ClientCharacter));
	Session.Run(20);
	EXPECT_EQ(HostNear->GetHitsTaken(), 1);
	EXPECT_EQ(HostFar->GetHitsTaken(), 0);
	EXPECT_EQ(ClientNear->GetHitsTaken(), 1);
	// Twenty frames may or may not outlast the motion a hit starts: the copy is either still
	// ticking or back at zero rotation.
	EXPECT_TRUE(ClientNear->IsActorTickEnabled() || ClientNear->Mesh->GetRelativeRotation().IsZero());
}

TEST_F(ExampleCharacterNet, AChoppableShowsTheMeshItTookFromTheHostsTerrainOnTheClient)
{
	UStaticMesh* TreeMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/TessaryTerrain/Meshes/SM_Tessary_Tree.SM_Tessary_Tree"));
	ASSERT_NE(TreeMesh, nullptr);
	ASSERT_EQ(Host->GetScatterMesh(0), TreeMesh);

	// As the terrain spawns one in place of an instance of its first rule.
	const FTransform At(HostCharacter->GetActorLocation() + FVector(500.0f, 0.0f, 0.0f));
	ATessaryExampleChoppable* Tree = Session.ServerWorld->SpawnActorDeferred<ATessaryExampleChoppable>(
		ATessaryExampleChoppable::StaticClass(), At);
	ASSERT_NE(Tree, nullptr);
	// Called between the deferred spawn and FinishSpawning, so the actor has its mesh before it
	// begins play.
	ITessaryScatterActor::Execute_OnTessaryScatterSpawned(Tree, Host, FIntVector(0, 0, 0));
	Tree->FinishSpawning(At);
	EXPECT_EQ(Tree->Mesh->GetStaticMesh(), TreeMesh);

	ATessaryExampleChoppable* Copy = nullptr;
	ASSERT_TRUE(RunUntil([&]() {
		Copy = FInProcessNetSession::FindOne<ATessaryExampleChoppable>(Session.ClientWorlds[0]);
		return Copy != nullptr;
	}));
	// No frame runs between finding the copy and this check, so the mesh has to be there as soon
	// as the wait ends.
	EXPECT_EQ(Copy->Mesh->GetStaticMesh(), TreeMesh);
	EXPECT_EQ(Copy->Mesh->GetCollisionResponseToChannel(ECC_Pawn), ECR_Ignore);
}
