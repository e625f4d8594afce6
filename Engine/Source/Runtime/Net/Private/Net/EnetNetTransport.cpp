/*
 * Carries datagrams over an ENet host, naming each remote end by its "ip:port" text. Sending to an
 * unknown address starts a connection and holds the data in that peer's waiting list. Receive
 * pumps ENet, and it is there that a connect event marks the peer connected and sends what was
 * held, so Receive must be called regularly for connections to complete. Each transport owns its
 * host and one share of the process-wide ENet state, both given up in the destructor.
 */
#include "Net/EnetNetTransport.h"

#include <enet/enet.h>

#include "Containers/StringConv.h"
#include "Misc/CString.h"

namespace
{
// ENet keeps process-wide state; the last transport to go shuts it down.
int32 GEnetUsers = 0;

bool AcquireEnet()
{
	// A failed start leaves the count at zero, so the next transport tries the initialization
	// again.
	if (GEnetUsers == 0 && enet_initialize() != 0)
	{
		return false;
	}
	++GEnetUsers;
	return true;
}

void ReleaseEnet()
{
	if (--GEnetUsers == 0)
	{
		enet_deinitialize();
	}
}

FString ToAddressString(const ENetAddress& Address)
{
	char Host[64] = {};
	enet_address_get_host_ip(&Address, Host, sizeof(Host));
	return FString::Printf(TEXT("%s:%d"), UTF8_TO_TCHAR(Host), int32(Address.port));
}

constexpr int32 ChannelCount = 1;
}

TUniquePtr<FEnetNetTransport> FEnetNetTransport::Listen(int32 Port, int32 MaxPeers)
{
	// The port is tested first, so a bad one returns before a share of ENet is taken that would
	// need releasing.
	if (Port <= 0 || Port > 65535 || !AcquireEnet())
	{
		return nullptr;
	}
	ENetAddress Address = {};
	Address.host = ENET_HOST_ANY;
	Address.port = enet_uint16(Port);
	ENetHost* Host = enet_host_create(&Address, size_t(FMath::Max(1, MaxPeers)), ChannelCount, 0, 0);
	if (!Host)
	{
		ReleaseEnet();
		return nullptr;
	}
	return TUniquePtr<FEnetNetTransport>(new FEnetNetTransport(Host));
}

TUniquePtr<FEnetNetTransport> FEnetNetTransport::CreateClient()
{
	if (!AcquireEnet())
	{
		return nullptr;
	}
	// The null address makes a host that takes no incoming connections, and 4 caps its
	// simultaneous peers.
	ENetHost* Host = enet_host_create(nullptr, 4, ChannelCount, 0, 0);
	if (!Host)
	{
		ReleaseEnet();
		return nullptr;
	}
	return TUniquePtr<FEnetNetTransport>(new FEnetNetTransport(Host));
}

FEnetNetTransport::FEnetNetTransport(ENetHost* InHost) : Host(InHost)
{
}

FEnetNetTransport::~FEnetNetTransport()
{
	for (TPair<FString, FPeer>& Pair : Peers)
	{
		// Notifies the peer at once and raises no local event, since nobody will service this host
		// again.
		enet_peer_disconnect_now(Pair.Value.Peer, 0);
	}
	enet_host_flush(Host);
	enet_host_destroy(Host);
	ReleaseEnet();
}

bool FEnetNetTransport::ParseAddress(const FString& Address, FString& OutHost, int32& OutPort)
{
	int32 Colon = INDEX_NONE;
	if (!Address.FindLastChar(TEXT(':'), Colon) || Colon == 0)
	{
		return false;
	}
	const FString PortText = Address.Mid(Colon + 1);
	// Five characters cannot overflow Atoi; "70000" still passes here and is turned down by the
	// final range test, after both outputs were written.
	if (PortText.IsEmpty() || PortText.Len() > 5 || !PortText.IsNumeric())
	{
		return false;
	}
	OutPort = FCString::Atoi(*PortText);
	OutHost = Address.Left(Colon);
	return OutPort > 0 && OutPort <= 65535;
}

FEnetNetTransport::FPeer* FEnetNetTransport::FindOrConnect(const FString& Address)
{
	if (FPeer* Existing = Peers.Find(Address))
	{
		return Existing;
	}
	FString HostText;
	int32 Port = 0;
	if (!ParseAddress(Address, HostText, Port))
	{
		return nullptr;
	}
	ENetAddress Remote = {};
	if (enet_address_set_host_ip(&Remote, TCHAR_TO_UTF8(*HostText)) != 0)
	{
		return nullptr;
	}
	Remote.port = enet_uint16(Port);
	ENetPeer* Peer = enet_host_connect(Host, &Remote, ChannelCount, 0);
	if (!Peer)
	{
		return nullptr;
	}
	// The key is rebuilt from the binary address so that it matches the one Receive derives from
	// an event's peer.
	FPeer& Entry = Peers.Add(ToAddressString(Remote));
	Entry.Peer = Peer;
	return &Entry;
}

void FEnetNetTransport::SendNow(ENetPeer* Peer, const uint8* Data, int32 Num)
{
	ENetPacket* Packet = enet_packet_create(Data, size_t(Num), ENET_PACKET_FLAG_UNSEQUENCED);
	// ENet owns the packet only once the send succeeds; after a failure it must be destroyed here.
	if (Packet && enet_peer_send(Peer, 0, Packet) != 0)
	{
		enet_packet_destroy(Packet);
	}
}

// True means that a peer entry exists, not that the data arrived: while connecting, datagrams
// beyond the 256 held are dropped and still return true.
bool FEnetNetTransport::Send(const FString& Address, const uint8* Data, int32 Num)
{
	FPeer* Entry = FindOrConnect(Address);
	if (!Entry)
	{
		return false;
	}
	if (Entry->bConnected)
	{
		SendNow(Entry->Peer, Data, Num);
	}
	else if (Entry->Waiting.Num() < 256)
	{
		Entry->Waiting.Emplace(Data, Num);
	}
	return true;
}

void FEnetNetTransport::Receive(TArray<FNetDatagram>& OutDatagrams)
{
	ENetEvent Event;
	while (enet_host_service(Host, &Event, 0) > 0)
	{
		const FString Address = ToAddressString(Event.peer->address);
		switch (Event.type)
		{
			case ENET_EVENT_TYPE_CONNECT:
			{
				// A peer that connected to us has no entry yet, while one we dialled already has
				// its waiting data here.
				FPeer& Entry = Peers.FindOrAdd(Address);
				Entry.Peer = Event.peer;
				Entry.bConnected = true;
				for (const TArray<uint8>& Waiting : Entry.Waiting)
				{
					SendNow(Entry.Peer, Waiting.GetData(), Waiting.Num());
				}
				Entry.Waiting.Empty();
				break;
			}
			case ENET_EVENT_TYPE_RECEIVE:
			{
				FNetDatagram& Datagram = OutDatagrams.AddDefaulted_GetRef();
				Datagram.Address = Address;
				Datagram.Data.Append(Event.packet->data, int32(FMath::Min<size_t>(Event.packet->dataLength, MAX_int32)));
				enet_packet_destroy(Event.packet);
				break;
			}
			case ENET_EVENT_TYPE_DISCONNECT:
				Peers.Remove(Address);
				// Also reached when an outgoing attempt times out, so callers learn of failed
				// connections through TakeLostAddresses.
				LostAddresses.Add(Address);
				break;
			default:
				break;
		}
	}
}

void FEnetNetTransport::Disconnect(const FString& Address)
{
	if (FPeer* Entry = Peers.Find(Address))
	{
		// Graceful: ENet delivers the disconnect reliably after what is already queued.
		enet_peer_disconnect_later(Entry->Peer, 0);
	}
}

void FEnetNetTransport::TakeLostAddresses(TArray<FString>& OutAddresses)
{
	// Appends to the caller's array and then clears the list, so each loss is reported once.
	OutAddresses.Append(LostAddresses);
	LostAddresses.Reset();
}

void FEnetNetTransport::Flush()
{
	enet_host_flush(Host);
}

FString FEnetNetTransport::GetLocalAddress() const
{
	return ToAddressString(Host->address);
}
