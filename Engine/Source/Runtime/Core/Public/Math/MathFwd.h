/*
 * Forward-declares the math structs and FString, so headers can refer to them without including
 * their definitions.
 */
#pragma once

class FString;

struct FBox;
struct FBox2D;
struct FBoxSphereBounds;
struct FColor;
struct FIntPoint;
struct FIntVector;
struct FLinearColor;
struct FMatrix;
struct FPlane;
struct FQuat;
struct FRandomStream;
struct FRotator;
struct FSphere;
struct FTransform;
struct FVector;
struct FVector2D;
struct FVector4;
