/*
 * A component that ticks before physics and logs its owner's name and its own, such as "Pre.Comp",
 * so its place among actor ticks can be checked.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "EventLog.h"
#include "TickRecorderComponent.generated.h"

UCLASS()
class UTickRecorderComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UTickRecorderComponent()
	{
		PrimaryComponentTick.bCanEverTick = true;
		PrimaryComponentTick.TickGroup = TG_PrePhysics;
	}

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override
	{
		FEventLog::Add(GetOwner()->GetName() + TEXT(".") + GetName());
	}
};
