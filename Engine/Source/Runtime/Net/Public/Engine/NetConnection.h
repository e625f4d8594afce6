#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "Engine/Player.h"
#include "Engine/ActorChannel.h"
#include "NetConnection.generated.h"

class FNetLink;
class UNetDriver;

// One link of a net driver as a player: on a server the remote player whose controller it owns, on a client the
// server. It keeps the actor channels open over it, by actor id.
UCLASS(Transient)
class NET_API UNetConnection : public UPlayer
{
	GENERATED_BODY()

public:
	FNetLink* Link = nullptr;
	UNetDriver* Driver = nullptr;
	TMap<uint32, TUniquePtr<FActorChannel>> Channels;
	// On a server: when the client was told the map, for the time it has to join.
	double WelcomeTime = 0.0;

	bool IsOpen() const;
	FActorChannel* FindChannel(uint32 ActorId) const;
	// Sends one message on the reliable or the unreliable stream.
	void Send(const TArray<uint8>& Message, bool bReliable);
};
