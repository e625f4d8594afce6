#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"

class SWidget;

/** The widgets painted last frame with their geometry and parent, for routing the mouse and bubbling events. */
class SLATECORE_API FHittestGrid
{
public:
	struct FEntry
	{
		TWeakPtr<SWidget> Widget;
		FGeometry Geometry;
		int32 ParentIndex = INDEX_NONE;
		bool bHitTestable = false;
	};

	void Clear() { Entries.Reset(); }
	int32 AddWidget(const TSharedRef<SWidget>& InWidget, const FGeometry& InGeometry, int32 ParentIndex, bool bHitTestable);

	/** The topmost hit-testable widget under the point, as an index; INDEX_NONE when none. */
	int32 FindTopmostAt(const FVector2D& AbsolutePosition) const;
	/** The last painted entry of a widget; INDEX_NONE when it was not painted. */
	int32 FindWidget(const SWidget* InWidget) const;
	/** The widget at Index and its painted ancestors, innermost first, as strong references. */
	void GetBubblePath(int32 Index, TArray<TSharedRef<SWidget>>& OutPath, TArray<FGeometry>& OutGeometries) const;

	const TArray<FEntry>& GetEntries() const { return Entries; }

private:
	TArray<FEntry> Entries;
};
