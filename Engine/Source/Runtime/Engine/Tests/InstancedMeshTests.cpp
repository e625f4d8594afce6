/*
 * Checks how instanced mesh components number, move and read back their instances. A shared helper
 * builds a component whose instances stand 100 units apart along X, so an instance can be
 * recognised by its X after indices shift. The tests then remove, rescale or add instances and
 * read the transforms back by index, for the plain component and for the hierarchical one, which
 * renumber differently on removal.
 */
#include <gtest/gtest.h>

#include "Components/HierarchicalInstancedStaticMeshComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "EngineTestWorld.h"

namespace
{
	template <class TComponent>
	TComponent* MakeInstances(FTestWorld& World, int32 Count)
	{
		AActor* Owner = World->SpawnActor<AActor>();
		TComponent* Component = NewObject<TComponent>(Owner);
		Owner->SetRootComponent(Component);
		Component->RegisterComponent();
		TArray<FTransform> Transforms;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// X encodes the original index: 0, 100, 200, 300 for a count of four.
			Transforms.Add(FTransform(FVector(float(Index) * 100.0f, 0.0f, 0.0f)));
		}
		// Passing true asks for the new indices, which the count check below relies on.
		const TArray<int32> Indices = Component->AddInstances(Transforms, true);
		EXPECT_EQ(Indices.Num(), Count);
		return Component;
	}

	// A failed read is recorded as a test failure but does not stop the caller.
	float InstanceX(const UInstancedStaticMeshComponent* Component, int32 Index)
	{
		FTransform Transform;
		EXPECT_TRUE(Component->GetInstanceTransform(Index, Transform));
		return Transform.GetLocation().X;
	}
}

TEST(InstancedMesh, RemovingClosesTheGapInOrder)
{
	FTestWorld World;
	UInstancedStaticMeshComponent* Component = MakeInstances<UInstancedStaticMeshComponent>(World, 4);
	// Removing index 1 from 0, 100, 200, 300 shifts the later ones down and leaves 0, 200, 300.
	EXPECT_TRUE(Component->RemoveInstance(1));
	ASSERT_EQ(Component->GetInstanceCount(), 3);
	EXPECT_EQ(InstanceX(Component, 0), 0.0f);
	EXPECT_EQ(InstanceX(Component, 1), 200.0f);
	EXPECT_EQ(InstanceX(Component, 2), 300.0f);
	// Three instances are left, so 3 is one past the end and must be refused, as must a negative
	// index.
	EXPECT_FALSE(Component->RemoveInstance(3));
	EXPECT_FALSE(Component->RemoveInstance(-1));
}

TEST(InstancedMesh, HierarchicalRemovalMovesOnlyTheLastInstance)
{
	FTestWorld World;
	UHierarchicalInstancedStaticMeshComponent* Component = MakeInstances<UHierarchicalInstancedStaticMeshComponent>(World, 4);
	EXPECT_TRUE(Component->RemoveInstance(1));
	ASSERT_EQ(Component->GetInstanceCount(), 3);
	EXPECT_EQ(InstanceX(Component, 0), 0.0f);
	// The last instance, at 300, fills slot 1, while the one at 200 keeps index 2.
	EXPECT_EQ(InstanceX(Component, 1), 300.0f);
	EXPECT_EQ(InstanceX(Component, 2), 200.0f);
}

TEST(InstancedMesh, ZeroScaleInstancesStayAndComeBack)
{
	FTestWorld World;
	UHierarchicalInstancedStaticMeshComponent* Component = MakeInstances<UHierarchicalInstancedStaticMeshComponent>(World, 3);
	// Zero scale hides the instance without removing it, so the indices of the others stay valid.
	const FTransform Hidden(FQuat::Identity, FVector(100.0f, 0.0f, 0.0f), FVector::ZeroVector);
	ASSERT_TRUE(Component->UpdateInstanceTransform(1, Hidden));
	EXPECT_EQ(Component->GetInstanceCount(), 3);
	FTransform Read;
	ASSERT_TRUE(Component->GetInstanceTransform(1, Read));
	EXPECT_EQ(Read.GetScale3D(), FVector::ZeroVector);
	EXPECT_EQ(InstanceX(Component, 2), 200.0f);

	ASSERT_TRUE(Component->UpdateInstanceTransform(1, FTransform(FVector(100.0f, 0.0f, 0.0f))));
	ASSERT_TRUE(Component->GetInstanceTransform(1, Read));
	EXPECT_EQ(Read.GetScale3D(), FVector(1.0f, 1.0f, 1.0f));
	EXPECT_FALSE(Component->UpdateInstanceTransform(3, Hidden));
}

TEST(InstancedMesh, WorldSpaceGoesThroughTheComponentTransform)
{
	FTestWorld World;
	UInstancedStaticMeshComponent* Component = MakeInstances<UInstancedStaticMeshComponent>(World, 2);
	Component->SetWorldLocation(FVector(1000.0f, 0.0f, 0.0f));
	FTransform Read;
	ASSERT_TRUE(Component->GetInstanceTransform(1, Read, true));
	// Instance 1 is at local X 100, and the component at 1000 brings it to 1100.
	EXPECT_EQ(Read.GetLocation(), FVector(1100.0f, 0.0f, 0.0f));

	const int32 Added = Component->AddInstanceWorldSpace(FTransform(FVector(1500.0f, 0.0f, 0.0f)));
	EXPECT_EQ(Added, 2);
	// The world position is stored relative to the component: 1500 - 1000 = 500.
	EXPECT_EQ(InstanceX(Component, 2), 500.0f);

	Component->SetCullDistances(800, 1000);
	EXPECT_EQ(Component->InstanceStartCullDistance, 800);
	EXPECT_EQ(Component->InstanceEndCullDistance, 1000);
	Component->ClearInstances();
	EXPECT_EQ(Component->GetInstanceCount(), 0);
	EXPECT_FALSE(Component->GetInstanceTransform(0, Read));
}
