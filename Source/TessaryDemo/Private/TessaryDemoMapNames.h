#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "UObject/Package.h"

// The two example maps the demo switches between; the combined one is content that may not be installed.
inline const TCHAR* const TessaryHarvestingMapPath = TEXT("/Game/TessaryHollin/Maps/TessaryHollinExample");
inline const TCHAR* const TessaryTerrainMapPath = TEXT("/TessaryTerrain/Examples/Maps/TessaryTerrainExample");

// A world is on the combined map when its package name ends with the map's name, in any letter case.
inline bool TessaryIsHarvestingMapWorld(const UWorld* World)
{
	return World && World->GetOutermost()->GetName().EndsWith(TEXT("TessaryHollinExample"), ESearchCase::IgnoreCase);
}
