#pragma once

#include "CoreMinimal.h"

// One datagram as it came off the wire, with the address it came from.
struct FNetDatagram
{
	FString Address;
	TArray<uint8> Data;
};

// Carries datagrams between addresses, with no promise of delivery or order: the connection layer above makes
// reliable, ordered streams out of it, the same way over every transport.
class NET_API INetTransport
{
public:
	virtual ~INetTransport() = default;

	// Queues one datagram for Address; false when it cannot be sent at all (unknown address, closed socket).
	virtual bool Send(const FString& Address, const uint8* Data, int32 Num) = 0;
	// Appends the datagrams that arrived since the last call.
	virtual void Receive(TArray<FNetDatagram>& OutDatagrams) = 0;
	// Tells the transport a link to Address is over, for transports that keep a session per address.
	virtual void Disconnect(const FString& Address) {}
	// Appends the addresses whose session the transport saw end from the other side since the last call.
	virtual void TakeLostAddresses(TArray<FString>& OutAddresses) {}
	// Pushes out what Send queued; transports that send at once need nothing here.
	virtual void Flush() {}
	// The address others reach this transport at.
	virtual FString GetLocalAddress() const = 0;
};
