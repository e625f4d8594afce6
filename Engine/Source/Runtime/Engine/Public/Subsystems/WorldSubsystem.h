#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "Engine/EngineTypes.h"
#include "WorldSubsystem.generated.h"

// Lives as long as its world: one per world of a supported type.
UCLASS(Abstract)
class ENGINE_API UWorldSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	virtual UWorld* GetWorld() const override;
	virtual bool ShouldCreateSubsystem(UObject* Outer) const override;

protected:
	// Game, editor and play-in-editor worlds by default.
	virtual bool DoesSupportWorldType(EWorldType::Type WorldType) const;
};
