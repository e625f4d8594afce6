/*
 * Runs a console command in this controller's world and returns the text it printed, empty without
 * an engine.
 */
#include "Engine/Engine.h"
#include "GameFramework/PlayerController.h"
#include "Misc/OutputDevice.h"

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog)
{
	FStringOutputDevice Output;
	if (GEngine)
	{
		GEngine->Exec(GetWorld(), *Command, Output);
	}
	return MoveTemp(Output);
}
