#include "CoreMinimal.h"
#include "Async/ParallelFor.h"
#include "Components/SceneComponent.h"
#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "TerrainBenchmarkTypes.h"
#include "TessaryChunkData.h"
#include "TessaryNoise.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

// Terrain generation costs: the noise and height samplers, the surface sample, whole chunk builds at the
// actor's default chunk size and resolution, and the chunk throughput of all cores against one. Then the terrain
// actor streaming at its defaults in a game paced at 60 frames a second: from a new seed to a world ready under
// one viewer, and the chunks it applies while that viewer flies.

namespace
{
	constexpr int32 Seed = 424242;
	constexpr float ChunkSize = 12800.0f;
	constexpr int32 Resolution = 64;

	/** A rooted new profile; the first call makes the reflected types, as the launcher does at start-up. */
	UTessaryTerrainProfile* NewProfile()
	{
		static const bool bObjectsReady = (ProcessNewlyLoadedUObjects(), true);
		(void)bObjectsReady;
		UTessaryTerrainProfile* Profile = NewObject<UTessaryTerrainProfile>();
		Profile->AddToRoot();
		return Profile;
	}

	UTessaryTerrainProfile* DefaultProfile()
	{
		static UTessaryTerrainProfile* Profile = NewProfile();
		return Profile;
	}

	FTessaryBiome MakeBiome(const TCHAR* Name, float Temperature, float Moisture, const FLinearColor& Grass)
	{
		FTessaryBiome Biome;
		Biome.Name = FName(Name);
		Biome.Temperature = Temperature;
		Biome.Moisture = Moisture;
		Biome.Surface.Grass = Grass;
		return Biome;
	}

	/** The default layers with four biomes, rivers and two scatter rules: every stage of a build has work. */
	UTessaryTerrainProfile* RichProfile()
	{
		static UTessaryTerrainProfile* Profile = []
		{
			UTessaryTerrainProfile* New = NewProfile();
			New->Rivers.bEnabled = true;
			New->Biomes.Add(MakeBiome(TEXT("Tundra"), 0.2f, 0.3f, FLinearColor(0.2f, 0.22f, 0.2f, 1.0f)));
			New->Biomes.Add(MakeBiome(TEXT("Forest"), 0.5f, 0.7f, FLinearColor(0.04f, 0.1f, 0.03f, 1.0f)));
			New->Biomes.Add(MakeBiome(TEXT("Steppe"), 0.6f, 0.3f, FLinearColor(0.15f, 0.13f, 0.05f, 1.0f)));
			New->Biomes.Add(MakeBiome(TEXT("Jungle"), 0.85f, 0.8f, FLinearColor(0.03f, 0.12f, 0.02f, 1.0f)));

			FTessaryScatterRule Trees;
			Trees.Name = FName(TEXT("Trees"));
			Trees.Mesh = NewObject<UStaticMesh>();
			Trees.Mesh->AddToRoot();
			Trees.Density = 60.0f;
			Trees.ClusterScale = 30000.0f;
			Trees.Biomes = {FName(TEXT("Forest")), FName(TEXT("Jungle"))};
			New->Scatter.Add(Trees);

			FTessaryScatterRule Rocks = Trees;
			Rocks.Name = FName(TEXT("Rocks"));
			Rocks.Density = 15.0f;
			Rocks.ClusterScale = 0.0f;
			Rocks.AlignToSlope = 1.0f;
			Rocks.MaxSlope = 45.0f;
			Rocks.Biomes.Reset();
			New->Scatter.Add(Rocks);
			return New;
		}();
		return Profile;
	}

	/** Chunk keys spread over land and sea, the same for every run. */
	FIntPoint KeyFor(int64 Index)
	{
		return FIntPoint((int32)(Index % 7) - 3, (int32)(Index / 7 % 7) - 3);
	}

	FTessaryChunkDataPtr BuildChunk(const UTessaryTerrainProfile* Profile, int64 Index, int32 Lod)
	{
		return BuildChunkData(Profile, Seed, KeyFor(Index), ChunkSize, Resolution, Lod, Lod == 0, TArray<FTessaryTerrainEdit>(), 0);
	}

	void BM_PerlinNoise(benchmark::State& State)
	{
		double X = 0.5;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(PerlinNoise(X, X * 0.7, Seed));
			X += 0.37;
		}
	}
	BENCHMARK(BM_PerlinNoise);

	void BM_EvaluateHeightDefault(benchmark::State& State)
	{
		const UTessaryTerrainProfile* Profile = DefaultProfile();
		double X = 0.0;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Profile->EvaluateHeight(X, -X * 0.6, Seed));
			X += 173.0;
		}
	}
	BENCHMARK(BM_EvaluateHeightDefault);

	void BM_EvaluateSurface(benchmark::State& State)
	{
		const UTessaryTerrainProfile* Profile = State.range(0) == 0 ? DefaultProfile() : RichProfile();
		const FVector Normal = FVector(0.3f, 0.2f, 0.9f).GetSafeNormal();
		double X = 0.0;
		float Height = 0.0f;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Profile->EvaluateSurface(Height, Normal, X, X * 0.3, Seed, 0.0f, 0.1f, 0.2f));
			X += 211.0;
			Height = Height > 20000.0f ? -1000.0f : Height + 97.0f;
		}
	}
	BENCHMARK(BM_EvaluateSurface)->ArgName("Biomes")->Arg(0)->Arg(1);

	void BM_BuildChunk(benchmark::State& State, UTessaryTerrainProfile* (*Profile)())
	{
		const int32 Lod = (int32)State.range(0);
		int64 Index = 0;
		int64 Placements = 0;
		for (auto _ : State)
		{
			const FTessaryChunkDataPtr Data = BuildChunk(Profile(), Index++, Lod);
			for (const TArray<FTransform>& Rule : Data->ScatterTransforms)
			{
				Placements += Rule.Num();
			}
		}
		State.SetItemsProcessed(State.iterations());
		State.counters["PlacementsPerChunk"] = (double)Placements / (double)State.iterations();
	}
	BENCHMARK_CAPTURE(BM_BuildChunk, Default, DefaultProfile)->ArgName("Lod")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
	BENCHMARK_CAPTURE(BM_BuildChunk, Rich, RichProfile)->ArgName("Lod")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

	template <typename WorkType>
	double SecondsFor(WorkType&& Work)
	{
		const auto Start = std::chrono::steady_clock::now();
		Work();
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}

	// One batch of detail-level-0 chunks built on one core, then the same batch over all workers; the counters
	// give both rates and their ratio, measured side by side in the same run.
	void BM_ChunksPerSecondAllCoresVsOne(benchmark::State& State)
	{
		const UTessaryTerrainProfile* Profile = DefaultProfile();
		const int32 Batch = 8 * (int32)FMath::Max(std::thread::hardware_concurrency(), 1u);
		double SerialSeconds = 0.0;
		double ParallelSeconds = 0.0;
		for (auto _ : State)
		{
			SerialSeconds += SecondsFor([Profile, Batch]
			{
				for (int32 Index = 0; Index < Batch; ++Index)
				{
					benchmark::DoNotOptimize(BuildChunk(Profile, Index, 0));
				}
			});
			const double Seconds = SecondsFor([Profile, Batch]
			{
				ParallelFor(Batch, [Profile](int32 Index) { benchmark::DoNotOptimize(BuildChunk(Profile, Index, 0)); });
			});
			ParallelSeconds += Seconds;
			State.SetIterationTime(Seconds);
		}
		const double Chunks = (double)Batch * (double)State.iterations();
		State.counters["OneCoreChunksPerSecond"] = Chunks / SerialSeconds;
		State.counters["AllCoresChunksPerSecond"] = Chunks / ParallelSeconds;
		State.counters["Ratio"] = SerialSeconds / ParallelSeconds;
		State.counters["Cores"] = (double)std::thread::hardware_concurrency();
	}
	BENCHMARK(BM_ChunksPerSecondAllCoresVsOne)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

	constexpr float FrameSeconds = 1.0f / 60.0f;

	// One frame of a game running at 60 frames a second: the world ticks, then the rest of the frame is slept.
	// Returns the seconds the tick itself took.
	double TickPaced(UWorld* World)
	{
		const auto Start = std::chrono::steady_clock::now();
		World->Tick(LEVELTICK_All, FrameSeconds);
		++GFrameCounter;
		const auto End = std::chrono::steady_clock::now();
		std::this_thread::sleep_until(Start + std::chrono::duration<double>(FrameSeconds));
		return std::chrono::duration<double>(End - Start).count();
	}

	// A game world with the terrain actor at its defaults and one local player whose pawn, a plain pawn that
	// nothing holds, hovers at Z 20000; made once, as a level is at start-up.
	struct FStreamingWorld
	{
		UWorld* World = nullptr;
		ATessaryTerrain* Terrain = nullptr;
		APawn* Pawn = nullptr;
		UTerrainBenchChunkCounter* Counter = nullptr;
		int32 NextSeed = 1000;
	};

	FStreamingWorld& StreamingWorld()
	{
		static FStreamingWorld Made = []
		{
			DefaultProfile();
			FStreamingWorld New;
			New.World = UWorld::CreateWorld(EWorldType::Game);
			New.Terrain = New.World->SpawnActor<ATessaryTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
			New.World->SetGameMode(FString());
			New.World->InitializeActorsForPlay(FString());
			New.World->BeginPlay();

			FString Error;
			APlayerController* Controller = New.World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("BenchmarkPlayer"))));
			New.World->GetAuthGameMode()->PostLogin(Controller);
			New.Pawn = New.World->SpawnActor<APawn>(FVector::ZeroVector, FRotator::ZeroRotator);
			USceneComponent* Root = NewObject<USceneComponent>(New.Pawn, FName(TEXT("Root")));
			New.Pawn->SetRootComponent(Root);
			Root->RegisterComponent();
			Controller->Possess(New.Pawn);
			New.Pawn->SetActorLocation(FVector(0.0f, 0.0f, 20000.0f));

			New.Counter = NewObject<UTerrainBenchChunkCounter>();
			New.Counter->AddToRoot();
			New.Terrain->OnChunkReady.AddDynamic(New.Counter, &UTerrainBenchChunkCounter::HandleChunkReady);
			return New;
		}();
		return Made;
	}

	// Frames until the new world is ready, at most a minute of game.
	int32 TickUntilWorldReady(FStreamingWorld& Game)
	{
		int32 Frames = 0;
		while (!Game.Terrain->IsWorldReady() && Frames < 3600)
		{
			TickPaced(Game.World);
			++Frames;
		}
		return Frames;
	}

	// The time from a new seed until the ground around the viewer is in, against the same 25 collision chunks
	// built at once on all workers (what start of play does) in the same run.
	void BM_NewSeedToWorldReady(benchmark::State& State)
	{
		FStreamingWorld& Game = StreamingWorld();
		double ReadySeconds = 0.0;
		double BlockingSeconds = 0.0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			const int32 NewSeed = Game.NextSeed++;
			const double Seconds = SecondsFor([&Game, &Frames, NewSeed]
			{
				Game.Terrain->SetSeed(NewSeed);
				Frames += TickUntilWorldReady(Game);
			});
			ReadySeconds += Seconds;
			State.SetIterationTime(Seconds);

			const FIntPoint Centre = Game.Terrain->GetChunkAt(Game.Pawn->GetActorLocation());
			const UTessaryTerrainProfile* Profile = Game.Terrain->Profile ? Game.Terrain->Profile : DefaultProfile();
			BlockingSeconds += SecondsFor([&Centre, Profile, NewSeed]
			{
				ParallelFor(25, [&Centre, Profile, NewSeed](int32 Index)
				{
					const FIntPoint Key(Centre.X + Index % 5 - 2, Centre.Y + Index / 5 - 2);
					benchmark::DoNotOptimize(BuildChunkData(Profile, NewSeed, Key, ChunkSize, Resolution, 0, true,
						TArray<FTessaryTerrainEdit>(), 0));
				});
			});
		}
		const double Iterations = (double)State.iterations();
		State.counters["SecondsToReady"] = ReadySeconds / Iterations;
		State.counters["FramesToReady"] = (double)Frames / Iterations;
		State.counters["BlockingBuildSeconds"] = BlockingSeconds / Iterations;
		State.counters["RatioToBlockingBuild"] = ReadySeconds / BlockingSeconds;
	}
	BENCHMARK(BM_NewSeedToWorldReady)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

	// The viewer flies along X at 30000 units a second for five seconds of game over a world that had settled;
	// the chunks applied per second are set against what the upload limit allows at 60 frames a second.
	void BM_ChunksAppliedWhileFlying(benchmark::State& State)
	{
		constexpr float Speed = 30000.0f;
		constexpr int32 FlightFrames = 300;
		FStreamingWorld& Game = StreamingWorld();
		Game.Terrain->SetSeed(Game.NextSeed++);
		TickUntilWorldReady(Game);
		for (int32 Frame = 0; Frame < 600 && Game.Terrain->PendingBuilds.Num() > 0; ++Frame)
		{
			TickPaced(Game.World);
		}

		int64 Applied = 0;
		double FlightSeconds = 0.0;
		double TickSeconds = 0.0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			const int64 Before = Game.Counter->Applied;
			const double Seconds = SecondsFor([&Game, &TickSeconds]
			{
				for (int32 Frame = 0; Frame < FlightFrames; ++Frame)
				{
					Game.Pawn->SetActorLocation(Game.Pawn->GetActorLocation() + FVector(Speed * FrameSeconds, 0.0f, 0.0f));
					TickSeconds += TickPaced(Game.World);
				}
			});
			Applied += Game.Counter->Applied - Before;
			FlightSeconds += Seconds;
			Frames += FlightFrames;
			State.SetIterationTime(Seconds);
		}
		const double Cap = (double)Game.Terrain->MaxChunkUploadsPerFrame / (double)FrameSeconds;
		State.counters["ChunksAppliedPerSecond"] = (double)Applied / FlightSeconds;
		State.counters["UploadCapPerSecond"] = Cap;
		State.counters["ShareOfCap"] = (double)Applied / FlightSeconds / Cap;
		State.counters["TickMilliseconds"] = 1000.0 * TickSeconds / (double)Frames;
		State.counters["LoadedChunks"] = (double)Game.Terrain->GetLoadedChunkCount();
		State.counters["BuildsInFlight"] = (double)Game.Terrain->PendingBuilds.Num();
	}
	BENCHMARK(BM_ChunksAppliedWhileFlying)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
}
