#pragma once

#include "UObject/Class.h"

// A default-initialised value of a reflected struct (or a function's parameter block) on the heap.
class COREUOBJECT_API FStructOnScope
{
public:
	FStructOnScope() = default;
	explicit FStructOnScope(const UStruct* InStruct);
	~FStructOnScope();

	FStructOnScope(const FStructOnScope&) = delete;
	FStructOnScope& operator=(const FStructOnScope&) = delete;

	uint8* GetStructMemory() const { return SampleStructMemory; }
	const UStruct* GetStruct() const { return ScriptStruct; }
	bool IsValid() const { return ScriptStruct && SampleStructMemory; }

private:
	const UStruct* ScriptStruct = nullptr;
	uint8* SampleStructMemory = nullptr;
};
