/*
 * Steps through a list of named terrain views, takes a screenshot of each and quits the run at the
 * end. TickMaterialSet builds the list once, then spends two steps on a shot: an even one that
 * sets terrain, material and camera, and an odd one that waits for chunks and shaders before
 * capturing. Step, StepTime, StableTime and LastChunkCount carry the progress from tick to tick,
 * so the set-up resets the timers before the wait starts.
 */
#include "TessaryShotSubsystem.h"

#include "Examples/TessaryExampleCharacter.h"
#include "GameFramework/PlayerController.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "ShaderCompiler.h"
#include "TessaryTerrain.h"
#include "TessaryTerrainProfile.h"
#include "TessaryViewpointSearch.h"
#include "UObject/Package.h"

namespace
{
	// The even step waits this long after the previous capture before it changes the scene.
	constexpr float SetUpWaitSeconds = 1.5f;
	const FName DebugLayerParameter(TEXT("Debug Layer"));

	struct FPresetViews
	{
		const TCHAR* Preset;
		const TCHAR* Word;
		int32 Seed;
		float X;
		float Y;
		// NearKind is searched for the near shot, FarKind for both the mid and the far one.
		ETessaryViewpointKind NearKind;
		ETessaryViewpointKind FarKind;
	};

	const FPresetViews PresetViews[] = {
		{ TEXT("Temperate"), TEXT("temperate"), 1337, 6000.f, 9000.f, ETessaryViewpointKind::Flat, ETessaryViewpointKind::Flat },
		{ TEXT("Island"), TEXT("island"), 2029, -40000.f, -20000.f, ETessaryViewpointKind::Beach, ETessaryViewpointKind::Beach },
		{ TEXT("Archipelago"), TEXT("archipelago"), 2030, -40000.f, -20000.f, ETessaryViewpointKind::Beach, ETessaryViewpointKind::Beach },
		{ TEXT("Alpine"), TEXT("alpine"), 2031, -52000.f, -36000.f, ETessaryViewpointKind::Cliff, ETessaryViewpointKind::Cliff },
		{ TEXT("DesertCanyons"), TEXT("desert"), 2032, -30000.f, -15000.f, ETessaryViewpointKind::Flat, ETessaryViewpointKind::Cliff },
		{ TEXT("Frozen"), TEXT("frozen"), 2033, -40000.f, -20000.f, ETessaryViewpointKind::HighSnow, ETessaryViewpointKind::HighSnow },
		{ TEXT("Plains"), TEXT("plains"), 2034, -20000.f, -10000.f, ETessaryViewpointKind::Flat, ETessaryViewpointKind::Flat },
		{ TEXT("Continents"), TEXT("continents"), 2035, -90000.f, -60000.f, ETessaryViewpointKind::Flat, ETessaryViewpointKind::Cliff },
		{ TEXT("Riverlands"), TEXT("riverlands"), 2036, -40000.f, -20000.f, ETessaryViewpointKind::Flat, ETessaryViewpointKind::Flat },
	};

	// The order matters: index plus one is the value sent to the material, so grass is 1 and snow
	// is 5.
	const TCHAR* const DebugLayerNames[] = { TEXT("grass"), TEXT("dirt"), TEXT("rock"), TEXT("sand"), TEXT("snow") };

	struct FNaturalView
	{
		const TCHAR* Name;
		const TCHAR* Preset;
		int32 Seed;
		float X;
		float Y;
		ETessaryShotRange Range;
		ETessaryViewpointKind Kind;
	};

	const FNaturalView NaturalViews[] = {
		{ TEXT("rep_natural_plains_grazing"), TEXT("Plains"), 2034, -20000.f, -10000.f, ETessaryShotRange::Grazing, ETessaryViewpointKind::Flat },
		{ TEXT("rep_natural_plains_high"), TEXT("Plains"), 2034, -20000.f, -10000.f, ETessaryShotRange::High, ETessaryViewpointKind::Flat },
		{ TEXT("rep_natural_desert_grazing"), TEXT("DesertCanyons"), 2032, -30000.f, -15000.f, ETessaryShotRange::Grazing, ETessaryViewpointKind::Flat },
		{ TEXT("rep_natural_desert_high"), TEXT("DesertCanyons"), 2032, -30000.f, -15000.f, ETessaryShotRange::High, ETessaryViewpointKind::Flat },
		{ TEXT("rep_natural_frozen_high"), TEXT("Frozen"), 2033, -40000.f, -20000.f, ETessaryShotRange::High, ETessaryViewpointKind::HighSnow },
		{ TEXT("rep_natural_alpine_high"), TEXT("Alpine"), 2031, -52000.f, -36000.f, ETessaryShotRange::High, ETessaryViewpointKind::Cliff },
	};

	FTessaryMaterialShot MakeShot(const FString& Name, const TCHAR* Preset, int32 Seed, float X, float Y, ETessaryShotRange Range,
		ETessaryViewpointKind Kind, int32 DebugLayer)
	{
		FTessaryMaterialShot Shot;
		Shot.Name = Name;
		Shot.Preset = Preset;
		Shot.Seed = Seed;
		Shot.X = X;
		Shot.Y = Y;
		Shot.ShotRange = int32(Range);
		Shot.ViewpointKind = int32(Kind);
		// A value above 0 selects the debug material and a profile without scatter; 0 and -1 both
		// keep the normal material and the preset itself.
		Shot.DebugLayer = DebugLayer;
		return Shot;
	}

	bool IsFarRange(int32 Range)
	{
		return Range == int32(ETessaryShotRange::Far) || Range == int32(ETessaryShotRange::High);
	}

	bool HasDebugLayerParameter(UMaterialInterface* Material)
	{
		float Value = 0.0f;
		// Value is only a receiver here; the return value tells whether the material has the
		// parameter at all.
		return Material && Material->GetScalarParameterValue(DebugLayerParameter, Value);
	}

	// "Name:Value" parts separated by commas; an underscore in a name stands for a space.
	void ApplyMaterialParameters(UMaterialInstanceDynamic* Material, const FString& Parameters)
	{
		TArray<FString> Parts;
		Parameters.ParseIntoArray(Parts, TEXT(","), true);
		for (const FString& Part : Parts)
		{
			FString Name;
			FString Value;
			// A part without a colon is ignored. "Some_Name:0.5" sets the parameter "Some Name" to
			// 0.5.
			if (Part.Split(TEXT(":"), &Name, &Value))
			{
				Material->SetScalarParameterValue(FName(*Name.Replace(TEXT("_"), TEXT(" "))), FCString::Atof(*Value));
			}
		}
	}

	int32 RemainingShaderJobs()
	{
		// Without a compiling manager there is nothing to wait for, so the count is 0.
		return GShaderCompilingManager ? GShaderCompilingManager->GetNumRemainingJobs() : 0;
	}
}

void UTessaryShotSubsystem::BuildMaterialShotList()
{
	bMaterialShotsBuilt = true;
	MaterialShots.Empty();
	if (FParse::Param(FCommandLine::Get(), TEXT("TessaryDebug")))
	{
		// The debug switch replaces the whole list: layers 6 to 10 with two views each make ten
		// shots.
		for (int32 Layer = 6; Layer <= 10; ++Layer)
		{
			MaterialShots.Add(MakeShot(FString::Printf(TEXT("dbg_%d_mid"), Layer), TEXT("Alpine"), 2031, -52000.f, -36000.f,
				ETessaryShotRange::Mid, ETessaryViewpointKind::Cliff, Layer));
			MaterialShots.Add(MakeShot(FString::Printf(TEXT("dbg_%d_near"), Layer), TEXT("Temperate"), 1337, 6000.f, 9000.f,
				ETessaryShotRange::Near, ETessaryViewpointKind::Flat, Layer));
		}
		return;
	}
	for (const FPresetViews& Views : PresetViews)
	{
		MaterialShots.Add(MakeShot(FString::Printf(TEXT("%s_1_near"), Views.Word), Views.Preset, Views.Seed, Views.X, Views.Y,
			ETessaryShotRange::Near, Views.NearKind, 0));
		MaterialShots.Add(MakeShot(FString::Printf(TEXT("%s_2_mid"), Views.Word), Views.Preset, Views.Seed, Views.X, Views.Y,
			ETessaryShotRange::Mid, Views.FarKind, 0));
		MaterialShots.Add(MakeShot(FString::Printf(TEXT("%s_3_far"), Views.Word), Views.Preset, Views.Seed, Views.X, Views.Y,
			ETessaryShotRange::Far, Views.FarKind, 0));
	}
	for (int32 Layer = 0; Layer < int32(UE_ARRAY_COUNT(DebugLayerNames)); ++Layer)
	{
		for (const ETessaryShotRange Range : { ETessaryShotRange::Grazing, ETessaryShotRange::High })
		{
			const TCHAR* RangeName = Range == ETessaryShotRange::Grazing ? TEXT("grazing") : TEXT("high");
			// Layer + 1 keeps the first layer off 0, which would select the normal material.
			MaterialShots.Add(MakeShot(FString::Printf(TEXT("rep_%s_%s"), DebugLayerNames[Layer], RangeName), TEXT("Plains"), 2034,
				-20000.f, -10000.f, Range, ETessaryViewpointKind::Flat, Layer + 1));
		}
	}
	for (const FNaturalView& View : NaturalViews)
	{
		MaterialShots.Add(MakeShot(View.Name, View.Preset, View.Seed, View.X, View.Y, View.Range, View.Kind, -1));
	}
}

bool UTessaryShotSubsystem::TickMaterialSet(float DeltaTime)
{
	APlayerController* Controller = nullptr;
	ATessaryTerrain* Terrain = nullptr;
	// Controller and Terrain are used without null checks further down, so both must be set once
	// the gate passes.
	if (!PassStartGate(DeltaTime, Controller, Terrain))
	{
		return true;
	}
	if (!bMaterialShotsBuilt)
	{
		BuildMaterialShotList();
	}
	FString Filter;
	FParse::Value(FCommandLine::Get(), TEXT("TessaryOnly="), Filter);
	// Two steps share one shot: steps 6 and 7 both give index 3, and the run ends when Step
	// reaches twice the number of shots.
	if (Step / 2 >= MaterialShots.Num())
	{
		QuitRun(Controller);
		return false;
	}
	const FTessaryMaterialShot& Shot = MaterialShots[Step / 2];
	if (!Filter.IsEmpty() && !Shot.Name.Contains(Filter))
	{
		// Skips set-up and capture together, which keeps Step even for the next shot.
		Step += 2;
		return true;
	}
	StepTime += DeltaTime;
	if (Step % 2 == 0)
	{
		if (StepTime >= SetUpWaitSeconds)
		{
			// A failed set-up also skips the capture step, so that shot gets no screenshot.
			Step += SetUpMaterialShot(Shot, Controller, Terrain) ? 1 : 2;
		}
		return true;
	}
	const int32 Chunks = Terrain->GetLoadedChunkCount();
	// Any change in the chunk count starts the stable period again. Set-up leaves LastChunkCount
	// at -1, which no real count matches, so the first comparison resets it too.
	StableTime = Chunks == LastChunkCount ? StableTime + DeltaTime : 0.0f;
	LastChunkCount = Chunks;
	const bool bWaited = StepTime >= (IsFarRange(Shot.ShotRange) ? 14.0f : 8.0f);
	// Chunks must hold still for 3 seconds, but after 120 seconds the shot no longer waits for
	// them. Shader jobs get up to 600 seconds, which is therefore the longest wait for one shot.
	const bool bStable = StableTime >= 3.0f || StepTime >= 120.0f;
	const bool bCompiled = RemainingShaderJobs() < 1 || StepTime >= 600.0f;
	if (bWaited && bStable && bCompiled)
	{
		TakeScreenshot(TEXT("matset/") + Shot.Name);
		++Step;
		StepTime = 0.0f;
	}
	return true;
}

// Makes one copy per preset name and empties its scatter, leaving the loaded preset untouched.
// Returning the same copy each time matters because SetUpMaterialShot compares profile pointers; a
// new copy per shot would look like a changed profile and set the seed again.
UTessaryTerrainProfile* UTessaryShotSubsystem::GetBareProfile(const FString& Name, UTessaryTerrainProfile* Preset)
{
	if (UTessaryTerrainProfile** Found = BareProfiles.Find(Name))
	{
		return *Found;
	}
	UTessaryTerrainProfile* Bare = DuplicateObject<UTessaryTerrainProfile>(Preset, this);
	if (Bare)
	{
		Bare->Scatter.Empty();
		BareProfiles.Add(Name, Bare);
	}
	return Bare;
}

bool UTessaryShotSubsystem::SetUpMaterialShot(const FTessaryMaterialShot& Shot, APlayerController* Controller, ATessaryTerrain* Terrain)
{
	StepTime = 0.0f;
	StableTime = 0.0f;
	LastChunkCount = -1;
	if (UTessaryTerrainProfile* Preset = LoadPreset(Shot.Preset))
	{
		UTessaryTerrainProfile* Profile = Shot.DebugLayer > 0 ? GetBareProfile(Shot.Preset, Preset) : Preset;
		// Consecutive shots with the same profile and seed keep the terrain as it is, such as the
		// near, mid and far views of one preset. The new profile is assigned first so that it is
		// in place when SetSeed runs.
		if (Profile && (Profile != Terrain->Profile || Shot.Seed != Terrain->Seed))
		{
			Terrain->Profile = Profile;
			Terrain->SetSeed(Shot.Seed);
			if (ATessaryExampleCharacter* Explorer = Cast<ATessaryExampleCharacter>(Controller->GetPawn()))
			{
				Explorer->PlaceOnGround();
			}
		}
	}
	Terrain->ViewDistance = IsFarRange(Shot.ShotRange) ? 40 : 12;
	// Captured once, before ApplyDebugMaterial first swaps the material; read later, it could pick
	// up the debug instance instead.
	if (!NormalMaterial)
	{
		NormalMaterial = Terrain->GetTerrainMaterialInUse();
	}
	if (!ApplyDebugMaterial(Shot, Terrain))
	{
		return false;
	}
	PoseMaterialShot(Shot, Controller, Terrain);
	return true;
}

// Puts either the shared debug instance or the normal material on the terrain. It returns false
// only when a debug layer is wanted but the normal material lacks the parameter; the normal
// material is then in use. Moving from one debug layer to another just changes the scalar on the
// same instance.
bool UTessaryShotSubsystem::ApplyDebugMaterial(const FTessaryMaterialShot& Shot, ATessaryTerrain* Terrain)
{
	const bool bDebugLayer = Shot.DebugLayer > 0;
	const bool bHasParameter = HasDebugLayerParameter(NormalMaterial);
	if (bDebugLayer && bHasParameter)
	{
		if (!DebugMaterial)
		{
			DebugMaterial = UMaterialInstanceDynamic::Create(NormalMaterial, this);
		}
		DebugMaterial->SetScalarParameterValue(DebugLayerParameter, float(Shot.DebugLayer));
		FString Parameters;
		// The last argument stops the value from ending at the first comma, which separates the
		// parameters.
		if (FParse::Value(FCommandLine::Get(), TEXT("TessaryMatParams="), Parameters, false))
		{
			ApplyMaterialParameters(DebugMaterial, Parameters);
		}
		if (DebugMaterial != Terrain->GetTerrainMaterialInUse())
		{
			Terrain->SetTerrainMaterial(DebugMaterial);
		}
	}
	else if (NormalMaterial != Terrain->GetTerrainMaterialInUse())
	{
		Terrain->SetTerrainMaterial(NormalMaterial);
	}
	return !bDebugLayer || bHasParameter;
}

bool UTessaryShotSubsystem::FindHighSnowViewpoint(const ATessaryTerrain* Terrain, float CenterX, float CenterY, FVector& OutSpot,
	FVector& OutDirection)
{
	const UTessaryTerrainProfile* Profile = Terrain->Profile;
	const float Snow = Profile ? Profile->Surface.SnowHeight : 18000.0f;
	const float Sea = Terrain->GetSeaLevel();
	return TessaryScanRings(CenterX, CenterY, [&](const FVector& Point) {
		const float Height = Terrain->GetHeightAt(Point);
		const FVector Normal = Terrain->GetNormalAt(Point);
		// Accepts ground more than 2500 above the snow height, tilted between about 6 and 26
		// degrees. With the sea at 0 and a snow height of 18000, the point must lie above 20500.
		if (Height <= Sea + Snow + 2500.0f || Normal.Z <= 0.9f || Normal.Z >= 0.995f)
		{
			return false;
		}
		// The horizontal part of a surface normal points downhill, so its negative faces up the
		// slope. A zero vector is replaced because the camera is moved back along this direction.
		const FVector Away = -TessaryHorizontalNormal(Normal);
		OutSpot = FVector(Point.X, Point.Y, Height);
		OutDirection = Away.IsZero() ? FVector(1.0f, 0.0f, 0.0f) : Away;
		return true;
	});
}

void UTessaryShotSubsystem::PoseMaterialShot(const FTessaryMaterialShot& Shot, APlayerController* Controller, ATessaryTerrain* Terrain)
{
	const ETessaryViewpointKind Kind = ETessaryViewpointKind(Shot.ViewpointKind);
	const bool bCliff = Kind == ETessaryViewpointKind::Cliff;
	FVector Spot;
	FVector Direction;
	const bool bFound = Kind == ETessaryViewpointKind::HighSnow
		? FindHighSnowViewpoint(Terrain, Shot.X, Shot.Y, Spot, Direction)
		: FindViewpoint(Terrain, Shot.ViewpointKind, Shot.X, Shot.Y, Spot, Direction);
	if (!bFound)
	{
		// With no matching viewpoint, the shot uses the listed position on the ground and a fixed
		// unit direction with a yaw of about 19.3 degrees.
		Spot = FVector(Shot.X, Shot.Y, Terrain->GetHeightAt(FVector(Shot.X, Shot.Y, 0.0f)));
		Direction = FVector(0.9438584f, 0.33035043f, 0.0f);
	}
	const float Sea = Terrain->GetSeaLevel();
	const auto GroundAbove = [Terrain, Sea](const FVector& Point, float Lift) {
		// Takes the sea surface as ground where the terrain lies below it: a seabed at -800 with
		// the sea at 0 and a lift of 170 gives 170, not -630.
		return FMath::Max(Terrain->GetHeightAt(Point), Sea) + Lift;
	};
	const float Yaw = Direction.Rotation().Yaw;
	FVector Camera = Spot;
	float Height = 0.0f;
	FRotator Rotation;
	switch (ETessaryShotRange(Shot.ShotRange))
	{
	case ETessaryShotRange::Near:
		Camera = Spot - (bCliff ? 500.0f : 150.0f) * Direction;
		Height = GroundAbove(Camera, 170.0f);
		if (bCliff)
		{
			// Keeps the camera at least 20 above the cliff spot. If the spot is at 3000 and the
			// ground under the camera at 1000, the height becomes 3020 instead of 1170.
			Height = FMath::Max(Height, Spot.Z - 150.0f + 170.0f);
			Rotation = (Spot - FVector(Camera.X, Camera.Y, Height)).Rotation();
		}
		else
		{
			Rotation = FRotator(-38.0f, Yaw, 0.0f);
		}
		// Limits the aimed cliff view; the fixed pitch of -38 already lies within the range.
		Rotation.Pitch = FMath::Clamp(Rotation.Pitch, -45.0f, 8.0f);
		break;
	case ETessaryShotRange::Mid:
		Camera = Spot - 5000.0f * Direction;
		Height = GroundAbove(Camera, bCliff ? 1200.0f : 1500.0f);
		Rotation = (Spot + FVector(0.0f, 0.0f, bCliff ? 600.0f : 0.0f) - FVector(Camera.X, Camera.Y, Height)).Rotation();
		break;
	case ETessaryShotRange::Far:
		Camera = Spot - 150000.0f * Direction;
		Height = GroundAbove(Camera, 40000.0f);
		Rotation = FRotator(-9.0f, Yaw, 0.0f);
		break;
	case ETessaryShotRange::Grazing:
		Height = GroundAbove(Spot, 170.0f);
		Rotation = FRotator(-4.0f, Yaw, 0.0f);
		break;
	// High has no case of its own and lands here, looking steeply down from above the spot.
	default:
		Height = GroundAbove(Spot, 25000.0f);
		Rotation = FRotator(-55.0f, Yaw, 0.0f);
		break;
	}
	if (ACharacter* Character = Cast<ACharacter>(Controller->GetPawn()))
	{
		// The character hovers 70 below the chosen camera height: a Height of 3170 places it at
		// 3100.
		TessaryHoverAt(Character, FVector(Camera.X, Camera.Y, Height - 70.0f));
	}
	Controller->SetControlRotation(Rotation);
}
