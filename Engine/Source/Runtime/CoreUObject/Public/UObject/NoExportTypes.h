#pragma once

// The core structs the reflection system knows without a USTRUCT: FVector, FVector2D, FVector4, FRotator, FQuat,
// FTransform, FLinearColor, FColor, FIntPoint, FIntVector, FBox, FBox2D, FBoxSphereBounds, FPlane, FMatrix,
// FRandomStream. Their script structs are TBaseStructure<T>::Get(), in the package "/Script/CoreUObject".
#include "UObject/Class.h"
