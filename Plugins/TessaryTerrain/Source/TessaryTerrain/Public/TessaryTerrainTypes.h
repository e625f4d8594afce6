#pragma once

#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/Actor.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"
#include "Templates/SubclassOf.h"
#include "TessaryTerrainTypes.generated.h"

UENUM(BlueprintType)
enum class ETessaryNoiseType : uint8
{
	Perlin,
	Value,
	Cellular,
	CellularEdge
};

UENUM(BlueprintType)
enum class ETessaryFractalType : uint8
{
	None,
	FBm,
	Ridged,
	Billow,
	Eroded
};

UENUM(BlueprintType)
enum class ETessaryLayerBlend : uint8
{
	Add,
	Max,
	Min,
	Multiply
};

UENUM(BlueprintType)
enum class ETessaryEditMode : uint8
{
	Raise,
	Lower,
	Flatten
};

UENUM(BlueprintType)
enum class ETessaryScatterActorMode : uint8
{
	SwapNearPlayers,
	ActorsInCollisionRange,
	OnRequest
};

/** One noise field: a base noise, its octaves, an optional domain warp and a seed offset. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryNoiseSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	ETessaryNoiseType Type = ETessaryNoiseType::Perlin;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	ETessaryFractalType Fractal = ETessaryFractalType::FBm;

	/** Feature size in engine units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	float Scale = 100000.0f;

	/** Used as 1 below 1, capped at 12. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	int32 Octaves = 5;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	float Lacunarity = 2.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	float Gain = 0.5f;

	/** Domain-warp distance in engine units; 0 or less means no warp. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	float WarpStrength = 0.0f;

	/** Mixed with the world seed, so that layers with equal settings differ. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Noise")
	int32 SeedOffset = 0;

	/** The field at terrain-local (X, Y) for the world seed, in -1..1. */
	float Sample(double X, double Y, int32 Seed) const;

	/** The octave sum at already scaled lattice coordinates. */
	float FractalSum(int32 OctaveSeed, double Fx, double Fy) const;
};

/** One height layer of a profile. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryTerrainLayer
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	FName Name = FName(TEXT("Layer"));

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	bool bEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	FTessaryNoiseSettings Noise;

	/** Layer height = Amplitude * noise + Offset. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	float Amplitude = 10000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	float Offset = 0.0f;

	/** Reshapes the noise whenever it is not exactly 1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	float Exponent = 1.0f;

	/** Terrace height; 0 or less means no terraces. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	float TerraceStep = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	ETessaryLayerBlend Blend = ETessaryLayerBlend::Add;

	/** Weight the layer by where the running sum lies between the mask heights. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	bool bMaskByHeight = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	float MaskMinHeight = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	float MaskMaxHeight = 100000.0f;

	/** Width of the linear fade at both mask ends. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Layer")
	float MaskFade = 2000.0f;
};

/** The river network carved into the height. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryRiverSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rivers")
	bool bEnabled = false;

	/** Typical distance between rivers. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rivers")
	float Spacing = 160000.0f;

	/** Core half-width, in cell-edge distance units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rivers")
	float Width = 0.02f;

	/** Bank fade beyond the core, in cell-edge distance units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rivers")
	float BankWidth = 0.035f;

	/** The bed lies at -Depth relative to the layer sum. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rivers")
	float Depth = 350.0f;

	/** Rivers fade out as the ground rises from MaxHeight / 2 to MaxHeight. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rivers")
	float MaxHeight = 3500.0f;

	/** Domain-warp distance of the network in engine units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Rivers")
	float Meander = 45000.0f;
};

/** A surface palette: colours (linear) and the heights and slopes where they apply. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessarySurfaceColors
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Seabed = FLinearColor(0.13f, 0.11f, 0.07f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Beach = FLinearColor(0.27f, 0.22f, 0.14f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Grass = FLinearColor(0.06f, 0.105f, 0.035f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Forest = FLinearColor(0.04f, 0.075f, 0.03f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Rock = FLinearColor(0.12f, 0.105f, 0.09f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Snow = FLinearColor(0.27f, 0.29f, 0.33f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Dirt = FLinearColor(0.085f, 0.06f, 0.038f, 1.0f);

	/** Height above sea level where the beach ends. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float BeachHeight = 400.0f;

	/** Snow line above sea level. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float SnowHeight = 18000.0f;

	/** Slope in degrees where rock takes over. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float RockSlope = 38.0f;

	/** Sand weight above the beach, 0..1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float SandCover = 0.0f;

	/** Strength of dirt on slopes below RockSlope, 0..1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float DirtOnSlopes = 0.5f;

	FTessarySurfaceColors() = default;

	/** A palette whose every channel and scalar is 0, the start of a weighted blend. */
	explicit FTessarySurfaceColors(EForceInit);

	/** Every channel (alpha included) and every scalar becomes this + Other * Weight. */
	void AddWeighted(const FTessarySurfaceColors& Other, float Weight);
};

/** A biome placed in climate space, with its own palette. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryBiome
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Biome")
	FName Name = FName(TEXT("Biome"));

	/** Centre on the temperature axis, 0..1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Biome")
	float Temperature = 0.5f;

	/** Centre on the moisture axis, 0..1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Biome")
	float Moisture = 0.5f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Biome")
	FTessarySurfaceColors Surface;
};

/** The look of one ground point: its colour and material-layer weights. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessarySurfaceSample
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FLinearColor Color = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float Rock = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float Snow = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float Sand = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float Dirt = 0.0f;

	/** 1 under water. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float Wet = 0.0f;

	/** -1..1, positive in hollows, negative on ridges. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float Cavity = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	float Scree = 0.0f;
};

/** One kind of scattered object, placed on a jittered grid. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryScatterRule
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	FName Name = FName(TEXT("Scatter"));

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	UStaticMesh* Mesh = nullptr;

	/** An actor that may replace an instance; a rule with a valid class is an actor rule. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	TSubclassOf<AActor> ActorClass;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	ETessaryScatterActorMode ActorMode = ETessaryScatterActorMode::SwapNearPlayers;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float ActorDistance = 4000.0f;

	/** A parameterless bool function asked whether a spawned actor must stay. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	FName KeepActorFunction = FName(TEXT("IsDepleted"));

	/** Placements per 10^8 square units; 0 or less places nothing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float Density = 20.0f;

	/** Lowest placement height above sea level. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MinHeight = 200.0f;

	/** Highest placement height above sea level. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MaxHeight = 15000.0f;

	/** Steepest ground in degrees. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MaxSlope = 30.0f;

	/** 0 or less means no clustering. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float ClusterScale = 0.0f;

	/** Share of the area that clusters cover, 0..1. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float ClusterCoverage = 0.5f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MinScale = 0.8f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float MaxScale = 1.25f;

	/** 0 keeps placements upright, 1 aligns them to the ground normal. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float AlignToSlope = 0.0f;

	/** Placement lowered below the ground by this much. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float Sink = 10.0f;

	/** Highest chunk detail level (0 = finest) that gets this rule's instances. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	int32 MaxLod = 2;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	float CullDistance = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bCollision = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	bool bCastShadow = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	int32 SeedOffset = 0;

	/** Cap on placements per chunk, the first ones kept; 0 or less means no cap. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	int32 MaxPerChunk = 0;

	/** When set, a placement needs that much weight of these biomes; empty means everywhere. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	TArray<FName> Biomes;
};

/** One change of the ground made by a player, a script or a terrain volume. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryTerrainEdit
{
	GENERATED_BODY()

	/** Terrain-local XY of the centre. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Edit")
	FVector2D Center = FVector2D(0.0f, 0.0f);

	/** The height change uses max(Radius, 10); the scatter clearing uses Radius as it is. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Edit")
	float Radius = 400.0f;

	/** Height change at the centre for Raise and Lower; blend 0..1 towards the target for Flatten. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Edit")
	float Strength = 100.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Edit")
	ETessaryEditMode Mode = ETessaryEditMode::Lower;

	/** Terrain-local height that Flatten pulls towards. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Edit")
	float TargetHeight = 0.0f;

	/** No scatter is placed within Radius of the centre. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame, Category = "Edit")
	bool bClearScatter = false;

	/** Centre, radius, strength and target height are all finite numbers. */
	bool IsFinite() const;
};

/** The saved state of a world: the chunks are rebuilt from it, the profile stays the terrain's own. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryTerrainSaveData
{
	GENERATED_BODY()

	/** Written as 1; not read back. */
	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, SaveGame, Category = "Save")
	int32 Version = 1;

	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, SaveGame, Category = "Save")
	int32 Seed = 0;

	/** The replicated edits in order; volume edits are gathered again from the volumes. */
	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, SaveGame, Category = "Save")
	TArray<FTessaryTerrainEdit> Edits;

	/** Removed scatter keys, in no particular order. */
	UPROPERTY(VisibleAnywhere, BlueprintReadWrite, SaveGame, Category = "Save")
	TArray<FIntVector> RemovedScatter;
};

/** What an exported heightmap covers, with the values that import it as a landscape at the same place. */
USTRUCT(BlueprintType)
struct TESSARYTERRAIN_API FTessaryHeightmapInfo
{
	GENERATED_BODY()

	/** World Z of the pixel value 0. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Export")
	float MinHeight = 0.0f;

	/** World Z of the top of the 16-bit range, at least MinHeight + 1. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Export")
	float MaxHeight = 0.0f;

	/** Pixels per side. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Export")
	int32 Resolution = 0;

	/** (sample spacing, sample spacing, height range / 512). */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Export")
	FVector LandscapeScale = FVector(100.0f, 100.0f, 100.0f);

	/** The area's corner, at the height a landscape puts its middle value. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Export")
	FVector LandscapeLocation = FVector(0.0f, 0.0f, 0.0f);
};
