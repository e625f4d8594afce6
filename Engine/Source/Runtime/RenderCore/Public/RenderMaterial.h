#pragma once

#include "CoreMinimal.h"

/** The shader programs of the renderer that a material can name. */
enum class EShaderProgram : uint8
{
	/** Lit by the sun and sky: "BaseColor" (vector) times vertex colour times "BaseTexture" on UV0. */
	DefaultLit,
	/** "BaseColor" times vertex colour times "BaseTexture", no lighting; fog still applies. */
	Unlit,
	/**
	 * Terrain: vertex colour, UV1 (rock, snow), UV2 (sand, dirt), UV3 (wet, cavity packed 0.02..0.98), grass is
	 * what the other four leave. "Debug Layer" 1..5 shows one weight as grey: grass, dirt, rock, sand, snow.
	 */
	Terrain,
	/** Terrain from the vertex colour alone. */
	TerrainSimple,
	/** Translucent water: "WaterColor" (vector, alpha = opacity), with sun glints. */
	Water,
};

/** The program that a material asset names, or false for an unknown name. */
RENDERCORE_API bool FindShaderProgram(const FString& Name, EShaderProgram& OutProgram);

/** A shader program with named parameter values. Texture values are renderer texture ids (0 = white). */
struct FRenderMaterial
{
	EShaderProgram Program = EShaderProgram::DefaultLit;
	TMap<FName, float> ScalarParameters;
	TMap<FName, FLinearColor> VectorParameters;
	TMap<FName, int32> TextureParameters;

	bool IsTranslucent() const { return Program == EShaderProgram::Water; }
};
