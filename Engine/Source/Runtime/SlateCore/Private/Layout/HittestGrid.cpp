/*
 * Records widgets with their geometry and answers which one lies under a point and through which
 * parents an event bubbles. Entries refer to parents by index, so a parent is added before its
 * children, and later entries count as being on top. Widgets are held weakly, so the grid doesn't
 * keep them alive.
 */
#include "Layout/HittestGrid.h"

#include "Widgets/SWidget.h"

// Returns the new entry's index, which the caller passes as ParentIndex for the children.
int32 FHittestGrid::AddWidget(const TSharedRef<SWidget>& InWidget, const FGeometry& InGeometry, int32 ParentIndex, bool bHitTestable)
{
	FEntry Entry;
	Entry.Widget = InWidget;
	Entry.Geometry = InGeometry;
	Entry.ParentIndex = ParentIndex;
	Entry.bHitTestable = bHitTestable;
	return Entries.Add(MoveTemp(Entry));
}

int32 FHittestGrid::FindTopmostAt(const FVector2D& AbsolutePosition) const
{
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		const FEntry& Entry = Entries[Index];
		// A widget freed since it was added is passed over, and the search goes on to what lies
		// beneath it.
		if (Entry.bHitTestable && Entry.Geometry.IsUnderLocation(AbsolutePosition) && Entry.Widget.IsValid())
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 FHittestGrid::FindWidget(const SWidget* InWidget) const
{
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (Entries[Index].Widget.Pin().Get() == InWidget)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void FHittestGrid::GetBubblePath(int32 Index, TArray<TSharedRef<SWidget>>& OutPath, TArray<FGeometry>& OutGeometries) const
{
	for (; Index != INDEX_NONE; Index = Entries[Index].ParentIndex)
	{
		// A freed widget is left out but its parents are still visited. Both arrays grow together,
		// so their indices match.
		if (TSharedPtr<SWidget> Widget = Entries[Index].Widget.Pin())
		{
			OutPath.Add(Widget.ToSharedRef());
			OutGeometries.Add(Entries[Index].Geometry);
		}
	}
}
