#include "TessaryTerrain.h"

#include "Components/PostProcessComponent.h"
#include "ProceduralMeshComponent.h"
#include "TessaryTerrainProfile.h"

namespace
{
	// The water plane is a 9 x 9 grid: few triangles, and still fine enough for the fog and the glints.
	constexpr int32 WaterGridVertices = 9;
	constexpr int32 WaterGridQuads = WaterGridVertices - 1;

	// The scale of the terrain's first UV channel, so that water and ground textures match in size.
	constexpr float WaterUVScale = 0.001f;

	constexpr float UnderwaterVignette = 0.8f;

	struct FWaterMesh
	{
		TArray<FVector> Vertices;
		TArray<int32> Triangles;
		TArray<FVector> Normals;
		TArray<FVector2D> UV0;
	};

	// A flat square of half-extent HalfExtent around the component's origin, facing up.
	FWaterMesh MakeWaterMesh(float HalfExtent)
	{
		FWaterMesh Mesh;
		const float Side = 2.0f * HalfExtent;
		for (int32 Row = 0; Row < WaterGridVertices; ++Row)
		{
			for (int32 Column = 0; Column < WaterGridVertices; ++Column)
			{
				const float X = static_cast<float>(Column) * Side * 0.125f - HalfExtent;
				const float Y = static_cast<float>(Row) * Side * 0.125f - HalfExtent;
				Mesh.Vertices.Add(FVector(X, Y, 0.0f));
				Mesh.Normals.Add(FVector(0.0f, 0.0f, 1.0f));
				Mesh.UV0.Add(FVector2D(X * WaterUVScale, Y * WaterUVScale));
			}
		}
		for (int32 Row = 1; Row <= WaterGridQuads; ++Row)
		{
			for (int32 Column = 0; Column < WaterGridQuads; ++Column)
			{
				const int32 Corner = WaterGridVertices * Row + Column;
				Mesh.Triangles.Append({Corner - WaterGridVertices, Corner, Corner - WaterGridVertices + 1});
				Mesh.Triangles.Append({Corner - WaterGridVertices + 1, Corner, Corner + 1});
			}
		}
		return Mesh;
	}
}

void ATessaryTerrain::BuildWater()
{
	if (!Water)
	{
		return;
	}
	Water->ClearAllMeshSections();
	Water->SetVisibility(bShowWater, true);
	if (!bShowWater)
	{
		return;
	}
	// Four times the view disc plus a margin, so that its edge is never seen from inside the loaded terrain.
	const float HalfExtent = static_cast<float>(ViewDistance + 2) * ChunkSize * 4.0f;
	const FWaterMesh Mesh = MakeWaterMesh(HalfExtent);
	const TArray<FVector2D> NoUVs;
	Water->CreateMeshSection_LinearColor(0, Mesh.Vertices, Mesh.Triangles, Mesh.Normals, Mesh.UV0, NoUVs, NoUVs, NoUVs,
		TArray<FLinearColor>(), TArray<FProcMeshTangent>(), false);
	if (UMaterialInterface* InUse = GetWaterMaterialInUse())
	{
		Water->SetMaterial(0, InUse);
	}
	MoveWater(GetTerrainOrigin());
}

void ATessaryTerrain::MoveWater(const FVector& ViewLocation)
{
	if (!Water || !bShowWater)
	{
		return;
	}
	const UTessaryTerrainProfile* InUse = GetProfileInUse();
	const FVector Origin = GetTerrainOrigin();
	const float InvSize = 1.0f / ChunkSize;
	// Whole chunk steps, so that the plane's vertices never swim across the ground.
	const float X = FMath::FloorToFloat((ViewLocation.X - Origin.X) * InvSize) * ChunkSize;
	const float Y = FMath::FloorToFloat((ViewLocation.Y - Origin.Y) * InvSize) * ChunkSize;
	Water->SetRelativeLocation(FVector(X, Y, InUse ? InUse->SeaLevel : 0.0f));
}

void ATessaryTerrain::UpdateUnderwater(const TArray<FVector>& Cameras)
{
	if (!Underwater)
	{
		return;
	}
	const bool bUnder = bUnderwaterEffect && Cameras.Num() > 0 && GetSeaLevel() > Cameras[0].Z;
	Underwater->Settings.bOverride_SceneColorTint = true;
	Underwater->Settings.SceneColorTint = UnderwaterTint;
	Underwater->Settings.bOverride_VignetteIntensity = true;
	Underwater->Settings.VignetteIntensity = UnderwaterVignette;
	Underwater->BlendWeight = bUnder ? 1.0f : 0.0f;
}
