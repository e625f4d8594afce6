#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "AggregateGeom.generated.h"

// A box of full size X by Y by Z around Center, turned by Rotation (mesh space).
USTRUCT(BlueprintType)
struct ENGINE_API FKBoxElem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Shape")
	FVector Center = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, Category = "Shape")
	FRotator Rotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, Category = "Shape")
	float X = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Shape")
	float Y = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Shape")
	float Z = 1.0f;
};

USTRUCT(BlueprintType)
struct ENGINE_API FKSphereElem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Shape")
	FVector Center = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, Category = "Shape")
	float Radius = 1.0f;
};

// A capsule along its local Z axis: Length between the centres of its end spheres.
USTRUCT(BlueprintType)
struct ENGINE_API FKSphylElem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Shape")
	FVector Center = FVector::ZeroVector;

	UPROPERTY(EditAnywhere, Category = "Shape")
	FRotator Rotation = FRotator::ZeroRotator;

	UPROPERTY(EditAnywhere, Category = "Shape")
	float Radius = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Shape")
	float Length = 1.0f;
};

// The simple collision of a mesh: the shapes that collision queries test instead of its triangles.
USTRUCT(BlueprintType)
struct ENGINE_API FKAggregateGeom
{
	GENERATED_BODY()

	int32 GetElementCount() const { return SphereElems.Num() + BoxElems.Num() + SphylElems.Num(); }

	UPROPERTY(EditAnywhere, Category = "Shapes")
	TArray<FKSphereElem> SphereElems;

	UPROPERTY(EditAnywhere, Category = "Shapes")
	TArray<FKBoxElem> BoxElems;

	UPROPERTY(EditAnywhere, Category = "Shapes")
	TArray<FKSphylElem> SphylElems;
};
