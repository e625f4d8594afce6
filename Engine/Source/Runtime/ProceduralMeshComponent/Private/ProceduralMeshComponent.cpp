/*
 * Builds and edits mesh sections in memory and answers collision queries from them. The creating
 * calls all end in the first CreateMeshSection, which rebuilds a section from scratch, while
 * updates overwrite vertices in place. After changing a section's geometry, a method stamps it
 * through MarkSectionChanged and then calls SectionsChanged, which merges the section boxes into
 * new bounds. GetCollisionGeometry compares the stamp with the one in its cache, so a geometry
 * change without a new stamp would leave queries on the old triangles.
 */
#include "ProceduralMeshComponent.h"

#include "Collision/ComponentCollisionGeometry.h"

namespace
{
	// Fills the channels that the shorter overloads do not take. Its length of 0 matches no
	// section that has vertices, so those channels keep the values they have.
	const TArray<FVector2D> NoUVs;

	void MarkSectionChanged(FProcMeshSection& Section)
	{
		// One counter serves all sections of all components. With a count per section, a section
		// made again after ClearAllMeshSections could repeat an old stamp and match a stale
		// collision entry. It is incremented before use, so the first stamp is 1 and differs from
		// the 0 of a new cache entry.
		static uint32 Changes = 0;
		Section.ChangeCounter = ++Changes;
	}

	TArray<FColor> ToColors(const TArray<FLinearColor>& LinearColors, bool bSRGBConversion)
	{
		// The result has the length of the input, so the count test in ApplyTo comes out the same
		// for linear colours as for 8-bit ones.
		TArray<FColor> Colors;
		Colors.Reserve(LinearColors.Num());
		for (const FLinearColor& LinearColor : LinearColors)
		{
			Colors.Add(LinearColor.ToFColor(bSRGBConversion));
		}
		return Colors;
	}

	// The vertex attributes given for every vertex; shorter arrays leave the vertex's defaults.
	struct FVertexAttributes
	{
		// These members only refer to the caller's arrays, which must outlive this object.
		const TArray<FVector>& Normals;
		const TArray<FVector2D>* UVs[4];
		const TArray<FColor>& Colors;
		const TArray<FProcMeshTangent>& Tangents;

		// An array is used only when its length equals the vertex count exactly, so a longer one
		// is ignored as well. Ignored means untouched: a new vertex keeps its default, while a
		// vertex being updated keeps its earlier value.
		void ApplyTo(TArray<FProcMeshVertex>& Vertices) const
		{
			const int32 Count = Vertices.Num();
			for (int32 Index = 0; Index < Count; ++Index)
			{
				FProcMeshVertex& Vertex = Vertices[Index];
				if (Normals.Num() == Count)
				{
					Vertex.Normal = Normals[Index];
				}
				FVector2D* VertexUVs[4] = { &Vertex.UV0, &Vertex.UV1, &Vertex.UV2, &Vertex.UV3 };
				for (int32 Channel = 0; Channel < 4; ++Channel)
				{
					if (UVs[Channel]->Num() == Count)
					{
						*VertexUVs[Channel] = (*UVs[Channel])[Index];
					}
				}
				if (Colors.Num() == Count)
				{
					Vertex.Color = Colors[Index];
				}
				if (Tangents.Num() == Count)
				{
					Vertex.Tangent = Tangents[Index];
				}
			}
		}
	};

	void UpdateSectionBox(FProcMeshSection& Section)
	{
		// The box starts out invalid, so the first vertex sets both its corners instead of
		// stretching it from the origin. A section without vertices keeps an invalid box.
		Section.SectionLocalBox = FBox(ForceInit);
		for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
		{
			Section.SectionLocalBox += Vertex.Position;
		}
	}

	void BuildSection(FProcMeshSection& Section, const TArray<FVector>& Positions, const TArray<int32>& Triangles,
		const FVertexAttributes& Attributes, bool bCreateCollision)
	{
		// This also returns the visibility to true and the change counter to 0, so a hidden
		// section shows again once rebuilt, and the caller has to stamp it afterwards.
		Section.Reset();
		Section.ProcVertexBuffer.SetNum(Positions.Num());
		for (int32 Index = 0; Index < Positions.Num(); ++Index)
		{
			Section.ProcVertexBuffer[Index].Position = Positions[Index];
		}
		Attributes.ApplyTo(Section.ProcVertexBuffer);
		UpdateSectionBox(Section);

		const int32 NumVertices = Positions.Num();
		// Leftover indices that do not fill a triple are ignored: with 14 indices the triples
		// start at 0, 3, 6 and 9, and the last two are not read.
		for (int32 Index = 0; Index + 2 < Triangles.Num(); Index += 3)
		{
			const int32 Corners[3] = { Triangles[Index], Triangles[Index + 1], Triangles[Index + 2] };
			// The sign is tested before the cast to uint32, which would turn -1 into 4294967295.
			const bool bValid = Corners[0] >= 0 && Corners[0] < NumVertices && Corners[1] >= 0 && Corners[1] < NumVertices
				&& Corners[2] >= 0 && Corners[2] < NumVertices;
			if (bValid)
			{
				Section.ProcIndexBuffer.Append({ uint32(Corners[0]), uint32(Corners[1]), uint32(Corners[2]) });
			}
		}
		Section.bEnableCollision = bCreateCollision;
	}
}

void UProceduralMeshComponent::CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
	const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2,
	const TArray<FVector2D>& UV3, const TArray<FColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	if (SectionIndex < 0)
	{
		return;
	}
	if (SectionIndex >= ProcMeshSections.Num())
	{
		// Sections skipped over become empty ones: creating section 1 in an empty component also
		// makes section 0. Growing may move the array, so pointers from GetProcMeshSection do not
		// survive it.
		ProcMeshSections.SetNum(SectionIndex + 1);
	}
	const FVertexAttributes Attributes{ Normals, { &UV0, &UV1, &UV2, &UV3 }, VertexColors, Tangents };
	BuildSection(ProcMeshSections[SectionIndex], Vertices, Triangles, Attributes, bCreateCollision);
	MarkSectionChanged(ProcMeshSections[SectionIndex]);
	SectionsChanged();
}

void UProceduralMeshComponent::CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
	const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
	const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	CreateMeshSection(SectionIndex, Vertices, Triangles, Normals, UV0, NoUVs, NoUVs, NoUVs, VertexColors, Tangents, bCreateCollision);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
	const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors,
	const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion)
{
	CreateMeshSection(SectionIndex, Vertices, Triangles, Normals, UV0, UV1, UV2, UV3, ToColors(VertexColors, bSRGBConversion),
		Tangents, bCreateCollision);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
	const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion)
{
	CreateMeshSection_LinearColor(SectionIndex, Vertices, Triangles, Normals, UV0, NoUVs, NoUVs, NoUVs, VertexColors, Tangents,
		bCreateCollision, bSRGBConversion);
}

void UProceduralMeshComponent::UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2,
	const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
	bool bSRGBConversion)
{
	FProcMeshSection* Section = GetProcMeshSection(SectionIndex);
	if (!Section)
	{
		return;
	}
	TArray<FProcMeshVertex>& Buffer = Section->ProcVertexBuffer;
	// With another count only the positions stay as they are; the attributes below are still
	// tested on their own lengths. The vertex count never changes here, so the section's indices
	// remain valid.
	if (Vertices.Num() == Buffer.Num())
	{
		for (int32 Index = 0; Index < Buffer.Num(); ++Index)
		{
			Buffer[Index].Position = Vertices[Index];
		}
		UpdateSectionBox(*Section);
	}
	const TArray<FColor> Colors = ToColors(VertexColors, bSRGBConversion);
	const FVertexAttributes Attributes{ Normals, { &UV0, &UV1, &UV2, &UV3 }, Colors, Tangents };
	Attributes.ApplyTo(Buffer);
	MarkSectionChanged(*Section);
	SectionsChanged();
}

void UProceduralMeshComponent::UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
	const TArray<FProcMeshTangent>& Tangents, bool bSRGBConversion)
{
	UpdateMeshSection_LinearColor(SectionIndex, Vertices, Normals, UV0, NoUVs, NoUVs, NoUVs, VertexColors, Tangents, bSRGBConversion);
}

void UProceduralMeshComponent::ClearMeshSection(int32 SectionIndex)
{
	if (FProcMeshSection* Section = GetProcMeshSection(SectionIndex))
	{
		// The slot stays in the array, so later sections keep their indices and with them their
		// materials.
		Section->Reset();
		MarkSectionChanged(*Section);
		SectionsChanged();
	}
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	ProcMeshSections.Empty();
	SectionsChanged();
}

void UProceduralMeshComponent::SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility)
{
	if (FProcMeshSection* Section = GetProcMeshSection(SectionIndex))
	{
		// Neither bounds nor collision depend on this flag, so no stamp or new bounds are needed.
		Section->bSectionVisible = bNewVisibility;
	}
}

bool UProceduralMeshComponent::IsMeshSectionVisible(int32 SectionIndex) const
{
	const FProcMeshSection* Section = GetProcMeshSection(SectionIndex);
	return Section && Section->bSectionVisible;
}

FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
	return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

const FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex) const
{
	return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

void UProceduralMeshComponent::SetProcMeshSection(int32 SectionIndex, const FProcMeshSection& Section)
{
	if (SectionIndex < 0)
	{
		return;
	}
	if (SectionIndex >= ProcMeshSections.Num())
	{
		ProcMeshSections.SetNum(SectionIndex + 1);
	}
	FProcMeshSection& Target = ProcMeshSections[SectionIndex];
	// The copy brings along the source's box and counter too. Both are replaced below, because the
	// box must fit the copied vertices and the stamp must be new for the collision cache to
	// notice.
	Target = Section;
	// Keep the promise that every index names a vertex of the section.
	TArray<uint32>& Indices = Target.ProcIndexBuffer;
	const uint32 NumVertices = uint32(Target.ProcVertexBuffer.Num());
	TArray<uint32> Valid;
	for (int32 Index = 0; Index + 2 < Indices.Num(); Index += 3)
	{
		if (Indices[Index] < NumVertices && Indices[Index + 1] < NumVertices && Indices[Index + 2] < NumVertices)
		{
			Valid.Append({ Indices[Index], Indices[Index + 1], Indices[Index + 2] });
		}
	}
	Indices = MoveTemp(Valid);
	UpdateSectionBox(Target);
	MarkSectionChanged(Target);
	SectionsChanged();
}

int32 UProceduralMeshComponent::GetNumMaterials() const
{
	// Gives each section a material slot, even when none has been set for it.
	return FMath::Max(Super::GetNumMaterials(), ProcMeshSections.Num());
}

FBoxSphereBounds UProceduralMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return LocalBounds.TransformBy(LocalToWorld);
}

void UProceduralMeshComponent::GetCollisionGeometry(const FBox& QueryBounds, FComponentCollisionGeometry& OutGeometry) const
{
	const FTransform& ComponentToWorld = GetComponentTransform();
	// The cache is mutable, so this const query can fill it. Entries of sections that still exist
	// survive the resize, and new ones start with counter 0.
	SectionCollision.SetNum(ProcMeshSections.Num());
	for (int32 SectionIndex = 0; SectionIndex < ProcMeshSections.Num(); ++SectionIndex)
	{
		const FProcMeshSection& Section = ProcMeshSections[SectionIndex];
		// These tests come before the rebuild, so a changed section costs nothing until a query
		// reaches its box. The box is moved to world space because QueryBounds is compared there.
		if (!Section.bEnableCollision || Section.ProcIndexBuffer.Num() < 3
			|| !Section.SectionLocalBox.TransformBy(ComponentToWorld).Intersect(QueryBounds))
		{
			continue;
		}
		FSectionCollision& Collision = SectionCollision[SectionIndex];
		if (Collision.ChangeCounter != Section.ChangeCounter)
		{
			TArray<FVector> Positions;
			Positions.Reserve(Section.ProcVertexBuffer.Num());
			for (const FProcMeshVertex& Vertex : Section.ProcVertexBuffer)
			{
				Positions.Add(Vertex.Position);
			}
			TArray<int32> Indices;
			Indices.Reserve(Section.ProcIndexBuffer.Num());
			for (const uint32 Index : Section.ProcIndexBuffer)
			{
				Indices.Add(int32(Index));
			}
			Collision.Mesh.SetTriangles(MoveTemp(Positions), MoveTemp(Indices));
			Collision.ChangeCounter = Section.ChangeCounter;
		}
		// The cached triangles stay in component space and the transform goes with them, so moving
		// the component needs no rebuild.
		OutGeometry.AddTriangleMesh(Collision.Mesh, ComponentToWorld);
	}
}

void UProceduralMeshComponent::SectionsChanged()
{
	FBox Box(ForceInit);
	for (const FProcMeshSection& Section : ProcMeshSections)
	{
		// Adding an invalid box changes nothing, so empty sections do not pull the bounds towards
		// the origin.
		Box += Section.SectionLocalBox;
	}
	// LocalBounds must be set before UpdateBounds, which reads it through CalcBounds. Without any
	// vertices it is a zero-sized box at the origin.
	LocalBounds = Box.IsValid ? FBoxSphereBounds(Box) : FBoxSphereBounds(FVector::ZeroVector, FVector::ZeroVector, 0.0f);
	UpdateBounds();
}
