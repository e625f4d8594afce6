/*
 * Owns one instance of a struct whose type is known only at run time, from construction to
 * destruction. Both ends branch on the same type test, so a script struct is set up and torn down
 * as a whole and another struct property by property.
 */
#include "UObject/StructOnScope.h"

#include <cstdlib>
#include <cstring>

#include "UObject/UnrealType.h"

FStructOnScope::FStructOnScope(const UStruct* InStruct) : ScriptStruct(InStruct)
{
	if (!ScriptStruct)
	{
		return;
	}
	const size_t Alignment = size_t(ScriptStruct->GetMinAlignment() < 16 ? 16 : ScriptStruct->GetMinAlignment());
	// aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at 16 become 32. An
	// empty struct still gets one alignment unit.
	const size_t Size = (size_t(ScriptStruct->GetStructureSize()) + Alignment - 1) & ~(Alignment - 1);
	SampleStructMemory = static_cast<uint8*>(std::aligned_alloc(Alignment, Size ? Size : Alignment));
	std::memset(SampleStructMemory, 0, Size ? Size : Alignment);
	if (const UScriptStruct* AsScriptStruct = Cast<UScriptStruct>(ScriptStruct))
	{
		AsScriptStruct->InitializeStruct(SampleStructMemory);
	}
	else
	{
		for (TFieldIterator<FProperty> It(ScriptStruct); It; ++It)
		{
			It->InitializeValue_InContainer(SampleStructMemory);
		}
	}
}

FStructOnScope::~FStructOnScope()
{
	if (!SampleStructMemory)
	{
		return;
	}
	if (const UScriptStruct* AsScriptStruct = Cast<UScriptStruct>(ScriptStruct))
	{
		AsScriptStruct->DestroyStruct(SampleStructMemory);
	}
	else
	{
		for (TFieldIterator<FProperty> It(ScriptStruct); It; ++It)
		{
			It->DestroyValue_InContainer(SampleStructMemory);
		}
	}
	std::free(SampleStructMemory);
}
