/*
 * Draws a frame with OpenGL into offscreen targets: the 3D scene, a post-process pass and the 2D
 * canvas. BeginFrame must come first, since it creates the targets. RenderScene draws into
 * SceneTarget, post-processes that into SceneColor and copies the result to Output, and
 * RenderCanvas draws over Output alone. SceneColor therefore keeps the picture without UI for
 * ReadFrame, while Output has both. EndFrame closes the GPU timing that BeginFrame opened, and
 * Present scales Output to the window. Meshes and textures stay between frames under ids the
 * caller chooses.
 */
#include "GLBackend.h"

#include "Containers/StringConv.h"

#include "CanvasDrawList.h"
#include "GlyphAtlas.h"
#include "Math/InverseRotationMatrix.h"
#include "Math/RotationMatrix.h"
#include "PassState.h"
#include "RenderContext.h"
#include "RenderFrameStats.h"
#include "RenderMeshData.h"
#include "SceneFrame.h"
#include "ShaderSources.h"

namespace
{
	constexpr int32 SceneColorUnit = 0;
	// Material textures take the units from 0 up; the shadow map sits above them.
	constexpr int32 ShadowMapUnit = 7;
	constexpr int32 ShadowMapSize = 2048;

	/**
	 * An orthographic box seen along the sunlight, Distance across each way and twice that deep each way,
	 * centred half its size ahead of the camera so that little of it lies behind the view.
	 */
	FMatrix MakeShadowMatrix(const FVector& SunDirection, const FVector& ViewForward, float Distance)
	{
		const FVector& Forward = SunDirection;
		// Light close to vertical is almost parallel to Z, which would make the cross product
		// vanish, so X takes over as the reference.
		const FVector Reference = FMath::Abs(Forward.Z) < 0.99f ? FVector(0, 0, 1) : FVector(1, 0, 0);
		const FVector Right = FVector::CrossProduct(Reference, Forward).GetSafeNormal();
		const FVector Up = FVector::CrossProduct(Forward, Right);
		// With a Distance of 20000, a point 20000 to the side and a point 40000 along the light
		// both map to 1, the edge of clip space.
		const float Across = 1.f / Distance;
		const float Along = 0.5f / Distance;
		// Positions are relative to the camera here, so the centre is just an offset: 10000 ahead
		// for a Distance of 20000.
		const FVector Centre = ViewForward * (Distance * 0.5f);
		return FMatrix(
			FPlane(Right.X * Across, Up.X * Across, Forward.X * Along, 0),
			FPlane(Right.Y * Across, Up.Y * Across, Forward.Y * Along, 0),
			FPlane(Right.Z * Across, Up.Z * Across, Forward.Z * Along, 0),
			FPlane(-(Centre | Right) * Across, -(Centre | Up) * Across, -(Centre | Forward) * Along, 1));
	}

	/** View space here is X right, Y up, Z forward; clip space is OpenGL's (depth -1..1). */
	FMatrix MakeViewProjection(const FSceneViewDesc& View, FIntPoint Size)
	{
		// With row vectors, engine X (forward) becomes view Z, Y (right) becomes X and Z (up)
		// becomes Y.
		const FMatrix AxisSwap(FPlane(0, 0, 1, 0), FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 0, 1));
		// The clamp keeps the tangent positive and finite. RenderScene repeats it for the sky, and
		// the two must agree or the sky slides against the scene.
		const float HalfFOV = FMath::DegreesToRadians(FMath::Clamp(View.FOVDegrees, 1.f, 170.f)) * 0.5f;
		const float XScale = 1.f / FMath::Tan(HalfFOV);
		// The field of view is horizontal, so the aspect ratio goes into Y: 90 degrees at 1920 x
		// 1080 gives scales of 1 and about 1.78.
		const float YScale = XScale * static_cast<float>(Size.X) / static_cast<float>(FMath::Max(Size.Y, 1));
		const float Near = View.NearClip;
		const float Far = FMath::Max(View.FarClip, Near * 2.f);
		const FMatrix Projection(
			FPlane(XScale, 0, 0, 0),
			FPlane(0, YScale, 0, 0),
			FPlane(0, 0, (Far + Near) / (Far - Near), 1),
			FPlane(0, 0, -2.f * Far * Near / (Far - Near), 0));
		// There is no camera translation, because DrawMesh already makes every transform relative
		// to the camera.
		return FInverseRotationMatrix(View.ViewRotation) * AxisSwap * Projection;
	}

	bool IsZeroScaled(const FMatrix& Transform)
	{
		return Transform.GetScaledAxis(EAxis::X).IsZero() || Transform.GetScaledAxis(EAxis::Y).IsZero() || Transform.GetScaledAxis(EAxis::Z).IsZero();
	}

	// Takes the camera position out on the CPU, so the GPU works with small offsets near the
	// camera rather than large world coordinates that lose float precision.
	FMatrix RelativeTo(const FMatrix& Transform, const FVector& Origin)
	{
		FMatrix Result = Transform;
		Result.M[3][0] -= Origin.X;
		Result.M[3][1] -= Origin.Y;
		Result.M[3][2] -= Origin.Z;
		return Result;
	}

	void SetVector3(GLint Location, const FVector& Value)
	{
		glUniform3f(Location, Value.X, Value.Y, Value.Z);
	}

	void SetColor3(GLint Location, const FLinearColor& Value)
	{
		glUniform3f(Location, Value.R, Value.G, Value.B);
	}

	/** The post-process volumes blended in order, each overriding what it sets by its weight. */
	void BlendPostProcess(const TArray<FPostProcessDesc>& Volumes, FLinearColor& OutTint, float& OutVignette)
	{
		OutTint = FLinearColor(1.f, 1.f, 1.f, 1.f);
		OutVignette = 0.f;
		for (const FPostProcessDesc& Volume : Volumes)
		{
			const float Weight = FMath::Clamp(Volume.BlendWeight, 0.f, 1.f);
			if (Volume.bOverrideSceneColorTint)
			{
				OutTint = OutTint + (Volume.SceneColorTint - OutTint) * Weight;
			}
			if (Volume.bOverrideVignetteIntensity)
			{
				// Each volume blends from the result so far, so order matters: an intensity of 1
				// and then 0, both at weight 0.5, gives 0.5 and then 0.25.
				OutVignette = OutVignette + (Volume.VignetteIntensity - OutVignette) * Weight;
			}
		}
	}

	// One corner of a canvas quad. Its layout must match the attribute pointers for locations 0, 1
	// and 2 that Create sets up.
	struct FCanvasVertex
	{
		float Position[2];
		float UV[2];
		float Color[4];
	};
}

FGLBackend::FGLBackend(IRenderContext& InContext) : Context(InContext) {}

TUniquePtr<FGLBackend> FGLBackend::Create(IRenderContext& Context, FRenderFrameStats& Stats, FString& OutError)
{
	if (!Context.MakeCurrent())
	{
		OutError = TEXT("the render context could not be made current");
		return nullptr;
	}
	TUniquePtr<FGLBackend> Backend(new FGLBackend(Context));
	if (!Backend->BuildPrograms(Stats, OutError))
	{
		return nullptr;
	}
	Backend->ShadowMap.Reset(new FGLShadowMap(ShadowMapSize));
	const FColor White(255, 255, 255, 255);
	Backend->WhiteTexture.Reset(new FGLTexture(1, 1, &White));
	Backend->GlyphTexture.Reset(new FGLTexture(FGlyphAtlas::Size, FGlyphAtlas::Size, FGlyphAtlas::Get().GetPixels().GetData()));
	// Remembering the uploaded version lets RenderCanvas skip the upload until the atlas changes.
	Backend->GlyphVersion = FGlyphAtlas::Get().GetVersion();
	// All meshes share this buffer: each FGLMesh receives it on construction, and DrawMesh refills
	// it before each draw.
	glGenBuffers(1, &Backend->InstanceBuffer);
	// The core profile refuses to draw without a vertex array bound, even when the shader reads no
	// attributes.
	glGenVertexArrays(1, &Backend->EmptyVertexArray);
	// Two slots of a start and an end query, filled as one run of four names.
	glGenQueries(4, &Backend->TimerQueries[0][0]);

	glGenVertexArrays(1, &Backend->CanvasVertexArray);
	glGenBuffers(1, &Backend->CanvasVertexBuffer);
	// The vertex array records each attribute pointer together with the buffer bound at that
	// moment, so both binds come first.
	glBindVertexArray(Backend->CanvasVertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, Backend->CanvasVertexBuffer);
	const GLsizei Stride = sizeof(FCanvasVertex);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(offsetof(FCanvasVertex, Position)));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(offsetof(FCanvasVertex, UV)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<const void*>(offsetof(FCanvasVertex, Color)));
	glBindVertexArray(0);
	return Backend;
}

FGLBackend::~FGLBackend()
{
	// GL deletes names in whichever context is current, so this backend's own must be current.
	Context.MakeCurrent();
	glDeleteBuffers(1, &InstanceBuffer);
	glDeleteBuffers(1, &CanvasVertexBuffer);
	glDeleteVertexArrays(1, &EmptyVertexArray);
	glDeleteVertexArrays(1, &CanvasVertexArray);
	glDeleteQueries(4, &TimerQueries[0][0]);
}

bool FGLBackend::BuildPrograms(FRenderFrameStats& Stats, FString& OutError)
{
	const TArray<FSceneProgramDesc>& Descs = ShaderSources::ScenePrograms();
	// The 4 are the sky, post-process, canvas and shadow programs. All are counted up front, and
	// each successful build takes one off, so a failure leaves the rest outstanding.
	Stats.OutstandingShaderCompiles += Descs.Num() + 4;
	auto Build = [&Stats, &OutError](FGLProgram& Program, const char* Vertex, const char* Fragment)
	{
		if (!Program.Build(Vertex, Fragment, OutError))
		{
			return false;
		}
		++Stats.ShaderCompiles;
		--Stats.OutstandingShaderCompiles;
		return true;
	};
	for (const FSceneProgramDesc& Desc : Descs)
	{
		TUniquePtr<FSceneProgram>& Program = ScenePrograms.Add_GetRef(TUniquePtr<FSceneProgram>(new FSceneProgram()));
		// Keeps a pointer into the list from ScenePrograms(), which must stay in place as long as
		// the backend lives.
		Program->Desc = &Desc;
		if (!Build(Program->Program, ShaderSources::SceneVertex, TCHAR_TO_UTF8(*ShaderSources::SceneFragment(Desc))))
		{
			return false;
		}
	}
	// The chain stops at the first failure. The shadow program shares the scene's vertex shader,
	// so both passes place vertices the same way.
	return Build(SkyProgram, ShaderSources::FullscreenVertex, ShaderSources::SkyFragment)
		&& Build(PostProcessProgram, ShaderSources::FullscreenVertex, ShaderSources::PostProcessFragment)
		&& Build(CanvasProgram, ShaderSources::CanvasVertex, ShaderSources::CanvasFragment)
		&& Build(ShadowProgram, ShaderSources::SceneVertex, ShaderSources::DepthOnlyFragment);
}

void FGLBackend::SetMesh(int32 Id, const FRenderMeshData& Data)
{
	Context.MakeCurrent();
	if (TUniquePtr<FGLMesh>* Existing = Meshes.Find(Id))
	{
		(*Existing)->Upload(Data);
		return;
	}
	Meshes.Add(Id, TUniquePtr<FGLMesh>(new FGLMesh(Data, InstanceBuffer)));
}

void FGLBackend::ReleaseMesh(int32 Id)
{
	Context.MakeCurrent();
	Meshes.Remove(Id);
}

void FGLBackend::SetTexture(int32 Id, int32 Width, int32 Height, const FColor* Pixels)
{
	Context.MakeCurrent();
	// Adding under an id already in use replaces the old texture, and its owning pointer deletes
	// it. That is why the context has to be current.
	Textures.Add(Id, TUniquePtr<FGLTexture>(new FGLTexture(Width, Height, Pixels)));
}

void FGLBackend::ReleaseTexture(int32 Id)
{
	Context.MakeCurrent();
	Textures.Remove(Id);
}

// An id without a texture, such as a released one, binds white instead of leaving the unit with
// whatever was there.
const FGLTexture& FGLBackend::TextureOrWhite(int32 Id) const
{
	const TUniquePtr<FGLTexture>* Found = Textures.Find(Id);
	return Found ? **Found : *WhiteTexture;
}

void FGLBackend::BeginFrame(FIntPoint ViewportSize, FIntPoint SceneSize)
{
	Context.MakeCurrent();
	// SceneColor and Output are always made together at the viewport size, so checking one is
	// enough. The scene target has its own size and can be rendered at another resolution.
	if (!Output || Output->GetSize() != ViewportSize)
	{
		SceneColor.Reset(new FGLRenderTarget(ViewportSize, GL_RGBA8, false));
		Output.Reset(new FGLRenderTarget(ViewportSize, GL_RGBA8, false));
	}
	if (!SceneTarget || SceneTarget->GetSize() != SceneSize)
	{
		// Lighting and blending happen in linear colour at half-float precision; the post-process pass encodes.
		SceneTarget.Reset(new FGLRenderTarget(SceneSize, GL_RGBA16F, true));
	}
	// Frames alternate between the two query slots, so one frame's times can be read while the
	// next frame's are recorded.
	const int32 Slot = FrameIndex & 1;
	glQueryCounter(TimerQueries[Slot][0], GL_TIMESTAMP);
	bFrameTimed[Slot] = true;
	glClearColor(0.f, 0.f, 0.f, 1.f);
	// Both targets start black, so a frame that skips RenderScene does not show the previous
	// picture.
	SceneColor->BindForDrawing();
	glClear(GL_COLOR_BUFFER_BIT);
	Output->BindForDrawing();
	glClear(GL_COLOR_BUFFER_BIT);
}

FGLBackend::FSceneProgram& FGLBackend::ProgramFor(EShaderProgram Program)
{
	for (TUniquePtr<FSceneProgram>& Candidate : ScenePrograms)
	{
		if (Candidate->Desc->Program == Program)
		{
			return *Candidate;
		}
	}
	// A program missing from the list is drawn with the first one.
	return *ScenePrograms[0];
}

// The program must already be in use, since glUniform calls write to the current one. Each
// declared parameter is set, by default if the material lacks it, because uniforms keep their
// values from the previous draw.
void FGLBackend::BindMaterial(const FSceneProgram& Program, const FRenderMaterial& Material)
{
	for (const FScalarParameterDesc& Scalar : Program.Desc->Scalars)
	{
		const float* Value = Material.ScalarParameters.Find(FName(Scalar.Name));
		glUniform1f(Program.Program.Uniform(Scalar.Uniform), Value ? *Value : Scalar.Default);
	}
	for (const FVectorParameterDesc& Vector : Program.Desc->Vectors)
	{
		const FLinearColor* Value = Material.VectorParameters.Find(FName(Vector.Name));
		const FLinearColor& Color = Value ? *Value : Vector.Default;
		glUniform4f(Program.Program.Uniform(Vector.Uniform), Color.R, Color.G, Color.B, Color.A);
	}
	// A texture's place in the list is also its unit, so a program can have at most seven before
	// it collides with ShadowMapUnit.
	for (int32 Unit = 0; Unit < Program.Desc->Textures.Num(); ++Unit)
	{
		const int32* Value = Material.TextureParameters.Find(FName(Program.Desc->Textures[Unit].Name));
		TextureOrWhite(Value ? *Value : 0).Bind(Unit);
		glUniform1i(Program.Program.Uniform(Program.Desc->Textures[Unit].Uniform), Unit);
	}
}

// Draws one mesh with a single instanced call; a draw without instances becomes one instance. With
// a DepthProgram the material is ignored, and that program's matrix must have been set by the
// caller.
void FGLBackend::DrawMesh(const FMeshDraw& Draw, const FVector& ViewOrigin, FRenderFrameStats& Stats, const FGLProgram* DepthProgram)
{
	const TUniquePtr<FGLMesh>* Mesh = Meshes.Find(Draw.Mesh);
	if (!Mesh || (*Mesh)->GetNumIndices() == 0)
	{
		return;
	}
	TArray<FMatrix> Transforms;
	if (!Draw.bInstanced)
	{
		Transforms.Add(RelativeTo(Draw.LocalToWorld, ViewOrigin));
	}
	int32 Skipped = 0;
	for (const FMatrix& Instance : Draw.bInstanced ? Draw.Instances : TArray<FMatrix>())
	{
		if (IsZeroScaled(Instance))
		{
			++Skipped;
			continue;
		}
		// Row vectors apply the left matrix first: the instance transform, then the mesh's, then
		// the shift to the camera.
		Transforms.Add(RelativeTo(Instance * Draw.LocalToWorld, ViewOrigin));
	}
	// The shadow pass counts as draw calls only: the scene's figures describe what the view shows.
	if (!DepthProgram)
	{
		Stats.InstancesSkipped += Skipped;
		// 36 indices drawn 10 times count as 120 triangles.
		Stats.Triangles += (*Mesh)->GetNumIndices() / 3 * Transforms.Num();
		Stats.InstancesDrawn += Transforms.Num();
	}
	// Reached with an empty instance list or one scaled to zero throughout; the skipped instances
	// are already counted.
	if (Transforms.Num() == 0)
	{
		return;
	}
	if (DepthProgram)
	{
		DepthProgram->Use();
	}
	else
	{
		const FRenderMaterial& Material = Draw.Material ? *Draw.Material : DefaultMaterial;
		const FSceneProgram& Program = ProgramFor(Material.Program);
		Program.Program.Use();
		BindMaterial(Program, Material);
	}
	glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
	// Fresh storage for each draw lets earlier draws still waiting on the GPU keep their own
	// transforms.
	glBufferData(GL_ARRAY_BUFFER, Transforms.Num() * sizeof(FMatrix), Transforms.GetData(), GL_STREAM_DRAW);
	(*Mesh)->DrawInstanced(Transforms.Num());
	++Stats.DrawCalls;
}

// Fills the depth map from the sun and returns the matrix used, which RenderScene passes to the
// scene programs so that they look up the same box.
FMatrix FGLBackend::RenderShadowMap(const FSceneFrame& Frame, const FVector& SunDirection, FRenderFrameStats& Stats)
{
	const FVector ViewForward = FRotationMatrix(Frame.View.ViewRotation).GetUnitAxis(EAxis::X);
	const FMatrix ShadowMatrix = MakeShadowMatrix(SunDirection, ViewForward, Frame.Lighting.ShadowDistance);
	ShadowMap->BindForDrawing();
	ApplyPassState(EPassState::ShadowDepth);
	glClear(GL_DEPTH_BUFFER_BIT);
	ShadowProgram.Use();
	glUniformMatrix4fv(ShadowProgram.Uniform("uViewProjection"), 1, GL_FALSE, &ShadowMatrix.M[0][0]);
	for (const FMeshDraw& Draw : Frame.Draws)
	{
		if (Draw.bCastShadow && !(Draw.Material && Draw.Material->IsTranslucent()))
		{
			// Uses the same origin as the scene pass; the shadow matrix fits both only because
			// their positions are relative to one point.
			DrawMesh(Draw, Frame.View.ViewLocation, Stats, &ShadowProgram);
		}
	}
	return ShadowMatrix;
}

void FGLBackend::RenderScene(const FSceneFrame& Frame, FRenderFrameStats& Stats)
{
	const FSceneViewDesc& View = Frame.View;
	const FSceneLighting& Lighting = Frame.Lighting;
	const FMatrix ViewProjection = MakeViewProjection(View, SceneTarget->GetSize());
	const FVector SunDirection = Lighting.SunDirection.GetSafeNormal();
	// A sun direction of zero length normalises to zero and gives no axis to look along, so
	// shadows go off.
	const bool bShadows = Lighting.ShadowDistance > 0.f && !SunDirection.IsZero();
	// This binds the shadow map's framebuffer, so it has to finish before the scene target is
	// bound.
	const FMatrix ShadowMatrix = bShadows ? RenderShadowMap(Frame, SunDirection, Stats) : FMatrix::Identity;

	SceneTarget->BindForDrawing();
	// The opaque state first: clearing depth obeys the depth write mask that the last pass left.
	ApplyPassState(EPassState::Opaque);
	glClearColor(0.f, 0.f, 0.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	// Uniforms belong to a program, so the frame's values are written once to each, and DrawMesh
	// adds only the material's.
	for (TUniquePtr<FSceneProgram>& Program : ScenePrograms)
	{
		const FGLProgram& GL = Program->Program;
		GL.Use();
		glUniformMatrix4fv(GL.Uniform("uViewProjection"), 1, GL_FALSE, &ViewProjection.M[0][0]);
		SetVector3(GL.Uniform("uSunDirection"), SunDirection);
		SetColor3(GL.Uniform("uSunColor"), Lighting.SunColor);
		SetColor3(GL.Uniform("uAmbientColor"), Lighting.AmbientColor);
		SetColor3(GL.Uniform("uFogColor"), Lighting.FogColor);
		glUniform1f(GL.Uniform("uFogDensity"), Lighting.FogDensity);
		glUniform1f(GL.Uniform("uFogStart"), Lighting.FogStart);
		glUniformMatrix4fv(GL.Uniform("uShadowMatrix"), 1, GL_FALSE, &ShadowMatrix.M[0][0]);
		glUniform1f(GL.Uniform("uShadowsEnabled"), bShadows ? 1.f : 0.f);
		glUniform1i(GL.Uniform("uShadowMap"), ShadowMapUnit);
	}
	ShadowMap->BindDepth(ShadowMapUnit);

	TArray<const FMeshDraw*> Translucent;
	for (const FMeshDraw& Draw : Frame.Draws)
	{
		if (Draw.Material && Draw.Material->IsTranslucent())
		{
			// The pointers refer to Frame.Draws, which stays unchanged for the whole call.
			Translucent.Add(&Draw);
			continue;
		}
		DrawMesh(Draw, View.ViewLocation, Stats);
	}

	// The sky goes in before the translucent draws, which need it behind them to blend with.
	ApplyPassState(EPassState::Sky);
	const FRotationMatrix Camera(View.ViewRotation);
	const float TanHalfFOV = FMath::Tan(FMath::DegreesToRadians(FMath::Clamp(View.FOVDegrees, 1.f, 170.f)) * 0.5f);
	const FIntPoint Size = SceneTarget->GetSize();
	SkyProgram.Use();
	SetVector3(SkyProgram.Uniform("uCameraForward"), Camera.GetUnitAxis(EAxis::X));
	SetVector3(SkyProgram.Uniform("uCameraRight"), Camera.GetUnitAxis(EAxis::Y));
	SetVector3(SkyProgram.Uniform("uCameraUp"), Camera.GetUnitAxis(EAxis::Z));
	// The vertical tangent shrinks with the aspect ratio: 90 degrees at 16:9 gives 1 and 0.5625.
	glUniform2f(SkyProgram.Uniform("uTanHalfFOV"), TanHalfFOV, TanHalfFOV * static_cast<float>(Size.Y) / static_cast<float>(Size.X));
	SetVector3(SkyProgram.Uniform("uSunDirection"), SunDirection);
	SetColor3(SkyProgram.Uniform("uSunColor"), Lighting.SunColor);
	SetColor3(SkyProgram.Uniform("uSkyZenithColor"), Lighting.SkyZenithColor);
	SetColor3(SkyProgram.Uniform("uSkyHorizonColor"), Lighting.SkyHorizonColor);
	glBindVertexArray(EmptyVertexArray);
	// No vertex data is supplied, so the vertex shader has to work out the three corners by
	// itself.
	glDrawArrays(GL_TRIANGLES, 0, 3);
	++Stats.DrawCalls;

	ApplyPassState(EPassState::Translucent);
	auto DistanceSquared = [&View](const FMeshDraw* Draw) { return FVector::DistSquared(Draw->LocalToWorld.GetOrigin(), View.ViewLocation); };
	// Farthest first, so nearer surfaces blend over those behind. The order goes by each mesh's
	// origin, so instances within one draw are not sorted.
	Translucent.Sort([&DistanceSquared](const FMeshDraw& A, const FMeshDraw& B) { return DistanceSquared(&A) > DistanceSquared(&B); });
	for (const FMeshDraw* Draw : Translucent)
	{
		DrawMesh(*Draw, View.ViewLocation, Stats);
	}

	ApplyPassState(EPassState::Fullscreen);
	FLinearColor Tint;
	float Vignette = 0.f;
	BlendPostProcess(Frame.PostProcess, Tint, Vignette);
	// SceneColor has the viewport's size, so this pass also rescales a scene rendered at another
	// resolution.
	SceneColor->BindForDrawing();
	PostProcessProgram.Use();
	SceneTarget->BindColor(SceneColorUnit);
	glUniform1i(PostProcessProgram.Uniform("uSceneColor"), SceneColorUnit);
	SetColor3(PostProcessProgram.Uniform("uSceneColorTint"), Tint);
	glUniform1f(PostProcessProgram.Uniform("uVignetteIntensity"), Vignette);
	glBindVertexArray(EmptyVertexArray);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	glBindVertexArray(0);
	++Stats.DrawCalls;

	const FIntPoint ViewportSize = Output->GetSize();
	glBindFramebuffer(GL_READ_FRAMEBUFFER, SceneColor->GetFramebuffer());
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Output->GetFramebuffer());
	glBlitFramebuffer(0, 0, ViewportSize.X, ViewportSize.Y, 0, 0, ViewportSize.X, ViewportSize.Y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FGLBackend::RenderCanvas(const FCanvasDrawList& DrawList, FRenderFrameStats& Stats)
{
	if (DrawList.Quads.Num() == 0)
	{
		return;
	}
	// The upload waits until here so that it includes glyphs added while this frame's text was
	// laid out.
	if (GlyphVersion != FGlyphAtlas::Get().GetVersion())
	{
		GlyphTexture->UpdateCoverage(FGlyphAtlas::Get().GetPixels().GetData());
		GlyphVersion = FGlyphAtlas::Get().GetVersion();
	}
	// Two triangles that share the diagonal from top left to bottom right, so each quad takes six
	// vertices.
	static constexpr int32 Corners[6] = {0, 1, 2, 0, 2, 3};
	TArray<FCanvasVertex> Vertices;
	Vertices.Reserve(DrawList.Quads.Num() * 6);
	for (const FCanvasQuad& Quad : DrawList.Quads)
	{
		// Canvas colours are linear and land on the output as sRGB bytes, as the engine's canvas converts them.
		const FColor Color = Quad.Color.ToFColor(true);
		for (int32 Corner : Corners)
		{
			Vertices.Add({{Quad.Corners[Corner].X, Quad.Corners[Corner].Y}, {Quad.UVs[Corner].X, Quad.UVs[Corner].Y},
				{Color.R / 255.f, Color.G / 255.f, Color.B / 255.f, Color.A / 255.f}});
		}
	}
	Output->BindForDrawing();
	ApplyPassState(EPassState::Canvas);
	CanvasProgram.Use();
	glUniform2f(CanvasProgram.Uniform("uViewportSize"), static_cast<float>(Output->GetSize().X), static_cast<float>(Output->GetSize().Y));
	glUniform1i(CanvasProgram.Uniform("uTexture"), 0);
	glBindVertexArray(CanvasVertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, CanvasVertexBuffer);
	glBufferData(GL_ARRAY_BUFFER, Vertices.Num() * sizeof(FCanvasVertex), Vertices.GetData(), GL_STREAM_DRAW);
	// Consecutive quads with the same texture go in one draw.
	for (int32 First = 0; First < DrawList.Quads.Num();)
	{
		const int32 Texture = DrawList.Quads[First].Texture;
		int32 End = First + 1;
		// Only neighbours are merged, because sorting by texture would change what covers what:
		// textures A, A, B, A take three draws.
		while (End < DrawList.Quads.Num() && DrawList.Quads[End].Texture == Texture)
		{
			++End;
		}
		const bool bCoverage = Texture == CanvasTexture::GlyphAtlas;
		(bCoverage ? *GlyphTexture : TextureOrWhite(Texture)).Bind(0);
		glUniform1i(CanvasProgram.Uniform("uCoverage"), bCoverage ? 1 : 0);
		// Quads 2 to 4 give First 2 and End 5: 18 vertices starting at vertex 12.
		glDrawArrays(GL_TRIANGLES, First * 6, (End - First) * 6);
		++Stats.DrawCalls;
		First = End;
	}
	glBindVertexArray(0);
	Stats.CanvasQuads += DrawList.Quads.Num();
}

double FGLBackend::EndFrame()
{
	// GPU time comes from timestamp queries (core since 3.3), read a frame late so that nothing waits for the GPU.
	// Timestamps rather than an elapsed-time query, whose results the software rasteriser got wrong.
	glQueryCounter(TimerQueries[FrameIndex & 1][1], GL_TIMESTAMP);
	++FrameIndex;
	// The low bit now names the other slot: after frame 4 wrote slot 0, the index is 5 and slot 1
	// holds frame 3.
	const int32 Previous = FrameIndex & 1;
	if (!bFrameTimed[Previous])
	{
		// A negative value means there is no time to report, as after the first frame.
		return -1.0;
	}
	GLint bAvailable = GL_FALSE;
	// The end timestamp was issued last, so once it is available the start is too and neither read
	// waits. If it is not, the next BeginFrame reuses the slot and that time is dropped.
	glGetQueryObjectiv(TimerQueries[Previous][1], GL_QUERY_RESULT_AVAILABLE, &bAvailable);
	if (!bAvailable)
	{
		return -1.0;
	}
	GLuint64 Start = 0;
	GLuint64 End = 0;
	glGetQueryObjectui64v(TimerQueries[Previous][0], GL_QUERY_RESULT, &Start);
	glGetQueryObjectui64v(TimerQueries[Previous][1], GL_QUERY_RESULT, &End);
	// Stops the same result from being reported twice.
	bFrameTimed[Previous] = false;
	// Timestamps are in nanoseconds and the result in milliseconds: 16000000 becomes 16.
	return End >= Start ? static_cast<double>(End - Start) * 1e-6 : -1.0;
}

void FGLBackend::Present()
{
	const FIntPoint PresentSize = Context.GetPresentSize();
	// A headless context reports (0, 0), so nothing is copied or swapped.
	if (PresentSize.X > 0 && PresentSize.Y > 0)
	{
		const FIntPoint Size = Output->GetSize();
		glBindFramebuffer(GL_READ_FRAMEBUFFER, Output->GetFramebuffer());
		glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
		// Equal sizes copy pixel for pixel; otherwise linear filtering smooths the scaling.
		glBlitFramebuffer(0, 0, Size.X, Size.Y, 0, 0, PresentSize.X, PresentSize.Y, GL_COLOR_BUFFER_BIT, Size == PresentSize ? GL_NEAREST : GL_LINEAR);
		Context.Present();
	}
}

bool FGLBackend::ReadFrame(bool bWithUI, TArray<FColor>& OutPixels, FIntPoint& OutSize) const
{
	Context.MakeCurrent();
	const FGLRenderTarget* Target = bWithUI ? Output.Get() : SceneColor.Get();
	// The targets do not exist until the first BeginFrame.
	if (!Target)
	{
		return false;
	}
	const FIntPoint Size = Target->GetSize();
	OutSize = Size;
	TArray<FColor> BottomUp;
	BottomUp.SetNumUninitialized(Size.X * Size.Y);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, Target->GetFramebuffer());
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	// BGRA is the byte order of FColor in memory, so pixels land without conversion.
	glReadPixels(0, 0, Size.X, Size.Y, GL_BGRA, GL_UNSIGNED_BYTE, BottomUp.GetData());
	OutPixels.SetNumUninitialized(Size.X * Size.Y);
	for (int32 Row = 0; Row < Size.Y; ++Row)
	{
		// GL returns the bottom row first, so the rows are reversed: at height 720, output row 0
		// comes from row 719.
		memcpy(&OutPixels[Row * Size.X], &BottomUp[(Size.Y - 1 - Row) * Size.X], Size.X * sizeof(FColor));
	}
	return true;
}
