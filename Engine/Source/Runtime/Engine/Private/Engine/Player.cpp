/*
 * Links a player to its controller and world: the controller comes from logging in to a world's
 * game mode, and the world is found through the game instance that is the player's outer.
 */
#include "Engine/Player.h"
#include "Engine/LocalPlayer.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

APlayerController* UPlayer::GetPlayerController(const UWorld* InWorld) const
{
	// A null world accepts the controller whatever world it is in; otherwise a controller from
	// another world is withheld.
	if (!PlayerController || (InWorld && PlayerController->GetWorld() != InWorld))
	{
		return nullptr;
	}
	return PlayerController;
}

UGameInstance* ULocalPlayer::GetGameInstance() const
{
	return Cast<UGameInstance>(GetOuter());
}

UWorld* ULocalPlayer::GetWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
	AGameModeBase* GameMode = InWorld ? InWorld->GetAuthGameMode() : nullptr;
	if (!GameMode)
	{
		OutError = TEXT("No game mode to log in with");
		return false;
	}
	const int32 OptionsStart = URL.Find(TEXT("?"));
	// The question mark stays in the options: "Arena?game=X" gives "?game=X", and a URL without
	// one gives an empty string.
	const FString Options = OptionsStart == INDEX_NONE ? FString() : URL.Mid(OptionsStart);
	PlayerController = GameMode->Login(this, FString(), Options, OutError);
	if (!PlayerController)
	{
		return false;
	}
	GameMode->PostLogin(PlayerController);
	return true;
}
