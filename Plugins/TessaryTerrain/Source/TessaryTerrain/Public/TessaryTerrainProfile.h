#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "Materials/MaterialInterface.h"
#include "TessaryTerrainTypes.h"
#include "TessaryTerrainProfile.generated.h"

/**
 * Everything that shapes a generated world besides its seed and edits. The evaluation operations only read the
 * profile and may run on several threads at once; its properties must not change while builds that read it run.
 */
UCLASS(BlueprintType)
class TESSARYTERRAIN_API UTessaryTerrainProfile : public UDataAsset
{
	GENERATED_BODY()

public:
	UTessaryTerrainProfile();

	/** Height layers, evaluated in order. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	TArray<FTessaryTerrainLayer> Layers;

	/** Added to the layer sum; the water level of the world. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	float SeaLevel = 0.0f;

	/** Radius of the island falloff around the terrain origin; 0 or less means off. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	float IslandRadius = 0.0f;

	/** Depth subtracted at and beyond IslandRadius. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	float IslandFalloffDepth = 20000.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Height")
	FTessaryRiverSettings Rivers;

	/** Palette used when Biomes is empty. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Surface")
	FTessarySurfaceColors Surface;

	/** When empty there is one palette and no biome weights. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Climate")
	TArray<FTessaryBiome> Biomes;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Climate")
	FTessaryNoiseSettings TemperatureNoise;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Climate")
	FTessaryNoiseSettings MoistureNoise;

	/** Temperature lost per 10,000 units of height above SeaLevel. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Climate")
	float TemperatureDropPer100m = 0.05f;

	/** Width of the blend between biomes in climate distance. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Climate")
	float BiomeBlend = 0.12f;

	/** A rule's index here is the third component of its scatter keys. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scatter")
	TArray<FTessaryScatterRule> Scatter;

	/** Used when the terrain actor has no terrain material of its own. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* TerrainMaterial = nullptr;

	/** Used when the terrain actor has no water material of its own. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Materials")
	UMaterialInterface* WaterMaterial = nullptr;

	/** Replaces the layers with the default continents, hills and mountains; nothing else changes. */
	UFUNCTION(BlueprintCallable, Category = "Tessary|Profile")
	void ResetToDefaultLayers();

	/** Generated ground height at terrain-local (X, Y), sea level included, before edits. */
	float EvaluateHeight(double X, double Y, int32 Seed) const;

	/** Temperature and moisture, 0..1 each. */
	void EvaluateClimate(double X, double Y, float Height, int32 Seed, float& OutTemperature, float& OutMoisture) const;

	/** One blend weight per entry of Biomes, summing to 1; empty when there are no biomes. */
	void EvaluateBiome(double X, double Y, float Height, int32 Seed, TArray<float, TInlineAllocator<16>>& OutWeights) const;

	/** Colour and material-layer weights of one ground point. */
	FTessarySurfaceSample EvaluateSurface(float Height, const FVector& Normal, double X, double Y, int32 Seed,
		float EditDelta, float Cavity, float RockFactor) const;

	/** Appends the placements of one scatter rule inside one chunk, with their keys when OutKeys is set. */
	void EvaluateScatter(int32 RuleIndex, double ChunkOriginX, double ChunkOriginY, double ChunkSize, int32 Seed,
		TArray<FTransform>& OutTransforms, const TArray<FTessaryTerrainEdit>* Edits, TArray<FIntVector>* OutKeys) const;
};

/** The edits applied in list order on top of a generated height; a null list leaves it unchanged. */
TESSARYTERRAIN_API float ApplyEdits(float Height, double X, double Y, const TArray<FTessaryTerrainEdit>* Edits);
