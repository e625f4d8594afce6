/*
 * Allocates through the C heap, with aligned_alloc for alignments above the natural one and malloc
 * for the rest. Memory from either can go to std::free, so Free needs no record of how a block was
 * made.
 */
#include "HAL/UnrealMemory.h"

#include <cstdlib>
#include <malloc.h>

namespace
{
	// malloc already aligns to this; larger alignments go through aligned_alloc.
	constexpr uint32 NaturalAlignment = alignof(std::max_align_t);

	bool NeedsAlignedAlloc(uint32 Alignment)
	{
		return Alignment > NaturalAlignment;
	}

	void* AlignedAlloc(SIZE_T Count, uint32 Alignment)
	{
		// aligned_alloc wants a multiple of the alignment, which must be a power of two for this
		// mask: 20 bytes at 32 give (20 + 31) & ~31 = 32. A zero count takes one whole alignment
		// unit.
		const SIZE_T Rounded = (Count + Alignment - 1) & ~SIZE_T(Alignment - 1);
		return std::aligned_alloc(Alignment, Rounded ? Rounded : Alignment);
	}
}

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	return NeedsAlignedAlloc(Alignment) ? AlignedAlloc(Count, Alignment) : std::malloc(Count ? Count : 1);
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	if (Count == 0)
	{
		Free(Original);
		return nullptr;
	}
	if (!NeedsAlignedAlloc(Alignment))
	{
		return std::realloc(Original, Count);
	}
	// realloc promises only the natural alignment, so the block is moved by hand.
	void* Result = AlignedAlloc(Count, Alignment);
	if (Original)
	{
		// The usable size can exceed what was once asked for, so the copy is also limited to
		// Count.
		const SIZE_T OldSize = malloc_usable_size(Original);
		std::memcpy(Result, Original, OldSize < Count ? OldSize : Count);
		std::free(Original);
	}
	return Result;
}

void FMemory::Free(void* Original)
{
	std::free(Original);
}

void* FMemory::MallocZeroed(SIZE_T Count, uint32 Alignment)
{
	void* Result = Malloc(Count, Alignment);
	std::memset(Result, 0, Count);
	return Result;
}
