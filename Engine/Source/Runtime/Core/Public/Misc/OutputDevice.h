#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// A sink for messages (parse errors of property text, for instance).
class FOutputDevice
{
public:
	virtual ~FOutputDevice() = default;

	virtual void Serialize(const TCHAR* Message) = 0;

	void Log(const TCHAR* Message) { Serialize(Message); }
	void Log(const FString& Message) { Serialize(*Message); }
	template <typename... Types>
	void Logf(const TCHAR* Format, Types... Args)
	{
		Serialize(*FString::Printf(Format, Args...));
	}
};

// Collects the messages into one string, a line each.
class FStringOutputDevice : public FOutputDevice, public FString
{
public:
	virtual void Serialize(const TCHAR* Message) override
	{
		if (!IsEmpty())
		{
			Append(TEXT("\n"));
		}
		Append(Message);
	}
};

class FOutputDeviceNull : public FOutputDevice
{
public:
	virtual void Serialize(const TCHAR* Message) override {}
};
