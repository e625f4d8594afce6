/*
 * Drives unattended screenshot runs of the terrain demo, chosen by a command-line switch and
 * advanced from a core ticker. Each tick of the still and marketing runs goes through
 * PassStartGate and then IsStepDue, and one step acts when its wait is over. Even values of Step
 * set up a view and odd values capture it, so Step / 2 is the index of the view. TotalTime,
 * StepTime and Step carry the progress from tick to tick. A tick function returns true to stay
 * registered, and false once it has asked the game to quit.
 */
#include "TessaryShotSubsystem.h"

#include "Containers/Ticker.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Examples/TessaryExampleCharacter.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Materials/MaterialInterface.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "ScreenshotRequest.h"
#include "TessaryDemoWorld.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"
#include "TessaryTerrainVolume.h"
#include "TessaryViewpointSearch.h"
#include "UObject/AssetRegistry.h"

namespace
{
	constexpr float StartGateSeconds = 4.0f;
	constexpr float SetUpWaitSeconds = 1.0f;
	// Seconds between posing a view and capturing it, which gives the terrain around the new
	// camera time to settle. With the 4 second gate and the 1 second set-up wait, the first still
	// view is posed at about 5 seconds and captured at about 12.
	constexpr float StillShotWaitSeconds = 7.0f;
	constexpr float MarketingShotWaitSeconds = 9.0f;
	const TCHAR* const SimpleMaterialPath = TEXT("/TessaryTerrain/Materials/M_Tessary_TerrainSimple.M_Tessary_TerrainSimple");

	// The order decides both the file number and the seed. Temperate is entry 2, so it becomes g03
	// with seed 2028; Riverlands is entry 10, so it becomes g11 with seed 2036.
	const TCHAR* const StillPresets[] = { TEXT("Temperate"), TEXT("Island"), TEXT("Archipelago"), TEXT("Alpine"),
		TEXT("DesertCanyons"), TEXT("Frozen"), TEXT("Plains"), TEXT("Continents"), TEXT("Riverlands") };
	// Entries 0 and 1 are the ground and aerial views, so preset views start at entry 2.
	constexpr int32 FirstStillPreset = 2;

	// Rows follow the field order of FTessaryMarketingShot. When the last column is 1 to 4, X and
	// Y are the centre of a viewpoint search, and the height, yaw and pitch serve only if that
	// search fails. Neighbouring rows with the same preset and seed, such as m09 and m10, are shot
	// without reseeding the terrain.
	const FTessaryMarketingShot MarketingShots[] = {
		{ TEXT("m01_island"), TEXT("Island"), 2029, -40000.f, -20000.f, 12000.f, 40.f, -20.f, 0, 0 },
		{ TEXT("m02_forest"), TEXT("Temperate"), 1337, 2500.f, -1800.f, 180.f, 25.f, -3.f, 0, 0 },
		{ TEXT("m03_rivers"), TEXT("Riverlands"), 2036, -40000.f, -20000.f, 12000.f, 40.f, -20.f, 0, 0 },
		{ TEXT("m04_alpine"), TEXT("Alpine"), 2031, -52000.f, -36000.f, 26000.f, 40.f, -14.f, 0, 0 },
		{ TEXT("m05_desert"), TEXT("DesertCanyons"), 2032, -30000.f, -15000.f, 7000.f, 40.f, -12.f, 0, 0 },
		{ TEXT("m06_frozen"), TEXT("Frozen"), 2033, -40000.f, -20000.f, 9000.f, 40.f, -16.f, 0, 0 },
		{ TEXT("m07_continents"), TEXT("Continents"), 2035, -90000.f, -60000.f, 38000.f, 40.f, -24.f, 0, 0 },
		{ TEXT("m08_archipelago"), TEXT("Archipelago"), 2030, -40000.f, -20000.f, 14000.f, 40.f, -24.f, 0, 0 },
		{ TEXT("m09_digging"), TEXT("Temperate"), 1337, -2500.f, 3500.f, 900.f, 30.f, -22.f, 1, 0 },
		{ TEXT("m10_camp"), TEXT("Temperate"), 1337, 2500.f, -1500.f, 450.f, 20.f, -10.f, 0, 0 },
		{ TEXT("m11_plains"), TEXT("Plains"), 2034, -20000.f, -10000.f, 3000.f, 40.f, -8.f, 0, 0 },
		{ TEXT("m12_cliff"), TEXT("Alpine"), 2031, -52000.f, -36000.f, 0.f, 0.f, 0.f, 0, 1 },
		{ TEXT("m13_beach"), TEXT("Island"), 2029, -40000.f, -20000.f, 0.f, 0.f, 0.f, 0, 2 },
		{ TEXT("m14_snow"), TEXT("Alpine"), 2031, -52000.f, -36000.f, 0.f, 0.f, 0.f, 0, 3 },
		{ TEXT("m15_grass"), TEXT("Temperate"), 1337, 6000.f, 9000.f, 0.f, 0.f, 0.f, 0, 4 },
		{ TEXT("m16_dunes"), TEXT("DesertCanyons"), 2032, -30000.f, -15000.f, 0.f, 0.f, 0.f, 0, 4 },
		{ TEXT("m17_dug"), TEXT("Temperate"), 1337, -2500.f, 3500.f, 0.f, 0.f, 0.f, 1, 5 },
	};
	// Two steps per row: 17 rows give steps 0 to 33, and step 34 ends the run.
	constexpr int32 LastMarketingStep = 2 * UE_ARRAY_COUNT(MarketingShots) - 1;

	// Horizontal unit vector for a yaw in degrees: 0 gives +X and 90 gives +Y.
	FVector YawVector(float Yaw)
	{
		return FRotator(0.0f, Yaw, 0.0f).Vector();
	}

	// Does nothing for a pawn of another class. Both runs call it after changing the terrain and
	// before the final pose, which then overrides the location.
	void PlaceOnGroundIfExplorer(APlayerController* Controller)
	{
		if (ATessaryExampleCharacter* Explorer = Cast<ATessaryExampleCharacter>(Controller->GetPawn()))
		{
			Explorer->PlaceOnGround();
		}
	}
}

// Picks at most one run. The switches are tested in order, so TessaryShots wins if several are
// given, and with none of them no ticker is added and the subsystem stays idle.
void UTessaryShotSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	const TCHAR* CommandLine = FCommandLine::Get();
	bool (UTessaryShotSubsystem::*Run)(float) = nullptr;
	if (FParse::Param(CommandLine, TEXT("TessaryShots")))
	{
		Run = &UTessaryShotSubsystem::TickStillShots;
	}
	else if (FParse::Param(CommandLine, TEXT("TessaryMaterialSet")))
	{
		Run = &UTessaryShotSubsystem::TickMaterialSet;
	}
	else if (FParse::Param(CommandLine, TEXT("TessaryMarketing")))
	{
		Run = &UTessaryShotSubsystem::TickMarketingShots;
	}
	else if (FParse::Param(CommandLine, TEXT("TessaryNetServer")) || FParse::Param(CommandLine, TEXT("TessaryNetClient")))
	{
		Run = &UTessaryShotSubsystem::TickNetTest;
	}
	if (Run)
	{
		// The weak lambda is bound to this object, so the ticker will not call into it after it
		// has been destroyed.
		TickerHandle = FTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this, Run](float DeltaTime) {
			return (this->*Run)(DeltaTime);
		}));
	}
}

void UTessaryShotSubsystem::Deinitialize()
{
	if (TickerHandle.IsValid())
	{
		FTicker::GetCoreTicker().RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	Super::Deinitialize();
}

UWorld* UTessaryShotSubsystem::GetGameWorld() const
{
	return TessaryDemoWorld::GetGameWorld(*this);
}

APlayerController* UTessaryShotSubsystem::GetFirstPlayerController() const
{
	return TessaryDemoWorld::GetFirstPlayerController(*this);
}

ATessaryTerrain* UTessaryShotSubsystem::FindTerrain() const
{
	return TessaryDemoWorld::FindTerrain(*this);
}

// Must be called on every tick, because it is what advances TotalTime. The out pointers are
// written even when the gate is closed and may then be null, so callers use them only after a true
// result.
bool UTessaryShotSubsystem::PassStartGate(float DeltaTime, APlayerController*& OutController, ATessaryTerrain*& OutTerrain)
{
	TotalTime += DeltaTime;
	OutController = GetFirstPlayerController();
	OutTerrain = FindTerrain();
	return OutController && OutController->GetPawn() && OutTerrain && TotalTime >= StartGateSeconds;
}

// Even steps wait for SetUpWaitSeconds and odd steps for ShotWait. The timer restarts at zero
// instead of carrying over the excess, so a long frame cannot make two steps due at once. The
// callers increase Step themselves.
bool UTessaryShotSubsystem::IsStepDue(float DeltaTime, float ShotWait)
{
	StepTime += DeltaTime;
	if (StepTime < (Step % 2 == 0 ? SetUpWaitSeconds : ShotWait))
	{
		return false;
	}
	StepTime = 0.0f;
	return true;
}

void UTessaryShotSubsystem::QuitRun(APlayerController* Controller)
{
	UKismetSystemLibrary::QuitGame(Controller, Controller, EQuitPreference::Quit, false);
}

// The name fills both the package and the object part: "Alpine" gives
// PF_Tessary_Alpine.PF_Tessary_Alpine. Returns null if the asset cannot be loaded, which callers
// check before touching the terrain.
UTessaryTerrainProfile* UTessaryShotSubsystem::LoadPreset(const FString& Name)
{
	return LoadObject<UTessaryTerrainProfile>(nullptr, *FString::Printf(TEXT("/TessaryTerrain/Presets/PF_Tessary_%s.PF_Tessary_%s"), *Name, *Name));
}

// This only queues the capture, and the image is taken when the viewport draws later. The view
// must therefore stay in place after the call, which the one-second wait before the next set-up
// provides. UI is included and no number is appended to the file name.
void UTessaryShotSubsystem::TakeScreenshot(const FString& Name)
{
	FScreenshotRequest::RequestScreenshot(FPaths::ProjectSavedDir() / TEXT("Screenshots") / (Name + TEXT(".png")), true, false);
}

void UTessaryShotSubsystem::PoseExplorer(APlayerController* Controller, ATessaryTerrain* Terrain, float X, float Y, float HeightAbove,
	float Yaw, float Pitch)
{
	ACharacter* Character = Cast<ACharacter>(Controller->GetPawn());
	if (!Character)
	{
		return;
	}
	// Above 300 units the character flies so that it does not fall before the capture; lower poses
	// walk. A height of 450 flies, while 180 walks.
	Character->GetCharacterMovement()->SetMovementMode(HeightAbove > 300.0f ? MOVE_Flying : MOVE_Walking);
	// Height is measured from the ground or from sea level, whichever is higher, so a pose over
	// deep water does not end up below the surface.
	const float Z = FMath::Max(Terrain->GetSeaLevel(), Terrain->GetHeightAt(FVector(X, Y, 0.0f))) + HeightAbove;
	Character->SetActorLocation(FVector(X, Y, Z), false, nullptr, ETeleportType::TeleportPhysics);
	// Clears leftover falling or walking speed, which would otherwise carry the character away
	// from the pose.
	Character->GetCharacterMovement()->Velocity = FVector::ZeroVector;
	Controller->SetControlRotation(FRotator(Pitch, Yaw, 0.0f));
}

// Scans outwards from the centre and returns the first point that suits the kind, so the result is
// near the centre rather than the best match. OutSpot lies on the ground and OutDirection is the
// horizontal viewing direction. Both stay unwritten when the result is false.
bool UTessaryShotSubsystem::FindViewpoint(const ATessaryTerrain* Terrain, int32 Kind, float CenterX, float CenterY, FVector& OutSpot,
	FVector& OutDirection)
{
	const float Sea = Terrain->GetSeaLevel();
	return TessaryScanRings(CenterX, CenterY, [&](const FVector& Point) {
		const float Height = Terrain->GetHeightAt(Point);
		const FVector Normal = Terrain->GetNormalAt(Point);
		// The horizontal part of the normal points downhill, so Point + distance * Flat samples
		// the ground below the slope.
		const FVector Flat = TessaryHorizontalNormal(Normal);
		bool bPass = false;
		FVector Direction;
		switch (ETessaryViewpointKind(Kind))
		{
		case ETessaryViewpointKind::Cliff:
			// Normal.Z is the cosine of the slope, so this range accepts roughly 52 to 73 degrees.
			// The ground 3000 units downhill must also be more than 600 units lower, which rules
			// out short steep bumps.
			bPass = Normal.Z > 0.3f && Normal.Z < 0.62f && Height > Sea + 1500.0f
				&& Terrain->GetHeightAt(Point + 3000.0f * Flat) < Height - 600.0f;
			// Looks uphill into the face, so the camera is later set back on the downhill side.
			Direction = -Flat;
			break;
		case ETessaryViewpointKind::Beach:
			// Nearly level ground just above the water, with the seabed more than 50 units under
			// sea level 2000 units downhill.
			bPass = Height > Sea + 40.0f && Height < Sea + 220.0f && Normal.Z > 0.97f
				&& Terrain->GetHeightAt(Point + 2000.0f * Flat) < Sea - 50.0f;
			// Looks downhill towards the water, so the camera ends up inland of the spot.
			Direction = Flat;
			break;
		case ETessaryViewpointKind::Snow:
			bPass = Height > Sea + 24000.0f && Normal.Z > 0.93f && Normal.Z < 0.99f;
			Direction = -Flat;
			break;
		default:
			bPass = Height > Sea + 400.0f && Normal.Z > 0.985f;
			// Flat ground has no useful slope direction, so a fixed unit vector at a yaw of about
			// 21.8 degrees is used.
			Direction = FVector(0.9284767f, 0.37139067f, 0.0f);
			break;
		}
		// On exactly level ground Flat is zero. Such a point is rejected even if it passed the
		// height tests, because no camera could be set back along a zero direction.
		if (!bPass || Direction.GetAbsMax() <= 0.0001f)
		{
			return false;
		}
		OutSpot = FVector(Point.X, Point.Y, Height);
		OutDirection = Direction;
		return true;
	});
}

bool UTessaryShotSubsystem::TickStillShots(float DeltaTime)
{
	APlayerController* Controller = nullptr;
	ATessaryTerrain* Terrain = nullptr;
	// The short circuit keeps StepTime from running until the start gate is open.
	if (!PassStartGate(DeltaTime, Controller, Terrain) || !IsStepDue(DeltaTime, StillShotWaitSeconds))
	{
		return true;
	}
	const int32 Entry = Step / 2;
	const int32 PresetIndex = Entry - FirstStillPreset;
	if (Step % 2 == 1)
	{
		// Odd steps need no bounds check on PresetIndex: the even step of the same entry came
		// first and would have ended the run if the index were past the array.
		const FString Name = Entry == 0 ? FString(TEXT("g01_ground"))
			: Entry == 1 ? FString(TEXT("g02_aerial"))
						 : FString::Printf(TEXT("g%02d_preset_%s"), Entry + 1, StillPresets[PresetIndex]);
		TakeScreenshot(Name);
	}
	else if (Entry == 0)
	{
		// Starts at the origin so that the pose has defined coordinates even if the search writes
		// nothing.
		FVector Spawn = FVector::ZeroVector;
		Terrain->FindSpawnPoint(FVector::ZeroVector, 80000.0f, 20.0f, Spawn);
		PoseExplorer(Controller, Terrain, Spawn.X, Spawn.Y, 170.0f, 35.0f, -4.0f);
	}
	else if (Entry == 1)
	{
		PoseExplorer(Controller, Terrain, -30000.0f, -30000.0f, 9000.0f, 45.0f, -18.0f);
	}
	else if (PresetIndex < int32(UE_ARRAY_COUNT(StillPresets)))
	{
		if (UTessaryTerrainProfile* Preset = LoadPreset(StillPresets[PresetIndex]))
		{
			// The profile is assigned first so that it is already in place when SetSeed runs.
			Terrain->Profile = Preset;
			Terrain->SetSeed(Entry + 2026);
			PlaceOnGroundIfExplorer(Controller);
		}
		PoseExplorer(Controller, Terrain, -40000.0f, -20000.0f, 12000.0f, 40.0f, -20.0f);
	}
	else
	{
		QuitRun(Controller);
		return false;
	}
	++Step;
	return true;
}

bool UTessaryShotSubsystem::TickMarketingShots(float DeltaTime)
{
	APlayerController* Controller = nullptr;
	ATessaryTerrain* Terrain = nullptr;
	if (!PassStartGate(DeltaTime, Controller, Terrain))
	{
		return true;
	}
	const bool bSimple = FParse::Param(FCommandLine::Get(), TEXT("TessarySimpleMaterial"));
	if (bSimple)
	{
		// The pointer is weak, so the material is loaded again if it has been collected. This
		// block runs on every tick past the gate, not just on due steps, so the material also
		// returns if the terrain switches to another one.
		if (!SimpleMaterial.IsValid())
		{
			SimpleMaterial = LoadObject<UMaterialInterface>(nullptr, SimpleMaterialPath);
		}
		UMaterialInterface* Simple = SimpleMaterial.Get();
		if (Simple && Simple != Terrain->GetTerrainMaterialInUse())
		{
			Terrain->SetTerrainMaterial(Simple);
		}
	}
	if (!IsStepDue(DeltaTime, MarketingShotWaitSeconds))
	{
		return true;
	}
	if (Step > LastMarketingStep)
	{
		QuitRun(Controller);
		return false;
	}
	const FTessaryMarketingShot& Shot = MarketingShots[Step / 2];
	if (Step % 2 == 1)
	{
		TakeScreenshot(FString(Shot.Name) + (bSimple ? TEXT("_simple") : TEXT("")));
	}
	else
	{
		SetUpMarketingShot(Shot, Controller, Terrain);
	}
	++Step;
	return true;
}

void UTessaryShotSubsystem::SetUpMarketingShot(const FTessaryMarketingShot& Shot, APlayerController* Controller, ATessaryTerrain* Terrain)
{
	UTessaryTerrainProfile* Preset = LoadPreset(Shot.Preset);
	// Reseeds only when the preset or the seed differs from what the terrain already has.
	if (Preset && (Preset != Terrain->Profile || Shot.Seed != Terrain->Seed))
	{
		Terrain->Profile = Preset;
		Terrain->SetSeed(Shot.Seed);
	}
	PlaceOnGroundIfExplorer(Controller);
	if (Shot.bDig == 1)
	{
		const FVector Forward = YawVector(Shot.Yaw);
		const FVector Right = YawVector(Shot.Yaw + 90.0f);
		// The edits are centred 2500 units ahead of the shot point along its yaw, with the lowered
		// area 900 units to the left and the raised one 900 to the right.
		const FVector Dig = FVector(Shot.X, Shot.Y, 0.0f) + 2500.0f * Forward;
		Terrain->EditTerrain(Dig - 900.0f * Right, 700.0f, 650.0f, ETessaryEditMode::Lower, true);
		Terrain->EditTerrain(Dig + 900.0f * Right, 650.0f, 500.0f, ETessaryEditMode::Raise, true);
	}
	float PoseX = Shot.X;
	float PoseY = Shot.Y;
	float PoseYaw = Shot.Yaw;
	if (FCString::Strcmp(Shot.Name, TEXT("m10_camp")) == 0)
	{
		// Frames the first terrain volume the iterator finds, from 2600 units back in X and 900 in
		// Y, with a yaw of about 19.1 degrees facing it. Without a volume the row's own pose
		// stands.
		TActorIterator<ATessaryTerrainVolume> Volume(Controller->GetWorld());
		if (Volume)
		{
			const FVector Target = Volume->GetActorLocation();
			PoseX = Target.X - 2600.0f;
			PoseY = Target.Y - 900.0f;
			PoseYaw = FVector(2600.0f, 900.0f, 0.0f).Rotation().Yaw;
		}
	}
	const ETessaryViewpointKind Kind = ETessaryViewpointKind(Shot.ViewpointKind);
	if (Kind == ETessaryViewpointKind::DugSite)
	{
		const FVector Along = YawVector(30.0f);
		const FVector Site = FVector(Shot.X, Shot.Y, 0.0f) + 2500.0f * Along;
		// The camera is 2500 - 1700 = 800 units from the shot point along yaw 30, looking on
		// towards the site.
		const FVector Camera = Site - 1700.0f * Along;
		PoseExplorer(Controller, Terrain, Camera.X, Camera.Y, 420.0f, 30.0f, -16.0f);
		return;
	}
	FVector Spot;
	FVector Direction;
	if (Shot.ViewpointKind <= 0 || !FindViewpoint(Terrain, Shot.ViewpointKind, Shot.X, Shot.Y, Spot, Direction))
	{
		PoseExplorer(Controller, Terrain, PoseX, PoseY, Shot.HeightAbove, PoseYaw, Shot.Pitch);
		return;
	}
	// Beach and Flat share the last value of both chains: 900 units back and 170 up.
	const float SetBack = Kind == ETessaryViewpointKind::Cliff ? 3200.0f : Kind == ETessaryViewpointKind::Snow ? 2600.0f : 900.0f;
	const float Lift = Kind == ETessaryViewpointKind::Cliff ? 600.0f : Kind == ETessaryViewpointKind::Snow ? 500.0f : 170.0f;
	const FVector Camera = Spot - SetBack * Direction;
	const float Height = FMath::Max(Terrain->GetSeaLevel(), Terrain->GetHeightAt(Camera)) + Lift;
	if (ACharacter* Character = Cast<ACharacter>(Controller->GetPawn()))
	{
		// The character is placed 70 units below Height, while the aim further down is computed
		// from Height itself.
		TessaryHoverAt(Character, FVector(Camera.X, Camera.Y, Height - 70.0f));
	}
	const FVector Target(Spot.X, Spot.Y, Spot.Z + (Kind == ETessaryViewpointKind::Cliff ? 400.0f : 0.0f));
	FRotator Rotation = (Target - FVector(Camera.X, Camera.Y, Height)).Rotation();
	// Beach and Flat keep the computed yaw but take a fixed pitch, so uneven ground between camera
	// and spot does not tilt the framing.
	if (Kind == ETessaryViewpointKind::Beach)
	{
		Rotation.Pitch = -6.0f;
	}
	else if (Kind == ETessaryViewpointKind::Flat)
	{
		Rotation.Pitch = -22.0f;
	}
	Controller->SetControlRotation(Rotation);
}
