#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/SceneComponent.h"
#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "RenderContext.h"
#include "RenderTextureCache.h"
#include "Renderer.h"
#include "SceneFrame.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"
#include "UObject/UObjectGlobals.h"
#include "WorldSceneCollector.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

// The game's view at 1280x720 of a settled terrain of the temperate preset, every chunk in with its trees and
// rocks, drawn headless on the software rasteriser; against a frame of the same size that draws only the sky,
// measured in the same run.

namespace
{
	const FIntPoint ViewSize(1280, 720);

	struct FTerrainView
	{
		TUniquePtr<IRenderContext> Context;
		TUniquePtr<FRenderer> Renderer;
		TUniquePtr<FRenderTextureCache> Textures;
		TUniquePtr<FWorldSceneCollector> Collector;
		UWorld* World = nullptr;
		ATessaryTerrain* Terrain = nullptr;
		FString Error;
	};

	// Ticks until the terrain is ready and has loaded no new chunk for two seconds of game, at most five minutes.
	void TickUntilSettled(FTerrainView& View)
	{
		int32 StableFrames = 0;
		int32 LastCount = -1;
		for (int32 Frame = 0; Frame < 18000 && StableFrames < 120; ++Frame)
		{
			View.World->Tick(LEVELTICK_All, 1.0f / 60.0f);
			++GFrameCounter;
			const int32 Count = View.Terrain->GetLoadedChunkCount();
			StableFrames = View.Terrain->IsWorldReady() && Count == LastCount ? StableFrames + 1 : 0;
			LastCount = Count;
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
	}

	FTerrainView& TerrainView()
	{
		static FTerrainView Made = []
		{
			ProcessNewlyLoadedUObjects();
			FTerrainView New;
			New.Context = IRenderContext::CreateHeadless(New.Error);
			if (!New.Context)
			{
				return New;
			}
			New.Renderer.Reset(new FRenderer(New.Context.Get(), ViewSize));
			New.Textures.Reset(new FRenderTextureCache(*New.Renderer));
			New.Collector.Reset(new FWorldSceneCollector(*New.Renderer, *New.Textures));

			New.World = UWorld::CreateWorld(EWorldType::Game);
			New.Terrain = New.World->SpawnActor<ATessaryTerrain>(FVector::ZeroVector, FRotator::ZeroRotator);
			New.Terrain->Profile = LoadObject<UTessaryTerrainProfile>(nullptr, TEXT("/TessaryTerrain/Presets/PF_Tessary_Temperate.PF_Tessary_Temperate"));
			New.World->SetGameMode(FString());
			New.World->InitializeActorsForPlay(FString());
			New.World->BeginPlay();

			FString Error;
			APlayerController* Controller = New.World->GetAuthGameMode()->Login(nullptr, FString(), FString(), Error);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("BenchmarkPlayer"))));
			New.World->GetAuthGameMode()->PostLogin(Controller);
			APawn* Pawn = New.World->SpawnActor<APawn>(FVector::ZeroVector, FRotator::ZeroRotator);
			USceneComponent* Root = NewObject<USceneComponent>(Pawn, FName(TEXT("Root")));
			Pawn->SetRootComponent(Root);
			Root->RegisterComponent();
			Controller->Possess(Pawn);
			const FVector Eye(0.0f, 0.0f, FMath::Max(New.Terrain->GetHeightAt(FVector::ZeroVector), New.Terrain->GetSeaLevel()) + 1500.0f);
			Pawn->SetActorLocation(Eye);

			// A camera over the player, looking a little down towards the far chunks.
			AActor* CameraActor = New.World->SpawnActor<AActor>(Eye, FRotator(-10.0f, 30.0f, 0.0f));
			UCameraComponent* Camera = NewObject<UCameraComponent>(CameraActor, FName(TEXT("Camera")));
			CameraActor->SetRootComponent(Camera);
			Camera->RegisterComponent();
			Camera->SetWorldLocationAndRotation(Eye, FRotator(-10.0f, 30.0f, 0.0f));
			Controller->PlayerCameraManager->SetViewTarget(CameraActor);
			TickUntilSettled(New);
			Controller->PlayerCameraManager->UpdateCamera(0.0f);
			return New;
		}();
		return Made;
	}

	// Seconds for one frame, read back so that the rasteriser has finished it.
	double FrameSeconds(FTerrainView& View, const FSceneFrame* Scene)
	{
		TArray<FColor> Pixels;
		const auto Start = std::chrono::steady_clock::now();
		FSceneFrame Frame;
		if (Scene)
		{
			Frame = *Scene;
		}
		else
		{
			View.Collector->Collect(View.World, Frame);
		}
		View.Renderer->BeginFrame();
		View.Renderer->RenderScene(Frame);
		View.Renderer->EndFrame();
		View.Renderer->ReadFrame(false, Pixels);
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}

	void BM_TerrainViewFrame(benchmark::State& State)
	{
		FTerrainView& View = TerrainView();
		if (!View.Renderer || View.Renderer->IsNullRenderer())
		{
			State.SkipWithError("no headless rendering on this machine");
			return;
		}
		// The sky-only frame keeps the terrain's view and light, without a mesh.
		FSceneFrame SkyOnly;
		View.Collector->Collect(View.World, SkyOnly);
		SkyOnly.Draws.Reset();

		double TerrainSeconds = 0.0;
		double SkySeconds = 0.0;
		for (auto _ : State)
		{
			const double Seconds = FrameSeconds(View, nullptr);
			State.SetIterationTime(Seconds);
			TerrainSeconds += Seconds;
			SkySeconds += FrameSeconds(View, &SkyOnly);
		}
		const double Iterations = double(State.iterations());
		State.counters["FrameMs"] = TerrainSeconds / Iterations * 1000.0;
		State.counters["SkyOnlyFrameMs"] = SkySeconds / Iterations * 1000.0;
		State.counters["RatioToSkyOnly"] = TerrainSeconds / SkySeconds;
		State.counters["Chunks"] = View.Terrain->GetLoadedChunkCount();
		// What one terrain frame draws.
		FrameSeconds(View, nullptr);
		const FRenderFrameStats& Stats = View.Renderer->GetFrameStats();
		State.counters["DrawCalls"] = Stats.DrawCalls;
		State.counters["Triangles"] = Stats.Triangles;
		State.counters["Instances"] = Stats.InstancesDrawn;
	}
	BENCHMARK(BM_TerrainViewFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
}
