/*
 * Holds the GLSL text for the scene, sky, shadow, post-process and canvas passes. Scene fragment
 * shaders are assembled from a shared block of lighting, shadow and fog functions, uniforms
 * generated from a program's parameter tables, and that program's own main. Scene shading works in
 * linear colour relative to the camera, and the post-process shader converts the result to sRGB.
 * The canvas shaders work in pixels and apply no colour conversion.
 */
#include "ShaderSources.h"

#include "Containers/StringConv.h"

namespace ShaderSources
{
	// GLSL's mat4 constructor takes columns, so passing the engine's rows transposes the matrix
	// and lets it stand left of a column vector. Row 3, the translation, becomes the fourth
	// column. Since positions are relative to the camera, the camera is the origin: the fragment
	// code takes the length of vWorldPosition as distance and its negative as the direction to the
	// eye.
	const char* const SceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV0;
layout(location = 4) in vec2 aUV1;
layout(location = 5) in vec2 aUV2;
layout(location = 6) in vec2 aUV3;
// Rows of the instance's local-to-world matrix, relative to the camera (engine row-vector convention).
layout(location = 8) in vec4 aInstanceRow0;
layout(location = 9) in vec4 aInstanceRow1;
layout(location = 10) in vec4 aInstanceRow2;
layout(location = 11) in vec4 aInstanceRow3;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUV0;
out vec2 vUV1;
out vec2 vUV2;
out vec2 vUV3;
void main()
{
	mat4 LocalToWorld = mat4(aInstanceRow0, aInstanceRow1, aInstanceRow2, aInstanceRow3);
	vec4 World = LocalToWorld * vec4(aPosition, 1.0);
	vWorldPosition = World.xyz;
	// Exact for rotation and uniform scale, which is what the scene uses.
	vNormal = mat3(LocalToWorld) * aNormal;
	vColor = aColor;
	vUV0 = aUV0;
	vUV1 = aUV1;
	vUV2 = aUV2;
	vUV3 = aUV3;
	gl_Position = uViewProjection * World;
}
)";

	namespace
	{
		// The shadow bias grows from 0.0005 on surfaces facing the sun to 0.0025 on those edge-on
		// to it or turned away, where depth changes fastest across a texel. The four taps sit half
		// a texel to each side. Ambient light goes from full on upward normals to none on downward
		// ones. Fog starts at uFogStart: with density 0.001 and start 500, a point 1500 units away
		// gets 1 - exp(-1), about 63 percent fog. SampleSRGB approximates the sRGB decode with a
		// power of 2.2.
		const char* const SceneFragmentCommon = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUV0;
in vec2 vUV1;
in vec2 vUV2;
in vec2 vUV3;
out vec4 FragColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowsEnabled;
// Fraction of sunlight reaching this point: four filtered taps of the shadow map, 1 outside it.
float SunVisibility(vec3 N)
{
	vec4 Light = uShadowMatrix * vec4(vWorldPosition, 1.0);
	vec3 Coord = Light.xyz * 0.5 + 0.5;
	if (uShadowsEnabled < 0.5 || any(lessThan(Coord, vec3(0.0))) || any(greaterThan(Coord, vec3(1.0))))
	{
		return 1.0;
	}
	float Bias = 0.0005 + 0.002 * (1.0 - clamp(dot(N, -uSunDirection), 0.0, 1.0));
	vec2 Texel = 1.0 / vec2(textureSize(uShadowMap, 0));
	float Sum = 0.0;
	for (int Tap = 0; Tap < 4; ++Tap)
	{
		vec2 Offset = (vec2(Tap & 1, Tap >> 1) - 0.5) * Texel;
		Sum += texture(uShadowMap, vec3(Coord.xy + Offset, Coord.z - Bias));
	}
	return Sum * 0.25;
}
vec3 Lit(vec3 Albedo, vec3 Normal)
{
	vec3 N = normalize(Normal);
	float Sun = max(dot(N, -uSunDirection), 0.0) * SunVisibility(N);
	float Sky = 0.5 + 0.5 * N.z;
	return Albedo * (uAmbientColor * Sky + uSunColor * Sun);
}
vec3 Fog(vec3 Color)
{
	float Amount = 1.0 - exp(-uFogDensity * max(length(vWorldPosition) - uFogStart, 0.0));
	return mix(Color, uFogColor, Amount);
}
vec4 SampleSRGB(sampler2D Texture, vec2 UV)
{
	vec4 Texel = texture(Texture, UV);
	return vec4(pow(Texel.rgb, vec3(2.2)), Texel.a);
}
)";
	}

	FString SceneFragment(const FSceneProgramDesc& Desc)
	{
		// The common block must come first because it opens with the #version directive, and the
		// uniforms must precede the body that uses them.
		FString Source(SceneFragmentCommon);
		// The names declared here must match those used in FragmentMain, or the program does not
		// compile.
		for (const FScalarParameterDesc& Scalar : Desc.Scalars)
		{
			Source += FString::Printf(TEXT("uniform float %s;\n"), UTF8_TO_TCHAR(Scalar.Uniform));
		}
		for (const FVectorParameterDesc& Vector : Desc.Vectors)
		{
			Source += FString::Printf(TEXT("uniform vec4 %s;\n"), UTF8_TO_TCHAR(Vector.Uniform));
		}
		for (const FTextureParameterDesc& Texture : Desc.Textures)
		{
			Source += FString::Printf(TEXT("uniform sampler2D %s;\n"), UTF8_TO_TCHAR(Texture.Uniform));
		}
		Source += Desc.FragmentMain;
		return Source;
	}

	// The table is built on the first call and shared afterwards, so returned references stay
	// valid.
	const TArray<FSceneProgramDesc>& ScenePrograms()
	{
		// White is the neutral default, since these colours are multiplied in.
		static const FLinearColor White(1.f, 1.f, 1.f, 1.f);
		// Terrain reads layer weights from UV1 and UV2, and grass takes the remainder: rock 0.5
		// and snow 0.25 leave 0.25. Debug layers 1 to 5 show grass, dirt, rock, sand and snow
		// weights as grey, so 3 shows rock. Cavity maps 0.02 to 0.98 onto -1 to 1, giving a
		// brightness factor of 0.6 to 1. Water grows more opaque at grazing angles: the default
		// alpha of 0.7 rises towards 1 as the Fresnel term does.
		static const TArray<FSceneProgramDesc> Programs = {
			{EShaderProgram::DefaultLit, R"(
void main()
{
	vec4 Base = uBaseColor * vColor * SampleSRGB(uBaseTexture, vUV0);
	FragColor = vec4(Fog(Lit(Base.rgb, vNormal)), 1.0);
}
)", {}, {{TEXT("BaseColor"), "uBaseColor", White}}, {{TEXT("BaseTexture"), "uBaseTexture"}}},
			{EShaderProgram::Unlit, R"(
void main()
{
	vec4 Base = uBaseColor * vColor * SampleSRGB(uBaseTexture, vUV0);
	FragColor = vec4(Fog(Base.rgb), 1.0);
}
)", {}, {{TEXT("BaseColor"), "uBaseColor", White}}, {{TEXT("BaseTexture"), "uBaseTexture"}}},
			{EShaderProgram::Terrain, R"(
void main()
{
	float Rock = vUV1.x;
	float Snow = vUV1.y;
	float Sand = vUV2.x;
	float Dirt = vUV2.y;
	float Wet = vUV3.x;
	float Cavity = (vUV3.y - 0.5) / 0.48;
	float Grass = clamp(1.0 - (Rock + Snow + Sand + Dirt), 0.0, 1.0);
	int Layer = int(uDebugLayer + 0.5);
	if (Layer >= 1 && Layer <= 5)
	{
		float Weights[5] = float[5](Grass, Dirt, Rock, Sand, Snow);
		FragColor = vec4(vec3(Weights[Layer - 1]), 1.0);
		return;
	}
	float Total = max(Grass + Dirt + Rock + Sand + Snow, 1e-4);
	vec3 Tint = (Grass * uGrassTint.rgb + Dirt * uDirtTint.rgb + Rock * uRockTint.rgb + Sand * uSandTint.rgb + Snow * uSnowTint.rgb) / Total;
	vec3 Albedo = vColor.rgb * Tint * (1.0 - 0.3 * Wet) * (0.8 + 0.2 * Cavity);
	FragColor = vec4(Fog(Lit(Albedo, vNormal)), 1.0);
}
)", {{TEXT("Debug Layer"), "uDebugLayer", 0.f}},
				{{TEXT("GrassTint"), "uGrassTint", White}, {TEXT("DirtTint"), "uDirtTint", White}, {TEXT("RockTint"), "uRockTint", White},
					{TEXT("SandTint"), "uSandTint", White}, {TEXT("SnowTint"), "uSnowTint", White}}, {}},
			{EShaderProgram::TerrainSimple, R"(
void main()
{
	FragColor = vec4(Fog(Lit(vColor.rgb, vNormal)), 1.0);
}
)", {}, {}, {}},
			{EShaderProgram::Water, R"(
void main()
{
	vec3 N = normalize(vNormal);
	vec3 ToEye = normalize(-vWorldPosition);
	float Fresnel = pow(1.0 - max(dot(N, ToEye), 0.0), 5.0);
	float Glint = pow(max(dot(reflect(uSunDirection, N), ToEye), 0.0), 64.0);
	vec3 Color = Lit(uWaterColor.rgb, N) + uSunColor * Glint;
	float Alpha = clamp(uWaterColor.a + Fresnel * (1.0 - uWaterColor.a), 0.0, 1.0);
	FragColor = vec4(Fog(Color), Alpha);
}
)", {}, {{TEXT("WaterColor"), "uWaterColor", FLinearColor(0.05f, 0.22f, 0.32f, 0.7f)}}, {}},
		};
		return Programs;
	}

	// The body is empty because depth is written without any colour output.
	const char* const DepthOnlyFragment = R"(#version 330 core
void main()
{
}
)";

	// One triangle covers the screen without a vertex buffer: vertex ids 0, 1 and 2 give corners
	// (0,0), (2,0) and (0,2), hence clip positions (-1,-1), (3,-1) and (-1,3). The visible part
	// has UVs from 0 to 1. Depth is the far plane, as the sky pass needs.
	const char* const FullscreenVertex = R"(#version 330 core
out vec2 vScreenUV;
void main()
{
	vec2 Corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
	vScreenUV = Corner;
	gl_Position = vec4(Corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

	// The view ray is rebuilt from the camera axes and the half-angle tangents. Directions below
	// the horizon keep the horizon colour. The sun's disc is solid within about 1.6 degrees of its
	// centre and fades out by about 2.6.
	const char* const SkyFragment = R"(#version 330 core
in vec2 vScreenUV;
out vec4 FragColor;
uniform vec3 uCameraForward;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec2 uTanHalfFOV;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyZenithColor;
uniform vec3 uSkyHorizonColor;
void main()
{
	vec2 NDC = vScreenUV * 2.0 - 1.0;
	vec3 Direction = normalize(uCameraForward + uCameraRight * NDC.x * uTanHalfFOV.x + uCameraUp * NDC.y * uTanHalfFOV.y);
	float Height = max(Direction.z, 0.0);
	vec3 Sky = mix(uSkyHorizonColor, uSkyZenithColor, sqrt(Height));
	float Sun = smoothstep(0.9990, 0.9996, dot(Direction, -uSunDirection));
	FragColor = vec4(Sky + uSunColor * Sun, 1.0);
}
)";

	// Edge is 0 at the centre and 1 in the corners, so an intensity of 0.4 leaves corners at 60
	// percent. The clamp comes before the sRGB curve because pow is undefined for negative input.
	const char* const PostProcessFragment = R"(#version 330 core
in vec2 vScreenUV;
out vec4 FragColor;
uniform sampler2D uSceneColor;
uniform vec3 uSceneColorTint;
uniform float uVignetteIntensity;
vec3 LinearToSRGB(vec3 C)
{
	C = clamp(C, 0.0, 1.0);
	return mix(C * 12.92, 1.055 * pow(C, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), C));
}
void main()
{
	vec3 Color = texture(uSceneColor, vScreenUV).rgb * uSceneColorTint;
	float Edge = length(vScreenUV - 0.5) * 1.41421356;
	Color *= 1.0 - uVignetteIntensity * smoothstep(0.3, 1.0, Edge);
	FragColor = vec4(LinearToSRGB(Color), 1.0);
}
)";

	// Pixel positions count from the top left and clip space from the centre with y up, hence the
	// flipped y: in an 800x600 viewport (0,0) becomes (-1,1) and (400,300) becomes (0,0).
	const char* const CanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewportSize;
out vec2 vUV;
out vec4 vColor;
void main()
{
	vUV = aUV;
	vColor = aColor;
	gl_Position = vec4(aPosition.x / uViewportSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewportSize.y * 2.0, 0.0, 1.0);
}
)";

	// With uCoverage set, the red channel only scales the vertex alpha and the colour comes from
	// the vertex; otherwise all four channels are multiplied.
	const char* const CanvasFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 FragColor;
uniform sampler2D uTexture;
uniform int uCoverage;
void main()
{
	vec4 Texel = texture(uTexture, vUV);
	FragColor = uCoverage != 0 ? vec4(vColor.rgb, vColor.a * Texel.r) : vColor * Texel;
}
)";
}
