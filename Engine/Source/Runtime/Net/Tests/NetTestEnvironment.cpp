#include <gtest/gtest.h>

#include "UObject/UObjectGlobals.h"

// Every reflected type of the program and its class default object, as the launcher makes them at start-up.
namespace
{
	class FNetTestEnvironment : public ::testing::Environment
	{
	public:
		virtual void SetUp() override { ProcessNewlyLoadedUObjects(); }
	};

	const ::testing::Environment* const GNetTestEnvironment = ::testing::AddGlobalTestEnvironment(new FNetTestEnvironment);
}
