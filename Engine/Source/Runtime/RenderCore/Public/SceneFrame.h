#pragma once

#include "CoreMinimal.h"
#include "RenderMaterial.h"

/** The camera of one view: engine axes (X forward, Y right, Z up), horizontal field of view in degrees. */
struct FSceneViewDesc
{
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	float FOVDegrees = 90.f;
	float NearClip = 10.f;
	float FarClip = 2000000.f;
};

/** The sun, the sky and the distance fog. */
struct FSceneLighting
{
	/** The direction the sunlight travels. */
	FVector SunDirection = FVector(-0.5f, -0.3f, -0.8f);
	FLinearColor SunColor = FLinearColor(1.f, 0.95f, 0.85f, 1.f);
	FLinearColor SkyZenithColor = FLinearColor(0.18f, 0.36f, 0.68f, 1.f);
	FLinearColor SkyHorizonColor = FLinearColor(0.62f, 0.74f, 0.86f, 1.f);
	FLinearColor AmbientColor = FLinearColor(0.32f, 0.36f, 0.42f, 1.f);
	FLinearColor FogColor = FLinearColor(0.62f, 0.74f, 0.86f, 1.f);
	/** Fog reaches 1 - exp(-Density * (distance - Start)) beyond Start; 0 turns it off. */
	float FogDensity = 0.00002f;
	float FogStart = 5000.f;
	/** The sun's shadows cover this distance around the camera; 0 turns them off. */
	float ShadowDistance = 20000.f;
};

/** One post-process volume's settings; volumes blend in order, each by its weight. */
struct FPostProcessDesc
{
	bool bOverrideSceneColorTint = false;
	FLinearColor SceneColorTint = FLinearColor(1.f, 1.f, 1.f, 1.f);
	bool bOverrideVignetteIntensity = false;
	float VignetteIntensity = 0.f;
	float BlendWeight = 1.f;
};

/** One mesh drawn with one material, once (no instances) or once per instance transform. */
struct FMeshDraw
{
	int32 Mesh = 0;
	const FRenderMaterial* Material = nullptr;
	FMatrix LocalToWorld = FMatrix::Identity;
	/** Instance transforms relative to LocalToWorld; an instance scaled to zero on any axis is not drawn. */
	TArray<FMatrix> Instances;
	bool bInstanced = false;
	/** Opaque draws cast the sun's shadow unless this is off; translucent ones never do. */
	bool bCastShadow = true;
};

/** What the scene side hands the renderer each frame. */
struct FSceneFrame
{
	FSceneViewDesc View;
	FSceneLighting Lighting;
	TArray<FPostProcessDesc> PostProcess;
	TArray<FMeshDraw> Draws;
};
