#pragma once

#include "CoreMinimal.h"
#include "Math/RandomStream.h"
#include "Net/NetTransport.h"

class FLoopbackNetTransport;

// How the loopback network mistreats datagrams. Rates are in [0, 1]; times are in seconds of the network's clock.
struct FLoopbackConditions
{
	double Latency = 0.0;
	float LossRate = 0.0f;
	// A reordered datagram is held for ReorderDelay more, so later ones overtake it.
	float ReorderRate = 0.0f;
	double ReorderDelay = 0.05;
	// Above zero, datagrams are released only on multiples of this interval, several in one batch.
	double CoalesceInterval = 0.0;
};

// An in-process network for tests: transports on it reach each other by name, and its clock moves only when the
// test advances it, so delivery is reproducible from the seed.
class NET_API FLoopbackNetwork
{
public:
	explicit FLoopbackNetwork(int32 Seed = 1) : Random(Seed) {}

	FLoopbackConditions Conditions;

	double GetTime() const { return Time; }
	void AdvanceTime(double Seconds) { Time += Seconds; }

private:
	friend class FLoopbackNetTransport;

	struct FInFlight
	{
		double DeliveryTime = 0.0;
		uint64 Order = 0;
		FString From;
		FString To;
		TArray<uint8> Data;
	};

	void Register(FLoopbackNetTransport* Transport);
	void Unregister(FLoopbackNetTransport* Transport);
	bool Send(const FString& From, const FString& To, const uint8* Data, int32 Num);
	void CollectDue(const FString& To, TArray<FNetDatagram>& OutDatagrams);

	TMap<FString, FLoopbackNetTransport*> Transports;
	TArray<FInFlight> InFlight;
	FRandomStream Random;
	double Time = 0.0;
	uint64 NextOrder = 0;
};

class NET_API FLoopbackNetTransport : public INetTransport
{
public:
	FLoopbackNetTransport(FLoopbackNetwork& InNetwork, const FString& InAddress);
	virtual ~FLoopbackNetTransport() override;

	virtual bool Send(const FString& Address, const uint8* Data, int32 Num) override;
	virtual void Receive(TArray<FNetDatagram>& OutDatagrams) override;
	virtual FString GetLocalAddress() const override { return Address; }

private:
	FLoopbackNetwork& Network;
	FString Address;
};
