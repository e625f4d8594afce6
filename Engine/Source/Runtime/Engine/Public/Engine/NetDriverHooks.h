#pragma once

#include "CoreMinimal.h"

class UWorld;

// Where worlds get their network: the net driver's module installs these. A map loaded with a URL may get a net
// driver ("?listen"), and a world that is torn down lets go of its driver first.
struct ENGINE_API FNetDriverHooks
{
	using FCreateNetDriver = void (*)(UWorld* World, const FString& URL);
	using FDestroyNetDriver = void (*)(UWorld* World);

	static FCreateNetDriver CreateNetDriver;
	static FDestroyNetDriver DestroyNetDriver;
};
