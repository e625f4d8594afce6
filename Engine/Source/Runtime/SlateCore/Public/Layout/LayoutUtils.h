#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

/** Offset and size of a child along one axis of the room its slot gives it. */
struct FAlignmentArrangeResult
{
	float Offset = 0.f;
	float Size = 0.f;
};

namespace SlateLayout
{
	/**
	 * Places a child of ChildDesiredSize in AllottedSize minus the padding before and after it: Fill stretches it,
	 * the others keep its desired size (never more than the room) at the start, centre or end.
	 */
	SLATECORE_API FAlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, float PaddingBefore, float PaddingAfter, int32 Alignment);

	inline FAlignmentArrangeResult AlignHorizontally(float AllottedSize, float ChildDesiredSize, const FMargin& Padding, EHorizontalAlignment Alignment)
	{
		const int32 Align = Alignment == HAlign_Fill ? 0 : Alignment == HAlign_Left ? 1 : Alignment == HAlign_Center ? 2 : 3;
		return AlignChild(AllottedSize, ChildDesiredSize, Padding.Left, Padding.Right, Align);
	}

	inline FAlignmentArrangeResult AlignVertically(float AllottedSize, float ChildDesiredSize, const FMargin& Padding, EVerticalAlignment Alignment)
	{
		const int32 Align = Alignment == VAlign_Fill ? 0 : Alignment == VAlign_Top ? 1 : Alignment == VAlign_Center ? 2 : 3;
		return AlignChild(AllottedSize, ChildDesiredSize, Padding.Top, Padding.Bottom, Align);
	}
}
