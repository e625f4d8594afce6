/*
 * Steps several endpoints in one process on simulated time. AddEndpoint pairs a transport with an
 * endpoint, and Pump moves packets between them.
 */
#pragma once

#include "CoreMinimal.h"
#include "Net/LoopbackNetTransport.h"
#include "Net/NetEndpoint.h"

// A server and clients on one loopback network, pumped on the network's clock.
struct FNetTestLoopback
{
	FLoopbackNetwork Network;
	FNetLinkSettings Settings;
	TArray<TUniquePtr<FLoopbackNetTransport>> Transports;
	// Declared last so that endpoints are destroyed before the transports they use.
	TArray<TUniquePtr<FNetEndpoint>> Endpoints;

	explicit FNetTestLoopback(int32 Seed = 7) : Network(Seed) {}

	FNetEndpoint& AddEndpoint(const FString& Address)
	{
		FLoopbackNetTransport* Transport = Transports.Emplace_GetRef(new FLoopbackNetTransport(Network, Address)).Get();
		return *Endpoints.Emplace_GetRef(new FNetEndpoint(*Transport, Settings));
	}

	void Pump(double Seconds, double Step = 0.01)
	{
		for (double Elapsed = 0.0; Elapsed < Seconds; Elapsed += Step)
		{
			// Everyone receives before anyone sends, so the order of endpoints gives none a head
			// start within a step.
			for (TUniquePtr<FNetEndpoint>& Endpoint : Endpoints)
			{
				Endpoint->Receive(Network.GetTime());
			}
			for (TUniquePtr<FNetEndpoint>& Endpoint : Endpoints)
			{
				Endpoint->Send(Network.GetTime());
			}
			Network.AdvanceTime(Step);
		}
	}
};
