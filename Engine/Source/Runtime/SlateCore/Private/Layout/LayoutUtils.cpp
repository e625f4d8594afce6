/*
 * Places a child along one axis of its slot: alignment 0 fills the padded room, 1 puts it at the
 * start, 2 in the middle and other values at the end.
 */
#include "Layout/LayoutUtils.h"

FAlignmentArrangeResult SlateLayout::AlignChild(float AllottedSize, float ChildDesiredSize, float PaddingBefore, float PaddingAfter, int32 Alignment)
{
	const float Room = FMath::Max(0.f, AllottedSize - PaddingBefore - PaddingAfter);
	FAlignmentArrangeResult Result;
	if (Alignment == 0)
	{
		Result.Offset = PaddingBefore;
		Result.Size = Room;
		return Result;
	}
	// Cutting the child to the room keeps the slack from going negative. With 165 of room, a child
	// of 40 and alignment 2, the slack is 125 and the offset 62.5.
	Result.Size = FMath::Min(ChildDesiredSize, Room);
	const float Slack = Room - Result.Size;
	Result.Offset = PaddingBefore + (Alignment == 1 ? 0.f : Alignment == 2 ? Slack * 0.5f : Slack);
	return Result;
}
