/*
 * Runs a scripted test or a short UI screenshot session inside the running demo, as a list of
 * timed steps polled from a core ticker. Initialize fills Steps before the ticker starts, and
 * TickTest waits for the demo to be ready and then polls one step at a time until its check
 * returns true or its timeout passes. Steps act through simulated input and queued screenshots.
 * Result lines collect in ResultLines and are mirrored to a report file, and FinishTest adds the
 * totals and quits the game.
 */
#include "TessaryTerrainDemoTest.h"

#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Examples/TessaryExampleCharacter.h"
#include "Examples/TessaryExampleHUD.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Materials/MaterialInterface.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "RHI.h"
#include "ScreenshotRequest.h"
#include "TessaryDemoWorld.h"
#include "TessaryTerrain.h"

namespace
{
	constexpr float ReadyAfterSeconds = 3.0f;
	constexpr float ReadyTimeoutSeconds = 120.0f;
}

// Without either switch nothing is created and no ticker runs. If both are given, the UI shots
// take precedence.
void UTessaryTerrainDemoTest::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	const bool bUIShots = FParse::Param(FCommandLine::Get(), TEXT("TessaryUIShots"));
	const bool bDemoTest = FParse::Param(FCommandLine::Get(), TEXT("TessaryDemoTest"));
	if (!bUIShots && !bDemoTest)
	{
		return;
	}
	// Only the demo test clears old output. UI shots keep it, so sessions at several resolutions
	// can collect their images in one folder.
	if (!bUIShots)
	{
		IFileManager::Get().DeleteDirectory(*GetOutputDir(), false, true);
	}
	IFileManager::Get().MakeDirectory(*GetOutputDir(), true);
	if (bUIShots)
	{
		BuildUIShotSteps();
	}
	else
	{
		BuildDemoSteps();
	}
	TickerHandle = FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float DeltaTime) {
		return TickTest(DeltaTime);
	}));
}

void UTessaryTerrainDemoTest::Deinitialize()
{
	if (TickerHandle.IsValid())
	{
		FTicker::GetCoreTicker().RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	Super::Deinitialize();
}

FString UTessaryTerrainDemoTest::GetOutputDir()
{
	return FPaths::ProjectSavedDir() / TEXT("DemoTest");
}

FString UTessaryTerrainDemoTest::GetReportPath()
{
	return GetOutputDir() / TEXT("results.txt");
}

// Check receives the seconds since its step began and returns true when the step is finished. That
// alone counts as neither a pass nor a failure: a check that wants a result line has to call
// RecordResult itself.
void UTessaryTerrainDemoTest::AddStep(const FString& Name, TFunction<bool(float)> Check, float TimeoutSeconds)
{
	FTessaryDemoTestStep& Step = Steps.AddDefaulted_GetRef();
	Step.Name = Name;
	Step.Check = MoveTemp(Check);
	Step.TimeoutSeconds = TimeoutSeconds;
}

bool UTessaryTerrainDemoTest::TickTest(float DeltaTime)
{
	TotalTime += DeltaTime;
	if (bFinished)
	{
		return false;
	}
	// In this phase TickHarvestingMap takes over the whole tick, so the readiness test, frame
	// sampling and step list below are bypassed.
	if (bHarvestingPhase)
	{
		return TickHarvestingMap(DeltaTime);
	}
	// Tested on every tick, so steps also pause when the terrain, explorer or HUD goes away. Being
	// unready once TotalTime has passed 120 seconds ends the run as a failure.
	if (!IsReady())
	{
		if (TotalTime > ReadyTimeoutSeconds)
		{
			RecordResult(TEXT("demo starts with terrain, explorer and HUD"), false, FString());
			FinishTest();
		}
		// Also returned right after FinishTest; the next tick sees bFinished and removes the
		// ticker.
		return true;
	}
	SampleFrameTimes(DeltaTime);
	if (CurrentStep >= Steps.Num())
	{
		FinishTest();
		return false;
	}
	// This reference points into the Steps array, so a check must not add steps: growing the array
	// could move it and leave the reference dangling.
	const FTessaryDemoTestStep& Step = Steps[CurrentStep];
	if (!bStepStarted)
	{
		bStepStarted = true;
		// Starts below zero so that the first tick's interval begins before time 0.
		PrevStepElapsed = -1.0f;
		StepElapsed = 0.0f;
	}
	StepElapsed += DeltaTime;
	const bool bDone = Step.Check(StepElapsed);
	// Updated only after the check, so during the check PrevStepElapsed and StepElapsed span the
	// current tick. Moving this line up would make that span empty.
	PrevStepElapsed = StepElapsed;
	if (!bDone)
	{
		// A step that finishes on the very tick its time runs out still counts as done. After a
		// timeout the failure is recorded and the run goes on with the next step.
		if (StepElapsed <= Step.TimeoutSeconds)
		{
			return true;
		}
		RecordResult(Step.Name + TEXT(" (timed out)"), false, FString());
	}
	++CurrentStep;
	bStepStarted = false;
	return true;
}

bool UTessaryTerrainDemoTest::IsReady() const
{
	return FindTerrain() && GetExplorer() && GetExampleHUD() && TotalTime >= ReadyAfterSeconds;
}

void UTessaryTerrainDemoTest::SampleFrameTimes(float DeltaTime)
{
	FrameMs.Add(DeltaTime * 1000.0f);
	// Converts GPU cycles to milliseconds in double precision before narrowing. Both arrays grow
	// by one sample per ready tick, so their indexes match.
	GpuMs.Add(float(double(RHIGetGPUFrameCycles(0)) * FPlatformTime::GetSecondsPerCycle() * 1000.0));
}

// Gives a single true even when several of the instants fall in the same tick.
bool UTessaryTerrainDemoTest::IsAtAnyOf(std::initializer_list<float> Instants) const
{
	for (const float Instant : Instants)
	{
		if (IsAt(Instant))
		{
			return true;
		}
	}
	return false;
}

void UTessaryTerrainDemoTest::RecordResult(const FString& Name, bool bPassed, const FString& Detail)
{
	++(bPassed ? Passed : Failed);
	const FString DetailText = Detail.IsEmpty() ? FString() : FString::Printf(TEXT("  (%s)"), *Detail);
	WriteResultLine(FString::Printf(TEXT("%s  %s%s"), bPassed ? TEXT("PASS") : TEXT("FAIL"), *Name, *DetailText));
}

// Rewrites the whole report for each line, so the file on disk is current even if the game hangs
// or crashes in a later step.
void UTessaryTerrainDemoTest::WriteResultLine(const FString& Line)
{
	ResultLines.Add(Line);
	FFileHelper::SaveStringArrayToFile(ResultLines, *GetReportPath(), FFileHelper::EEncodingOptions::AutoDetect);
}

// Repeated calls do nothing, so the RESULT line is written once. Without a player controller to
// quit through, it asks the platform for a normal, unforced exit.
void UTessaryTerrainDemoTest::FinishTest()
{
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	WriteResultLine(FString::Printf(TEXT("RESULT %d passed, %d failed"), Passed, Failed));
	if (APlayerController* Controller = GetFirstPlayerController())
	{
		UKismetSystemLibrary::QuitGame(Controller, Controller, EQuitPreference::Quit, false);
	}
	else
	{
		FPlatformMisc::RequestExit(false);
	}
}

void UTessaryTerrainDemoTest::TakeScreenshot(const FString& Name)
{
	FScreenshotRequest::RequestScreenshot(GetOutputDir() / (Name + TEXT(".png")), true, false);
}

UWorld* UTessaryTerrainDemoTest::GetGameWorld() const
{
	return TessaryDemoWorld::GetGameWorld(*this);
}

APlayerController* UTessaryTerrainDemoTest::GetFirstPlayerController() const
{
	return TessaryDemoWorld::GetFirstPlayerController(*this);
}

ATessaryTerrain* UTessaryTerrainDemoTest::FindTerrain() const
{
	return TessaryDemoWorld::FindTerrain(*this);
}

// Null when there is no controller or its pawn is of another class, and either case keeps IsReady
// false.
ATessaryExampleCharacter* UTessaryTerrainDemoTest::GetExplorer() const
{
	const APlayerController* Controller = GetFirstPlayerController();
	return Controller ? Cast<ATessaryExampleCharacter>(Controller->GetPawn()) : nullptr;
}

ATessaryExampleHUD* UTessaryTerrainDemoTest::GetExampleHUD() const
{
	const APlayerController* Controller = GetFirstPlayerController();
	return Controller ? Controller->GetHUD<ATessaryExampleHUD>() : nullptr;
}

// Feeds the player controller directly and bypasses Slate, so a focused widget does not see the
// key. SendSlateKey is the counterpart for widgets.
void UTessaryTerrainDemoTest::PressKey(FName Key, bool bPressed)
{
	if (APlayerController* Controller = GetFirstPlayerController())
	{
		Controller->InputKey(FKey(Key), bPressed ? IE_Pressed : IE_Released, bPressed ? 1.0f : 0.0f, false);
	}
}

void UTessaryTerrainDemoTest::TapKey(FName Key)
{
	PressKey(Key, true);
	PressKey(Key, false);
}

void UTessaryTerrainDemoTest::SendSlateKey(FName Key)
{
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	const FKeyEvent Event(Key, FModifierKeysState(), 0, false);
	FSlateApplication::Get().ProcessKeyDownEvent(Event);
	FSlateApplication::Get().ProcessKeyUpEvent(Event);
}

// Sends character events only, without key presses, so the text goes to whichever widget has
// keyboard focus.
void UTessaryTerrainDemoTest::TypeText(const FString& Text)
{
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		FSlateApplication::Get().ProcessKeyCharEvent(FCharacterEvent(Text[Index], FModifierKeysState(), 0, false));
	}
}

// Returns false if the HUD, the button's position or Slate is unavailable. True means only that
// the events were sent, not that the button reacted.
bool UTessaryTerrainDemoTest::ClickHudButton(FName ControlName)
{
	ATessaryExampleHUD* HUD = GetExampleHUD();
	FVector2D Position;
	if (!HUD || !HUD->GetSeedMenuButtonPosition(ControlName, Position) || !FSlateApplication::IsInitialized())
	{
		return false;
	}
	const auto Pointer = [&Position](bool bLeftDown, bool bLeftEffecting) {
		TSet<FName> Pressed;
		if (bLeftDown)
		{
			Pressed.Add(SlateKeys::LeftMouseButton());
		}
		return FPointerEvent(0, Position, Position, Pressed, bLeftEffecting ? SlateKeys::LeftMouseButton() : NAME_None, 0.0f);
	};
	FSlateApplication& App = FSlateApplication::Get();
	// The move comes first so that the button is under the pointer before the press. In the
	// release event the left button is the cause but is no longer in the pressed set.
	App.ProcessMouseMoveEvent(Pointer(false, false));
	App.ProcessMouseButtonDownEvent(nullptr, Pointer(true, true));
	App.ProcessMouseButtonUpEvent(Pointer(false, true));
	return true;
}

float UTessaryTerrainDemoTest::Average(const TArray<float>& Values)
{
	if (Values.IsEmpty())
	{
		return 0.0f;
	}
	double Sum = 0.0;
	for (const float Value : Values)
	{
		Sum += Value;
	}
	return float(Sum / Values.Num());
}

// Takes an actual sample without interpolating: 100 values give floor(99 * 0.95) = 94, the 95th
// smallest. Sorting is done on a copy because the caller's array is in time order.
float UTessaryTerrainDemoTest::Percentile95(const TArray<float>& Values)
{
	if (Values.IsEmpty())
	{
		return 0.0f;
	}
	TArray<float> Sorted = Values;
	Sorted.Sort();
	const int32 Index = FMath::Clamp(FMath::FloorToInt(float(Sorted.Num() - 1) * 0.95f), 0, Sorted.Num() - 1);
	return Sorted[Index];
}

// Summarises all samples currently in FrameMs and GpuMs. With no terrain the counts are 0 and the
// material reads None.
void UTessaryTerrainDemoTest::WritePerfLine(const FString& CaseName)
{
	const ATessaryTerrain* Terrain = FindTerrain();
	const UMaterialInterface* Material = Terrain ? Terrain->GetTerrainMaterialInUse() : nullptr;
	WriteResultLine(FString::Printf(
		TEXT("PERF %s: frame %.2f ms avg, %.2f ms p95, GPU %.2f ms avg, %d frames, %d chunks, %d scatter actors, material %s"),
		*CaseName, Average(FrameMs), Percentile95(FrameMs), Average(GpuMs), FrameMs.Num(),
		Terrain ? Terrain->GetLoadedChunkCount() : 0, Terrain ? Terrain->GetScatterActorCount() : 0,
		Material ? *Material->GetName() : TEXT("None")));
}

void UTessaryTerrainDemoTest::SetScreenPercentage(int32 Percentage)
{
	UKismetSystemLibrary::ExecuteConsoleCommand(GetGameWorld(), FString::Printf(TEXT("r.ScreenPercentage %d"), Percentage), nullptr);
}

// Neither step records a pass, so a session without timeouts reports 0 passed and 0 failed.
void UTessaryTerrainDemoTest::BuildUIShotSteps()
{
	int32 ResX = 0;
	int32 ResY = 0;
	FParse::Value(FCommandLine::Get(), TEXT("ResX="), ResX);
	FParse::Value(FCommandLine::Get(), TEXT("ResY="), ResY);
	// Used in the file names: ResX=1280 and ResY=720 give ui_1280x720_hud.png. A missing option
	// leaves its number at 0.
	const FString Size = FString::Printf(TEXT("%dx%d"), ResX, ResY);

	// Size is captured by value because the check runs long after this function has returned.
	AddStep(TEXT("ui hud"), [this, Size](float Elapsed) {
		const ATessaryTerrain* Terrain = FindTerrain();
		const ATessaryExampleCharacter* Explorer = GetExplorer();
		// Waits for a ready world, an explorer standing on the ground and more than 6 seconds in
		// the step, so the shot does not show loading or a fall.
		if (!Terrain || !Terrain->IsWorldReady() || !Explorer || !Explorer->GetCharacterMovement()->IsMovingOnGround() || Elapsed <= 6.0f)
		{
			return false;
		}
		TakeScreenshot(TEXT("ui_") + Size + TEXT("_hud"));
		return true;
	}, 120.0f);

	// A small timeline in which each action has its own instant, leaving frames in between for the
	// UI to react and for the queued screenshot to be taken before Escape is sent. The step ends
	// after 3 seconds so that the actions at 2.4 still run.
	AddStep(TEXT("ui menu"), [this, Size](float Elapsed) {
		if (IsAt(0.5f))
		{
			TapKey(TEXT("Tab"));
		}
		if (IsAt(1.0f))
		{
			TypeText(TEXT("tallgrass"));
		}
		if (IsAt(1.6f))
		{
			TakeScreenshot(TEXT("ui_") + Size + TEXT("_menu"));
		}
		if (IsAt(2.4f))
		{
			SendSlateKey(TEXT("Escape"));
			TapKey(TEXT("E"));
		}
		return Elapsed > 3.0f;
	}, 10.0f);
}
