#pragma once

#include "CoreMinimal.h"
#include "Containers/Map.h"

class APlayerController;
union SDL_Event;
struct _SDL_GameController;

// Turns the platform's pending events (keyboard, mouse, game controllers of an SDL2 window) into input of one
// local player's controller. A closed window asks the engine to exit; a window losing focus releases every key.
class FSDLInputPump
{
public:
	~FSDLInputPump();

	// The first local player's controller of the running engine.
	static APlayerController* FindLocalPlayerController();

	// Drains SDL's event queue into Controller (which may be null: events are still drained). Does nothing
	// before SDL's events are initialised, which is the case of every run without a window.
	void PumpEvents(APlayerController* Controller);

private:
	void HandleEvent(const SDL_Event& Event, APlayerController* Controller);
	void HandleControllerAxis(const SDL_Event& Event, APlayerController& Controller);
	void UpdateMouseCapture(const APlayerController* Controller);

	TMap<int32, _SDL_GameController*> GameControllers;
	TMap<int32, uint8> HeldTriggers;
	bool bGameControllersInitialised = false;
};
