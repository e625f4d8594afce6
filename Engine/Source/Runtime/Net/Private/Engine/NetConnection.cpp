/*
 * Finds actor channels by id and passes messages to the link's reliable or unreliable channel;
 * once Link is null, sends are dropped and the connection counts as closed.
 */
#include "Engine/NetConnection.h"

#include "Engine/NetDriver.h"
#include "Net/NetLink.h"

bool UNetConnection::IsOpen() const
{
	return Link && Link->IsOpen();
}

FActorChannel* UNetConnection::FindChannel(uint32 ActorId) const
{
	const TUniquePtr<FActorChannel>* Channel = Channels.Find(ActorId);
	return Channel ? Channel->Get() : nullptr;
}

void UNetConnection::Send(const TArray<uint8>& Message, bool bReliable)
{
	if (!Link)
	{
		return;
	}
	if (bReliable)
	{
		Link->SendReliable(UNetDriver::ReliableChannel, Message);
	}
	else
	{
		Link->SendUnreliable(UNetDriver::UnreliableChannel, Message);
	}
}
