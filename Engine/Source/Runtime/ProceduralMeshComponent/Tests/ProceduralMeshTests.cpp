/*
 * Tests the procedural mesh component through its public calls. The first three tests use a
 * component without a world and look at the stored sections, bounds and materials. The last one
 * registers a component in a game world and fires line traces at it, which also exercises the
 * cached collision triangles across changes. Most of them share one quad of two triangles.
 */
#include <gtest/gtest.h>

#include "Engine/CollisionProfile.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// The fourth corner is raised to Z 10, so the box has a height to check.
	const TArray<FVector> Quad = { FVector(0.0f, 0.0f, 0.0f), FVector(100.0f, 0.0f, 0.0f), FVector(100.0f, 50.0f, 0.0f),
		FVector(0.0f, 50.0f, 10.0f) };
	const TArray<int32> QuadTriangles = { 0, 1, 2, 0, 2, 3 };

	UProceduralMeshComponent* NewMesh()
	{
		// Classes have to be registered before NewObject can create one. Doing it here lets each
		// test run alone or in any order.
		ProcessNewlyLoadedUObjects();
		return NewObject<UProceduralMeshComponent>();
	}
}

TEST(ProceduralMesh, SectionsKeepTheirVerticesWithDefaultsForMissingAttributes)
{
	UProceduralMeshComponent* Mesh = NewMesh();
	const TArray<FVector2D> UV0 = { FVector2D(0, 0), FVector2D(1, 0), FVector2D(1, 1), FVector2D(0, 1) };
	const TArray<FLinearColor> Colors = { FLinearColor::White, FLinearColor(1, 0, 0, 1), FLinearColor(0, 0, 0, 0),
		FLinearColor(0, 0, 1, 1) };
	// Only section 1 is created, so section 0 must appear as an empty one. UV3 gets a single entry
	// for four vertices to show that a wrong count is ignored.
	Mesh->CreateMeshSection_LinearColor(1, Quad, QuadTriangles, TArray<FVector>(), UV0, TArray<FVector2D>(), TArray<FVector2D>(),
		{ FVector2D(5, 6) }, Colors, TArray<FProcMeshTangent>(), true);

	ASSERT_EQ(Mesh->GetNumSections(), 2);
	const FProcMeshSection* Empty = Mesh->GetProcMeshSection(0);
	ASSERT_NE(Empty, nullptr);
	EXPECT_TRUE(Empty->ProcVertexBuffer.IsEmpty());
	const FProcMeshSection* Section = Mesh->GetProcMeshSection(1);
	ASSERT_NE(Section, nullptr);
	ASSERT_EQ(Section->ProcVertexBuffer.Num(), 4);
	EXPECT_EQ(Section->ProcIndexBuffer.Num(), 6);
	EXPECT_TRUE(Section->bEnableCollision);
	const FProcMeshVertex& Vertex = Section->ProcVertexBuffer[1];
	EXPECT_EQ(Vertex.Position, FVector(100.0f, 0.0f, 0.0f));
	EXPECT_EQ(Vertex.Normal, FVector(0.0f, 0.0f, 1.0f));
	EXPECT_EQ(Vertex.Tangent.TangentX, FVector(1.0f, 0.0f, 0.0f));
	EXPECT_EQ(Vertex.UV0, FVector2D(1, 0));
	// A UV channel with the wrong count is ignored rather than read past its end.
	EXPECT_EQ(Vertex.UV3, FVector2D(0, 0));
	// Channels of exactly 0 and 1 become 0 and 255 with or without the sRGB curve, so this does
	// not depend on the conversion flag.
	EXPECT_EQ(Vertex.Color, FColor(255, 0, 0, 255));
	EXPECT_EQ(Section->SectionLocalBox.Max, FVector(100.0f, 50.0f, 10.0f));
	EXPECT_EQ(Mesh->GetNumMaterials(), 2);
	EXPECT_EQ(Mesh->GetProcMeshSection(2), nullptr);
	EXPECT_EQ(Mesh->GetProcMeshSection(-1), nullptr);
}

TEST(ProceduralMesh, TrianglesNamingMissingVerticesAreDropped)
{
	UProceduralMeshComponent* Mesh = NewMesh();
	// The quad has vertices 0 to 3. Of the triples, (0, 1, 2) and (3, 2, 1) are kept, (0, 2, 4)
	// and (-1, 1, 2) each name a missing vertex, and the final 0, 1 is no full triangle.
	Mesh->CreateMeshSection(0, Quad, { 0, 1, 2, 0, 2, 4, -1, 1, 2, 3, 2, 1, 0, 1 }, TArray<FVector>(), TArray<FVector2D>(),
		TArray<FColor>(), TArray<FProcMeshTangent>(), false);
	const FProcMeshSection* Section = Mesh->GetProcMeshSection(0);
	ASSERT_NE(Section, nullptr);
	EXPECT_EQ(Section->ProcIndexBuffer, TArray<uint32>({ 0, 1, 2, 3, 2, 1 }));
	EXPECT_FALSE(Section->bEnableCollision);

	// A section filled in by hand passes the same filter: index 7 is beyond its three vertices, so
	// the second triangle goes.
	FProcMeshSection Foreign;
	Foreign.ProcVertexBuffer.SetNum(3);
	Foreign.ProcIndexBuffer = { 0, 1, 2, 0, 1, 7 };
	Mesh->SetProcMeshSection(0, Foreign);
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcIndexBuffer, TArray<uint32>({ 0, 1, 2 }));
}

TEST(ProceduralMesh, UpdatesClearsVisibilityMaterialsAndBounds)
{
	UProceduralMeshComponent* Mesh = NewMesh();
	Mesh->CreateMeshSection_LinearColor(0, Quad, QuadTriangles, TArray<FVector>(), TArray<FVector2D>(), TArray<FLinearColor>(),
		TArray<FProcMeshTangent>(), true);
	// Lies apart from the quad at X -200, so the merged bounds take their minimum from this
	// section and their maximum from the quad.
	Mesh->CreateMeshSection_LinearColor(1, { FVector(-200.0f, 0.0f, 0.0f), FVector(-200.0f, 1.0f, 0.0f), FVector(-200.0f, 0.0f, 1.0f) },
		{ 0, 1, 2 }, TArray<FVector>(), TArray<FVector2D>(), TArray<FLinearColor>(), TArray<FProcMeshTangent>(), false);
	EXPECT_EQ(Mesh->CalcBounds(FTransform::Identity).GetBox().Min, FVector(-200.0f, 0.0f, 0.0f));
	EXPECT_EQ(Mesh->Bounds.GetBox().Max, FVector(100.0f, 50.0f, 10.0f));

	// Same count: positions move and the box follows; another count leaves them.
	TArray<FVector> Raised = Quad;
	for (FVector& Position : Raised)
	{
		Position.Z += 100.0f;
	}
	// Only the last colour differs, which shows that colours land on the vertex of their own
	// index. The fourth corner rises from 10 to 110.
	Mesh->UpdateMeshSection_LinearColor(0, Raised, TArray<FVector>(), TArray<FVector2D>(), { FLinearColor::White, FLinearColor::White,
		FLinearColor::White, FLinearColor(0, 1, 0, 1) }, TArray<FProcMeshTangent>());
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer[3].Position.Z, 110.0f);
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer[3].Color, FColor(0, 255, 0, 255));
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcIndexBuffer.Num(), 6);
	EXPECT_EQ(Mesh->Bounds.GetBox().Max.Z, 110.0f);
	// One position for four vertices: vertex 0 must stay at the raised Z of 100.
	Mesh->UpdateMeshSection_LinearColor(0, { FVector(1.0f) }, TArray<FVector>(), TArray<FVector2D>(), TArray<FLinearColor>(),
		TArray<FProcMeshTangent>());
	EXPECT_EQ(Mesh->GetProcMeshSection(0)->ProcVertexBuffer[0].Position, FVector(0.0f, 0.0f, 100.0f));
	// Updating an index that is not a section does nothing, whereas creating one there would have
	// grown the array.
	Mesh->UpdateMeshSection_LinearColor(5, Raised, TArray<FVector>(), TArray<FVector2D>(), TArray<FLinearColor>(), TArray<FProcMeshTangent>());
	EXPECT_EQ(Mesh->GetNumSections(), 2);

	Mesh->SetMeshSectionVisible(1, false);
	EXPECT_FALSE(Mesh->IsMeshSectionVisible(1));
	EXPECT_TRUE(Mesh->IsMeshSectionVisible(0));
	EXPECT_FALSE(Mesh->IsMeshSectionVisible(7));

	UMaterial* Material = NewObject<UMaterial>();
	Mesh->SetMaterial(1, Material);
	EXPECT_EQ(Mesh->GetMaterial(1), Material);
	EXPECT_EQ(Mesh->GetMaterial(0), nullptr);

	Mesh->ClearMeshSection(1);
	EXPECT_EQ(Mesh->GetNumSections(), 2);
	EXPECT_TRUE(Mesh->GetProcMeshSection(1)->ProcVertexBuffer.IsEmpty());
	// The section at X -200 no longer counts, so the minimum is that of the raised quad alone.
	EXPECT_EQ(Mesh->Bounds.GetBox().Min, FVector(0.0f, 0.0f, 100.0f));
	Mesh->ClearAllMeshSections();
	EXPECT_EQ(Mesh->GetNumSections(), 0);
	EXPECT_EQ(Mesh->Bounds.SphereRadius, 0.0f);
}

TEST(ProceduralMesh, TracesHitCollidingSectionsFromBothSidesAndFollowTheirChanges)
{
	ProcessNewlyLoadedUObjects();
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	AActor* Owner = World->SpawnActor<AActor>();
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Owner);
	Owner->SetRootComponent(Mesh);
	Mesh->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
	Mesh->RegisterComponent();
	const TArray<FVector> Flat = { FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 0) };
	Mesh->CreateMeshSection(0, Flat, QuadTriangles, TArray<FVector>(), TArray<FVector2D>(), TArray<FColor>(),
		TArray<FProcMeshTangent>(), true);
	// The same triangles without collision. Once section 0 is cleared, a hit could only come from
	// this section.
	Mesh->CreateMeshSection(1, Flat, QuadTriangles, TArray<FVector>(), TArray<FVector2D>(), TArray<FColor>(),
		TArray<FProcMeshTangent>(), false);
	Mesh->SetWorldLocation(FVector(0, 0, 50));

	// The trace runs along Z through (50, 50), which lies on the diagonal shared by the quad's two
	// triangles, so it also checks that no ray slips through the seam.
	const auto TraceZ = [World, Mesh](float FromZ, float ToZ, float& OutZ) {
		FHitResult Hit;
		const bool bHit = World->LineTraceSingleByChannel(Hit, FVector(50, 50, FromZ), FVector(50, 50, ToZ), ECC_Visibility);
		OutZ = Hit.ImpactPoint.Z;
		return bHit && Hit.GetComponent() == Mesh;
	};
	float HitZ = 0.0f;
	// The flat section at local Z 0 is hit at 50, the height of the component.
	EXPECT_TRUE(TraceZ(500.0f, -500.0f, HitZ));
	EXPECT_NEAR(HitZ, 50.0f, 0.01f);
	// From below the ray meets the back of the triangles, which must count as a hit too.
	EXPECT_TRUE(TraceZ(-500.0f, 500.0f, HitZ));
	EXPECT_NEAR(HitZ, 50.0f, 0.01f);

	// The traces above have already filled the collision cache, so this hit proves that an update
	// rebuilds it: 30 plus the component's 50 gives 80, where stale triangles would still give 50.
	const TArray<FVector> Raised = { FVector(0, 0, 30), FVector(100, 0, 30), FVector(100, 100, 30), FVector(0, 100, 30) };
	Mesh->UpdateMeshSection_LinearColor(0, Raised, TArray<FVector>(), TArray<FVector2D>(), TArray<FLinearColor>(),
		TArray<FProcMeshTangent>());
	EXPECT_TRUE(TraceZ(500.0f, -500.0f, HitZ));
	EXPECT_NEAR(HitZ, 80.0f, 0.01f);

	// Only the second section is left, and it has no collision.
	Mesh->ClearMeshSection(0);
	EXPECT_FALSE(TraceZ(500.0f, -500.0f, HitZ));
	World->DestroyWorld();
	CollectGarbage();
}
