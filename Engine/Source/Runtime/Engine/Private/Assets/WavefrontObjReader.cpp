/*
 * Turns Wavefront OBJ text into indexed triangles split into sections by material. Read feeds
 * lines one by one to ParseLine, which gathers positions, UVs and normals in a shared state; faces
 * then refer back to these by index, so the data must come before the faces that use it. Missing
 * normals are worked out once all faces are known, and the results are handed over only on
 * success.
 */
#include "WavefrontObjReader.h"

#include "Containers/LexString.h"
#include "Math/IntVector.h"

namespace
{
	struct FObjReadState
	{
		TArray<FVector> Positions;
		TArray<FVector2D> UVs;
		TArray<FVector> Normals;
		// Corner (position, UV, normal index; -1 for none) to its vertex in the geometry.
		TMap<FIntVector, int32> VertexOfCorner;
		TArray<bool> bVertexHasNormal;
		FStaticMeshGeometry Geometry;
		TArray<FName> SectionSlotNames;
		FName CurrentSlotName = NAME_None;
	};

	bool ParseFloats(const TArray<FString>& Tokens, int32 Count, float* OutValues)
	{
		// The extra one is the keyword in Tokens[0]. Further tokens are ignored.
		if (Tokens.Num() < Count + 1)
		{
			return false;
		}
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!LexTryParseString(OutValues[Index], *Tokens[Index + 1]) || !FMath::IsFinite(OutValues[Index]))
			{
				return false;
			}
		}
		return true;
	}

	// A 1-based index, or a negative one counting back from the end; -1 for an empty field.
	bool ResolveIndex(const FString& Field, int32 Count, int32& OutIndex)
	{
		if (Field.IsEmpty())
		{
			OutIndex = -1;
			return true;
		}
		int32 Value = 0;
		if (!LexTryParseString(Value, *Field) || Value == 0)
		{
			return false;
		}
		// With a Count of 8, 1 gives 0 and -1 gives 7, while 9 gives 8 and -9 gives -1, both
		// refused below.
		OutIndex = Value > 0 ? Value - 1 : Count + Value;
		return OutIndex >= 0 && OutIndex < Count;
	}

	bool ParseCorner(FObjReadState& State, const FString& Token, int32& OutVertex)
	{
		TArray<FString> Fields;
		// Passing false keeps empty fields, so "3//5" yields three fields with the UV left blank.
		Token.ParseIntoArray(Fields, TEXT("/"), false);
		if (Fields.Num() < 1 || Fields.Num() > 3 || Fields[0].IsEmpty())
		{
			return false;
		}
		// Fields that are absent stay at -1, the same as empty ones.
		FIntVector Corner(-1);
		if (!ResolveIndex(Fields[0], State.Positions.Num(), Corner.X)
			|| (Fields.Num() > 1 && !ResolveIndex(Fields[1], State.UVs.Num(), Corner.Y))
			|| (Fields.Num() > 2 && !ResolveIndex(Fields[2], State.Normals.Num(), Corner.Z)))
		{
			return false;
		}
		// Corners with the same three indices share a vertex; a different UV or normal makes a new
		// one.
		if (const int32* Existing = State.VertexOfCorner.Find(Corner))
		{
			OutVertex = *Existing;
			return true;
		}
		FStaticMeshGeometry& Geometry = State.Geometry;
		// Positions, UVs, Normals and bVertexHasNormal each gain one entry here, so one index fits
		// all four.
		OutVertex = Geometry.Positions.Add(State.Positions[Corner.X]);
		Geometry.UVs.Add(Corner.Y >= 0 ? State.UVs[Corner.Y] : FVector2D(0.0f, 0.0f));
		Geometry.Normals.Add(Corner.Z >= 0 ? State.Normals[Corner.Z] : FVector::ZeroVector);
		State.bVertexHasNormal.Add(Corner.Z >= 0);
		State.VertexOfCorner.Add(Corner, OutVertex);
		return true;
	}

	FStaticMeshSection& CurrentSection(FObjReadState& State)
	{
		TArray<FStaticMeshSection>& Sections = State.Geometry.Sections;
		// Only the last section is compared, so slots A, B, A give three sections. A usemtl with
		// no faces after it gives none.
		const bool bStartSection = Sections.IsEmpty() || State.SectionSlotNames.Last() != State.CurrentSlotName;
		if (bStartSection)
		{
			FStaticMeshSection& Section = Sections.AddDefaulted_GetRef();
			Section.FirstIndex = State.Geometry.Indices.Num();
			State.SectionSlotNames.Add(State.CurrentSlotName);
		}
		return Sections.Last();
	}

	bool ParseFace(FObjReadState& State, const TArray<FString>& Tokens)
	{
		TArray<int32> Corners;
		for (int32 Index = 1; Index < Tokens.Num(); ++Index)
		{
			int32 Vertex = 0;
			if (!ParseCorner(State, Tokens[Index], Vertex))
			{
				return false;
			}
			Corners.Add(Vertex);
		}
		if (Corners.Num() < 3)
		{
			return false;
		}
		FStaticMeshSection& Section = CurrentSection(State);
		// Splits the face into a fan around its first corner: corners 0 1 2 3 become 0 1 2 and 0 2
		// 3. This suits convex faces.
		for (int32 Index = 2; Index < Corners.Num(); ++Index)
		{
			State.Geometry.Indices.Append({ uint32(Corners[0]), uint32(Corners[Index - 1]), uint32(Corners[Index]) });
			++Section.NumTriangles;
		}
		return true;
	}

	void AverageMissingNormals(FObjReadState& State)
	{
		FStaticMeshGeometry& Geometry = State.Geometry;
		for (int32 Index = 0; Index + 2 < Geometry.Indices.Num(); Index += 3)
		{
			const uint32 A = Geometry.Indices[Index];
			const uint32 B = Geometry.Indices[Index + 1];
			const uint32 C = Geometry.Indices[Index + 2];
			// Left unnormalized, its length is twice the triangle's area, so larger triangles
			// weigh more in the sum.
			const FVector FaceNormal = FVector::CrossProduct(Geometry.Positions[B] - Geometry.Positions[A],
				Geometry.Positions[C] - Geometry.Positions[A]);
			for (const uint32 Vertex : { A, B, C })
			{
				if (!State.bVertexHasNormal[Vertex])
				{
					Geometry.Normals[Vertex] += FaceNormal;
				}
			}
		}
		for (int32 Vertex = 0; Vertex < Geometry.Normals.Num(); ++Vertex)
		{
			if (!State.bVertexHasNormal[Vertex])
			{
				// A sum too close to zero, as from flat triangles, stays a zero vector.
				Geometry.Normals[Vertex] = Geometry.Normals[Vertex].GetSafeNormal();
			}
		}
	}

	bool ParseLine(FObjReadState& State, const FString& Line, FString& OutError)
	{
		TArray<FString> Tokens;
		Line.ParseIntoArrayWS(Tokens);
		if (Tokens.IsEmpty() || Tokens[0].StartsWith(TEXT("#")))
		{
			return true;
		}
		float Values[3] = {};
		const FString& Keyword = Tokens[0];
		if (Keyword == TEXT("v"))
		{
			// The message is set before parsing, so OutError means something only when the result
			// is false.
			OutError = TEXT("a position needs three finite numbers");
			// Add returns the new index, which is never negative; the comparison just turns it
			// into true.
			return ParseFloats(Tokens, 3, Values) && State.Positions.Add(FVector(Values[0], Values[1], Values[2])) >= 0;
		}
		if (Keyword == TEXT("vt"))
		{
			OutError = TEXT("a texture coordinate needs two finite numbers");
			return ParseFloats(Tokens, 2, Values) && State.UVs.Add(FVector2D(Values[0], Values[1])) >= 0;
		}
		if (Keyword == TEXT("vn"))
		{
			OutError = TEXT("a normal needs three finite numbers");
			return ParseFloats(Tokens, 3, Values) && State.Normals.Add(FVector(Values[0], Values[1], Values[2])) >= 0;
		}
		if (Keyword == TEXT("f"))
		{
			OutError = TEXT("a face needs three or more corners whose indices exist");
			return ParseFace(State, Tokens);
		}
		if (Keyword == TEXT("usemtl"))
		{
			OutError = TEXT("usemtl needs a material name");
			State.CurrentSlotName = Tokens.Num() > 1 ? FName(*Tokens[1]) : NAME_None;
			return Tokens.Num() > 1;
		}
		// Other keywords are skipped without an error.
		return true;
	}
}

bool FWavefrontObjReader::Read(const FString& Text, FStaticMeshGeometry& OutGeometry, TArray<FName>& OutSectionSlotNames,
	int32& OutErrorLine, FString& OutError)
{
	TArray<FString> Lines;
	// Blank lines are kept so that LineIndex + 1 is the true line number.
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	FObjReadState State;
	for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
	{
		if (!ParseLine(State, Lines[LineIndex].Replace(TEXT("\r"), TEXT("")), OutError))
		{
			OutErrorLine = LineIndex + 1;
			return false;
		}
	}
	AverageMissingNormals(State);
	OutGeometry = MoveTemp(State.Geometry);
	OutSectionSlotNames = MoveTemp(State.SectionSlotNames);
	return true;
}
