#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "Math/RandomStream.h"
#include "Net/NetLink.h"
#include "Net/NetTransport.h"

// A transport and the links over it: datagrams are routed to the link of their address, and a listening endpoint
// opens a link for each well-formed hello from a new address. The endpoint owns its links; closed ones stay until
// PurgeClosedLinks so their owners can see why they closed.
class NET_API FNetEndpoint
{
public:
	explicit FNetEndpoint(INetTransport& InTransport, const FNetLinkSettings& InSettings = FNetLinkSettings());

	void Listen(int32 InMaxLinks);
	bool IsListening() const { return MaxLinks > 0; }
	FNetLink* Connect(const FString& Address, double Now);

	// Routes every datagram that arrived to its link.
	void Receive(double Now);
	// Ticks every link (handshakes, time-outs, sending) and flushes the transport.
	void Send(double Now);

	// Links opened by hellos since the last call.
	TArray<FNetLink*> TakeAcceptedLinks();
	const TArray<TUniquePtr<FNetLink>>& GetLinks() const { return Links; }
	FNetLink* FindLink(const FString& Address) const;
	void PurgeClosedLinks();

	INetTransport& GetTransport() { return Transport; }
	const FNetLinkSettings& GetSettings() const { return Settings; }
	int32 GetIgnoredDatagramCount() const { return IgnoredDatagrams; }

private:
	void AcceptHello(const FNetDatagram& Datagram, uint32 Nonce, double Now);
	int32 CountOpenLinks() const;

	INetTransport& Transport;
	FNetLinkSettings Settings;
	FRandomStream NonceSource;
	int32 MaxLinks = 0;
	TArray<TUniquePtr<FNetLink>> Links;
	TArray<FNetLink*> Accepted;
	int32 IgnoredDatagrams = 0;
};
