#pragma once

#include "CoreMinimal.h"

// The shader programs asked for and not built yet. The renderer reports its count as each frame ends; its
// programs build when it starts, so the count is 0 once it draws.
class ENGINE_API FShaderCompilingManager
{
public:
	int32 GetNumRemainingJobs() const { return NumOutstandingJobs + NumExternalJobs; }
	int32 GetNumOutstandingJobs() const { return NumOutstandingJobs; }
	int32 GetNumPendingJobs() const { return NumOutstandingJobs; }
	bool IsCompiling() const { return GetNumRemainingJobs() > 0; }

	void SetNumOutstandingJobs(int32 InNumJobs) { NumOutstandingJobs = FMath::Max(InNumJobs, 0); }

private:
	int32 NumOutstandingJobs = 0;
	// Jobs of other processes; none here.
	int32 NumExternalJobs = 0;
};

extern ENGINE_API FShaderCompilingManager* GShaderCompilingManager;
