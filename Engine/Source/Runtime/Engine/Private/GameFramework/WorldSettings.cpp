/*
 * Holds the world's time dilation and pauser, replicates them to clients, and keeps the dilation
 * between its two global limits.
 */
#include "GameFramework/WorldSettings.h"

#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"

AWorldSettings::AWorldSettings()
{
	bReplicates = true;
	bAlwaysRelevant = true;
}

void AWorldSettings::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AWorldSettings, TimeDilation);
	DOREPLIFETIME(AWorldSettings, MatineeTimeDilation);
	DOREPLIFETIME(AWorldSettings, PauserController);
}

float AWorldSettings::GetEffectiveTimeDilation() const
{
	// The product is clamped as well, since MatineeTimeDilation can push a valid TimeDilation past
	// a limit.
	return FMath::Clamp(TimeDilation * MatineeTimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
}

float AWorldSettings::SetTimeDilation(float NewTimeDilation)
{
	TimeDilation = FMath::Clamp(NewTimeDilation, MinGlobalTimeDilation, MaxGlobalTimeDilation);
	return TimeDilation;
}
