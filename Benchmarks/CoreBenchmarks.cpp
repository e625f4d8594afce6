/*
 * Runs matching workloads on the engine's containers and delegates and on their standard
 * counterparts, registered next to each other so that their results print as pairs. The append and
 * insert benchmarks create the container inside the timing loop and so measure its whole life; the
 * read, lookup and call benchmarks prepare it beforehand and measure use alone. Both halves of a
 * pair must keep the same counts, keys and values, or the comparison loses its meaning.
 */
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Delegates/Delegate.h"

#include <benchmark/benchmark.h>
#include <unordered_map>
#include <vector>

// Core containers against the standard library doing the same work in the same run: appends, inserts at the
// front (the memmove path of trivially copyable elements), indexed reads (bounds-checked) and range-for reads (size-checked), map lookups, and a
// multicast broadcast against a loop over std::function.

namespace
{
	constexpr int32 Count = 4096;

	void TArrayAppend(benchmark::State& State)
	{
		for (auto _ : State)
		{
			// Starts empty with nothing reserved, so the allocations made while growing and the
			// final free are timed along with the appends.
			TArray<int32> Array;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				Array.Add(Index);
			}
			benchmark::DoNotOptimize(Array.GetData());
		}
	}

	void StdVectorAppend(benchmark::State& State)
	{
		for (auto _ : State)
		{
			std::vector<int32> Vector;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				Vector.push_back(Index);
			}
			benchmark::DoNotOptimize(Vector.data());
		}
	}

	void TArrayInsertFront(benchmark::State& State)
	{
		for (auto _ : State)
		{
			TArray<int32> Array;
			for (int32 Index = 0; Index < 512; ++Index)
			{
				// Each insert shifts all elements already present: 0 + 1 + ... + 511 = 130816
				// element moves per iteration. The cost grows with the square of the count, so
				// raising 512 lengthens the run quickly.
				Array.Insert(Index, 0);
			}
			benchmark::DoNotOptimize(Array.GetData());
		}
	}

	void StdVectorInsertFront(benchmark::State& State)
	{
		for (auto _ : State)
		{
			std::vector<int32> Vector;
			for (int32 Index = 0; Index < 512; ++Index)
			{
				Vector.insert(Vector.begin(), Index);
			}
			benchmark::DoNotOptimize(Vector.data());
		}
	}

	void TArrayIndexedSum(benchmark::State& State)
	{
		TArray<int32> Array;
		Array.SetNumZeroed(Count);
		for (auto _ : State)
		{
			int64 Sum = 0;
			for (int32 Index = 0; Index < Array.Num(); ++Index)
			{
				Sum += Array[Index];
			}
			benchmark::DoNotOptimize(Sum);
		}
	}

	void StdVectorIndexedSum(benchmark::State& State)
	{
		// The sized constructor fills with zeros, which matches SetNumZeroed in the TArray
		// version.
		std::vector<int32> Vector(Count);
		for (auto _ : State)
		{
			int64 Sum = 0;
			for (size_t Index = 0; Index < Vector.size(); ++Index)
			{
				Sum += Vector[Index];
			}
			benchmark::DoNotOptimize(Sum);
		}
	}

	void TArrayRangeForSum(benchmark::State& State)
	{
		TArray<int32> Array;
		Array.SetNumZeroed(Count);
		for (auto _ : State)
		{
			int64 Sum = 0;
			for (const int32 Value : Array)
			{
				Sum += Value;
			}
			benchmark::DoNotOptimize(Sum);
		}
	}

	void StdVectorRangeForSum(benchmark::State& State)
	{
		std::vector<int32> Vector(Count);
		for (auto _ : State)
		{
			int64 Sum = 0;
			for (const int32 Value : Vector)
			{
				Sum += Value;
			}
			benchmark::DoNotOptimize(Sum);
		}
	}

	void TMapFind(benchmark::State& State)
	{
		TMap<int32, int32> Map;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Map.Add(Index * 7, Index);
		}
		for (auto _ : State)
		{
			int64 Sum = 0;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				// Stored keys are multiples of 7, so a lookup hits only when Index is one: 14 asks
				// for key 42 and finds 6, while 15 asks for 45 and misses. That makes 586 hits in
				// 4096 lookups, so misses dominate the time.
				if (const int32* Found = Map.Find(Index * 3))
				{
					Sum += *Found;
				}
			}
			benchmark::DoNotOptimize(Sum);
		}
	}

	void StdUnorderedMapFind(benchmark::State& State)
	{
		std::unordered_map<int32, int32> Map;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Map.emplace(Index * 7, Index);
		}
		for (auto _ : State)
		{
			int64 Sum = 0;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const auto Found = Map.find(Index * 3);
				if (Found != Map.end())
				{
					Sum += Found->second;
				}
			}
			benchmark::DoNotOptimize(Sum);
		}
	}

	void MulticastBroadcast(benchmark::State& State)
	{
		TMulticastDelegate<void(int32)> Delegate;
		int64 Sum = 0;
		for (int32 Index = 0; Index < 64; ++Index)
		{
			// Sum is captured by reference and must outlive every broadcast; with 64 handlers each
			// broadcast adds 64.
			Delegate.AddLambda([&Sum](int32 Value) { Sum += Value; });
		}
		for (auto _ : State)
		{
			Delegate.Broadcast(1);
		}
		benchmark::DoNotOptimize(Sum);
	}

	void StdFunctionLoop(benchmark::State& State)
	{
		std::vector<std::function<void(int32)>> Functions;
		int64 Sum = 0;
		for (int32 Index = 0; Index < 64; ++Index)
		{
			Functions.emplace_back([&Sum](int32 Value) { Sum += Value; });
		}
		for (auto _ : State)
		{
			// Calls from last to first, 63 down to 0. The cast to a signed type matters: an
			// unsigned index would always be >= 0 and the loop would not end.
			for (int32 Index = (int32)Functions.size() - 1; Index >= 0; --Index)
			{
				Functions[Index](1);
			}
		}
		benchmark::DoNotOptimize(Sum);
	}
}

BENCHMARK(StdVectorAppend);
BENCHMARK(TArrayAppend);
BENCHMARK(StdVectorInsertFront);
BENCHMARK(TArrayInsertFront);
BENCHMARK(StdVectorIndexedSum);
BENCHMARK(TArrayIndexedSum);
BENCHMARK(StdVectorRangeForSum);
BENCHMARK(TArrayRangeForSum);
BENCHMARK(StdUnorderedMapFind);
BENCHMARK(TMapFind);
BENCHMARK(StdFunctionLoop);
BENCHMARK(MulticastBroadcast);
