#pragma once

#include "CoreMinimal.h"
#include "TessaryTerrainTypes.h"

// The noise library: a 32-bit hash, a seeded lattice hash and three 2-D base noises on the integer lattice.
// Hash arithmetic is unsigned with wrap-around; a signed seed enters through its bit pattern. Everything is pure,
// allocates nothing and may run on any thread.

uint32 MixHash(uint32 V);

/** The low 24 bits of a hash mapped to 0..1 inclusive. */
double HashToUnit(uint32 V);

uint32 LatticeHash(int32 Xi, int32 Yi, int32 Seed);

/** Gradient noise, -1..1; exactly 0 on lattice points. */
float PerlinNoise(double X, double Y, int32 Seed);

/** Value noise, -1..1. */
float ValueNoise(double X, double Y, int32 Seed);

/** Distances to the nearest and second-nearest feature point of the surrounding cells. */
void CellularNoise(double X, double Y, int32 Seed, float& OutF1, float& OutF2);

/** The base noise of a type, -1..1. */
float BaseNoise(ETessaryNoiseType Type, double X, double Y, int32 Seed);

/** Three octaves of Perlin FBm at a feature size, the field behind climates, surface patches and clusters. */
FTessaryNoiseSettings MakeFieldNoise(float Scale, int32 SeedOffset);
