/*
 * Passes the clock, hit-test grid and parent link down a paint pass; each widget derives its
 * children's arguments with WithNewParent.
 */
#pragma once

#include "CoreMinimal.h"

class FHittestGrid;

/** What a paint pass hands down the tree besides geometry and style. */
class FPaintArgs
{
public:
	FPaintArgs(FHittestGrid* InGrid, double InCurrentTime, float InDeltaTime)
		: Grid(InGrid), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime)
	{
	}

	FPaintArgs WithNewParent(int32 InParentIndex, bool bInChildrenHitTestable) const
	{
		/* Works on a copy, so the caller's arguments still name the old parent for its other
		   children. */
		FPaintArgs Args(*this);
		Args.ParentIndex = InParentIndex;
		Args.bChildrenHitTestable = bInChildrenHitTestable;
		return Args;
	}

	FHittestGrid* GetGrid() const { return Grid; }
	int32 GetParentIndex() const { return ParentIndex; }
	bool AreChildrenHitTestable() const { return bChildrenHitTestable; }
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }

private:
	/* Not owned, and may be null: SWidget::Paint then skips hit-test recording. */
	FHittestGrid* Grid = nullptr;
	int32 ParentIndex = INDEX_NONE;
	bool bChildrenHitTestable = true;
	double CurrentTime = 0.0;
	float DeltaTime = 0.f;
};
