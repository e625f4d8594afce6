/*
 * Loads a mesh's geometry from the file beside its asset and keeps its sections, material slots
 * and bounds in step. PostLoad reads and parses the text, then SetGeometry ties each section to a
 * slot by name and recomputes the bounds.
 */
#include "Engine/StaticMesh.h"

#include "AssetSourceFile.h"
#include "Materials/MaterialInterface.h"
#include "Misc/FileHelper.h"
#include "WavefrontObjReader.h"

void UStaticMesh::PostLoad()
{
	Super::PostLoad();
	// Sets bounds from what is loaded so far, since each early return below skips SetGeometry.
	UpdateBounds();
	const FString Filename = GetAssetSourceFilename(this, GeometryFile, TEXT(".obj"));
	if (Filename.IsEmpty())
	{
		return;
	}
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Filename))
	{
		ReportBadAssetSource(Filename, TEXT("cannot read the mesh's geometry"));
		return;
	}
	FStaticMeshGeometry NewGeometry;
	TArray<FName> SectionSlotNames;
	int32 ErrorLine = 0;
	FString Error;
	if (!FWavefrontObjReader::Read(Text, NewGeometry, SectionSlotNames, ErrorLine, Error))
	{
		// Adds the line to the file name, as in "Rock.obj:12".
		ReportBadAssetSource(FString::Printf(TEXT("%s:%d"), *Filename, ErrorLine), Error);
		return;
	}
	SetGeometry(MoveTemp(NewGeometry), SectionSlotNames);
}

void UStaticMesh::SetGeometry(FStaticMeshGeometry&& InGeometry, const TArray<FName>& SectionSlotNames)
{
	Geometry = MoveTemp(InGeometry);
	for (int32 SectionIndex = 0; SectionIndex < Geometry.Sections.Num(); ++SectionIndex)
	{
		const FName SlotName = SectionSlotNames.IsValidIndex(SectionIndex) ? SectionSlotNames[SectionIndex] : NAME_None;
		int32 MaterialIndex = GetMaterialIndex(SlotName);
		// An unknown slot name gets a new slot with that name, so each section ends up with a
		// valid index. Later sections with the same name find that slot again.
		if (MaterialIndex == INDEX_NONE)
		{
			MaterialIndex = StaticMaterials.AddDefaulted();
			StaticMaterials[MaterialIndex].MaterialSlotName = SlotName;
		}
		Geometry.Sections[SectionIndex].MaterialIndex = MaterialIndex;
	}
	UpdateBounds();
}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	return StaticMaterials.IsValidIndex(MaterialIndex) ? StaticMaterials[MaterialIndex].MaterialInterface : nullptr;
}

int32 UStaticMesh::GetMaterialIndex(FName MaterialSlotName) const
{
	for (int32 Index = 0; Index < StaticMaterials.Num(); ++Index)
	{
		if (StaticMaterials[Index].MaterialSlotName == MaterialSlotName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void UStaticMesh::UpdateBounds()
{
	// Geometry wins; the collision shapes count only when there are no positions.
	if (!Geometry.Positions.IsEmpty())
	{
		Bounds = FBoxSphereBounds(Geometry.Positions.GetData(), Geometry.Positions.Num());
		return;
	}
	FBox Box(ForceInit);
	for (const FKSphereElem& Sphere : AggGeom.SphereElems)
	{
		Box += FBox(Sphere.Center - FVector(Sphere.Radius), Sphere.Center + FVector(Sphere.Radius));
	}
	for (const FKBoxElem& BoxElem : AggGeom.BoxElems)
	{
		// X, Y and Z are full lengths, so the box spans half of each either way.
		const FVector HalfSize(BoxElem.X * 0.5f, BoxElem.Y * 0.5f, BoxElem.Z * 0.5f);
		Box += FBox(-HalfSize, HalfSize).TransformBy(FTransform(BoxElem.Rotation, BoxElem.Center));
	}
	for (const FKSphylElem& Sphyl : AggGeom.SphylElems)
	{
		// Length leaves out the round caps: radius 10 and length 40 give a half height of 30.
		const FVector HalfSize(Sphyl.Radius, Sphyl.Radius, Sphyl.Radius + Sphyl.Length * 0.5f);
		Box += FBox(-HalfSize, HalfSize).TransformBy(FTransform(Sphyl.Rotation, Sphyl.Center));
	}
	// With no shapes the box was never made valid, so the bounds are zero at the origin.
	Bounds = Box.IsValid ? FBoxSphereBounds(Box) : FBoxSphereBounds(FVector::ZeroVector, FVector::ZeroVector, 0.0f);
}
