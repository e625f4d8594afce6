#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

// A key together with the modifier keys that must be held with it.
struct ENGINE_API FInputChord
{
	FInputChord() = default;
	FInputChord(const FKey InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
		: Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
	{
	}

	bool operator==(const FInputChord& Other) const
	{
		return Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt
			&& bCmd == Other.bCmd;
	}

	FKey Key;
	bool bShift = false;
	bool bCtrl = false;
	bool bAlt = false;
	bool bCmd = false;
};
