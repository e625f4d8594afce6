#include "TerrainTestProfiles.h"
#include "TerrainTestTypes.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"

#include "GameFramework/PlayerStart.h"
#include "ProceduralMeshComponent.h"
#include "Tests/InProcessNetSession.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace
{
	const TCHAR* const PresetPath = TEXT("/TessaryTerrain/Presets/PF_Tessary_Plains.PF_Tessary_Plains");
	const TCHAR* const OtherPresetPath = TEXT("/TessaryTerrain/Presets/PF_Tessary_Alpine.PF_Tessary_Alpine");

	// A host with a small terrain on a preset and a player start, and its clients; every player is a character.
	class FTerrainNetSession
	{
	public:
		explicit FTerrainNetSession(UClass* TerrainClass = ATerrainTestSmallTerrain::StaticClass(),
			const FVector& Start = FVector(1500.0f, 500.0f, 8000.0f))
			: Session(ATerrainTestGameMode::StaticClass(), MakeSetup(TerrainClass, Start))
		{
			Host = FInProcessNetSession::FindOne<ATessaryTerrain>(Session.ServerWorld);
		}

		int32 AddClient()
		{
			const int32 Index = Session.AddClient();
			RunUntil([this, Index]() { return ClientTerrain(Index) != nullptr; });
			return Index;
		}

		ATessaryTerrain* ClientTerrain(int32 Index) const
		{
			return FInProcessNetSession::FindOne<ATessaryTerrain>(Session.ClientWorlds[Index]);
		}

		// Worker builds finish in their own time: frames wait a little for them.
		bool RunUntil(const TFunction<bool()>& Done, int32 MaxFrames = 3000)
		{
			for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
			{
				if (Done())
				{
					return true;
				}
				Session.Run(1);
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return Done();
		}

		// Every terrain has streamed all it wants and has its ground in.
		bool Settled() const
		{
			TArray<ATessaryTerrain*> Terrains = {Host};
			for (int32 Index = 0; Index < Session.ClientWorlds.Num(); ++Index)
			{
				Terrains.Add(ClientTerrain(Index));
			}
			for (const ATessaryTerrain* Terrain : Terrains)
			{
				if (!Terrain || !Terrain->IsWorldReady() || Terrain->PendingBuilds.Num() > 0 || Terrain->GetLoadedChunkCount() == 0)
				{
					return false;
				}
			}
			return true;
		}

		FInProcessNetSession Session;
		ATessaryTerrain* Host = nullptr;

	private:
		static FInProcessNetServerSetup MakeSetup(UClass* TerrainClass, const FVector& Start)
		{
			FInProcessNetServerSetup Setup;
			Setup.BeforeBeginPlay = [TerrainClass, Start](UWorld* World) {
				World->SpawnActor<APlayerStart>(Start, FRotator::ZeroRotator);
				const FVector At(0.0f, 0.0f, 100.0f);
				ATessaryTerrain* Terrain = Cast<ATessaryTerrain>(World->SpawnActor(TerrainClass, &At, nullptr));
				Terrain->Profile = LoadObject<UTessaryTerrainProfile>(nullptr, PresetPath);
				Terrain->Seed = 4242;
			};
			return Setup;
		}
	};

	FTessaryTerrainEdit MakeRaise(const FVector2D& Center)
	{
		FTessaryTerrainEdit Edit;
		Edit.Center = Center;
		Edit.Radius = 600.0f;
		Edit.Strength = 300.0f;
		Edit.Mode = ETessaryEditMode::Raise;
		return Edit;
	}

	// Every vertex of the client's ground is where the host's height query puts it.
	void ExpectChunksMatchHostHeights(const ATessaryTerrain& Client, const ATessaryTerrain& Host)
	{
		ASSERT_GT(Client.GetLoadedChunkCount(), 0);
		for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Client.Chunks)
		{
			const FProcMeshSection* Section = Chunk.Value.Mesh->GetProcMeshSection(0);
			ASSERT_NE(Section, nullptr);
			const int32 Side = (Client.ChunkResolution >> Chunk.Value.Lod) + 1;
			ASSERT_GE(Section->ProcVertexBuffer.Num(), Side * Side);
			const FVector Corner = Client.GetActorLocation() + Chunk.Value.Mesh->GetRelativeLocation();
			for (int32 Index = 0; Index < Side * Side; ++Index)
			{
				const FVector& Vertex = Section->ProcVertexBuffer[Index].Position;
				const FVector World(Corner.X + Vertex.X, Corner.Y + Vertex.Y, 0.0f);
				ASSERT_EQ(Vertex.Z + Client.GetActorLocation().Z, Host.GetHeightAt(World))
					<< Chunk.Key.X << "," << Chunk.Key.Y << " vertex " << Index;
			}
		}
	}
}

using TerrainReplication = FTerrainProfileTest;

TEST_F(TerrainReplication, ClientsBuildTheHostsGroundFromTheReplicatedIdentity)
{
	FTerrainNetSession Net;
	ASSERT_NE(Net.Host, nullptr);
	Net.AddClient();
	ATessaryTerrain* Client = Net.ClientTerrain(0);
	ASSERT_NE(Client, nullptr);
	EXPECT_FALSE(Client->HasAuthority());
	EXPECT_EQ(Client->Seed, 4242);
	EXPECT_EQ(Client->Profile, Net.Host->Profile);

	ASSERT_TRUE(Net.RunUntil([&Net]() { return Net.Settled(); }));
	ExpectChunksMatchHostHeights(*Client, *Net.Host);

	// The host has no camera of its own: it loads only the ground around the client's character, with
	// collision, and its water stays where it was built. The client's water follows the client's camera.
	EXPECT_EQ(Net.Host->GetLoadedChunkCount(), 9);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Net.Host->Chunks)
	{
		EXPECT_TRUE(Chunk.Value.bCollision);
	}
	const float SeaLevel = Net.Host->Profile->SeaLevel;
	EXPECT_EQ(Net.Host->Water->GetRelativeLocation(), FVector(0.0f, 0.0f, SeaLevel));
	EXPECT_EQ(Client->Water->GetRelativeLocation(), FVector(1000.0f, 0.0f, SeaLevel));
	EXPECT_GT(Client->GetLoadedChunkCount(), 9);

	// Edits reach the client's chunks; its own ground query agrees with the host's.
	ASSERT_TRUE(Net.Host->AddEdit(MakeRaise(FVector2D(1500.0f, 500.0f))));
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Edits.Num() == 1 && Net.Settled(); }));
	const FVector Edited(1500.0f, 500.0f, 0.0f);
	EXPECT_EQ(Client->GetHeightAt(Edited), Net.Host->GetHeightAt(Edited));
	ExpectChunksMatchHostHeights(*Client, *Net.Host);

	// A client that joins now gets the same world, edits included.
	Net.AddClient();
	ATessaryTerrain* Late = Net.ClientTerrain(1);
	ASSERT_NE(Late, nullptr);
	ASSERT_TRUE(Net.RunUntil([&Net]() { return Net.Settled(); }));
	EXPECT_EQ(Late->Seed, 4242);
	EXPECT_EQ(Late->Edits.Num(), 1);
	ExpectChunksMatchHostHeights(*Late, *Net.Host);
}

TEST_F(TerrainReplication, ANewWorldOnTheHostRegeneratesEveryClientWithoutTheOldEdits)
{
	FTerrainNetSession Net;
	Net.AddClient();
	ATessaryTerrain* Client = Net.ClientTerrain(0);
	ASSERT_TRUE(Net.Host->AddEdit(MakeRaise(FVector2D(1500.0f, 500.0f))));
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Edits.Num() == 1 && Net.Settled(); }));

	// A new seed: the host drops its edits, and the client regenerates through the seed's notification.
	const int32 ClientGeneration = Client->Generation;
	Net.Host->SetSeed(777);
	EXPECT_EQ(Net.Host->Edits.Num(), 0);
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Seed == 777; }));
	EXPECT_GT(Client->Generation, ClientGeneration);
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Edits.Num() == 0 && Net.Settled(); }));
	ExpectChunksMatchHostHeights(*Client, *Net.Host);

	// A new profile with the same seed is a new world too.
	ASSERT_TRUE(Net.Host->AddEdit(MakeRaise(FVector2D(-500.0f, 500.0f))));
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Edits.Num() == 1; }));
	UTessaryTerrainProfile* Alpine = LoadObject<UTessaryTerrainProfile>(nullptr, OtherPresetPath);
	ASSERT_NE(Alpine, nullptr);
	Net.Host->SetSeedAndProfile(777, Alpine);
	EXPECT_EQ(Net.Host->Edits.Num(), 0);
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Profile == Alpine && Client->Edits.Num() == 0 && Net.Settled(); }));
	ExpectChunksMatchHostHeights(*Client, *Net.Host);
}

TEST_F(TerrainReplication, AClientsOwnSeedChangesOnlyItsCopyUntilTheHostChangesTheSeed)
{
	FTerrainNetSession Net;
	Net.AddClient();
	ATessaryTerrain* Client = Net.ClientTerrain(0);
	ASSERT_TRUE(Net.Host->AddEdit(MakeRaise(FVector2D(1500.0f, 500.0f))));
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Edits.Num() == 1 && Net.Settled(); }));

	// The client's edits and the host's seed stay; asking for a new profile does nothing at all there.
	const int32 Generation = Client->Generation;
	Client->SetSeed(5);
	EXPECT_EQ(Client->Seed, 5);
	EXPECT_EQ(Client->Edits.Num(), 1);
	EXPECT_EQ(Client->Generation, Generation + 1);
	Client->SetSeedAndProfile(6, LoadObject<UTessaryTerrainProfile>(nullptr, OtherPresetPath));
	EXPECT_EQ(Client->Seed, 5);
	EXPECT_EQ(Client->Generation, Generation + 1);
	ASSERT_TRUE(Net.RunUntil([&Net]() { return Net.Settled(); }));
	EXPECT_EQ(Net.Host->Seed, 4242);
	EXPECT_EQ(Client->Seed, 5);
	EXPECT_EQ(Client->Edits.Num(), 1);

	// A new profile alone regenerates the client with its own seed still, and without the edits.
	UTessaryTerrainProfile* Alpine = LoadObject<UTessaryTerrainProfile>(nullptr, OtherPresetPath);
	Net.Host->SetSeedAndProfile(4242, Alpine);
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Profile == Alpine && Client->Edits.Num() == 0 && Net.Settled(); }));
	EXPECT_EQ(Client->Seed, 5);
	const FVector Probe(1234.0f, 567.0f, 0.0f);
	const FVector Origin = Client->GetActorLocation();
	EXPECT_EQ(Client->GetHeightAt(Probe), Alpine->EvaluateHeight(Probe.X - Origin.X, Probe.Y - Origin.Y, 5) + Origin.Z);

	// The host's next seed replaces the client's own.
	Net.Host->SetSeed(8);
	ASSERT_TRUE(Net.RunUntil([&]() { return Client->Seed == 8 && Client->Edits.Num() == 0 && Net.Settled(); }));
	ExpectChunksMatchHostHeights(*Client, *Net.Host);
}

TEST_F(TerrainReplication, HostAndClientHoldACharacterEachByTheirOwnGround)
{
	// Neither machine applies streamed chunks. The host built the ground around the player start when play
	// began; the client, which has no player starts, built it around the terrain actor, five chunks away.
	FTerrainNetSession Net(ATerrainTestStillTerrain::StaticClass(), FVector(5500.0f, 500.0f, 8000.0f));
	Net.AddClient();
	ATessaryTerrain* Client = Net.ClientTerrain(0);
	ASSERT_NE(Client, nullptr);
	ASSERT_TRUE(Net.RunUntil([Client]() { return Client->HeldPawns.Num() == 1; }));
	ACharacter* Own = Cast<ACharacter>(Net.Session.ServerControllerOf(0)->GetPawn());
	ASSERT_NE(Own, nullptr);
	Net.Session.Run(5);
	EXPECT_EQ(Net.Host->HeldPawns.Num(), 0);
	EXPECT_TRUE(Net.Host->IsWorldReady());
	EXPECT_EQ(Client->HeldPawns.Num(), 1);
	EXPECT_FALSE(Client->IsWorldReady());

	// Once the client shows its own ground, it lets its character go.
	Client->MaxChunkUploadsPerFrame = 3;
	ASSERT_TRUE(Net.RunUntil([Client]() { return Client->HeldPawns.Num() == 0 && Client->IsWorldReady(); }));
}
