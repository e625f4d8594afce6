/*
 * Builds the scenes for collision tests: a generic spawner makes an actor whose root is one
 * primitive, and the box, triangle field and ramp helpers go through it.
 */
#pragma once

#include "CoreMinimal.h"
#include "CollisionTestComponents.h"
#include "Components/BoxComponent.h"
#include "Engine/CollisionProfile.h"
#include "EngineTestWorld.h"

// Collision fixtures: actors with one blocking primitive each.
namespace CollisionTest
{
	template <class TComponent>
	TComponent* Spawn(FTestWorld& World, const FTransform& Transform, TFunctionRef<void(TComponent&)> Setup)
	{
		AActor* Owner = World->SpawnActor<AActor>();
		TComponent* Component = NewObject<TComponent>(Owner);
		Owner->SetRootComponent(Component);
		// Set before Setup, so a caller's Setup can still choose another profile.
		Component->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
		Setup(*Component);
		Component->SetWorldTransform(Transform);
		// Registered only once shape and transform are set, so the component enters the world in
		// its final place.
		Component->RegisterComponent();
		Component->UpdateBounds();
		return Component;
	}

	inline UBoxComponent* SpawnBox(FTestWorld& World, const FVector& Center, const FVector& Extent, const FRotator& Rotation = FRotator::ZeroRotator)
	{
		return Spawn<UBoxComponent>(World, FTransform(Rotation, Center), [&](UBoxComponent& Box) { Box.InitBoxExtent(Extent); });
	}

	// A flat square of Cells × Cells quads at height Z, HalfSize from the centre to an edge.
	inline UCollisionTestTriangleComponent* SpawnTriangleField(FTestWorld& World, float HalfSize, int32 Cells, float Z = 0.0f)
	{
		TArray<FVector> Vertices;
		TArray<int32> Indices;
		// Cells must be at least 1. A half size of 500 with 8 cells gives steps of 125.
		const float Step = 2.0f * HalfSize / float(Cells);
		for (int32 Y = 0; Y <= Cells; ++Y)
		{
			for (int32 X = 0; X <= Cells; ++X)
			{
				Vertices.Add(FVector(-HalfSize + Step * float(X), -HalfSize + Step * float(Y), 0.0f));
			}
		}
		for (int32 Y = 0; Y < Cells; ++Y)
		{
			for (int32 X = 0; X < Cells; ++X)
			{
				// A row holds Cells + 1 vertices. With 8 cells, the quad at X = 1, Y = 2 starts at
				// 2 * 9 + 1 = 19 and gives triangles 19, 28, 20 and 20, 28, 29, which share the
				// diagonal from 20 to 28.
				const int32 Corner = Y * (Cells + 1) + X;
				for (const int32 Index : { Corner, Corner + Cells + 1, Corner + 1, Corner + 1, Corner + Cells + 1, Corner + Cells + 2 })
				{
					Indices.Add(Index);
				}
			}
		}
		return Spawn<UCollisionTestTriangleComponent>(World, FTransform(FVector(0.0f, 0.0f, Z)),
			[&](UCollisionTestTriangleComponent& Field) { Field.SetTriangles(MoveTemp(Vertices), MoveTemp(Indices)); });
	}

	// A ramp rising along +X from (StartX, Z = 0) at Angle degrees, 1000 wide.
	inline UCollisionTestTriangleComponent* SpawnRamp(FTestWorld& World, float StartX, float Angle, float Length = 1000.0f)
	{
		// Length is measured along the ground, not along the slope: 1000 at 45 degrees rises 1000.
		// Angle must stay below 90, where the tangent has no limit.
		const float Rise = Length * FMath::Tan(FMath::DegreesToRadians(Angle));
		TArray<FVector> Vertices = { FVector(StartX, -500.0f, 0.0f), FVector(StartX, 500.0f, 0.0f),
			FVector(StartX + Length, -500.0f, Rise), FVector(StartX + Length, 500.0f, Rise) };
		TArray<int32> Indices = { 0, 1, 2, 2, 1, 3 };
		return Spawn<UCollisionTestTriangleComponent>(World, FTransform::Identity,
			[&](UCollisionTestTriangleComponent& Ramp) { Ramp.SetTriangles(MoveTemp(Vertices), MoveTemp(Indices)); });
	}
}
