#pragma once

#include "CoreMinimal.h"

class UFXSystemAsset;
class UObject;
class USoundBase;

// Plays a sound and spawns an effect facing Direction at Location, on every machine that renders; nothing on a
// dedicated server or without a world.
HOLLINHARVESTING_API void HollinPlayHarvestFeedback(const UObject* Context, USoundBase* Sound, UFXSystemAsset* Effect,
	const FVector& Location, const FVector& Direction, float Scale);
