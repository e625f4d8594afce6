/*
 * Blends surface palettes by starting from zero and adding weighted shares of others.
 */
#include "TessaryTerrainTypes.h"

// The zero start, alpha included, matters because AddWeighted only adds; other start values would
// leak into the blend.
FTessarySurfaceColors::FTessarySurfaceColors(EForceInit)
	: Seabed(0.0f, 0.0f, 0.0f, 0.0f)
	, Beach(0.0f, 0.0f, 0.0f, 0.0f)
	, Grass(0.0f, 0.0f, 0.0f, 0.0f)
	, Forest(0.0f, 0.0f, 0.0f, 0.0f)
	, Rock(0.0f, 0.0f, 0.0f, 0.0f)
	, Snow(0.0f, 0.0f, 0.0f, 0.0f)
	, Dirt(0.0f, 0.0f, 0.0f, 0.0f)
	, BeachHeight(0.0f)
	, SnowHeight(0.0f)
	, RockSlope(0.0f)
	, SandCover(0.0f)
	, DirtOnSlopes(0.0f)
{
}

// The weights are not normalised here, so the caller's must sum to 1 for an average: snow heights
// 1000 at 0.25 and 2000 at 0.75 give 1750.
void FTessarySurfaceColors::AddWeighted(const FTessarySurfaceColors& Other, float Weight)
{
	Seabed += Other.Seabed * Weight;
	Beach += Other.Beach * Weight;
	Grass += Other.Grass * Weight;
	Forest += Other.Forest * Weight;
	Rock += Other.Rock * Weight;
	Snow += Other.Snow * Weight;
	Dirt += Other.Dirt * Weight;
	BeachHeight += Other.BeachHeight * Weight;
	SnowHeight += Other.SnowHeight * Weight;
	RockSlope += Other.RockSlope * Weight;
	SandCover += Other.SandCover * Weight;
	DirtOnSlopes += Other.DirtOnSlopes * Weight;
}
