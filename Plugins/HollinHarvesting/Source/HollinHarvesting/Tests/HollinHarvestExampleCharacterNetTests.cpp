/*
 * Plays the example character over an in-process network session and checks that what one client
 * does by key press reaches the server and the second client. SetUp collects three views of the
 * same kind of character: the first client's own pawn, the server's copy of it, and a copy seen in
 * the second client's world. Tests send keys through the first client's controller, run the
 * session for some steps, and then compare the three.
 */
#include "Engine/LocalPlayer.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "HollinHarvestTargetWidget.h"
#include "HollinHarvesterComponent.h"
#include "HollinTestPrinters.h"
#include "HollinWidgetTestTypes.h"
#include "Tests/InProcessNetSession.h"

#include <gtest/gtest.h>

namespace
{
	// A listen server and two clients, each playing the example character.
	class HollinExampleCharacterNet : public testing::Test
	{
	protected:
		HollinExampleCharacterNet() : Session(AHollinTestExampleGameMode::StaticClass()) {}

		void SetUp() override
		{
			Session.AddClient();
			Session.AddClient();
			Controller = Session.ClientWorlds[0]->GetFirstPlayerController();
			ASSERT_NE(Controller, nullptr);
			Controller->SetPlayer(NewObject<ULocalPlayer>(Controller, FName(TEXT("ExampleClientPlayer"))));
			Client = Cast<AHollinTestExampleCharacter>(Controller->GetPawn());
			Server = Cast<AHollinTestExampleCharacter>(Session.ServerControllerOf(0)->GetPawn());
			ASSERT_NE(Client, nullptr);
			ASSERT_NE(Server, nullptr);
			const APlayerController* Other = Session.ClientWorlds[1]->GetFirstPlayerController();
			for (AHollinTestExampleCharacter* Copy : FInProcessNetSession::Find<AHollinTestExampleCharacter>(Session.ClientWorlds[1]))
			{
				// Skips the pawn that the second client plays itself, so Bystander is a character
				// this client knows only through replication.
				Bystander = Copy != Other->GetPawn() ? Copy : Bystander;
			}
			ASSERT_NE(Bystander, nullptr);
			Session.Run(5);
		}

		static int32 Notices(const AHollinHarvestExampleCharacter* Character)
		{
			const UHollinHarvestTargetWidget* Widget = Character->Harvester->GetTargetWidget();
			// A missing widget counts as 0, so the server check holds whether or not the server
			// has a widget.
			return Widget ? Widget->GetPickupRowCount() : 0;
		}

		FInProcessNetSession Session;
		APlayerController* Controller = nullptr;
		AHollinTestExampleCharacter* Client = nullptr;
		AHollinTestExampleCharacter* Server = nullptr;
		AHollinTestExampleCharacter* Bystander = nullptr;
	};
}

TEST_F(HollinExampleCharacterNet, AClientsToolChoiceShowsAtOnceAndReachesEveryMachine)
{
	EXPECT_EQ(Client->GetSelectedTool(), 0);
	const int32 NoticesBefore = Notices(Client);
	Controller->InputKey(EKeys::Three, IE_Pressed, 1.0f, false);
	Controller->InputKey(EKeys::Three, IE_Released, 0.0f, false);
	// One step covers only the client's own reaction; the ten steps further down give the choice
	// time to travel to the server and on to the second client.
	Session.Run(1);
	// Shown on the client at once; the server applies it without a notice.
	EXPECT_EQ(Client->GetSelectedTool(), 2);
	EXPECT_EQ(Notices(Client), NoticesBefore + 1);
	Session.Run(10);
	EXPECT_EQ(Server->GetSelectedTool(), 2);
	// Key three means index 2, the third tool, whose tag and tier must arrive along with the
	// index.
	EXPECT_EQ(Server->Harvester->ToolTag, FName(TEXT("Tool.Sickle")));
	EXPECT_EQ(Server->Harvester->ToolTier, 3);
	EXPECT_EQ(Bystander->GetSelectedTool(), 2);
	EXPECT_EQ(Bystander->Harvester->ToolTag, FName(TEXT("Tool.Sickle")));
	EXPECT_EQ(Notices(Server), 0);
}

TEST_F(HollinExampleCharacterNet, SprintingReachesTheServerAndTheOtherClients)
{
	Controller->InputKey(EKeys::LeftShift, IE_Pressed, 1.0f, false);
	Session.Run(10);
	EXPECT_TRUE(Client->IsSprinting());
	EXPECT_TRUE(Server->IsSprinting());
	EXPECT_TRUE(Bystander->IsSprinting());
	// The speed is checked besides the flag, because a copy that knows it sprints could still move
	// at 450.
	EXPECT_EQ(Bystander->GetCharacterMovement()->MaxWalkSpeed, 750.0f);
	EXPECT_EQ(Server->GetCharacterMovement()->MaxWalkSpeed, 750.0f);
	Controller->InputKey(EKeys::LeftShift, IE_Released, 0.0f, false);
	Session.Run(10);
	EXPECT_FALSE(Server->IsSprinting());
	EXPECT_EQ(Bystander->GetCharacterMovement()->MaxWalkSpeed, 450.0f);
}
