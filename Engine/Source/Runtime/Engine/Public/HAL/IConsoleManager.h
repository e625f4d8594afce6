#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

class UWorld;

// Behaviour flags in the low bits; the high byte says who set the value last. A value is only replaced by a
// setter of the same or a higher priority, so a command-line value survives the defaults applied after it.
enum EConsoleVariableFlags : uint32
{
	ECVF_Default = 0x0,
	ECVF_Cheat = 0x1,
	ECVF_ReadOnly = 0x4,
	ECVF_RenderThreadSafe = 0x20,
	ECVF_Scalability = 0x40,

	ECVF_SetByMask = 0xff000000,
	ECVF_SetByConstructor = 0x00000000,
	ECVF_SetByScalability = 0x01000000,
	ECVF_SetByGameSetting = 0x02000000,
	ECVF_SetByProjectSetting = 0x03000000,
	ECVF_SetBySystemSettingsIni = 0x04000000,
	ECVF_SetByDeviceProfile = 0x05000000,
	ECVF_SetByConsoleVariablesIni = 0x06000000,
	ECVF_SetByCommandline = 0x07000000,
	ECVF_SetByCode = 0x08000000,
	ECVF_SetByConsole = 0x09000000,
};

class IConsoleVariable;

class ENGINE_API IConsoleObject
{
public:
	virtual ~IConsoleObject() = default;

	virtual const FString& GetHelp() const = 0;
	virtual EConsoleVariableFlags GetFlags() const = 0;
	bool TestFlags(EConsoleVariableFlags Flags) const { return (uint32(GetFlags()) & uint32(Flags)) != 0; }
	virtual IConsoleVariable* AsVariable() { return nullptr; }
};

// A named value of type int32, float, bool or FString, read as any of them.
class ENGINE_API IConsoleVariable : public IConsoleObject
{
public:
	// Parses the text as the variable's type; text that does not parse (or a non-finite float) changes nothing.
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::FromInt(InValue), SetBy); }
	void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode);
	void Set(bool bInValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(bInValue ? TEXT("1") : TEXT("0"), SetBy); }

	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;
	bool GetBool() const { return GetInt() != 0; }

	virtual IConsoleVariable* AsVariable() override { return this; }
};

// The process's console variables, looked up by name ignoring case.
class ENGINE_API IConsoleManager
{
public:
	static IConsoleManager& Get();
	virtual ~IConsoleManager() = default;

	// A second registration of a name returns the variable already there.
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	// Variables that read and write the caller's storage, which must outlive the registration.
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual void UnregisterConsoleObject(IConsoleObject* Object, bool bKeepState = true) = 0;

	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name) const = 0;
	IConsoleVariable* FindConsoleVariable(const TCHAR* Name) const
	{
		IConsoleObject* Object = FindConsoleObject(Name);
		return Object ? Object->AsVariable() : nullptr;
	}

	// "name value" sets a variable as typed at the console, "name" alone writes its value to Ar. False when
	// the first word names no variable.
	virtual bool ProcessUserConsoleInput(const TCHAR* InInput, FOutputDevice& Ar, UWorld* InWorld) = 0;
};

// Registers on construction and unregisters on destruction, for variables defined at file scope.
class ENGINE_API FAutoConsoleObject
{
public:
	FAutoConsoleObject(const FAutoConsoleObject&) = delete;
	FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

	IConsoleVariable* AsVariable() const { return Target; }

protected:
	explicit FAutoConsoleObject(IConsoleVariable* InTarget) : Target(InTarget) {}
	~FAutoConsoleObject();

	IConsoleVariable* Target;
};

template <typename T>
class TAutoConsoleVariable : public FAutoConsoleObject
{
	static_assert(std::is_same_v<T, int32> || std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, FString>,
		"console variables hold int32, float, bool or FString");

public:
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}

	T GetValueOnGameThread() const
	{
		// Null when the name was taken by a variable of another type.
		if (!Target)
		{
			return T();
		}
		if constexpr (std::is_same_v<T, int32>)
		{
			return Target->GetInt();
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return Target->GetFloat();
		}
		else if constexpr (std::is_same_v<T, bool>)
		{
			return Target->GetBool();
		}
		else
		{
			return Target->GetString();
		}
	}
	T GetValueOnRenderThread() const { return GetValueOnGameThread(); }
	T GetValueOnAnyThread() const { return GetValueOnGameThread(); }

	IConsoleVariable* operator->() const { return Target; }
	IConsoleVariable& operator*() const { return *Target; }
};

class FAutoConsoleVariableRef : public FAutoConsoleObject
{
public:
	template <typename T>
	FAutoConsoleVariableRef(const TCHAR* Name, T& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}

	IConsoleVariable* operator->() const { return Target; }
	IConsoleVariable& operator*() const { return *Target; }
};
