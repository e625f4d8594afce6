#pragma once

#include "CoreTypes.h"

// Application-wide state: the project's name and the frame clock that the engine loop advances.
class CORE_API FApp
{
public:
	static const TCHAR* GetProjectName();
	static void SetProjectName(const TCHAR* InProjectName);

	// True with -unattended on the command line: no dialog or prompt may wait for a person.
	static bool IsUnattended();

	static double GetDeltaTime() { return DeltaTime; }
	static void SetDeltaTime(double Seconds) { DeltaTime = Seconds; }
	static double GetCurrentTime() { return CurrentTime; }
	static void SetCurrentTime(double Seconds) { CurrentTime = Seconds; }

	static bool UseFixedTimeStep() { return bUseFixedTimeStep; }
	static void SetUseFixedTimeStep(bool bVal) { bUseFixedTimeStep = bVal; }
	static double GetFixedDeltaTime() { return FixedDeltaTime; }
	static void SetFixedDeltaTime(double Seconds) { FixedDeltaTime = Seconds; }

private:
	static double DeltaTime;
	static double CurrentTime;
	static double FixedDeltaTime;
	static bool bUseFixedTimeStep;
};
