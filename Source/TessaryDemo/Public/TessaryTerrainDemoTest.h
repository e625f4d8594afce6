#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "TessaryTerrainDemoTest.generated.h"

class AActor;
class APlayerController;
class ATessaryExampleCharacter;
class ATessaryExampleHUD;
class ATessaryTerrain;
class UWorld;

/** One timed step of the demo test: Check runs every tick with the step's elapsed seconds until it returns true. */
struct FTessaryDemoTestStep
{
	FString Name;
	TFunction<bool(float)> Check;
	float TimeoutSeconds = 30.0f;
};

/**
 * The automated demo test: with "-TessaryDemoTest" it drives the terrain example map through timed steps with
 * synthetic input and writes a PASS/FAIL report and screenshots to <Saved>/DemoTest; with "-TessaryUIShots" it only
 * takes the heads-up display and seed menu screenshots.
 */
UCLASS()
class TESSARYDEMO_API UTessaryTerrainDemoTest : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	void AddStep(const FString& Name, TFunction<bool(float)> Check, float TimeoutSeconds);
	bool TickTest(float DeltaTime);
	void RecordResult(const FString& Name, bool bPassed, const FString& Detail);
	void WriteResultLine(const FString& Line);
	void FinishTest();
	void TakeScreenshot(const FString& Name);

	ATessaryTerrain* FindTerrain() const;
	ATessaryExampleCharacter* GetExplorer() const;
	ATessaryExampleHUD* GetExampleHUD() const;

	void PressKey(FName Key, bool bPressed);
	void TapKey(FName Key);
	void SendSlateKey(FName Key);
	void TypeText(const FString& Text);
	bool ClickHudButton(FName ControlName);

	/** True on the one tick of the running step whose span holds the instant Seconds. */
	bool IsAt(float Seconds) const { return PrevStepElapsed < Seconds && Seconds <= StepElapsed; }
	/** True when the span of this tick holds any of the instants. */
	bool IsAtAnyOf(std::initializer_list<float> Instants) const;

	static float Average(const TArray<float>& Values);
	/** The 95th percentile of the frame-time samples, 0 without samples. */
	static float Percentile95(const TArray<float>& Values);

	void WritePerfLine(const FString& CaseName);
	void SetScreenPercentage(int32 Percentage);

	void BuildUIShotSteps();
	void BuildDemoSteps();
	bool TickHarvestingMap(float DeltaTime);

	/** The folder of the report and the screenshots. */
	static FString GetOutputDir();
	static FString GetReportPath();

	TArray<FTessaryDemoTestStep> Steps;
	int32 CurrentStep = 0;
	float StepElapsed = 0.0f;
	float PrevStepElapsed = -1.0f;
	bool bStepStarted = false;
	float TotalTime = 0.0f;
	bool bFinished = false;
	int32 Passed = 0;
	int32 Failed = 0;
	TArray<FString> ResultLines;
	FDelegateHandle TickerHandle;

	FVector SavedLocation = FVector::ZeroVector;
	FRotator SavedRotation = FRotator::ZeroRotator;
	int32 SavedSeed = 0;
	int32 SavedPreset = 0;
	FIntVector TreeKey = FIntVector(0, 0, 0);
	TWeakObjectPtr<AActor> Tree;

	TArray<float> FrameMs;
	TArray<float> GpuMs;
	float PerfAvg[6] = {};

	bool bHarvestingPhase = false;
	float HarvestingTime = 0.0f;
	bool bHarvestingChecked = false;

	UWorld* GetGameWorld() const;
	APlayerController* GetFirstPlayerController() const;

private:
	bool IsReady() const;
	void SampleFrameTimes(float DeltaTime);
};
