#include <gtest/gtest.h>

#include "Containers/StringConv.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "NetTestMapFolder.h"

using NetStartURL = FNetTestMapFolder;

// The game's first argument is a map to play or a server to join; only a server gets a client driver.
TEST_F(NetStartURL, AMapToPlayIsNoServerToJoin)
{
	const FString Map = WriteMap(TEXT("Meadow"), TEXT("[Actor]\nClass=/Script/Engine.PlayerStart\nName=Start\n"));
	for (const FString& URL : { Map, Map + TEXT("?game=Foo"), FString(TEXT("EngineSmoke")), FString(TEXT("/Nowhere/Map")), FString() })
	{
		UWorld* World = UWorld::CreateWorld(EWorldType::Game);
		EXPECT_EQ(UNetDriver::CreateForURL(World, URL), nullptr) << TCHAR_TO_UTF8(*URL);
		EXPECT_EQ(World->GetNetMode(), NM_Standalone) << TCHAR_TO_UTF8(*URL);
		World->DestroyWorld();
	}
	UWorld* World = UWorld::CreateWorld(EWorldType::Game);
	UNetDriver* Client = UNetDriver::CreateForURL(World, TEXT("127.0.0.1:17999"));
	ASSERT_NE(Client, nullptr);
	EXPECT_EQ(World->GetNetMode(), NM_Client);
	Client->Shutdown();
	World->DestroyWorld();
}
