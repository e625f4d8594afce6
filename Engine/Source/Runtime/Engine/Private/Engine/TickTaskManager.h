#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

// The registered tick functions of one world, run group by group. A function registered while its group
// runs still ticks in that group; one unregistered meanwhile does not tick again.
class FTickTaskManager
{
public:
	~FTickTaskManager();

	void Add(FTickFunction* Function);
	void Remove(FTickFunction* Function);

	// Runs the enabled functions of the group. While paused only those that tick even when paused run.
	void RunTickGroup(ETickingGroup Group, float DeltaSeconds, ELevelTick TickType, bool bIsPaused);

private:
	static void RunOne(FTickFunction& Function, float DeltaSeconds, ELevelTick TickType);
	void Compact();

	TArray<FTickFunction*> Functions;
	int32 RunDepth = 0;
	bool bNeedsCompaction = false;
};
