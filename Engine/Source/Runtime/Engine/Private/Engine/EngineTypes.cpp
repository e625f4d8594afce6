/*
 * Defines the shared attachment and detachment rules and the basic operations on collision
 * responses and hit results. A response container holds one byte per channel, and its setters
 * report whether anything changed.
 */
#include "Engine/EngineTypes.h"

FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// The three rules are for location, rotation and scale in that order, so here the first two snap
// and the scale stays as it is in the world.
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
	EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	// False means nothing changed, either because the channel is out of range or because it
	// already had this response.
	if (Channel < 0 || Channel >= NumChannels || EnumArray[Channel] == NewResponse)
	{
		return false;
	}
	EnumArray[Channel] = static_cast<uint8>(NewResponse);
	return true;
}

bool FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	bool bChanged = false;
	for (uint8& Response : EnumArray)
	{
		bChanged |= Response != NewResponse;
		Response = static_cast<uint8>(NewResponse);
	}
	return bChanged;
}

ECollisionResponse FCollisionResponseContainer::GetResponse(ECollisionChannel Channel) const
{
	// An out-of-range channel reads as ignored instead of reading past the array.
	return (Channel >= 0 && Channel < NumChannels) ? static_cast<ECollisionResponse>(EnumArray[Channel]) : ECR_Ignore;
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
	for (int32 Index = 0; Index < NumChannels; ++Index)
	{
		if (EnumArray[Index] != Other.EnumArray[Index])
		{
			return false;
		}
	}
	return true;
}

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
	// Saved up front because the assignment below resets the whole struct, the trace ends
	// included.
	const FVector SavedTraceStart = TraceStart;
	const FVector SavedTraceEnd = TraceEnd;
	*this = FHitResult();
	Time = InTime;
	if (bPreserveTraceData)
	{
		TraceStart = SavedTraceStart;
		TraceEnd = SavedTraceEnd;
	}
}
