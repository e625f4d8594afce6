/*
 * Checks what ships with the terrain besides its code: the module's registration, the four
 * materials and the test map. Assets are loaded by path, so moving or renaming one shows up as a
 * failed load. The materials are checked through their root's shader program and a few parameters,
 * and the map is loaded into a fresh world and taken through the start of play without ticking a
 * frame.
 */
#include "TerrainTestProfiles.h"
#include "TessaryTerrain.h"

#include "EngineUtils.h"
#include "Engine/MapAsset.h"
#include "Engine/World.h"
#include "GameFramework/PlayerStart.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstance.h"
#include "Modules/ModuleManager.h"
#include "ProceduralMeshComponent.h"
#include "RenderMaterial.h"
#include "Containers/StringConv.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	std::string Utf8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	// A null outer means that Path must be a full object path, with the package and the object
	// name joined by a dot. Callers check the result for null.
	UMaterialInterface* LoadMaterial(const TCHAR* Path)
	{
		return LoadObject<UMaterialInterface>(nullptr, Path);
	}
}

using TerrainContent = FTerrainProfileTest;

TEST_F(TerrainContent, TheModuleIsAPlainModuleWhoseTypesLiveInItsScriptPackage)
{
	IModuleInterface* Module = FModuleManager::Get().LoadModule(TEXT("TessaryTerrain"));
	ASSERT_NE(Module, nullptr);
	EXPECT_FALSE(Module->IsGameModule());
	// Saved assets refer to native types by this package name, so a renamed module would break
	// their references.
	EXPECT_EQ(Utf8(ATessaryTerrain::StaticClass()->GetOutermost()->GetName()), "/Script/TessaryTerrain");
	// Reflection knows the class without its A prefix.
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/TessaryTerrain.TessaryTerrain")), ATessaryTerrain::StaticClass());
	EXPECT_EQ(Utf8(FTessaryTerrainEdit::StaticStruct()->GetOutermost()->GetName()), "/Script/TessaryTerrain");
}

TEST_F(TerrainContent, TheTerrainMaterialsReadThePackedChannelsInThreeGrades)
{
	// Later checks pick cases by position: 0 for high quality, 1 for performance and 3 for the
	// water. Reordering the table changes what they test.
	struct FCase
	{
		const TCHAR* Path;
		EShaderProgram Program;
	};
	// The order the example character cycles through: high quality, performance, simple; then the water.
	const FCase Cases[] = {
		{TEXT("/TessaryTerrain/Materials/MI_Tessary_Terrain.MI_Tessary_Terrain"), EShaderProgram::Terrain},
		{TEXT("/TessaryTerrain/Materials/MI_Tessary_TerrainPerformance.MI_Tessary_TerrainPerformance"), EShaderProgram::Terrain},
		{TEXT("/TessaryTerrain/Materials/M_Tessary_TerrainSimple.M_Tessary_TerrainSimple"), EShaderProgram::TerrainSimple},
		{TEXT("/TessaryTerrain/Materials/M_Tessary_Water.M_Tessary_Water"), EShaderProgram::Water},
	};
	TSet<UMaterialInterface*> Seen;
	for (const FCase& Case : Cases)
	{
		UMaterialInterface* Material = LoadMaterial(Case.Path);
		ASSERT_NE(Material, nullptr) << Utf8(Case.Path);
		ASSERT_NE(Material->GetMaterial(), nullptr) << Utf8(Case.Path);
		// The renderer draws a material with the program its root names.
		EShaderProgram Program = EShaderProgram::DefaultLit;
		// Program starts as DefaultLit, which no case expects, so a lookup that fails cannot match
		// by accident in the next check.
		EXPECT_TRUE(FindShaderProgram(Material->GetMaterial()->ShaderName, Program)) << Utf8(Case.Path);
		EXPECT_EQ(Program, Case.Program) << Utf8(Case.Path);
		Seen.Add(Material);
	}
	// Four different objects, so two paths that led to the same asset would be noticed.
	EXPECT_EQ(Seen.Num(), 4);

	// The high-quality look tints the layers; the performance one leaves the palette as it is.
	const FName Rock(TEXT("RockTint"));
	FLinearColor Tint;
	ASSERT_TRUE(LoadMaterial(Cases[0].Path)->GetVectorParameterValue(Rock, Tint));
	EXPECT_NE(Tint, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	// Tint is reused, and the ASSERT ensures that the comparison below sees this material's value
	// and not the one left from the first.
	ASSERT_TRUE(LoadMaterial(Cases[1].Path)->GetVectorParameterValue(Rock, Tint));
	EXPECT_EQ(Tint, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	// Starts at -1 so that the expected 0 can only come from the material.
	float DebugLayer = -1.0f;
	ASSERT_TRUE(LoadMaterial(Cases[0].Path)->GetScalarParameterValue(FName(TEXT("Debug Layer")), DebugLayer));
	EXPECT_EQ(DebugLayer, 0.0f);
	FLinearColor Water;
	ASSERT_TRUE(LoadMaterial(Cases[3].Path)->GetVectorParameterValue(FName(TEXT("WaterColor")), Water));
	EXPECT_GT(Water.A, 0.0f);
	EXPECT_LT(Water.A, 1.0f);
}

TEST_F(TerrainContent, TheTestMapPlaysTheTerrainWithItsDefaultMaterialsAroundThePlayerStart)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName(TEXT("/TessaryTerrain/Maps/TessaryTerrainTest")));
	ASSERT_TRUE(FMapAsset::LoadInto(World, TEXT("/TessaryTerrain/Maps/TessaryTerrainTest")));
	TArray<ATessaryTerrain*> Terrains;
	// Collected before play starts, so the counts are of actors the map itself holds.
	for (ATessaryTerrain* Terrain : TActorRange<ATessaryTerrain>(World))
	{
		Terrains.Add(Terrain);
	}
	TArray<APlayerStart*> Starts;
	for (APlayerStart* Start : TActorRange<APlayerStart>(World))
	{
		Starts.Add(Start);
	}
	// The two ASSERTs protect the [0] accesses below, and a second terrain or start would make the
	// choice ambiguous.
	ASSERT_EQ(Terrains.Num(), 1);
	ASSERT_EQ(Starts.Num(), 1);
	World->SetGameMode(FString());
	World->InitializeActorsForPlay(FString());
	World->BeginPlay();

	ATessaryTerrain* Terrain = Terrains[0];
	UMaterialInterface* TerrainMaterial = LoadMaterial(TEXT("/TessaryTerrain/Materials/MI_Tessary_Terrain.MI_Tessary_Terrain"));
	UMaterialInterface* WaterMaterial = LoadMaterial(TEXT("/TessaryTerrain/Materials/M_Tessary_Water.M_Tessary_Water"));
	EXPECT_EQ(Terrain->GetTerrainMaterialInUse(), TerrainMaterial);
	EXPECT_EQ(Terrain->GetWaterMaterialInUse(), WaterMaterial);
	EXPECT_EQ(Terrain->Water->GetMaterial(0), WaterMaterial);

	// The 5 x 5 collision square around the start, at full detail, before the first frame.
	const FIntPoint Centre = Terrain->GetChunkAt(Starts[0]->GetActorLocation());
	// A collision distance of 2 gives (2 * 2 + 1) squared = 25. The square is centred on the
	// player start's chunk, not on the actor as in a world without starts.
	EXPECT_EQ(Terrain->GetLoadedChunkCount(), 25);
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Terrain->Chunks)
	{
		EXPECT_LE(FMath::Abs(Chunk.Key.X - Centre.X), 2);
		EXPECT_LE(FMath::Abs(Chunk.Key.Y - Centre.Y), 2);
		EXPECT_TRUE(Chunk.Value.bCollision);
		EXPECT_EQ(Chunk.Value.Lod, 0);
		EXPECT_EQ(Chunk.Value.Mesh->GetMaterial(0), TerrainMaterial);
	}
	// The start stands above the ground it is put on.
	EXPECT_GT(Starts[0]->GetActorLocation().Z, Terrain->GetHeightAt(Starts[0]->GetActorLocation()));
	World->DestroyWorld();
}
