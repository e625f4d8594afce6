/*
 * Checks the shipped scatter meshes and presets, and how an actor rule finds its mesh when its
 * class comes from an asset. The first tests load content by path and test its shape, materials
 * and collision. The others write small class assets as text, load them, put them into scatter
 * rules and compare the mesh that the terrain reports with the one the text named; one of them
 * also compares the drawn components and a spawned actor.
 */
#include "ScatterTestAssets.h"
#include "ScatterTestTypes.h"
#include "TerrainTestWorld.h"

#include "Containers/StringConv.h"
#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"
#include "TessaryTerrainProfile.h"

#include <gtest/gtest.h>

using ScatterContent = FTerrainProfileTest;

namespace
{
	// A name goes twice into the asset path: Alpine becomes
	// /TessaryTerrain/Presets/PF_Tessary_Alpine.PF_Tessary_Alpine. A new preset has to be added
	// here to be covered.
	const TCHAR* const Presets[] = {TEXT("Alpine"), TEXT("Archipelago"), TEXT("Continents"), TEXT("DesertCanyons"),
		TEXT("Frozen"), TEXT("Island"), TEXT("Plains"), TEXT("Riverlands"), TEXT("Temperate")};
}

// Holds the meshes to what placement relies on: a base slightly below the pivot, a centre close
// above it and collision that does not stick out of the drawn shape.
TEST_F(ScatterContent, TreesAndRocksAreSolidShapesStandingOnTheirPivot)
{
	struct FCase
	{
		const TCHAR* Path;
		int32 Slots;
		float MinHeight;
	};
	const FCase Cases[] = {
		{TEXT("/TessaryTerrain/Meshes/SM_Tessary_Tree.SM_Tessary_Tree"), 2, 500.0f},
		{TEXT("/TessaryTerrain/Meshes/SM_Tessary_Pine.SM_Tessary_Pine"), 2, 600.0f},
		{TEXT("/TessaryTerrain/Meshes/SM_Tessary_Rock.SM_Tessary_Rock"), 1, 80.0f},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Name(TCHAR_TO_UTF8(Case.Path));
		const UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, Case.Path);
		// Asserts rather than expects, because the lines below dereference the mesh.
		ASSERT_NE(Mesh, nullptr) << Name;
		EXPECT_GT(Mesh->GetNumTriangles(), 50) << Name;
		EXPECT_LT(Mesh->GetNumTriangles(), 1000) << Name;
		ASSERT_EQ(Mesh->GetStaticMaterials().Num(), Case.Slots) << Name;
		// One section per material slot, so no slot goes without geometry.
		ASSERT_EQ(Mesh->GetGeometry().Sections.Num(), Case.Slots) << Name;
		for (int32 Slot = 0; Slot < Case.Slots; ++Slot)
		{
			EXPECT_NE(Mesh->GetMaterial(Slot), nullptr) << Name << " slot " << Slot;
		}
		// Sunk a little into the ground at the pivot and centred over it, so that a scale grows it upwards.
		const FBox Box = Mesh->GetBoundingBox();
		// The lowest point may lie from 0 to 30 units below the pivot: higher and the mesh would
		// float above the ground, lower and too much of it would be buried.
		EXPECT_LE(Box.Min.Z, 0.0f) << Name;
		EXPECT_GE(Box.Min.Z, -30.0f) << Name;
		EXPECT_GE(Box.Max.Z - Box.Min.Z, Case.MinHeight) << Name;
		EXPECT_LT(FMath::Abs(Box.GetCenter().X), 40.0f) << Name;
		EXPECT_LT(FMath::Abs(Box.GetCenter().Y), 40.0f) << Name;
		// Simple collision inside the shape's bounds, as traces and characters meet it.
		EXPECT_GT(Mesh->AggGeom.GetElementCount(), 0) << Name;
		for (const FKSphylElem& Capsule : Mesh->AggGeom.SphylElems)
		{
			// Length covers the straight part alone, so the radius is added at both ends: centre
			// 120, length 200 and radius 20 reach from 0 to 240. The bottom may pass the bounds by
			// 1 unit.
			EXPECT_GE(Capsule.Center.Z - Capsule.Length * 0.5f - Capsule.Radius, Box.Min.Z - 1.0f) << Name;
			EXPECT_LE(Capsule.Center.Z + Capsule.Length * 0.5f + Capsule.Radius, Box.Max.Z) << Name;
		}
		for (const FKBoxElem& Solid : Mesh->AggGeom.BoxElems)
		{
			// X, Y and Z are full edge lengths, so half of each leads from the centre to the two
			// opposite corners.
			EXPECT_TRUE(Box.IsInsideOrOn(Solid.Center - FVector(Solid.X, Solid.Y, Solid.Z) * 0.5f)) << Name;
			EXPECT_TRUE(Box.IsInsideOrOn(Solid.Center + FVector(Solid.X, Solid.Y, Solid.Z) * 0.5f)) << Name;
		}
		for (const FKSphereElem& Sphere : Mesh->AggGeom.SphereElems)
		{
			EXPECT_TRUE(Box.IsInsideOrOn(Sphere.Center)) << Name;
		}
	}
}

TEST_F(ScatterContent, EveryPresetScattersMeshes)
{
	for (const TCHAR* Preset : Presets)
	{
		const FString Path = FString::Printf(TEXT("/TessaryTerrain/Presets/PF_Tessary_%s.PF_Tessary_%s"), Preset, Preset);
		const UTessaryTerrainProfile* Profile = LoadObject<UTessaryTerrainProfile>(nullptr, *Path);
		ASSERT_NE(Profile, nullptr) << TCHAR_TO_UTF8(Preset);
		for (const FTessaryScatterRule& Rule : Profile->Scatter)
		{
			EXPECT_NE(Rule.Mesh, nullptr) << TCHAR_TO_UTF8(Preset) << " " << TCHAR_TO_UTF8(*Rule.Name.ToString());
		}
	}
}

// Follows one mesh from the text of a class asset to the terrain's answer, the drawn instances and
// the actor that replaces one of them.
TEST_F(ScatterContent, AnActorRuleOfAClassAssetDrawsTheMeshItsAssetGivesIt)
{
	// The text names a parent class and overrides the mesh of the Look component that the parent
	// already has.
	const FString Text = FString(TEXT("; a tree that can be felled\nClass=/Script/CoreUObject.Class\nParentClass="))
		+ AScatterTestLookActor::StaticClass()->GetPathName()
		+ TEXT("\nLook.StaticMesh=/TessaryTerrain/Meshes/SM_Tessary_Tree.SM_Tessary_Tree\n");
	// The class is loaded under the asset's name with _C added, the form in which the engine names
	// generated classes.
	UClass* Felled = ScatterTestAssets::LoadWritten<UClass>(TEXT("BP_Felled"), Text, TEXT("BP_Felled_C"));
	ASSERT_NE(Felled, nullptr);
	UStaticMesh* Tree = LoadObject<UStaticMesh>(nullptr, TEXT("/TessaryTerrain/Meshes/SM_Tessary_Tree.SM_Tessary_Tree"));
	ASSERT_NE(Tree, nullptr);

	FTessaryScatterRule Rule = TerrainTestProfiles::MakeDenseRule();
	Rule.ActorClass = Felled;
	Rule.ActorMode = ETessaryScatterActorMode::OnRequest;
	// Rule is captured by reference, which works because it is declared before the world and
	// outlives it.
	TerrainTestWorld::FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f), APawn::StaticClass(),
		[&Rule](ATessaryTerrain& Terrain) { Terrain.Profile->Scatter = {Rule}; });
	Game.TickUntilSettled();
	EXPECT_EQ(Game.Terrain->GetScatterMesh(0), Tree);
	int32 Drawn = 0;
	for (const TPair<FIntPoint, FTessaryChunkState>& Chunk : Game.Terrain->Chunks)
	{
		if (const UHierarchicalInstancedStaticMeshComponent* Component = Chunk.Value.Scatter[0].Component)
		{
			EXPECT_EQ(Component->GetStaticMesh(), Tree);
			++Drawn;
		}
	}
	EXPECT_GT(Drawn, 0);

	// The actor that stands in for an instance looks like it.
	const FIntVector Key = Game.Terrain->FindScatterNear(Game.Pawn->GetActorLocation(), 3000.0f, 0)[0];
	const AScatterTestLookActor* Actor = Cast<AScatterTestLookActor>(Game.Terrain->SpawnScatterActor(Key));
	ASSERT_NE(Actor, nullptr);
	// The cast also succeeds for the parent class, so the exact class is compared too.
	EXPECT_EQ(Actor->GetClass(), Felled);
	EXPECT_EQ(Actor->Look->GetStaticMesh(), Tree);
}

// Here the mesh sits on a component that the asset adds, which the native parent class does not
// have. Three classes cover a mesh that is set, one cleared in a child, and one that was not set
// at all.
TEST_F(ScatterContent, AnActorRuleFindsTheMeshOfAComponentThatAClassAssetAdds)
{
	const FString TreePath = TEXT("/TessaryTerrain/Meshes/SM_Tessary_Tree.SM_Tessary_Tree");
	UStaticMesh* Tree = LoadObject<UStaticMesh>(nullptr, *TreePath);
	ASSERT_NE(Tree, nullptr);
	const FString AddsTrunk = TEXT("Class=/Script/CoreUObject.Class\nParentClass=/Script/Engine.Actor\n"
								   "+Components=(Name=Trunk,Class=/Script/Engine.StaticMeshComponent)\n");
	UClass* Stump = ScatterTestAssets::LoadWritten<UClass>(TEXT("BP_Stump"),
		AddsTrunk + TEXT("Trunk.StaticMesh=") + TreePath + TEXT("\n"), TEXT("BP_Stump_C"));
	ASSERT_NE(Stump, nullptr);
	// A child whose own defaults clear the inherited component's mesh still stands for the mesh its parent adds.
	UClass* Cleared = ScatterTestAssets::LoadWritten<UClass>(TEXT("BP_Cleared"),
		TEXT("Class=/Script/CoreUObject.Class\nParentClass=") + Stump->GetPathName() + TEXT("\nTrunk.StaticMesh=None\n"),
		TEXT("BP_Cleared_C"));
	ASSERT_NE(Cleared, nullptr);
	// Confirms the starting point: the child's own default really holds no mesh, so the tree
	// reported for it below must come from its parent.
	ASSERT_EQ(Cast<UStaticMeshComponent>(Cleared->GetDefaultObject()->GetDefaultSubobjectByName(TEXT("Trunk")))->GetStaticMesh(),
		nullptr);
	UClass* Bare = ScatterTestAssets::LoadWritten<UClass>(TEXT("BP_Bare"), AddsTrunk, TEXT("BP_Bare_C"));
	ASSERT_NE(Bare, nullptr);

	struct FCase
	{
		UClass* ActorClass;
		UStaticMesh* Expected;
	};
	const FCase Cases[] = {{Stump, Tree}, {Cleared, Tree}, {Bare, nullptr}};
	TArray<FTessaryScatterRule> Rules;
	for (const FCase& Case : Cases)
	{
		// The reference is valid until the array grows again, so it is used up within this pass.
		FTessaryScatterRule& Rule = Rules.Add_GetRef(TerrainTestProfiles::MakeDenseRule());
		Rule.ActorClass = Case.ActorClass;
		Rule.ActorMode = ETessaryScatterActorMode::OnRequest;
	}
	TerrainTestWorld::FTerrainWorld Game(FVector(1500.0f, 500.0f, 0.0f), APawn::StaticClass(),
		[&Rules](ATessaryTerrain& Terrain) { Terrain.Profile->Scatter = Rules; });
	// The world is not ticked first, because the mesh of a rule depends on the profile and not on
	// loaded chunks. Rules and Cases share their order, so one index serves both.
	for (int32 Index = 0; Index < Rules.Num(); ++Index)
	{
		EXPECT_EQ(Game.Terrain->GetScatterMesh(Index), Cases[Index].Expected) << TCHAR_TO_UTF8(*Cases[Index].ActorClass->GetName());
	}
}
