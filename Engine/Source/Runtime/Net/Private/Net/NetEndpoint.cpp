/*
 * Owns the links of one transport and routes datagrams to them by address. Receive hands a
 * datagram to the open link for its sender or, while listening, turns a hello into a new accepted
 * link; Send ticks the links and then flushes the transport. Closed links stay in the array,
 * skipped by lookups, until PurgeClosedLinks frees them, so pointers handed out stay usable up to
 * that call.
 */
#include "Net/NetEndpoint.h"

#include "HAL/PlatformTime.h"

FNetEndpoint::FNetEndpoint(INetTransport& InTransport, const FNetLinkSettings& InSettings)
	: Transport(InTransport)
	, Settings(InSettings)
	, NonceSource(int32(GetTypeHash(InTransport.GetLocalAddress()) ^ uint32(FPlatformTime::Cycles64())))
{
}

void FNetEndpoint::Listen(int32 InMaxLinks)
{
	MaxLinks = FMath::Max(InMaxLinks, 0);
}

FNetLink* FNetEndpoint::Connect(const FString& Address, double Now)
{
	// Closing the old link first keeps one open link per address, which FindLink relies on when it
	// returns the first match.
	if (FNetLink* Existing = FindLink(Address))
	{
		Existing->Close();
	}
	// Setting the lowest bit keeps the nonce from being zero.
	const uint32 Nonce = NonceSource.GetUnsignedInt() | 1;
	return Links.Emplace_GetRef(new FNetLink(Transport, Address, true, Nonce, Settings, Now)).Get();
}

FNetLink* FNetEndpoint::FindLink(const FString& Address) const
{
	for (const TUniquePtr<FNetLink>& Link : Links)
	{
		if (Link->GetState() != ENetLinkState::Closed && Link->GetRemoteAddress() == Address)
		{
			return Link.Get();
		}
	}
	return nullptr;
}

int32 FNetEndpoint::CountOpenLinks() const
{
	int32 Count = 0;
	for (const TUniquePtr<FNetLink>& Link : Links)
	{
		Count += Link->GetState() != ENetLinkState::Closed ? 1 : 0;
	}
	return Count;
}

void FNetEndpoint::AcceptHello(const FNetDatagram& Datagram, uint32 Nonce, double Now)
{
	// Links made by Connect count towards the limit too.
	if (CountOpenLinks() >= MaxLinks)
	{
		++IgnoredDatagrams;
		return;
	}
	FNetLink* Link = Links.Emplace_GetRef(new FNetLink(Transport, Datagram.Address, false, Nonce, Settings, Now)).Get();
	Accepted.Add(Link);
}

void FNetEndpoint::Receive(double Now)
{
	TArray<FNetDatagram> Datagrams;
	Transport.Receive(Datagrams);
	for (const FNetDatagram& Datagram : Datagrams)
	{
		FNetLink* Link = FindLink(Datagram.Address);
		uint32 HelloNonce = 0;
		const bool bHello = FNetLink::ReadHello(Datagram.Data.GetData(), Datagram.Data.Num(), HelloNonce);
		if (Link && bHello && HelloNonce != Link->GetNonce() && IsListening())
		{
			// The client at that address started over: its old link is gone.
			Link->Close();
			Link = nullptr;
		}
		if (Link)
		{
			Link->ReceivePacket(Datagram.Data.GetData(), Datagram.Data.Num(), Now);
		}
		else if (bHello && IsListening())
		{
			AcceptHello(Datagram, HelloNonce, Now);
		}
		else
		{
			++IgnoredDatagrams;
		}
	}
	// Losses are handled after the datagrams, so what arrived before a loss is still processed.
	TArray<FString> Lost;
	Transport.TakeLostAddresses(Lost);
	for (const FString& Address : Lost)
	{
		if (FNetLink* Link = FindLink(Address))
		{
			Link->CloseLost();
		}
	}
}

void FNetEndpoint::Send(double Now)
{
	for (const TUniquePtr<FNetLink>& Link : Links)
	{
		Link->Tick(Now);
	}
	Transport.Flush();
}

TArray<FNetLink*> FNetEndpoint::TakeAcceptedLinks()
{
	TArray<FNetLink*> Result = MoveTemp(Accepted);
	Accepted.Reset();
	return Result;
}

void FNetEndpoint::PurgeClosedLinks()
{
	// Accepted holds plain pointers to objects that Links owns, so its closed entries must go
	// first: the predicate would otherwise read freed memory.
	Accepted.RemoveAll([](const FNetLink* Link) { return Link->GetState() == ENetLinkState::Closed; });
	Links.RemoveAll([](const TUniquePtr<FNetLink>& Link) { return Link->GetState() == ENetLinkState::Closed; });
}
