/*
 * Keeps one process-wide list of played effects, to which Record appends an entry for each call
 * that names an asset.
 */
#include "Engine/PlayedEffectsLog.h"

#include "Engine/World.h"

FPlayedEffectsLog& FPlayedEffectsLog::Get()
{
	static FPlayedEffectsLog Log;
	return Log;
}

void FPlayedEffectsLog::Record(FPlayedEffect::EKind Kind, const UObject* WorldContextObject, const UObject* Asset,
	const FVector& Location, const FRotator& Rotation, float Scale, float InnerRadius, float OuterRadius)
{
	if (!Asset)
	{
		return;
	}
	// The world is used just for the net mode; without a context object or world the entry counts
	// as standalone.
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	FPlayedEffect& Effect = Effects.AddDefaulted_GetRef();
	Effect.Kind = Kind;
	Effect.Asset = Asset;
	Effect.Location = Location;
	Effect.Rotation = Rotation;
	Effect.Scale = Scale;
	Effect.InnerRadius = InnerRadius;
	Effect.OuterRadius = OuterRadius;
	Effect.NetMode = World ? World->GetNetMode() : NM_Standalone;
}
