#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/GameEngine.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// The reflected types and class default objects, and an engine object, as the launcher makes them at start-up.
namespace
{
	class FHollinTestEnvironment : public testing::Environment
	{
	public:
		void SetUp() override
		{
			ProcessNewlyLoadedUObjects();
			UGameEngine* Engine = NewObject<UGameEngine>(GetTransientPackage());
			Engine->AddToRoot();
			GEngine = Engine;
		}
	};

	const testing::Environment* const GHollinTestEnvironment = testing::AddGlobalTestEnvironment(new FHollinTestEnvironment);
}
