#pragma once

#include "CoreMinimal.h"
#include "RenderMaterial.h"

/** Vertex attribute slots shared by the mesh buffers and the scene vertex shader. */
namespace VertexAttribute
{
	constexpr int32 Position = 0;
	constexpr int32 Normal = 1;
	constexpr int32 Color = 2;
	constexpr int32 UV0 = 3;
	constexpr int32 InstanceRow0 = 8;
}

struct FScalarParameterDesc
{
	const TCHAR* Name;
	const char* Uniform;
	float Default;
};

struct FVectorParameterDesc
{
	const TCHAR* Name;
	const char* Uniform;
	FLinearColor Default;
};

struct FTextureParameterDesc
{
	const TCHAR* Name;
	const char* Uniform;
};

/** One scene program: its fragment body and the material parameters it reads. */
struct FSceneProgramDesc
{
	EShaderProgram Program;
	const char* FragmentMain;
	TArray<FScalarParameterDesc> Scalars;
	TArray<FVectorParameterDesc> Vectors;
	TArray<FTextureParameterDesc> Textures;
};

namespace ShaderSources
{
	extern const char* const SceneVertex;
	/** The scene fragment shader: the shared lighting and fog, then the program's body. */
	FString SceneFragment(const FSceneProgramDesc& Desc);
	const TArray<FSceneProgramDesc>& ScenePrograms();

	/** The scene vertex shader writes depth only: the sun's shadow map. */
	extern const char* const DepthOnlyFragment;
	extern const char* const FullscreenVertex;
	extern const char* const SkyFragment;
	extern const char* const PostProcessFragment;
	extern const char* const CanvasVertex;
	extern const char* const CanvasFragment;
}
