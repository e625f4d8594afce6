/*
 * Checks that a mesh section's arrays agree in length and its indices stay in range.
 */
#include "RenderMeshData.h"

bool FRenderMeshData::IsValid() const
{
	const int32 NumVertices = Positions.Num();
	auto Fits = [NumVertices](int32 Num) { return Num == 0 || Num == NumVertices; };
	bool bStreamsFit = Fits(Normals.Num()) && Fits(Colors.Num());
	for (const TArray<FVector2D>& Channel : UVs)
	{
		bStreamsFit = bStreamsFit && Fits(Channel.Num());
	}
	if (!bStreamsFit || Indices.Num() % 3 != 0)
	{
		return false;
	}
	// Without positions any index fails, while a wholly empty mesh passes.
	for (uint32 Index : Indices)
	{
		if (Index >= static_cast<uint32>(NumVertices))
		{
			return false;
		}
	}
	return true;
}
