#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

// When a replicated property is sent to a connection.
enum ELifetimeCondition : uint8
{
	COND_None = 0,
	COND_InitialOnly = 1,
	COND_OwnerOnly = 2,
	COND_SkipOwner = 3,
	COND_SimulatedOnly = 4,
	COND_AutonomousOnly = 5,
	COND_SimulatedOrPhysics = 6,
	COND_InitialOrOwner = 7,
	COND_Custom = 8,
	COND_ReplayOrOwner = 9,
	COND_ReplayOnly = 10,
	COND_SimulatedOnlyNoReplay = 11,
	COND_SimulatedOrPhysicsNoReplay = 12,
	COND_SkipReplay = 13,
	COND_Never = 15,
	COND_Max = 16,
};

enum ELifetimeRepNotifyCondition : uint8
{
	REPNOTIFY_OnChanged = 0,
	REPNOTIFY_Always = 1,
};

// One entry of GetLifetimeReplicatedProps: the property's RepIndex in its class and when it is sent.
struct FLifetimeProperty
{
	uint16 RepIndex = 0;
	ELifetimeCondition Condition = COND_None;
	ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
	bool bIsPushBased = false;

	FLifetimeProperty() = default;
	explicit FLifetimeProperty(int32 InRepIndex, ELifetimeCondition InCondition = COND_None,
		ELifetimeRepNotifyCondition InRepNotifyCondition = REPNOTIFY_OnChanged, bool bInIsPushBased = false)
		: RepIndex(uint16(InRepIndex)), Condition(InCondition), RepNotifyCondition(InRepNotifyCondition), bIsPushBased(bInIsPushBased)
	{
	}

	bool operator==(const FLifetimeProperty& Other) const
	{
		return RepIndex == Other.RepIndex && Condition == Other.Condition && RepNotifyCondition == Other.RepNotifyCondition
			&& bIsPushBased == Other.bIsPushBased;
	}
};

// Where a call of a net function runs, as UObject::GetFunctionCallspace answers it.
namespace FunctionCallspace
{
	enum Type
	{
		Absorbed = 0x0,
		Remote = 0x1,
		Local = 0x2,
	};

	inline const TCHAR* ToString(Type Callspace)
	{
		switch (Callspace)
		{
			case Absorbed: return TEXT("Absorbed");
			case Remote: return TEXT("Remote");
			case Local: return TEXT("Local");
			default: return TEXT("Remote and local");
		}
	}
}
