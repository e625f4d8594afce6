#pragma once

#include "CoreTypes.h"

// Names the engine refers to by constant: FName(NAME_Actor) costs no lookup.
enum EName : uint32
{
#define REGISTER_NAME(Index, Name) NAME_##Name = Index,
#include "UObject/UnrealNames.inl"
#undef REGISTER_NAME
	NAME_MaxHardcodedNameIndex,
};

// Name numbers are kept +1 inside an FName, so that 0 means "no number" and "Actor_0" stays distinct from "Actor".
#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_NO_NUMBER INDEX_NONE
#define NAME_EXTERNAL_TO_INTERNAL(x) ((x) + 1)
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x) - 1)

enum { NAME_SIZE = 1024 };
