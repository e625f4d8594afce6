/*
 * Walks the world's actors once a frame and turns their mesh and post-process components into
 * draws and settings for the renderer. Static meshes are uploaded once and kept while the asset
 * lives; procedural meshes are uploaded again when a section's change counter moves and dropped
 * when they go undrawn. Both caches are keyed by address and guarded by weak pointers, because an
 * address can be reused. Materials are rebuilt each frame, and the draws point into storage owned
 * here, so a collected frame is valid only until the next Collect.
 */
#include "WorldSceneCollector.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/PostProcessComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstance.h"
#include "ProceduralMeshComponent.h"
#include "RenderMeshData.h"
#include "RenderTextureCache.h"
#include "Renderer.h"

namespace
{
bool IsDrawn(const UPrimitiveComponent& Component, const AActor* ViewActor)
{
	return Component.IsRegistered() && Component.ShouldRender() && Component.IsShownTo(ViewActor);
}

/** The actor the first local player looks from, for the owner-only and owner-hidden components. */
const AActor* FindViewActor(const UWorld* World)
{
	// Without a controller there is no view actor, and visibility is then tested against null.
	const APlayerController* Controller = World->GetFirstPlayerController();
	return Controller ? Controller->GetViewTarget() : nullptr;
}

/** Every parameter name that the material or an instance in its chain declares, each once, in the order met. */
template <class TParameterValue>
void AddParameterNames(const TArray<TParameterValue>& Values, TArray<FName>& OutNames)
{
	for (const TParameterValue& Value : Values)
	{
		OutNames.AddUnique(Value.ParameterName);
	}
}

struct FMaterialParameterNames
{
	TArray<FName> Scalars;
	TArray<FName> Vectors;
	TArray<FName> Textures;
};

// Collects names only, from the given material up to its root. GetMaterial then asks the outermost
// material for each value, so a name overridden at several levels is looked up once.
FMaterialParameterNames GatherParameterNames(const UMaterialInterface* Material)
{
	FMaterialParameterNames Names;
	// The chain ends at the root material; a cycle of instances is cut by the step limit.
	for (int32 Step = 0; Material && Step < 64; ++Step)
	{
		if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Material))
		{
			AddParameterNames(Instance->ScalarParameterValues, Names.Scalars);
			AddParameterNames(Instance->VectorParameterValues, Names.Vectors);
			AddParameterNames(Instance->TextureParameterValues, Names.Textures);
			Material = Instance->Parent;
		}
		else
		{
			if (const UMaterial* Root = Cast<UMaterial>(Material))
			{
				AddParameterNames(Root->ScalarParameters, Names.Scalars);
				AddParameterNames(Root->VectorParameters, Names.Vectors);
				AddParameterNames(Root->TextureParameters, Names.Textures);
			}
			break;
		}
	}
	return Names;
}

FRenderMeshData SectionMeshData(const FStaticMeshGeometry& Geometry, const FStaticMeshSection& Section)
{
	FRenderMeshData Data;
	// Every section gets the full vertex arrays and only the indices are cut, so index values need
	// no rebasing.
	Data.Positions = Geometry.Positions;
	Data.Normals = Geometry.Normals;
	Data.UVs[0] = Geometry.UVs;
	// Both ends are clamped to the index array: with 300 indices, a section starting at 270 with
	// 20 triangles would end at 330 and is cut to 300, leaving 10 triangles. One that starts past
	// the end comes out empty.
	const int32 First = FMath::Clamp(Section.FirstIndex, 0, Geometry.Indices.Num());
	const int32 Last = FMath::Clamp(Section.FirstIndex + 3 * Section.NumTriangles, First, Geometry.Indices.Num());
	Data.Indices.Append(Geometry.Indices.GetData() + First, Last - First);
	return Data;
}

FRenderMeshData ProceduralSectionMeshData(const FProcMeshSection& Section)
{
	FRenderMeshData Data;
	const int32 NumVertices = Section.ProcVertexBuffer.Num();
	Data.Positions.Reserve(NumVertices);
	Data.Normals.Reserve(NumVertices);
	Data.Colors.Reserve(NumVertices);
	for (TArray<FVector2D>& Channel : Data.UVs)
	{
		Channel.Reserve(NumVertices);
	}
	for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
	{
		Data.Positions.Add(Vertex.Position);
		Data.Normals.Add(Vertex.Normal);
		// Vertex colours carry packed data (the terrain's weights): bytes over 255, no sRGB curve.
		Data.Colors.Add(Vertex.Color.ReinterpretAsLinear());
		Data.UVs[0].Add(Vertex.UV0);
		Data.UVs[1].Add(Vertex.UV1);
		Data.UVs[2].Add(Vertex.UV2);
		Data.UVs[3].Add(Vertex.UV3);
	}
	// The vertices were copied in their original order, so the indices carry over as they are.
	Data.Indices = Section.ProcIndexBuffer;
	return Data;
}
}

FWorldSceneCollector::FWorldSceneCollector(FRenderer& InRenderer, FRenderTextureCache& InTextures)
	: Renderer(InRenderer)
	, Textures(InTextures)
{
	// What a component without any material shows: a plain lit grey.
	DefaultMaterial.VectorParameters.Add(FName(TEXT("BaseColor")), FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
}

// Uses the renderer to free the meshes, so the collector has to be destroyed first.
FWorldSceneCollector::~FWorldSceneCollector()
{
	for (const TPair<const UStaticMesh*, FMeshSections>& Pair : Meshes)
	{
		ReleaseMeshes(Pair.Value);
	}
	for (const TPair<const UProceduralMeshComponent*, FProceduralSections>& Pair : ProceduralMeshes)
	{
		// Sections without a mesh hold 0, an id that ReleaseMesh ignores.
		for (const TPair<int32, uint32>& Section : Pair.Value.MeshAndChangeCounter)
		{
			Renderer.ReleaseMesh(Section.Key);
		}
	}
}

void FWorldSceneCollector::Collect(const UWorld* World, FSceneFrame& OutFrame)
{
	OutFrame = FSceneFrame();
	// The previous frame's draws point at these materials, so that frame must be finished with by
	// now.
	FrameMaterials.Reset();
	FrameMaterialsByObject.Reset();
	if (!World)
	{
		return;
	}
	// Comes first because cull distances and post-process fades are measured from the view
	// location.
	CollectView(World, OutFrame.View);
	const AActor* ViewActor = FindViewActor(World);

	TArray<UStaticMeshComponent*> MeshComponents;
	TArray<UProceduralMeshComponent*> ProceduralComponents;
	TArray<UPostProcessComponent*> ActorPostProcess;
	TArray<const UPostProcessComponent*> PostProcessComponents;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		// Instanced components derive from the static mesh component and arrive through this list
		// too.
		It->GetComponents(MeshComponents);
		for (const UStaticMeshComponent* Component : MeshComponents)
		{
			if (IsDrawn(*Component, ViewActor))
			{
				CollectMeshComponent(*Component, OutFrame.View.ViewLocation, OutFrame);
			}
		}
		It->GetComponents(ProceduralComponents);
		for (const UProceduralMeshComponent* Component : ProceduralComponents)
		{
			if (IsDrawn(*Component, ViewActor))
			{
				CollectProceduralMesh(*Component, OutFrame);
			}
		}
		It->GetComponents(ActorPostProcess);
		// Components are only gathered here, because priorities must be ordered across all actors
		// before any is blended.
		PostProcessComponents.Append(ActorPostProcess);
	}
	// Volumes blend in priority order, lowest first, so that the highest has the last word.
	PostProcessComponents.StableSort([](const UPostProcessComponent& A, const UPostProcessComponent& B) { return A.Priority < B.Priority; });
	for (const UPostProcessComponent* Component : PostProcessComponents)
	{
		CollectPostProcess(*Component, OutFrame.View.ViewLocation, OutFrame.PostProcess);
	}
	// Runs after the walk, when each drawn component has been marked. A component hidden this
	// frame loses its meshes and is uploaded again when it reappears.
	ReleaseUnseenProceduralMeshes();
	ReleaseCollectedStaticMeshes();
}

// Without a controller the view keeps its default values. The camera manager is preferred because
// it also supplies the field of view, which the fallback leaves at its default.
void FWorldSceneCollector::CollectView(const UWorld* World, FSceneViewDesc& OutView) const
{
	const APlayerController* Controller = World->GetFirstPlayerController();
	if (!Controller)
	{
		return;
	}
	if (const APlayerCameraManager* Camera = Controller->PlayerCameraManager)
	{
		const FMinimalViewInfo& View = Camera->GetCameraCachePOV();
		OutView.ViewLocation = View.Location;
		OutView.ViewRotation = View.Rotation;
		OutView.FOVDegrees = View.FOV;
		return;
	}
	Controller->GetPlayerViewPoint(OutView.ViewLocation, OutView.ViewRotation);
}

void FWorldSceneCollector::CollectMeshComponent(const UStaticMeshComponent& Component, const FVector& ViewLocation, FSceneFrame& OutFrame)
{
	const UStaticMesh* Mesh = Component.GetStaticMesh();
	if (!Mesh)
	{
		return;
	}
	FMeshDraw Draw;
	Draw.LocalToWorld = Component.GetComponentTransform().ToMatrixWithScale();
	Draw.bCastShadow = Component.CastShadow;
	if (const UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(&Component))
	{
		Draw.bInstanced = true;
		// Beyond the end cull distance an instance is gone; the fade before it is not drawn.
		const float EndDistance = float(Instanced->InstanceEndCullDistance);
		for (const FInstancedStaticMeshInstanceData& Instance : Instanced->PerInstanceSMData)
		{
			const FMatrix InstanceMatrix = Instance.Transform.ToMatrixWithScale();
			// Instance transforms are local to the component, so the position is brought into
			// world space before measuring. With an end distance of 5000 an instance at exactly
			// 5000 stays, and 0 or less turns culling off.
			if (EndDistance > 0.0f && FVector::Dist(Draw.LocalToWorld.TransformPosition(Instance.Transform.GetLocation()), ViewLocation) > EndDistance)
			{
				continue;
			}
			Draw.Instances.Add(InstanceMatrix);
		}
		// When every instance is culled, no draw is emitted, and the mesh is not uploaded on this
		// component's account.
		if (Draw.Instances.IsEmpty())
		{
			return;
		}
	}
	// The loop holds a reference into the Meshes map, so nothing in its body may add to or remove
	// from that map.
	for (const TPair<int32, int32>& Section : GetMeshSections(*Mesh).MeshAndMaterialIndex)
	{
		// One draw is reused for all sections; Add copies it, so only the mesh and material change
		// from one to the next.
		Draw.Mesh = Section.Key;
		Draw.Material = GetMaterial(Component.GetMaterial(Section.Value));
		OutFrame.Draws.Add(Draw);
	}
}

void FWorldSceneCollector::CollectProceduralMesh(const UProceduralMeshComponent& Component, FSceneFrame& OutFrame)
{
	FProceduralSections* Cached = ProceduralMeshes.Find(&Component);
	if (Cached && Cached->Component.Get() != &Component)
	{
		// The address now belongs to another component: the old one was collected with its meshes still here.
		Cached = nullptr;
	}
	if (!Cached)
	{
		// Frees the meshes left under a reused address, and does nothing when there was no entry.
		ReleaseMeshesOf(&Component);
		Cached = &ProceduralMeshes.Add(&Component, FProceduralSections());
		Cached->Component = &Component;
	}
	Cached->bSeenThisFrame = true;
	TArray<TPair<int32, uint32>>& Sections = Cached->MeshAndChangeCounter;
	const int32 NumSections = Component.GetNumSections();
	// Surplus ids are released before SetNum drops them, since nothing else remembers them.
	for (int32 Index = NumSections; Index < Sections.Num(); ++Index)
	{
		Renderer.ReleaseMesh(Sections[Index].Key);
	}
	// The upload test below relies on sections added here starting with a key of 0.
	Sections.SetNum(NumSections);

	FMeshDraw Draw;
	Draw.LocalToWorld = Component.GetComponentTransform().ToMatrixWithScale();
	Draw.bCastShadow = Component.CastShadow;
	for (int32 Index = 0; Index < NumSections; ++Index)
	{
		const FProcMeshSection& Section = *Component.GetProcMeshSection(Index);
		TPair<int32, uint32>& Uploaded = Sections[Index];
		// A key of 0 means nothing is uploaded yet; otherwise an unchanged counter saves
		// rebuilding and uploading the vertices.
		if (Uploaded.Key == 0 || Uploaded.Value != Section.ChangeCounter)
		{
			const FRenderMeshData Data = ProceduralSectionMeshData(Section);
			// Updating in place keeps the id. If the renderer refuses the data, the old mesh is
			// released so that stale geometry is not drawn, and a new one is made only when there
			// are indices.
			if (Uploaded.Key == 0 || !Renderer.UpdateMesh(Uploaded.Key, Data))
			{
				Renderer.ReleaseMesh(Uploaded.Key);
				Uploaded.Key = Data.Indices.IsEmpty() ? 0 : Renderer.CreateMesh(Data);
			}
			Uploaded.Value = Section.ChangeCounter;
		}
		// Visibility is tested after the upload, so a hidden section is kept current and can be
		// shown without delay.
		if (Uploaded.Key != 0 && Section.bSectionVisible && !Section.ProcIndexBuffer.IsEmpty())
		{
			Draw.Mesh = Uploaded.Key;
			Draw.Material = GetMaterial(Component.GetMaterial(Index));
			OutFrame.Draws.Add(Draw);
		}
	}
}

void FWorldSceneCollector::ReleaseUnseenProceduralMeshes()
{
	// Keys are listed first and removed in a second loop, because removing entries would disturb
	// the iteration. The first loop also clears the marks for the next frame.
	TArray<const UProceduralMeshComponent*> Unseen;
	for (TPair<const UProceduralMeshComponent*, FProceduralSections>& Pair : ProceduralMeshes)
	{
		if (!Pair.Value.bSeenThisFrame)
		{
			Unseen.Add(Pair.Key);
		}
		Pair.Value.bSeenThisFrame = false;
	}
	for (const UProceduralMeshComponent* Component : Unseen)
	{
		ReleaseMeshesOf(Component);
	}
}

void FWorldSceneCollector::ReleaseCollectedStaticMeshes()
{
	TArray<const UStaticMesh*> Collected;
	for (const TPair<const UStaticMesh*, FMeshSections>& Pair : Meshes)
	{
		// The asset is gone, so its address serves only as a map key from here on and must not be
		// dereferenced.
		if (!Pair.Value.Mesh.IsValid())
		{
			ReleaseMeshes(Pair.Value);
			Collected.Add(Pair.Key);
		}
	}
	for (const UStaticMesh* Mesh : Collected)
	{
		Meshes.Remove(Mesh);
	}
}

void FWorldSceneCollector::ReleaseMeshesOf(const UProceduralMeshComponent* Component)
{
	if (const FProceduralSections* Cached = ProceduralMeshes.Find(Component))
	{
		for (const TPair<int32, uint32>& Section : Cached->MeshAndChangeCounter)
		{
			Renderer.ReleaseMesh(Section.Key);
		}
		ProceduralMeshes.Remove(Component);
	}
}

void FWorldSceneCollector::CollectPostProcess(const UPostProcessComponent& Component, const FVector& ViewLocation, TArray<FPostProcessDesc>& OutPostProcess)
{
	// IsDrawn is not applied to these components; being enabled and registered is enough.
	if (!Component.bEnabled || !Component.IsRegistered())
	{
		return;
	}
	float Weight = FMath::Clamp(Component.BlendWeight, 0.0f, 1.0f);
	if (!Component.bUnbound)
	{
		// A bound volume is the box around its parent's shape; it fades out over the blend radius outside it.
		const USceneComponent* Shape = Component.GetAttachParent();
		if (!Shape)
		{
			return;
		}
		// The distance is 0 anywhere inside the box.
		const float Distance = FMath::Sqrt(Shape->Bounds.GetBox().ComputeSquaredDistanceToPoint(ViewLocation));
		// With a radius of 100, a view 25 units outside gets a fade of 0.75, which turns a blend
		// weight of 0.8 into 0.6. A radius of 0 gives a hard edge: full weight inside, none
		// outside.
		const float Fade = Component.BlendRadius > 0.0f ? 1.0f - Distance / Component.BlendRadius : (Distance > 0.0f ? 0.0f : 1.0f);
		if (Fade <= 0.0f)
		{
			return;
		}
		Weight *= Fade;
	}
	FPostProcessDesc Desc;
	// Each value travels with its override flag, so that the renderer can tell a set value from
	// one left alone.
	Desc.bOverrideSceneColorTint = Component.Settings.bOverride_SceneColorTint;
	Desc.SceneColorTint = Component.Settings.SceneColorTint;
	Desc.bOverrideVignetteIntensity = Component.Settings.bOverride_VignetteIntensity;
	Desc.VignetteIntensity = Component.Settings.VignetteIntensity;
	Desc.BlendWeight = Weight;
	OutPostProcess.Add(Desc);
}

// The returned reference points into the Meshes map and holds only until that map next changes.
const FWorldSceneCollector::FMeshSections& FWorldSceneCollector::GetMeshSections(const UStaticMesh& Mesh)
{
	if (FMeshSections* Found = Meshes.Find(&Mesh))
	{
		if (Found->Mesh.Get() == &Mesh)
		{
			return *Found;
		}
		// The address now belongs to another mesh: the old one was collected.
		ReleaseMeshes(*Found);
		Meshes.Remove(&Mesh);
	}
	FMeshSections Sections;
	Sections.Mesh = &Mesh;
	const FStaticMeshGeometry& Geometry = Mesh.GetGeometry();
	for (const FStaticMeshSection& Section : Geometry.Sections)
	{
		// Sections the renderer rejects return 0 and are left out, so positions in this list may
		// differ from those in the geometry. That is why the material index is stored beside each
		// id.
		if (const int32 RenderMesh = Renderer.CreateMesh(SectionMeshData(Geometry, Section)))
		{
			Sections.MeshAndMaterialIndex.Add(TPair<int32, int32>(RenderMesh, Section.MaterialIndex));
		}
	}
	// A mesh without usable sections is cached as an empty list too, so its upload is not
	// attempted every frame.
	return Meshes.Add(&Mesh, MoveTemp(Sections));
}

const FRenderMaterial* FWorldSceneCollector::GetMaterial(const UMaterialInterface* Material)
{
	if (!Material)
	{
		return &DefaultMaterial;
	}
	// Components that share a material share one converted copy within the frame. Collect clears
	// the map, so parameter changes show in the next frame.
	if (const FRenderMaterial* const* Found = FrameMaterialsByObject.Find(Material))
	{
		return *Found;
	}
	TUniquePtr<FRenderMaterial> Result(new FRenderMaterial());
	const UMaterial* Root = Material->GetMaterial();
	// A material without a root, or with a shader name that matches no program, falls back to
	// default lighting.
	if (!Root || !FindShaderProgram(Root->ShaderName, Result->Program))
	{
		Result->Program = EShaderProgram::DefaultLit;
	}
	const FMaterialParameterNames Names = GatherParameterNames(Material);
	for (const FName& Name : Names.Scalars)
	{
		float Value = 0.0f;
		// Names whose lookup fails are left out instead of being stored as 0.
		if (Material->GetScalarParameterValue(Name, Value))
		{
			Result->ScalarParameters.Add(Name, Value);
		}
	}
	for (const FName& Name : Names.Vectors)
	{
		FLinearColor Value;
		if (Material->GetVectorParameterValue(Name, Value))
		{
			Result->VectorParameters.Add(Name, Value);
		}
	}
	for (const FName& Name : Names.Textures)
	{
		UTexture* Value = nullptr;
		if (Material->GetTextureParameterValue(Name, Value))
		{
			// A null texture value is stored as id 0, which GetTexture returns for it.
			Result->TextureParameters.Add(Name, Textures.GetTexture(Value));
		}
	}
	// The raw pointer is taken before ownership moves. The material is a separate heap object, so
	// the pointer stays valid while FrameMaterials grows.
	const FRenderMaterial* Stored = Result.Get();
	FrameMaterials.Add(MoveTemp(Result));
	FrameMaterialsByObject.Add(Material, Stored);
	return Stored;
}

void FWorldSceneCollector::ReleaseMeshes(const FMeshSections& Sections)
{
	for (const TPair<int32, int32>& Section : Sections.MeshAndMaterialIndex)
	{
		Renderer.ReleaseMesh(Section.Key);
	}
}
