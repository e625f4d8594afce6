#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "DeveloperSettings.generated.h"

// Base of settings classes: a subclass declares UCLASS(Config = Game, DefaultConfig) and Config properties, which
// its class default object reads from "[/Script/<Module>.<Class without prefix>]" of that config file when it is
// made; GetDefault<T>() and GetMutableDefault<T>() return those values.
UCLASS(Abstract)
class ENGINE_API UDeveloperSettings : public UObject
{
	GENERATED_BODY()

public:
	// Where an editor would list the settings: "Project", the class's config name, the class name.
	virtual FName GetContainerName() const { return FName(TEXT("Project")); }
	virtual FName GetCategoryName() const { return GetClass()->ClassConfigName; }
	virtual FName GetSectionName() const { return GetClass()->GetFName(); }
};
