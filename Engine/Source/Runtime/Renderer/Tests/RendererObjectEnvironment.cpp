#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// The reflected types and class default objects of the program, made once as the launcher makes them at start-up.
namespace
{
	class FRendererObjectEnvironment : public testing::Environment
	{
	public:
		void SetUp() override { ProcessNewlyLoadedUObjects(); }
	};

	const testing::Environment* const GRendererObjectEnvironment = testing::AddGlobalTestEnvironment(new FRendererObjectEnvironment);
}
