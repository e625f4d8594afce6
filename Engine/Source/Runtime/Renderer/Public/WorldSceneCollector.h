#pragma once

#include "CoreMinimal.h"
#include "SceneFrame.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FRenderTextureCache;
class FRenderer;
class UMaterialInterface;
class UPostProcessComponent;
class UProceduralMeshComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UWorld;

/**
 * Turns a world into the renderer's scene frame: the visible static, instanced and procedural mesh components
 * with their materials, the first local player's view, the post-process components and the default sky, sun and fog.
 * Mesh geometry is uploaded once per mesh asset, a procedural section again only when it changed; materials are read again every frame, so that a change of a
 * dynamic instance's parameters shows on the next frame.
 */
class RENDERER_API FWorldSceneCollector
{
public:
	FWorldSceneCollector(FRenderer& InRenderer, FRenderTextureCache& InTextures);
	~FWorldSceneCollector();

	/** The frame of the world; its material pointers stay valid until the next call. */
	void Collect(const UWorld* World, FSceneFrame& OutFrame);

private:
	struct FMeshSections
	{
		TWeakObjectPtr<const UStaticMesh> Mesh;
		/** One renderer mesh per section of the asset, with the section's material slot. */
		TArray<TPair<int32, int32>> MeshAndMaterialIndex;
	};

	/** The renderer meshes of one procedural mesh component, one per section (0 for an empty section). */
	struct FProceduralSections
	{
		TWeakObjectPtr<const UProceduralMeshComponent> Component;
		TArray<TPair<int32, uint32>> MeshAndChangeCounter;
		bool bSeenThisFrame = false;
	};

	void CollectView(const UWorld* World, FSceneViewDesc& OutView) const;
	void CollectMeshComponent(const UStaticMeshComponent& Component, const FVector& ViewLocation, FSceneFrame& OutFrame);
	void CollectProceduralMesh(const UProceduralMeshComponent& Component, FSceneFrame& OutFrame);
	void ReleaseUnseenProceduralMeshes();
	void ReleaseMeshesOf(const UProceduralMeshComponent* Component);
	/** Meshes of assets that were garbage collected. */
	void ReleaseCollectedStaticMeshes();
	static void CollectPostProcess(const UPostProcessComponent& Component, const FVector& ViewLocation, TArray<FPostProcessDesc>& OutPostProcess);
	const FMeshSections& GetMeshSections(const UStaticMesh& Mesh);
	const FRenderMaterial* GetMaterial(const UMaterialInterface* Material);
	void ReleaseMeshes(const FMeshSections& Sections);

	FRenderer& Renderer;
	FRenderTextureCache& Textures;
	TMap<const UStaticMesh*, FMeshSections> Meshes;
	TMap<const UProceduralMeshComponent*, FProceduralSections> ProceduralMeshes;
	/** This frame's materials, one per material object, each at a stable address. */
	TArray<TUniquePtr<FRenderMaterial>> FrameMaterials;
	TMap<const UMaterialInterface*, const FRenderMaterial*> FrameMaterialsByObject;
	FRenderMaterial DefaultMaterial;
};
