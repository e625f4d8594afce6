/*
 * Runs the engine loop from start-up to shutdown; a non-zero start-up error becomes the exit code.
 */
#include "LaunchEngineLoop.h"

int main(int ArgC, char* ArgV[])
{
	FEngineLoop EngineLoop;
	if (const int32 Error = EngineLoop.PreInit(ArgC, ArgV))
	{
		return Error;
	}
	if (const int32 Error = EngineLoop.Init())
	{
		return Error;
	}
	while (!EngineLoop.ShouldExit())
	{
		EngineLoop.Tick();
	}
	EngineLoop.Exit();
	return 0;
}
