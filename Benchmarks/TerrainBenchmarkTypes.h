#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TerrainBenchmarkTypes.generated.h"

// Counts the chunks a terrain applies, from its chunk event.
UCLASS()
class UTerrainBenchChunkCounter : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void HandleChunkReady(FIntPoint Chunk) { ++Applied; }

	int64 Applied = 0;
};
