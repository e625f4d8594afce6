/*
 * Exercises the ENet transport over real local sockets. One test covers address parsing; the other
 * forks, so a server endpoint in the test process talks to an echo client in the child. The server
 * waits for all four replies before sending the empty message on channel 9 that lets the client
 * close. Success needs both the right close reason on the server's link and exit code 0 from the
 * child. PumpUntil drives both endpoints.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "Containers/StringConv.h"
#include "HAL/PlatformTime.h"
#include "Net/EnetNetTransport.h"
#include "Net/NetEndpoint.h"

namespace
{
// OutPort holds the bound port only when the result is non-null; after a full failure it is 27250.
TUniquePtr<FEnetNetTransport> ListenOnFreePort(int32& OutPort)
{
	for (OutPort = 27150; OutPort < 27250; ++OutPort)
	{
		if (TUniquePtr<FEnetNetTransport> Transport = FEnetNetTransport::Listen(OutPort, 4))
		{
			return Transport;
		}
	}
	return nullptr;
}

// Values wrap at 256. Size 3 with Salt 2 gives 2, 9, 16, so messages with different salts differ
// from the first byte.
TArray<uint8> Pattern(int32 Size, uint8 Salt)
{
	TArray<uint8> Bytes;
	for (int32 Index = 0; Index < Size; ++Index)
	{
		Bytes.Add(uint8(Index * 7 + Salt));
	}
	return Bytes;
}

// Pumps the endpoint until Done says so or the wall clock runs out.
template <typename PredicateType>
bool PumpUntil(FNetEndpoint& Endpoint, double Seconds, PredicateType Done)
{
	const double End = FPlatformTime::Seconds() + Seconds;
	while (FPlatformTime::Seconds() < End)
	{
		Endpoint.Receive(FPlatformTime::Seconds());
		Endpoint.Send(FPlatformTime::Seconds());
		if (Done())
		{
			return true;
		}
		usleep(1000);
	}
	return false;
}

// The client side of the two-process test: echoes every reliable message back doubled in size, then closes
// once told to. The exit code says how far it got.
int32 RunEchoClient(int32 Port)
{
	TUniquePtr<FEnetNetTransport> Transport = FEnetNetTransport::CreateClient();
	if (!Transport)
	{
		return 2;
	}
	FNetEndpoint Endpoint(*Transport);
	FNetLink* Link = Endpoint.Connect(FString::Printf(TEXT("127.0.0.1:%d"), Port), FPlatformTime::Seconds());
	bool bTold = false;
	PumpUntil(Endpoint, 10.0, [&]() {
		FNetMessage Message;
		while (Link->PopReceived(Message))
		{
			if (Message.Channel == 9)
			{
				bTold = true;
				continue;
			}
			TArray<uint8> Reply = Message.Payload;
			// Payload is appended to a copy, so 900 bytes go back as 1800.
			Reply.Append(Message.Payload);
			Link->SendReliable(Message.Channel, Reply);
		}
		// Being told is not enough: pumping goes on while replies are still in the reliable
		// backlog, so Close does not overtake them.
		return bTold && Link->GetReliableBacklog() == 0;
	});
	if (!bTold)
	{
		return 3;
	}
	Link->Close();
	return 0;
}
}

TEST(EnetTransport, AddressesParseOnlyAsHostAndPort)
{
	FString Host;
	int32 Port = 0;
	EXPECT_TRUE(FEnetNetTransport::ParseAddress(TEXT("127.0.0.1:7777"), Host, Port));
	EXPECT_EQ(Host, TEXT("127.0.0.1"));
	EXPECT_EQ(Port, 7777);
	// In order: no port, no host, empty port, port zero, a port above 65535, and a non-digit
	// inside the port.
	for (const TCHAR* Bad : {TEXT("127.0.0.1"), TEXT(":7777"), TEXT("127.0.0.1:"), TEXT("127.0.0.1:0"), TEXT("127.0.0.1:70000"),
			 TEXT("127.0.0.1:77x7")})
	{
		EXPECT_FALSE(FEnetNetTransport::ParseAddress(Bad, Host, Port)) << TCHAR_TO_UTF8(Bad);
	}
	EXPECT_EQ(FEnetNetTransport::CreateClient()->Send(TEXT("not an address"), nullptr, 0), false);
}

TEST(EnetTransport, AServerAndAClientProcessExchangeReliableMessagesAndCloseCleanly)
{
	int32 Port = 0;
	TUniquePtr<FEnetNetTransport> ServerTransport = ListenOnFreePort(Port);
	ASSERT_TRUE(ServerTransport);
	const pid_t Child = fork();
	ASSERT_GE(Child, 0);
	if (Child == 0)
	{
		ServerTransport.Reset();
		// _exit ends the child here without running the parent's exit handlers or the rest of the
		// test.
		_exit(RunEchoClient(Port));
	}

	FNetEndpoint Server(*ServerTransport);
	Server.Listen(4);
	FNetLink* Link = nullptr;
	ASSERT_TRUE(PumpUntil(Server, 10.0, [&]() {
		TArray<FNetLink*> Accepted = Server.TakeAcceptedLinks();
		// Keeps the link already found when a later call returns no new ones.
		Link = Accepted.Num() > 0 ? Accepted[0] : Link;
		return Link != nullptr;
	}));
	const int32 Sizes[] = {1, 900, 3000, 60000};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Link->SendReliable(Index, Pattern(Sizes[Index], uint8(Index)));
	}
	TArray<FNetMessage> Replies;
	ASSERT_TRUE(PumpUntil(Server, 10.0, [&]() {
		FNetMessage Message;
		while (Link->PopReceived(Message))
		{
			Replies.Add(MoveTemp(Message));
		}
		return Replies.Num() == 4;
	}));
	for (int32 Index = 0; Index < 4; ++Index)
	{
		TArray<uint8> Expected = Pattern(Sizes[Index], uint8(Index));
		Expected.Append(Pattern(Sizes[Index], uint8(Index)));
		// Replies are matched by position, so they must arrive in sending order even though each
		// uses its own channel.
		EXPECT_EQ(Replies[Index].Channel, Index);
		EXPECT_EQ(Replies[Index].Payload, Expected);
	}
	Link->SendReliable(9, TArray<uint8>());
	EXPECT_TRUE(PumpUntil(Server, 10.0, [&]() { return Link->GetState() == ENetLinkState::Closed; }));
	EXPECT_EQ(Link->GetCloseReason(), ENetCloseReason::ClosedByRemote);

	int32 Status = -1;
	// Polls for about five seconds instead of blocking on a stuck child. The initial -1 does not
	// read as a normal exit, so a timeout fails below.
	for (int32 Wait = 0; Wait < 5000 && waitpid(Child, &Status, WNOHANG) == 0; ++Wait)
	{
		usleep(1000);
	}
	ASSERT_TRUE(WIFEXITED(Status));
	EXPECT_EQ(WEXITSTATUS(Status), 0);
}
