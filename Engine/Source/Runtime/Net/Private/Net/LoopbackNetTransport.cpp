/*
 * Simulates a datagram network in memory, with loss, latency, reordering and batching. Transports
 * register under their address; sending fixes a datagram's delivery time up front and stores a
 * copy in a shared in-flight list. Receiving takes out the entries for that address whose time has
 * come by the network's clock.
 */
#include "Net/LoopbackNetTransport.h"

#include <cmath>

void FLoopbackNetwork::Register(FLoopbackNetTransport* Transport)
{
	Transports.Add(Transport->GetLocalAddress(), Transport);
}

void FLoopbackNetwork::Unregister(FLoopbackNetTransport* Transport)
{
	Transports.Remove(Transport->GetLocalAddress());
}

bool FLoopbackNetwork::Send(const FString& From, const FString& To, const uint8* Data, int32 Num)
{
	if (!Transports.Contains(To))
	{
		return false;
	}
	// A lost datagram still returns true; false is kept for a destination that is not registered.
	if (Random.GetFraction() < Conditions.LossRate)
	{
		return true;
	}
	double Delivery = Time + Conditions.Latency;
	if (Random.GetFraction() < Conditions.ReorderRate)
	{
		Delivery += Conditions.ReorderDelay;
	}
	if (Conditions.CoalesceInterval > 0.0)
	{
		// Rounds up to the next interval boundary so that datagrams arrive in bursts: with an
		// interval of 0.5, a delivery at 1.2 moves to 1.5.
		Delivery = std::ceil(Delivery / Conditions.CoalesceInterval) * Conditions.CoalesceInterval;
	}
	FInFlight& Entry = InFlight.AddDefaulted_GetRef();
	Entry.DeliveryTime = Delivery;
	Entry.Order = NextOrder++;
	Entry.From = From;
	Entry.To = To;
	Entry.Data.Append(Data, Num);
	return true;
}

void FLoopbackNetwork::CollectDue(const FString& To, TArray<FNetDatagram>& OutDatagrams)
{
	// Holds indices into InFlight, so nothing may be removed from that array until the loop below
	// has moved the data out.
	TArray<int32> Due;
	for (int32 Index = 0; Index < InFlight.Num(); ++Index)
	{
		if (InFlight[Index].To == To && InFlight[Index].DeliveryTime <= Time)
		{
			Due.Add(Index);
		}
	}
	// Arrival order: by delivery time, then by sending order.
	Due.Sort([this](int32 A, int32 B) {
		const FInFlight& Lhs = InFlight[A];
		const FInFlight& Rhs = InFlight[B];
		return Lhs.DeliveryTime != Rhs.DeliveryTime ? Lhs.DeliveryTime < Rhs.DeliveryTime : Lhs.Order < Rhs.Order;
	});
	for (int32 Index : Due)
	{
		FNetDatagram& Datagram = OutDatagrams.AddDefaulted_GetRef();
		Datagram.Address = InFlight[Index].From;
		Datagram.Data = MoveTemp(InFlight[Index].Data);
	}
	// Repeats the test used for collecting, with Time unchanged, so exactly the entries handed
	// over are removed.
	InFlight.RemoveAll([this, &To](const FInFlight& Entry) { return Entry.To == To && Entry.DeliveryTime <= Time; });
}

FLoopbackNetTransport::FLoopbackNetTransport(FLoopbackNetwork& InNetwork, const FString& InAddress)
	: Network(InNetwork), Address(InAddress)
{
	// The network stores this raw pointer until the destructor unregisters it, so the network must
	// outlive the transport.
	Network.Register(this);
}

FLoopbackNetTransport::~FLoopbackNetTransport()
{
	Network.Unregister(this);
}

bool FLoopbackNetTransport::Send(const FString& To, const uint8* Data, int32 Num)
{
	return Network.Send(Address, To, Data, Num);
}

void FLoopbackNetTransport::Receive(TArray<FNetDatagram>& OutDatagrams)
{
	Network.CollectDue(Address, OutDatagrams);
}
