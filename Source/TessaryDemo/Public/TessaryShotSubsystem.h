#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "TessaryShotSubsystem.generated.h"

class APlayerController;
class ATessaryTerrain;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UTessaryTerrainProfile;
class UWorld;

/** How a shot's viewpoint is found: a fixed pose, or a search of the terrain around a centre. */
enum class ETessaryViewpointKind : int32
{
	None = 0,
	Cliff = 1,
	Beach = 2,
	Snow = 3,
	Flat = 4,
	DugSite = 5,
	HighSnow = 6,
};

/** How far from its spot a material-set shot is taken. */
enum class ETessaryShotRange : int32
{
	Near = 0,
	Mid = 1,
	Far = 2,
	Grazing = 3,
	High = 4,
};

/** One composed view of the marketing run. */
struct FTessaryMarketingShot
{
	const TCHAR* Name;
	const TCHAR* Preset;
	int32 Seed;
	float X;
	float Y;
	float HeightAbove;
	float Yaw;
	float Pitch;
	int32 bDig;
	int32 ViewpointKind;
};

/** One view of the material-set run. */
struct FTessaryMaterialShot
{
	FString Name;
	const TCHAR* Preset = TEXT("");
	int32 Seed = 0;
	float X = 0.0f;
	float Y = 0.0f;
	int32 ShotRange = 0;
	int32 ViewpointKind = 0;
	int32 DebugLayer = 0;
};

/**
 * The demo's unattended command-line runs: the still run ("-TessaryShots"), the marketing run
 * ("-TessaryMarketing"), the material-set run ("-TessaryMaterialSet") and the network replication run
 * ("-TessaryNetServer" / "-TessaryNetClient"). Each poses the explorer, sets presets and seeds, takes its
 * screenshots into <Saved>/Screenshots and quits.
 */
UCLASS()
class TESSARYDEMO_API UTessaryShotSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	bool TickStillShots(float DeltaTime);
	bool TickMarketingShots(float DeltaTime);
	bool TickMaterialSet(float DeltaTime);
	bool TickNetTest(float DeltaTime);

	void PoseExplorer(APlayerController* Controller, ATessaryTerrain* Terrain, float X, float Y, float HeightAbove, float Yaw, float Pitch);
	void TakeScreenshot(const FString& Name);
	static bool FindViewpoint(const ATessaryTerrain* Terrain, int32 Kind, float CenterX, float CenterY, FVector& OutSpot, FVector& OutDirection);
	static bool FindHighSnowViewpoint(const ATessaryTerrain* Terrain, float CenterX, float CenterY, FVector& OutSpot, FVector& OutDirection);
	static UTessaryTerrainProfile* LoadPreset(const FString& Name);
	void BuildMaterialShotList();

	/** The first player controller of the game instance's world, or null. */
	APlayerController* GetFirstPlayerController() const;
	ATessaryTerrain* FindTerrain() const;

	bool bNetEditsDone = false;
	bool bNetSummaryDone = false;
	int32 NetStage = 0;
	float NetStageStart = 0.0f;
	TArray<FIntVector> NetRemovedKeys;

	UPROPERTY(Transient)
	UMaterialInstanceDynamic* DebugMaterial = nullptr;

	UPROPERTY(Transient)
	UMaterialInterface* NormalMaterial = nullptr;

	UPROPERTY(Transient)
	TMap<FString, UTessaryTerrainProfile*> BareProfiles;

	float StableTime = 0.0f;
	int32 LastChunkCount = 0;
	FDelegateHandle TickerHandle;
	float TotalTime = 0.0f;
	float StepTime = 0.0f;
	int32 Step = 0;

	TArray<FTessaryMaterialShot> MaterialShots;
	bool bMaterialShotsBuilt = false;

	/** The marketing run's simple material once loaded; the terrain that shows it keeps it alive. */
	TWeakObjectPtr<UMaterialInterface> SimpleMaterial;

private:
	UWorld* GetGameWorld() const;
	/** The run-start gate: time moves on; true once a controller with a pawn, a terrain and 4 s are there. */
	bool PassStartGate(float DeltaTime, APlayerController*& OutController, ATessaryTerrain*& OutTerrain);
	/** The still and marketing runs' wait before a step acts; true (and the step timer restarted) when it may. */
	bool IsStepDue(float DeltaTime, float ShotWait);
	void QuitRun(APlayerController* Controller);
	void SetUpMarketingShot(const FTessaryMarketingShot& Shot, APlayerController* Controller, ATessaryTerrain* Terrain);
	bool SetUpMaterialShot(const FTessaryMaterialShot& Shot, APlayerController* Controller, ATessaryTerrain* Terrain);
	void PoseMaterialShot(const FTessaryMaterialShot& Shot, APlayerController* Controller, ATessaryTerrain* Terrain);
	bool ApplyDebugMaterial(const FTessaryMaterialShot& Shot, ATessaryTerrain* Terrain);
	UTessaryTerrainProfile* GetBareProfile(const FString& Name, UTessaryTerrainProfile* Preset);
	void TickNetServer(ATessaryTerrain* Terrain);
};
