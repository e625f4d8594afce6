#pragma once

#include "CoreMinimal.h"
#include "Net/NetTransport.h"

class FNetPacketWriter;

// Limits and timings of a link. Times are seconds of the clock the caller passes in.
struct FNetLinkSettings
{
	int32 MaxPacketSize = 1200;
	int32 MaxChannels = 4096;
	int32 MaxMessageSize = 16 * 1024 * 1024;
	int32 MaxPacketsPerFlush = 512;
	double ResendInterval = 0.2;
	double HandshakeInterval = 0.25;
	double KeepAliveInterval = 0.5;
	double Timeout = 10.0;
	// Malformed packets tolerated before the link is closed.
	int32 MaxMalformedPackets = 8;
};

enum class ENetLinkState : uint8
{
	Connecting,
	Open,
	Closed,
};

enum class ENetCloseReason : uint8
{
	None,
	ClosedHere,
	ClosedByRemote,
	TimedOut,
	Malformed,
};

// One message as the other side sent it.
struct FNetMessage
{
	int32 Channel = 0;
	bool bReliable = false;
	TArray<uint8> Payload;
};

// The packet layer of one connection: a handshake, then packets with sequence numbers and acks carrying reliable
// messages (resent until acknowledged, delivered once and in the order sent, split and joined when larger than a
// packet) and unreliable ones (sent once, in whatever order they arrive). Everything received is validated as a
// whole before any of it is applied, so a bad packet changes nothing.
class NET_API FNetLink
{
public:
	enum EPacketType : uint8
	{
		Packet_Hello = 1,
		Packet_Welcome = 2,
		Packet_Data = 3,
		Packet_Close = 4,
	};
	static constexpr uint32 ProtocolMagic = 0x54534E31;
	static constexpr uint16 ProtocolVersion = 1;
	static constexpr int32 ReliableWindow = 1024;
	static constexpr int32 MaxBunchesPerPacket = 255;

	// An initiating link sends hellos until welcomed; an accepting one is open at once and welcomes.
	FNetLink(INetTransport& InTransport, const FString& InRemoteAddress, bool bInitiator, uint32 InNonce,
		const FNetLinkSettings& InSettings, double Now);

	void SendReliable(int32 Channel, const uint8* Data, int32 Num);
	void SendReliable(int32 Channel, const TArray<uint8>& Payload) { SendReliable(Channel, Payload.GetData(), Payload.Num()); }
	// False when the message cannot go unreliably (larger than a packet, bad channel, link closed).
	bool SendUnreliable(int32 Channel, const uint8* Data, int32 Num);
	bool SendUnreliable(int32 Channel, const TArray<uint8>& Payload) { return SendUnreliable(Channel, Payload.GetData(), Payload.Num()); }
	// The next message received, in delivery order.
	bool PopReceived(FNetMessage& OutMessage);

	// Tells the other side and closes.
	void Close();
	// The transport saw the other side go.
	void CloseLost();

	// Called by the endpoint with each datagram from the remote address.
	void ReceivePacket(const uint8* Data, int32 Num, double Now);
	// Handshake resends, time-outs, then everything queued goes out.
	void Tick(double Now);

	ENetLinkState GetState() const { return State; }
	bool IsOpen() const { return State == ENetLinkState::Open; }
	ENetCloseReason GetCloseReason() const { return CloseReason; }
	const FString& GetRemoteAddress() const { return RemoteAddress; }
	uint32 GetNonce() const { return Nonce; }
	int32 GetMalformedCount() const { return MalformedCount; }
	int64 GetBytesSent() const { return BytesSent; }
	int64 GetPacketsSent() const { return PacketsSent; }
	// Reliable messages not yet acknowledged, split parts counted one by one.
	int32 GetReliableBacklog() const { return Outgoing.Num(); }

	static void WriteHello(FNetPacketWriter& Writer, uint32 Nonce);
	// The nonce of a well-formed hello.
	static bool ReadHello(const uint8* Data, int32 Num, uint32& OutNonce);

private:
	enum EBunchFlags : uint8
	{
		Bunch_Reliable = 1,
		Bunch_Partial = 2,
		Bunch_PartialFinal = 4,
		Bunch_KnownFlags = 7,
	};

	struct FBunch
	{
		uint8 Flags = 0;
		int32 Channel = 0;
		uint16 ReliableSeq = 0;
		TArray<uint8> Payload;
	};

	struct FOutgoingReliable
	{
		FBunch Bunch;
		double LastSendTime = -1.0;
		bool bAcked = false;
	};

	struct FSentPacket
	{
		uint16 Seq = 0;
		bool bValid = false;
		TArray<uint16> ReliableSeqs;
	};

	struct FIncomingSlot
	{
		bool bPresent = false;
		FBunch Bunch;
	};

	int32 MaxBunchPayload() const;
	void SendRaw(const TArray<uint8>& Bytes);
	void CloseWith(ENetCloseReason Reason);
	void NoteMalformed();

	void ReceiveData(const uint8* Data, int32 Num, double Now);
	bool AcceptPacketSequence(uint16 Seq);
	void ApplyAcks(uint16 Ack, uint32 AckBits);
	void StoreReliable(FBunch&& Bunch);
	void DeliverReliableInOrder();

	void Flush(double Now);
	void WritePacketHeader(FNetPacketWriter& Writer);
	static void WriteBunch(FNetPacketWriter& Writer, const FBunch& Bunch);
	static int32 BunchSize(const FBunch& Bunch);

	INetTransport& Transport;
	FString RemoteAddress;
	FNetLinkSettings Settings;
	uint32 Nonce = 0;
	bool bInitiator = false;
	ENetLinkState State = ENetLinkState::Connecting;
	ENetCloseReason CloseReason = ENetCloseReason::None;

	double LastReceiveTime = 0.0;
	double LastSendTime = -1.0;
	double LastHandshakeTime = -1.0;
	bool bWelcomePending = false;

	uint16 NextOutgoingPacketSeq = 0;
	bool bSentAnyData = false;
	bool bReceivedAnyPacket = false;
	uint16 LatestReceivedSeq = 0;
	uint32 ReceivedBits = 0;
	bool bAckPending = false;

	uint16 NextOutgoingReliableSeq = 0;
	TArray<FOutgoingReliable> Outgoing;
	TArray<FSentPacket> SentPackets;
	TArray<FBunch> OutgoingUnreliable;

	uint16 NextIncomingReliableSeq = 0;
	TArray<FIncomingSlot> IncomingSlots;
	bool bAssemblingPartial = false;
	FNetMessage PartialMessage;

	TArray<FNetMessage> Received;
	int32 ReceivedReadIndex = 0;

	int32 MalformedCount = 0;
	int64 BytesSent = 0;
	int64 PacketsSent = 0;
};
