/*
 * Builds the mesh, harvest type and tool that foliage tests need, and a fixture that puts them
 * into a world. SetUp gives the forest its mesh, spawns a manager whose one type uses that same
 * mesh, and attaches the listener last, so recorded events start after the manager is ready. Tests
 * strike through Hit and read the outcome from its return value, its optional outputs and the
 * listener.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "HollinFoliageTestTypes.h"
#include "HollinHarvestFoliageManager.h"
#include "HollinTestWorld.h"

#include <gtest/gtest.h>

namespace HollinFoliageTest
{
	// A mesh 100 cm square and 400 cm tall standing on its origin.
	inline UStaticMesh* MakeTreeMesh()
	{
		UStaticMesh* Mesh = NewObject<UStaticMesh>();
		FStaticMeshGeometry Geometry;
		// The corners alone span 100 by 100 by 400 cm, so a single triangle is enough to give the
		// bounds of a tree.
		Geometry.Positions = {FVector(-50.0f, -50.0f, 0.0f), FVector(50.0f, 50.0f, 400.0f), FVector(50.0f, -50.0f, 0.0f)};
		Geometry.Normals = {FVector(0.0f, 0.0f, 1.0f), FVector(0.0f, 0.0f, 1.0f), FVector(0.0f, 0.0f, 1.0f)};
		Geometry.UVs = {FVector2D(0.0f, 0.0f), FVector2D(1.0f, 1.0f), FVector2D(1.0f, 0.0f)};
		Geometry.Indices = {0, 1, 2};
		FStaticMeshSection Section;
		Section.NumTriangles = 1;
		Geometry.Sections.Add(Section);
		Mesh->SetGeometry(MoveTemp(Geometry), {NAME_None});
		return Mesh;
	}

	inline FHollinHarvestFoliageType MakeType(UStaticMesh* Mesh, float MaxHealth = 100.0f)
	{
		FHollinHarvestFoliageType Type;
		Type.Mesh = Mesh;
		Type.Settings.MaxHealth = MaxHealth;
		Type.Settings.RespawnSeconds = 10.0f;
		// The row has to exist before index 0 is written; only its item id is set, so count and
		// chance stay at their defaults.
		Type.Settings.Yields.AddDefaulted();
		Type.Settings.Yields[0].ItemId = FName(TEXT("Wood"));
		return Type;
	}

	inline FHollinHarvestTool MakeTool(float Damage)
	{
		FHollinHarvestTool Tool;
		Tool.Damage = Damage;
		return Tool;
	}

	inline FVector InstanceScale(const UInstancedStaticMeshComponent* Trees, int32 Index)
	{
		FTransform Transform;
		// False asks for the transform relative to the component, not to the world.
		Trees->GetInstanceTransform(Index, Transform, false);
		return Transform.GetScale3D();
	}
}

// A world with a row of four harvestable instances, their manager and a listener of its events.
class FHollinFoliageFixture : public testing::Test
{
protected:
	void SetUp() override
	{
		Mesh = HollinFoliageTest::MakeTreeMesh();
		// The fixture is no UObject, so garbage collection does not see its pointers; the root set
		// keeps the mesh alive until TearDown.
		Mesh->AddToRoot();
		Forest = Test.World->SpawnActor<AHollinTestForest>(FVector::ZeroVector, FRotator::ZeroRotator);
		Forest->Trees->SetStaticMesh(Mesh);
		Manager = SpawnManager({HollinFoliageTest::MakeType(Mesh)});
		Listener = NewObject<UHollinTestFoliageListener>();
		Listener->AddToRoot();
		Listener->Listen(Manager);
	}

	void TearDown() override
	{
		Listener->RemoveFromRoot();
		Mesh->RemoveFromRoot();
	}

	AHollinHarvestFoliageManager* SpawnManager(const TArray<FHollinHarvestFoliageType>& Types)
	{
		// Spawning is deferred so that HarvestTypes is filled before FinishSpawning lets the actor
		// begin play.
		AHollinHarvestFoliageManager* Spawned =
			Test.World->SpawnActorDeferred<AHollinHarvestFoliageManager>(AHollinHarvestFoliageManager::StaticClass(), FTransform());
		Spawned->HarvestTypes = Types;
		Spawned->FinishSpawning(FTransform());
		return Spawned;
	}

	// A reference into the manager's own array: a test that changes it changes the live type, and
	// it dangles once the array reallocates.
	FHollinHarvestFoliageType& Type() { return Manager->HarvestTypes[0]; }

	float Hit(int32 Index, float Damage, TArray<FHollinHarvestItemAmount>* OutYields = nullptr,
		EHollinHarvestToolCheck* OutResult = nullptr, AActor* Harvester = nullptr)
	{
		// The manager writes through references, so locals stand in when a caller passes null; a
		// given OutYields is overwritten, not appended to.
		TArray<FHollinHarvestItemAmount> Yields;
		EHollinHarvestToolCheck Result = EHollinHarvestToolCheck::Ok;
		const float Dealt = Manager->ApplyHarvestHit(Forest->Trees, Index, HollinFoliageTest::MakeTool(Damage), Harvester, FVector::ZeroVector, Yields, Result);
		if (OutYields)
		{
			*OutYields = Yields;
		}
		if (OutResult)
		{
			*OutResult = Result;
		}
		return Dealt;
	}

	FHollinTestWorld Test;
	UStaticMesh* Mesh = nullptr;
	AHollinTestForest* Forest = nullptr;
	AHollinHarvestFoliageManager* Manager = nullptr;
	UHollinTestFoliageListener* Listener = nullptr;
};
