#pragma once

#include <ostream>

#include "Containers/Array.h"

// Lets test failures show array contents instead of bytes.
template <typename ElementType, typename AllocatorType>
void PrintTo(const TArray<ElementType, AllocatorType>& Array, std::ostream* Stream)
{
	*Stream << "{";
	for (int32 Index = 0; Index < Array.Num(); ++Index)
	{
		*Stream << (Index ? ", " : " ") << ::testing::PrintToString(Array[Index]);
	}
	*Stream << " }";
}
