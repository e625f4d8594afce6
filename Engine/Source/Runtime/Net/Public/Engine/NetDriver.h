#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Net/NetEndpoint.h"
#include "Net/NetGUIDCache.h"
#include "NetDriver.generated.h"

class AActor;
class ULevel;
class APlayerController;
class UFunction;
class UNetConnection;
class UWorld;
struct FOutParmRec;
struct FFrame;

// The network of one world. A server accepts links, tells each the map it runs, logs each in through the game
// mode once it has joined and replicates the world's replicated actors to the connections they are relevant to; a
// client connects to a server, loads the server's map (GetTravelMap), joins and plays what it receives.
// TickDispatch takes in what arrived; TickFlush sends what changed.
UCLASS(Transient)
class NET_API UNetDriver : public UObject
{
	GENERATED_BODY()

public:
	enum EMessageType : uint8
	{
		Msg_Open = 1,
		Msg_Update = 2,
		Msg_Close = 3,
		Msg_Call = 4,
		// Server to client: the long package name of the server's map.
		Msg_Welcome = 5,
		// Client to server: the map is loaded, log me in.
		Msg_Join = 6,
		// Server to client: a replicated actor placed in a level is gone, by its level's and its own name.
		Msg_DestroyLevelActor = 7,
		// Client to server: a placed actor it had no copy of is here now (its level was streamed in); open it anew.
		Msg_ReopenActor = 8,
	};
	static constexpr int32 ReliableChannel = 1;
	static constexpr int32 UnreliableChannel = 2;
	static constexpr int32 DefaultPort = 7777;
	// Seconds a client has to load the server's map and join; the link closes after that.
	static constexpr double JoinTimeout = 60.0;

	// Takes the world's net mode and its NetDriver slot; false when there is no transport.
	bool InitListen(UWorld* InWorld, TUniquePtr<INetTransport> InTransport, int32 MaxConnections = 16);
	bool InitConnect(UWorld* InWorld, TUniquePtr<INetTransport> InTransport, const FString& ServerAddress);
	// Closes every link (the other side is told), and leaves the world.
	void Shutdown();

	// The map a client must load before it joins: the server's, once its welcome arrived; empty when the client
	// joins in the world it has (the server's world is no map) or has moved already. In a world the engine keeps,
	// the driver asks the engine for that travel itself; elsewhere the world's owner makes it.
	const FString& GetTravelMap() const { return TravelMap; }
	// Moves a client to another world (the one its travel made), its link kept; it joins once that world has
	// begun play. Null only leaves the current world. False for a server or a world that has a driver.
	bool SetWorld(UWorld* NewWorld);

	// What the start URL asks for: "?listen" (with "?port=N") makes a server over UDP, an address ("127.0.0.1",
	// "127.0.0.1:7777") a client of it; null for anything else or when the socket cannot be opened.
	static UNetDriver* CreateForURL(UWorld* InWorld, const FString& URL);

	void TickDispatch(float DeltaSeconds);
	void TickFlush(float DeltaSeconds);

	bool IsServer() const { return bServer; }
	UWorld* GetWorld() const override { return World; }
	double GetElapsedTime() const { return ElapsedTime; }
	// The clients that joined, in login order (a link that has not joined yet is none of them).
	const TArray<UNetConnection*>& GetClientConnections() const { return ClientConnections; }
	UNetConnection* GetServerConnection() const { return ServerConnection; }
	FNetGUIDCache& GetGUIDCache() { return GUIDs; }

	// Sends a net function's call where it is due: a client to the server, a server to the owning client or (for
	// a multicast) to every connection that has the actor. SubObject is the component the call is for, if any.
	void ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject);

	// Whether an actor goes to a connection at all.
	static bool IsRelevantTo(const AActor* Actor, const UNetConnection* Connection);

private:
	static bool RouteRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack,
		UObject* SubObject);

	struct FLevelActorRecord
	{
		TWeakObjectPtr<AActor> Actor;
		TWeakObjectPtr<ULevel> Level;
		FName LevelName;
		FName ActorName;
	};

	void AttachToWorld(UWorld* InWorld, ENetMode NetMode);
	void LeaveWorld();
	UNetConnection* AddConnection(FNetLink* Link);
	void WelcomeConnection(UNetConnection* Connection);
	void LoginConnection(UNetConnection* Connection);
	void CloseConnection(UNetConnection* Connection);
	void ReceiveMessages(UNetConnection* Connection);
	bool ReceiveMessage(UNetConnection* Connection, const FNetMessage& Message);
	bool ReceiveWelcome(FNetPacketReader& Reader);
	bool ReceiveDestroyLevelActor(FNetPacketReader& Reader);
	bool ReceiveOpen(UNetConnection* Connection, FNetPacketReader& Reader);
	bool ReceiveUpdate(UNetConnection* Connection, uint32 ActorId, FNetPacketReader& Reader);
	void ReceiveClose(UNetConnection* Connection, uint32 ActorId);
	bool ReceiveCall(UNetConnection* Connection, FNetPacketReader& Reader);
	void AcknowledgeOwnController();
	void AskToReopenLevelActorsFoundSince(UNetConnection* Connection);
	AActor* SpawnReplicatedActor(UClass* Class, const FTransform& Transform, uint32 ActorId, FNetPacketReader& Reader,
		UNetConnection* Connection);
	void AfterUpdate(UNetConnection* Connection, AActor* Actor);

	void SendJoinWhenReady();
	void TrackLevelActors(const TArray<AActor*>& Replicated);
	void SendDestroyLevelActor(UNetConnection* Connection, const FLevelActorRecord& Record);
	void ReplicateActors();
	void ReplicateActorTo(AActor* Actor, UNetConnection* Connection);
	void CloseChannel(UNetConnection* Connection, uint32 ActorId);
	void SendCall(UNetConnection* Connection, AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject);

	UWorld* World = nullptr;
	TUniquePtr<INetTransport> Transport;
	TUniquePtr<FNetEndpoint> Endpoint;
	FNetGUIDCache GUIDs;
	UPROPERTY(Transient)
	TArray<UNetConnection*> ClientConnections;
	// Links accepted whose client has not joined yet.
	UPROPERTY(Transient)
	TArray<UNetConnection*> PendingConnections;
	UPROPERTY(Transient)
	UNetConnection* ServerConnection = nullptr;
	// The server's replicated level actors, and those of them destroyed since, told to every client that joins.
	TArray<FLevelActorRecord> LevelActors;
	TArray<FLevelActorRecord> DestroyedLevelActors;
	FString TravelMap;
	FDelegateHandle DispatchHandle;
	FDelegateHandle FlushHandle;
	double ElapsedTime = 0.0;
	bool bServer = false;
	bool bWelcomed = false;
	bool bJoinDue = false;
};
