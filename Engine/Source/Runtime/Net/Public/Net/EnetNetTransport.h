#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "Net/NetTransport.h"

struct _ENetHost;
struct _ENetPeer;

// UDP through ENet. Datagrams travel unsequenced and unreliable; ENet's own peer handshake opens the path to an
// address on the first Send to it, and what is sent before that waits for it.
class NET_API FEnetNetTransport : public INetTransport
{
public:
	// Null when the port cannot be bound.
	static TUniquePtr<FEnetNetTransport> Listen(int32 Port, int32 MaxPeers);
	static TUniquePtr<FEnetNetTransport> CreateClient();

	virtual ~FEnetNetTransport() override;

	virtual bool Send(const FString& Address, const uint8* Data, int32 Num) override;
	virtual void Receive(TArray<FNetDatagram>& OutDatagrams) override;
	virtual void Flush() override;
	virtual void Disconnect(const FString& Address) override;
	virtual void TakeLostAddresses(TArray<FString>& OutAddresses) override;
	virtual FString GetLocalAddress() const override;

	// "host:port" for a dotted address and a port, false for anything else.
	static bool ParseAddress(const FString& Address, FString& OutHost, int32& OutPort);

private:
	struct FPeer
	{
		_ENetPeer* Peer = nullptr;
		bool bConnected = false;
		TArray<TArray<uint8>> Waiting;
	};

	explicit FEnetNetTransport(_ENetHost* InHost);
	FPeer* FindOrConnect(const FString& Address);
	void SendNow(_ENetPeer* Peer, const uint8* Data, int32 Num);

	_ENetHost* Host = nullptr;
	TMap<FString, FPeer> Peers;
	TArray<FString> LostAddresses;
};
