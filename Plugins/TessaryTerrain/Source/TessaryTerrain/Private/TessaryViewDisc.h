#pragma once

#include "CoreMinimal.h"

namespace TessaryViewDisc
{
	/**
	 * True when the chunk offset (DX, DY) from a camera's chunk is inside the view disc: DX^2 + DY^2 at most
	 * ViewDistance x (ViewDistance + 1), which reaches half a chunk further than ViewDistance^2. In 64 bits, as the
	 * squares of distances above 46340 overflow int32.
	 */
	inline bool Contains(int32 DX, int32 DY, int32 ViewDistance)
	{
		const int64 X = DX;
		const int64 Y = DY;
		const int64 Distance = ViewDistance;
		return X * X + Y * Y <= Distance * (Distance + 1);
	}
}
