/*
 * Registers class properties for replication: each macro looks a property up by name once, then
 * adds its entry, with a condition and a notify rule, to the caller's OutLifetimeProps. The
 * shorter macros fill an FDoRepLifetimeParams and pass it to DOREPLIFETIME_WITH_PARAMS.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/CoreNet.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

struct FDoRepLifetimeParams
{
	ELifetimeCondition Condition = COND_None;
	ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
	bool bIsPushBased = false;
};

// The replicated property of that name declared by OwnerClass, with the replication indexes of its class set up.
ENGINE_API FProperty* GetReplicatedProperty(UClass* OwnerClass, FName PropertyName);
// Adds (or updates) the entry of the property.
ENGINE_API void RegisterReplicatedLifetimeProperty(const FProperty* ReplicatedProperty, TArray<FLifetimeProperty>& OutLifetimeProps,
	const FDoRepLifetimeParams& Params);

// The static keeps the lookup to the first run of each use, while the registration runs every
// time. The expansion names OutLifetimeProps itself, so the calling function must have an array of
// exactly that name.
#define DOREPLIFETIME_WITH_PARAMS(c, v, params) \
	{ \
		static FProperty* ReplicatedProperty_##v = GetReplicatedProperty(c::StaticClass(), FName(TEXT(#v))); \
		RegisterReplicatedLifetimeProperty(ReplicatedProperty_##v, OutLifetimeProps, params); \
	}

#define DOREPLIFETIME(c, v) DOREPLIFETIME_WITH_PARAMS(c, v, FDoRepLifetimeParams())

#define DOREPLIFETIME_CONDITION(c, v, cond) \
	{ \
		FDoRepLifetimeParams LocalDoRepParams; \
		LocalDoRepParams.Condition = cond; \
		DOREPLIFETIME_WITH_PARAMS(c, v, LocalDoRepParams); \
	}

#define DOREPLIFETIME_CONDITION_NOTIFY(c, v, cond, rncond) \
	{ \
		FDoRepLifetimeParams LocalDoRepParams; \
		LocalDoRepParams.Condition = cond; \
		LocalDoRepParams.RepNotifyCondition = rncond; \
		DOREPLIFETIME_WITH_PARAMS(c, v, LocalDoRepParams); \
	}
