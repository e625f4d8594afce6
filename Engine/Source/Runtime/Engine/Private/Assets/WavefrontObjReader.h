#pragma once

#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"

// Reads the triangles of a Wavefront OBJ text: "v", "vt", "vn" and "f" lines (faces of three or more corners as
// "v", "v/vt", "v//vn" or "v/vt/vn", negative indices counting back), "usemtl" starting a section; other lines
// are skipped. A corner without a normal gets the average of its faces' normals. False with the line and reason
// for a line that does not parse or an index out of range.
struct FWavefrontObjReader
{
	static bool Read(const FString& Text, FStaticMeshGeometry& OutGeometry, TArray<FName>& OutSectionSlotNames,
		int32& OutErrorLine, FString& OutError);
};
