#pragma once

// What a module does when the engine starts it and when it shuts it down.
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	virtual void StartupModule() {}
	virtual void ShutdownModule() {}
	// A game module answers true; the engine asks it of the primary one.
	virtual bool IsGameModule() const { return false; }
};
