/*
 * Runs replication and remote calls for one world, as listen server or as client. TickDispatch
 * receives and handles messages; TickFlush replicates actors on the server or sends a due join on
 * the client, then flushes the endpoint. A client connects, is welcomed with the server's map,
 * travels there and joins once its world has begun play; only then does the server log it in and
 * replicate to it. The server hands out the ids in GUIDs, which name actors in open, update,
 * close, reopen and call messages. Per-connection state lives in the connections' channels.
 */
#include "Engine/NetDriver.h"

#include "Components/ActorComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/MapAsset.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriverHooks.h"
#include "Engine/NetRemoteFunctionHooks.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/PackageName.h"
#include "Misc/Parse.h"
#include "Net/EnetNetTransport.h"
#include "Net/NetPacketReader.h"
#include "Net/NetPacketWriter.h"
#include "Net/NetRemoteCall.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

namespace
{
constexpr int32 MaxNameLength = 1024;

// A parameter block of a function, initialised and destroyed as the function says.
struct FCallParms
{
	UFunction* Function;
	void* Data;

	explicit FCallParms(UFunction* InFunction) : Function(InFunction)
	{
		// A function without parameters has size 0; asking for at least one byte still gives Data
		// a block of its own.
		Data = FMemory::Malloc(FMath::Max<SIZE_T>(Function->ParmsSize, 1), 16);
		Function->InitializeParms(Data);
	}
	~FCallParms()
	{
		Function->DestroyParms(Data);
		FMemory::Free(Data);
	}
};

bool IsOwnedBy(const AActor* Actor, const UNetConnection* Connection)
{
	return Connection && Actor->GetNetConnection() == Connection;
}

// The role the other side plays an actor in: the owner's pawn and controller are autonomous, the rest simulated.
ENetRole RemoteRoleFor(const AActor* Actor, const UNetConnection* Connection)
{
	return Actor->GetRemoteRole() == ROLE_AutonomousProxy && IsOwnedBy(Actor, Connection) ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
}

// The point from which IsRelevantTo measures distance: the pawn, without one the controller, and
// without a controller the world's origin.
FVector ViewLocationOf(const UNetConnection* Connection)
{
	const APlayerController* Controller = Connection->PlayerController;
	if (!Controller)
	{
		return FVector::ZeroVector;
	}
	const APawn* Pawn = Controller->GetPawn();
	return Pawn ? Pawn->GetActorLocation() : Controller->GetActorLocation();
}

// The component a call is for, as its place among the actor's replicated components (0 is the actor).
int32 SubObjectIndexOf(const AActor* Actor, const UObject* SubObject)
{
	if (!SubObject)
	{
		return 0;
	}
	const int32 Index = FActorChannel::GetReplicatedComponents(Actor).IndexOfByKey(SubObject);
	// INDEX_NONE is passed on unshifted, since -1 + 1 would be 0 and name the actor itself.
	return Index == INDEX_NONE ? INDEX_NONE : Index + 1;
}

// Six floats, location first and then pitch, yaw and roll, in the order ReadTransform takes them
// apart. Scale is not sent.
void WriteTransform(FNetPacketWriter& Writer, const AActor* Actor)
{
	const FVector Location = Actor->GetActorLocation();
	const FRotator Rotation = Actor->GetActorRotation();
	for (const float Value : { float(Location.X), float(Location.Y), float(Location.Z), float(Rotation.Pitch), float(Rotation.Yaw),
			 float(Rotation.Roll) })
	{
		Writer.WriteFloat(Value);
	}
}

bool IsReplicatedNow(const AActor* Actor)
{
	return Actor && Actor->GetIsReplicated() && Actor->GetRemoteRole() != ROLE_None && Actor->IsActorInitialized()
		&& !Actor->IsPendingKillPending();
}

// A replicated actor placed in a level is found on every machine by its level's name and its own.
AActor* FindLevelActor(const UWorld* World, FName LevelName, FName ActorName)
{
	for (const ULevel* Level : World->GetLevels())
	{
		if (Level && Level->GetFName() == LevelName)
		{
			for (AActor* Actor : Level->Actors)
			{
				if (Actor && Actor->GetFName() == ActorName)
				{
					return Actor;
				}
			}
		}
	}
	return nullptr;
}

// Worlds made in memory (tests, the editor's previews) are no map a client could load.
bool IsTransientWorldName(const FString& PackageName)
{
	return PackageName.StartsWith(TEXT("/Temp/"));
}

FTransform ReadTransform(FNetPacketReader& Reader)
{
	float Values[6];
	for (float& Value : Values)
	{
		Value = Reader.ReadFloat();
	}
	return FTransform(FRotator(Values[3], Values[4], Values[5]), FVector(Values[0], Values[1], Values[2]));
}
}

// Setting up and leaving.

namespace
{
// A client between the world it left and the server's map it travels to.
TWeakObjectPtr<UNetDriver> GTravellingDriver;

// A map's URL can only ask to listen: joining a server starts from its address, not from a map. The map a
// travelling client loads gets that client's driver.
void CreateNetDriverForMap(UWorld* World, const FString& URL)
{
	// The pointer is cleared before use, so a driver is offered to one map only. If SetWorld
	// refuses, for instance because the server connection was lost meanwhile, the driver is shut
	// down and the URL is treated like that of any other map.
	UNetDriver* Travelling = GTravellingDriver.Get();
	GTravellingDriver.Reset();
	if (Travelling && Travelling->SetWorld(World))
	{
		return;
	}
	if (Travelling)
	{
		Travelling->Shutdown();
	}
	if (URL.Contains(TEXT("?listen")))
	{
		UNetDriver::CreateForURL(World, URL);
	}
}

// A non-empty TravelMap means this client is leaving for the server's map, so its driver has to
// outlive the world. In every other case the network ends with the world.
void DestroyNetDriverOfWorld(UWorld* World)
{
	UNetDriver* Driver = World->NetDriver;
	if (!Driver)
	{
		return;
	}
	if (Driver->GetTravelMap().IsEmpty())
	{
		Driver->Shutdown();
		return;
	}
	// Leaving a world does not take the driver out of the root set, so the weak GTravellingDriver
	// still finds it after a garbage collection between the two maps.
	Driver->SetWorld(nullptr);
	GTravellingDriver = Driver;
}

// Maps the engine loads get their network from here once this module is loaded.
const bool bHooksInstalled = [] {
	FNetDriverHooks::CreateNetDriver = &CreateNetDriverForMap;
	FNetDriverHooks::DestroyNetDriver = &DestroyNetDriverOfWorld;
	return true;
}();
}

// Ties the driver to the world's two tick events and roots it until Shutdown. The remote function
// hook is one for the whole process; each attach sets the same static function, which finds the
// right driver through the actor's world.
void UNetDriver::AttachToWorld(UWorld* InWorld, ENetMode NetMode)
{
	World = InWorld;
	World->NetDriver = this;
	World->SetNetMode(NetMode);
	DispatchHandle = World->TickDispatchEvent.AddUObject(this, &UNetDriver::TickDispatch);
	FlushHandle = World->TickFlushEvent.AddUObject(this, &UNetDriver::TickFlush);
	FNetRemoteFunctionHooks::CallRemoteFunction = &UNetDriver::RouteRemoteFunction;
	AddToRoot();
}

// Refuses a driver that already has a world. World is set last, in AttachToWorld, when transport
// and endpoint are ready for the tick events.
bool UNetDriver::InitListen(UWorld* InWorld, TUniquePtr<INetTransport> InTransport, int32 MaxConnections)
{
	if (!InWorld || !InTransport || World)
	{
		return false;
	}
	Transport = MoveTemp(InTransport);
	Endpoint = MakeUnique<FNetEndpoint>(*Transport);
	Endpoint->Listen(MaxConnections);
	bServer = true;
	AttachToWorld(InWorld, NM_ListenServer);
	return true;
}

bool UNetDriver::InitConnect(UWorld* InWorld, TUniquePtr<INetTransport> InTransport, const FString& ServerAddress)
{
	if (!InWorld || !InTransport || World)
	{
		return false;
	}
	Transport = MoveTemp(InTransport);
	Endpoint = MakeUnique<FNetEndpoint>(*Transport);
	FNetLink* Link = Endpoint->Connect(ServerAddress, ElapsedTime);
	// Nothing is attached or rooted yet, so a failed connect leaves the world without a driver.
	if (!Link)
	{
		return false;
	}
	ServerConnection = AddConnection(Link);
	bServer = false;
	// Ids come from the server with Msg_Open; numbers made up here would clash with them.
	GUIDs.SetHandsOutIds(false);
	AttachToWorld(InWorld, NM_Client);
	return true;
}

// Decides from the URL whether to listen, join or do nothing, and returns null for the last and
// for every failure. "/Game/Map?listen" listens, "/Game/Map" is only a map to play, "host" is
// joined on DefaultPort and "host:1234" on its own port.
UNetDriver* UNetDriver::CreateForURL(UWorld* InWorld, const FString& URL)
{
	if (!InWorld || InWorld->NetDriver)
	{
		return nullptr;
	}
	if (URL.Contains(TEXT("?listen")))
	{
		// Keeps DefaultPort when the URL has no port= value.
		int32 Port = DefaultPort;
		FParse::Value(*URL, TEXT("port="), Port);
		UNetDriver* Driver = NewObject<UNetDriver>();
		return Driver->InitListen(InWorld, FEnetNetTransport::Listen(Port, 64)) ? Driver : nullptr;
	}
	// A map to play is no server to join.
	const FString Target = URL.Left(URL.Find(TEXT("?")) == INDEX_NONE ? URL.Len() : URL.Find(TEXT("?")));
	if (Target.IsEmpty() || Target.StartsWith(TEXT("/")) || FPackageName::DoesPackageExist(FMapAsset::ResolveMapName(Target)))
	{
		return nullptr;
	}
	const FString Address = URL.Contains(TEXT(":")) ? URL : FString::Printf(TEXT("%s:%d"), *URL, DefaultPort);
	FString Host;
	int32 Port = 0;
	if (!FEnetNetTransport::ParseAddress(Address, Host, Port))
	{
		return nullptr;
	}
	UNetDriver* Driver = NewObject<UNetDriver>();
	return Driver->InitConnect(InWorld, FEnetNetTransport::CreateClient(), Address) ? Driver : nullptr;
}

// Works inside a world and between two worlds, and does nothing when there is neither a world nor
// a server connection. CloseConnection needs the world for logouts and for destroying actors, so
// LeaveWorld comes after it.
void UNetDriver::Shutdown()
{
	if (!World && !ServerConnection)
	{
		return;
	}
	// A copy, because CloseConnection removes entries from the driver's own lists.
	TArray<UNetConnection*> Connections = ClientConnections;
	Connections.Append(PendingConnections);
	if (ServerConnection)
	{
		Connections.Add(ServerConnection);
	}
	for (UNetConnection* Connection : Connections)
	{
		if (Connection->Link)
		{
			Connection->Link->Close();
		}
	}
	// Gives the links a last chance to send their close before the connections let go of them.
	Endpoint->Send(ElapsedTime);
	for (UNetConnection* Connection : Connections)
	{
		CloseConnection(Connection);
	}
	if (World)
	{
		LeaveWorld();
	}
	TravelMap.Empty();
	RemoveFromRoot();
}

// Needs a world. It undoes what AttachToWorld did to the world but leaves connections, TravelMap
// and the root set alone, so SetWorld can use it in the middle of a travel.
void UNetDriver::LeaveWorld()
{
	World->TickDispatchEvent.Remove(DispatchHandle);
	World->TickFlushEvent.Remove(FlushHandle);
	World->NetDriver = nullptr;
	World->SetNetMode(NM_Standalone);
	World = nullptr;
}

// Moves a connected client's driver to another world; null parks it between worlds. A server, a
// driver without a server connection and a world that already has a driver are refused, with
// nothing changed.
bool UNetDriver::SetWorld(UWorld* NewWorld)
{
	if (bServer || !ServerConnection || (NewWorld && NewWorld->NetDriver))
	{
		return false;
	}
	if (World)
	{
		LeaveWorld();
	}
	if (NewWorld)
	{
		AttachToWorld(NewWorld, NM_Client);
		// With TravelMap empty again, unloading this new world shuts the driver down instead of
		// parking it. The join becomes due here, since the welcome named a map that is only now
		// loaded.
		TravelMap.Empty();
		bJoinDue = true;
	}
	return true;
}

// Connections.

UNetConnection* UNetDriver::AddConnection(FNetLink* Link)
{
	// The connection is put in no list here; the caller makes it either pending or the
	// ServerConnection.
	UNetConnection* Connection = NewObject<UNetConnection>(this);
	Connection->Link = Link;
	Connection->Driver = this;
	return Connection;
}

// Keeps the connection pending until its Msg_Join arrives or JoinTimeout runs out. WelcomeTime
// starts that wait on the driver's own clock.
void UNetDriver::WelcomeConnection(UNetConnection* Connection)
{
	PendingConnections.Add(Connection);
	Connection->WelcomeTime = ElapsedTime;
	FNetPacketWriter Writer;
	Writer.WriteUInt8(Msg_Welcome);
	Writer.WriteString(World->GetOutermost()->GetName());
	Connection->Send(Writer.GetBytes(), true);
}

// Turns a pending connection into a player. Leaving PendingConnections comes first, so later
// messages are no longer held to the join-only rule; without a game mode or with a refused login
// the link is closed.
void UNetDriver::LoginConnection(UNetConnection* Connection)
{
	PendingConnections.Remove(Connection);
	AGameModeBase* GameMode = World->GetAuthGameMode();
	FString Error;
	APlayerController* Controller = GameMode ? GameMode->Login(Connection, FString(), FString(), Error) : nullptr;
	if (!Controller)
	{
		Connection->Link->Close();
		return;
	}
	// The remote player drives its controller: it is not local here, so it gets no HUD.
	Controller->NetConnection = Connection;
	Controller->SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
	// Has to come before PostLogin: SendCall ignores connections outside ClientConnections, so
	// client calls made during PostLogin would be lost.
	ClientConnections.Add(Connection);
	// What the level placed and the game destroyed since is gone for the newcomer too.
	for (const FLevelActorRecord& Record : DestroyedLevelActors)
	{
		SendDestroyLevelActor(Connection, Record);
	}
	GameMode->PostLogin(Controller);
}

// Drops everything the connection stood for. On a client the actors the server had spawned are
// destroyed; on the server the player is logged out while its controller and pawn still exist, and
// then both are destroyed.
void UNetDriver::CloseConnection(UNetConnection* Connection)
{
	for (TPair<uint32, TUniquePtr<FActorChannel>>& Pair : Connection->Channels)
	{
		if (!bServer)
		{
			// Null is passed so that ReceiveClose leaves Channels alone while this loop walks
			// through it; the map is emptied afterwards.
			ReceiveClose(nullptr, Pair.Key);
		}
	}
	Connection->Channels.Empty();
	if (APlayerController* Controller = bServer ? Connection->PlayerController : nullptr)
	{
		if (AGameModeBase* GameMode = World->GetAuthGameMode())
		{
			GameMode->Logout(Controller);
		}
		if (APawn* Pawn = Controller->GetPawn())
		{
			Pawn->Destroy();
		}
		Controller->NetConnection = nullptr;
		Controller->Destroy();
	}
	Connection->PlayerController = nullptr;
	Connection->Link = nullptr;
	ClientConnections.Remove(Connection);
	PendingConnections.Remove(Connection);
	if (Connection == ServerConnection)
	{
		ServerConnection = nullptr;
	}
}

// Receiving.

void UNetDriver::TickDispatch(float DeltaSeconds)
{
	// This sum of world deltas is the driver's clock for join timeouts, update intervals and the
	// endpoint.
	ElapsedTime += double(DeltaSeconds);
	Endpoint->Receive(ElapsedTime);
	if (bServer)
	{
		for (FNetLink* Link : Endpoint->TakeAcceptedLinks())
		{
			WelcomeConnection(AddConnection(Link));
		}
	}
	for (UNetConnection* Connection : PendingConnections)
	{
		if (Connection->Link && ElapsedTime - Connection->WelcomeTime > JoinTimeout)
		{
			// Only the link is closed, because CloseConnection would change PendingConnections
			// under this loop; the connection itself is dropped further down.
			Connection->Link->Close();
		}
	}
	// A copy, since handling messages can move a connection from pending to client and
	// CloseConnection removes it from both lists.
	TArray<UNetConnection*> Connections = ClientConnections;
	Connections.Append(PendingConnections);
	if (ServerConnection)
	{
		Connections.Add(ServerConnection);
	}
	for (UNetConnection* Connection : Connections)
	{
		// Messages are handled before the closed state is looked at, so what arrived ahead of a
		// close still takes effect.
		ReceiveMessages(Connection);
		if (Connection->Link && Connection->Link->GetState() == ENetLinkState::Closed)
		{
			CloseConnection(Connection);
		}
	}
	// Comes after the loop above, in which connections let go of their closed links.
	Endpoint->PurgeClosedLinks();
	if (!bServer && ServerConnection)
	{
		AskToReopenLevelActorsFoundSince(ServerConnection);
		AcknowledgeOwnController();
	}
}

// Looks for channels ReceiveOpen left empty because their level was not loaded, and asks the
// server to open them again once the actor can be found. The server then forgets its channel, and
// its next replication sends the whole state.
void UNetDriver::AskToReopenLevelActorsFoundSince(UNetConnection* Connection)
{
	for (TPair<uint32, TUniquePtr<FActorChannel>>& Pair : Connection->Channels)
	{
		FActorChannel& Channel = *Pair.Value;
		if (Channel.ActorName.IsNone() || Channel.bReopenAsked || Channel.GetActor()
			|| !FindLevelActor(World, Channel.LevelName, Channel.ActorName))
		{
			continue;
		}
		// Keeps the request from being repeated every tick, and lets ReceiveOpen accept a second
		// open for this id.
		Channel.bReopenAsked = true;
		FNetPacketWriter Writer;
		Writer.WriteUInt8(Msg_ReopenActor);
		Writer.WritePackedUInt32(Pair.Key);
		Connection->Send(Writer.GetBytes(), true);
	}
}

// Runs on each client tick: it gives the replicated controller to the first local player without a
// living one, then acknowledges the current pawn, so a pawn that arrives later is acknowledged
// too.
void UNetDriver::AcknowledgeOwnController()
{
	APlayerController* Controller = ServerConnection ? ServerConnection->PlayerController : nullptr;
	if (!Controller || Controller->IsPendingKillPending())
	{
		return;
	}
	// The local player of this machine plays the controller the server gave it.
	const UGameInstance* GameInstance = World->GetGameInstance();
	if (!Controller->GetPlayer() && GameInstance)
	{
		for (ULocalPlayer* LocalPlayer : GameInstance->GetLocalPlayers())
		{
			if (LocalPlayer && (!LocalPlayer->PlayerController || LocalPlayer->PlayerController->IsPendingKillPending()))
			{
				Controller->SetPlayer(LocalPlayer);
				break;
			}
		}
	}
	Controller->AcknowledgePossession(Controller->GetPawn());
}

void UNetDriver::ReceiveMessages(UNetConnection* Connection)
{
	FNetMessage Message;
	while (Connection->Link && Connection->Link->PopReceived(Message))
	{
		if (!ReceiveMessage(Connection, Message))
		{
			// A peer that sends what it cannot have made is not talked to any more.
			Connection->Link->Close();
			return;
		}
	}
	// Done after the whole batch, because an object one message refers to may be opened by a later
	// one.
	for (TPair<uint32, TUniquePtr<FActorChannel>>& Pair : Connection->Channels)
	{
		Pair.Value->ResolvePendingReferences(GUIDs);
	}
}

// False means the peer broke the protocol, and ReceiveMessages then closes the link. Harmless
// leftovers, such as a call for an actor that is gone, return true. A second Msg_Join from a
// logged-in client passes every branch and ends in the server's refusal below.
bool UNetDriver::ReceiveMessage(UNetConnection* Connection, const FNetMessage& Message)
{
	FNetPacketReader Reader(Message.Payload.GetData(), Message.Payload.Num());
	const uint8 Type = Reader.ReadUInt8();
	if (Reader.IsError())
	{
		return false;
	}
	if (bServer && PendingConnections.Contains(Connection))
	{
		// A client that has not joined has nothing to talk about but joining.
		if (Type != Msg_Join || !Reader.AtEnd())
		{
			return false;
		}
		LoginConnection(Connection);
		return true;
	}
	if (Type == Msg_Call)
	{
		return ReceiveCall(Connection, Reader);
	}
	if (bServer && Type == Msg_ReopenActor)
	{
		const uint32 ActorId = Reader.ReadPackedUInt32();
		if (Reader.IsError() || !Reader.AtEnd())
		{
			return false;
		}
		// Forgotten without a close: the next replication opens it with its whole state.
		Connection->Channels.Remove(ActorId);
		return true;
	}
	// Only a server says what exists.
	if (bServer)
	{
		return false;
	}
	switch (Type)
	{
		case Msg_Welcome:
			return ReceiveWelcome(Reader);
		case Msg_DestroyLevelActor:
			return ReceiveDestroyLevelActor(Reader);
		case Msg_Open:
			return ReceiveOpen(Connection, Reader);
		case Msg_Update:
		{
			const uint32 ActorId = Reader.ReadPackedUInt32();
			return !Reader.IsError() && ReceiveUpdate(Connection, ActorId, Reader);
		}
		case Msg_Close:
		{
			const uint32 ActorId = Reader.ReadPackedUInt32();
			if (Reader.IsError() || !Reader.AtEnd())
			{
				return false;
			}
			ReceiveClose(Connection, ActorId);
			return true;
		}
		default:
			return false;
	}
}

// Accepted once per driver. A world made in memory has no map to travel to, so the client joins
// from the world it is in; otherwise the join waits until SetWorld attaches the loaded map.
bool UNetDriver::ReceiveWelcome(FNetPacketReader& Reader)
{
	const FString Map = Reader.ReadString(MaxNameLength);
	if (Reader.IsError() || !Reader.AtEnd() || bWelcomed || Map.IsEmpty())
	{
		return false;
	}
	bWelcomed = true;
	if (IsTransientWorldName(Map))
	{
		bJoinDue = true;
		return true;
	}
	// A map this machine does not have cannot be played with the server.
	if (!UEngine::IsStartMap(Map) && !FPackageName::DoesPackageExist(Map))
	{
		return false;
	}
	TravelMap = Map;
	if (GEngine && GEngine->GetWorldContextFromWorld(World))
	{
		GEngine->SetClientTravel(World, *Map);
	}
	return true;
}

// An actor that is missing or already dying is no error, since this client may not have that level
// loaded.
bool UNetDriver::ReceiveDestroyLevelActor(FNetPacketReader& Reader)
{
	const FString LevelName = Reader.ReadString(MaxNameLength);
	const FString ActorName = Reader.ReadString(MaxNameLength);
	if (Reader.IsError() || !Reader.AtEnd())
	{
		return false;
	}
	AActor* Actor = FindLevelActor(World, FName(*LevelName), FName(*ActorName));
	if (Actor && !Actor->IsPendingKillPending())
	{
		World->DestroyActor(Actor, true);
	}
	return true;
}

// Reads id, stable flag, then either level and actor name or class path and transform, and last a
// normal update. Id 0 is refused because it stands for "no id", as SendCall also takes it.
bool UNetDriver::ReceiveOpen(UNetConnection* Connection, FNetPacketReader& Reader)
{
	const uint32 ActorId = Reader.ReadPackedUInt32();
	const bool bStable = Reader.ReadUInt8() != 0;
	const FString LevelName = bStable ? Reader.ReadString(MaxNameLength) : FString();
	const FString Name = Reader.ReadString(MaxNameLength);
	const FActorChannel* Existing = Connection->FindChannel(ActorId);
	// An actor is opened once; again only when this client asked for it, having had no copy of it.
	if (Reader.IsError() || ActorId == 0 || (Existing && !Existing->bReopenAsked))
	{
		return false;
	}
	Connection->Channels.Remove(ActorId);
	if (bStable)
	{
		// Placed in a level: both sides loaded it under the same names.
		AActor* Found = FindLevelActor(World, FName(*LevelName), FName(*Name));
		if (!Found)
		{
			// Not in this client's levels (yet): the channel stays empty, so its updates are taken and dropped.
			FActorChannel& Empty = *Connection->Channels.Add(ActorId, MakeUnique<FActorChannel>(nullptr, ActorId));
			Empty.LevelName = FName(*LevelName);
			Empty.ActorName = FName(*Name);
			return true;
		}
		// Registered before ReadUpdate, so properties that refer to this very actor can be
		// resolved.
		GUIDs.RegisterDynamic(ActorId, Found);
		FActorChannel& Channel = *Connection->Channels.Add(ActorId, MakeUnique<FActorChannel>(Found, ActorId));
		Channel.LevelName = FName(*LevelName);
		Channel.ActorName = FName(*Name);
		const bool bClean = Channel.ReadUpdate(Reader, GUIDs);
		AfterUpdate(Connection, Found);
		return bClean;
	}
	const FTransform Transform = ReadTransform(Reader);
	UClass* Class = FindObject<UClass>(nullptr, *Name);
	// FindObject finds only classes already in memory; the result must be a concrete actor class
	// before anything is spawned from it.
	if (Reader.IsError() || !Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return false;
	}
	return SpawnReplicatedActor(Class, Transform, ActorId, Reader, Connection) != nullptr;
}

// Spawns in two halves: the actor is created with construction deferred, the update fills its
// properties, and FinishSpawning completes it. Returns null if the spawn or the update fails.
AActor* UNetDriver::SpawnReplicatedActor(UClass* Class, const FTransform& Transform, uint32 ActorId, FNetPacketReader& Reader,
	UNetConnection* Connection)
{
	FActorSpawnParameters Parameters;
	Parameters.bDeferConstruction = true;
	Parameters.bNoFail = true;
	// The server has already decided that the actor exists, so something standing in the way here
	// must not stop it.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AActor* Actor = World->SpawnActor(Class, &Transform, Parameters);
	if (!Actor)
	{
		return nullptr;
	}
	GUIDs.RegisterDynamic(ActorId, Actor);
	FActorChannel& Channel = *Connection->Channels.Add(ActorId, MakeUnique<FActorChannel>(Actor, ActorId));
	// The initial properties are in place before the actor begins play.
	if (!Channel.ReadUpdate(Reader, GUIDs))
	{
		// Takes back channel, id and half-filled actor together, so no id is left pointing at an
		// actor that never finished spawning.
		Connection->Channels.Remove(ActorId);
		GUIDs.Forget(ActorId);
		World->DestroyActor(Actor, true);
		return nullptr;
	}
	Actor->FinishSpawning(Transform);
	AfterUpdate(Connection, Actor);
	return Actor;
}

// An id without a channel is a protocol error, but a channel without an actor is normal and its
// payload is ignored. Each message has its own reader, so nothing has to be skipped.
bool UNetDriver::ReceiveUpdate(UNetConnection* Connection, uint32 ActorId, FNetPacketReader& Reader)
{
	FActorChannel* Channel = Connection->FindChannel(ActorId);
	if (!Channel)
	{
		return false;
	}
	AActor* Actor = Channel->GetActor();
	if (!Actor)
	{
		// Gone here already (destroyed by the game); the server's close follows.
		return true;
	}
	const bool bClean = Channel->ReadUpdate(Reader, GUIDs);
	AfterUpdate(Connection, Actor);
	return bClean;
}

// Does what writing raw property values cannot do by itself: connects this client's own controller
// to the connection and passes on the server's time.
void UNetDriver::AfterUpdate(UNetConnection* Connection, AActor* Actor)
{
	if (APlayerController* Controller = Cast<APlayerController>(Actor))
	{
		if (Controller->GetLocalRole() == ROLE_AutonomousProxy && Connection)
		{
			// Our own controller: its server calls go over this connection.
			Controller->NetConnection = Connection;
			Connection->PlayerController = Controller;
		}
	}
	if (AGameStateBase* GameState = Cast<AGameStateBase>(Actor))
	{
		// Replication stored the value straight into the property; handing it to the setter lets
		// the game state act on it. The property is found by its name, so renaming it has to
		// change this string too.
		const FProperty* Property = FindFProperty<FProperty>(AGameStateBase::StaticClass(), TEXT("ReplicatedWorldTimeSeconds"));
		GameState->SetReplicatedWorldTimeSeconds(*Property->ContainerPtrToValuePtr<float>(GameState));
	}
}

// The actor is looked up before Forget erases its id. Actors placed in a level stay, because a
// close can simply mean that they are no longer relevant; their destruction travels as
// Msg_DestroyLevelActor. Connection is null when CloseConnection empties the channels itself.
void UNetDriver::ReceiveClose(UNetConnection* Connection, uint32 ActorId)
{
	AActor* Actor = Cast<AActor>(GUIDs.FindDynamic(ActorId));
	GUIDs.Forget(ActorId);
	if (Connection)
	{
		Connection->Channels.Remove(ActorId);
	}
	if (Actor && !Actor->IsNameStableForNetworking() && !Actor->IsPendingKillPending())
	{
		World->DestroyActor(Actor, true);
	}
}

// Has three outcomes: a malformed call returns false and costs the peer its link, a call for a
// vanished actor or one this side may not run is dropped with true, and the rest is executed
// through ProcessEvent.
bool UNetDriver::ReceiveCall(UNetConnection* Connection, FNetPacketReader& Reader)
{
	const uint32 ActorId = Reader.ReadPackedUInt32();
	const uint32 SubObjectIndex = Reader.ReadPackedUInt32();
	const FString FunctionName = Reader.ReadString(MaxNameLength);
	if (Reader.IsError())
	{
		return false;
	}
	// Only actors this connection was given can be named.
	const FActorChannel* Channel = Connection->FindChannel(ActorId);
	AActor* Actor = Channel ? Channel->GetActor() : nullptr;
	if (!Actor || Actor->IsPendingKillPending())
	{
		return true;
	}
	UObject* Target = Actor;
	if (SubObjectIndex > 0)
	{
		const TArray<UActorComponent*> Components = FActorChannel::GetReplicatedComponents(Actor);
		// Places count from 1 here: with two components, 1 and 2 are valid and 3 is refused.
		if (SubObjectIndex > uint32(Components.Num()))
		{
			return false;
		}
		Target = Components[SubObjectIndex - 1];
	}
	UFunction* Function = Target->FindFunction(FName(*FunctionName));
	if (!Function)
	{
		return false;
	}
	// A server runs server calls of the actor's owner only; a client runs client and multicast calls.
	const bool bAllowed = bServer ? Function->HasAnyFunctionFlags(FUNC_NetServer) && IsOwnedBy(Actor, Connection)
								  : Function->HasAnyFunctionFlags(FUNC_NetClient | FUNC_NetMulticast);
	if (!bAllowed)
	{
		return true;
	}
	// Frees the parameters on every way out, also when reading them stops halfway.
	FCallParms Parms(Function);
	bool bUnresolved = false;
	if (!NetRemoteCall::ReadParameters(Function, Parms.Data, Reader, GUIDs, bUnresolved) || !Reader.AtEnd())
	{
		return false;
	}
	Target->ProcessEvent(Function, Parms.Data);
	return true;
}

// Sending.

void UNetDriver::TickFlush(float DeltaSeconds)
{
	if (bServer)
	{
		ReplicateActors();
	}
	else
	{
		SendJoinWhenReady();
	}
	// Last, so that messages queued during this tick, including calls made by the game, leave in
	// the same frame.
	Endpoint->Send(ElapsedTime);
}

// Waits until the world has begun play, so the server's actors arrive in a running world. The flag
// is cleared because the server treats a second join as an error.
void UNetDriver::SendJoinWhenReady()
{
	if (!bJoinDue || !World->HasBegunPlay() || !ServerConnection)
	{
		return;
	}
	bJoinDue = false;
	FNetPacketWriter Writer;
	Writer.WriteUInt8(Msg_Join);
	ServerConnection->Send(Writer.GetBytes(), true);
}

// Keeps a record of each replicated actor placed in a level, since after its destruction only the
// record still knows its names. The first loop retires records of dead actors and announces real
// destructions; the second adds newcomers.
void UNetDriver::TrackLevelActors(const TArray<AActor*>& Replicated)
{
	// Runs backwards because RemoveAtSwap fills the gap with the last entry, which has been
	// visited by then.
	for (int32 Index = LevelActors.Num() - 1; Index >= 0; --Index)
	{
		const FLevelActorRecord& Record = LevelActors[Index];
		// True also returns an actor that is pending kill, so its outer can still be compared with
		// the level below.
		const AActor* Actor = Record.Actor.Get(true);
		if (Actor && !Actor->IsPendingKillPending())
		{
			continue;
		}
		// A level streamed out takes its actors along (and out of it); that is no destruction.
		const ULevel* Level = Record.Level.Get();
		if (Level && World->GetLevels().Contains(Level) && (!Actor || Actor->GetOuter() == Level))
		{
			DestroyedLevelActors.Add(Record);
			for (UNetConnection* Connection : ClientConnections)
			{
				SendDestroyLevelActor(Connection, Record);
			}
		}
		LevelActors.RemoveAtSwap(Index);
	}
	for (AActor* Actor : Replicated)
	{
		ULevel* Level = Actor->GetLevel();
		if (!Level || !Actor->IsNameStableForNetworking()
			|| LevelActors.ContainsByPredicate([Actor](const FLevelActorRecord& Record) { return Record.Actor.Get() == Actor; }))
		{
			continue;
		}
		// A level streamed in again brings back what it placed.
		DestroyedLevelActors.RemoveAll([Level, Actor](const FLevelActorRecord& Record) {
			return Record.LevelName == Level->GetFName() && Record.ActorName == Actor->GetFName();
		});
		LevelActors.Add({ Actor, Level, Level->GetFName(), Actor->GetFName() });
	}
}

void UNetDriver::SendDestroyLevelActor(UNetConnection* Connection, const FLevelActorRecord& Record)
{
	FNetPacketWriter Writer;
	Writer.WriteUInt8(Msg_DestroyLevelActor);
	Writer.WriteString(Record.LevelName.ToString());
	Writer.WriteString(Record.ActorName.ToString());
	Connection->Send(Writer.GetBytes(), true);
}

// The order of the tests decides: the owner sees its actor whatever the flags say, and
// bOnlyRelevantToOwner beats bAlwaysRelevant. An actor without a root component has no place to
// measure. Both sides of the last test are squared: with a limit of 1000000, a viewer 900 units
// away (810000) gets the actor and one at exactly 1000 does not.
bool UNetDriver::IsRelevantTo(const AActor* Actor, const UNetConnection* Connection)
{
	if (IsOwnedBy(Actor, Connection))
	{
		return true;
	}
	if (Actor->bOnlyRelevantToOwner)
	{
		return false;
	}
	if (Actor->bAlwaysRelevant || !Actor->GetRootComponent())
	{
		return true;
	}
	if (Actor->bNetUseOwnerRelevancy && Actor->GetOwner())
	{
		return IsRelevantTo(Actor->GetOwner(), Connection);
	}
	return FVector::DistSquared(ViewLocationOf(Connection), Actor->GetActorLocation()) < Actor->NetCullDistanceSquared;
}

// Brings each open client up to date: relevant actors are opened or updated, and channels of all
// other actors are closed. An actor that leaves the range is therefore closed and later opened
// anew with its full state.
void UNetDriver::ReplicateActors()
{
	TArray<AActor*> Replicated;
	for (ULevel* Level : World->GetLevels())
	{
		for (AActor* Actor : Level->Actors)
		{
			if (IsReplicatedNow(Actor))
			{
				Replicated.Add(Actor);
			}
		}
	}
	// Comes first, so clients hear of a destroyed level actor before its channel closes.
	TrackLevelActors(Replicated);
	for (UNetConnection* Connection : ClientConnections)
	{
		if (!Connection->IsOpen())
		{
			continue;
		}
		TSet<uint32> Kept;
		for (AActor* Actor : Replicated)
		{
			if (IsRelevantTo(Actor, Connection))
			{
				ReplicateActorTo(Actor, Connection);
				// Added even if ReplicateActorTo sent nothing because the update was not due;
				// otherwise the channel would be closed between two updates.
				Kept.Add(GUIDs.GetOrAssignDynamicId(Actor));
			}
		}
		// Ids are collected first because CloseChannel removes entries from the map being walked.
		TArray<uint32> Stale;
		for (const TPair<uint32, TUniquePtr<FActorChannel>>& Pair : Connection->Channels)
		{
			if (!Kept.Contains(Pair.Key))
			{
				Stale.Add(Pair.Key);
			}
		}
		for (const uint32 ActorId : Stale)
		{
			CloseChannel(Connection, ActorId);
		}
	}
}

// Sends an open message if the connection has no channel for the actor yet, else an update when
// one is due. Both end in the same WriteUpdate payload.
void UNetDriver::ReplicateActorTo(AActor* Actor, UNetConnection* Connection)
{
	const uint32 ActorId = GUIDs.GetOrAssignDynamicId(Actor);
	FActorChannel* Channel = Connection->FindChannel(ActorId);
	FNetPacketWriter Writer;
	if (!Channel)
	{
		Channel = Connection->Channels.Add(ActorId, MakeUnique<FActorChannel>(Actor, ActorId)).Get();
		const bool bStable = Actor->IsNameStableForNetworking();
		Writer.WriteUInt8(Msg_Open);
		Writer.WritePackedUInt32(ActorId);
		Writer.WriteUInt8(bStable ? 1 : 0);
		if (bStable)
		{
			Writer.WriteString(Actor->GetLevel()->GetName());
		}
		// A stable name is enough to find the actor in the client's own level; any other actor is
		// spawned there from its class path and transform.
		Writer.WriteString(bStable ? Actor->GetName() : Actor->GetClass()->GetPathName());
		if (!bStable)
		{
			WriteTransform(Writer, Actor);
		}
	}
	else
	{
		// The channel keeps the count it last saw, so one forced update reaches every connection
		// once, whatever its schedule.
		const bool bForced = Actor->GetForceNetUpdateCount() != Channel->SentForceNetUpdateCount;
		if (ElapsedTime < Channel->NextUpdateTime && !bForced)
		{
			return;
		}
		Writer.WriteUInt8(Msg_Update);
		Writer.WritePackedUInt32(ActorId);
	}
	// A frequency of 10 makes the next update due after 0.1 seconds; 0 is raised to 0.01, which
	// means 100 seconds instead of a division by zero.
	Channel->NextUpdateTime = ElapsedTime + 1.0 / double(FMath::Max(Actor->NetUpdateFrequency, 0.01f));
	Channel->SentForceNetUpdateCount = Actor->GetForceNetUpdateCount();

	const ENetRole RemoteRole = RemoteRoleFor(Actor, Connection);
	FReplicationFlags Flags;
	Flags.bNetOwner = IsOwnedBy(Actor, Connection);
	// Taken before WriteUpdate, which sets bInitialSent.
	Flags.bNetInitial = !Channel->bInitialSent;
	Flags.bNetSimulated = RemoteRole == ROLE_SimulatedProxy;
	if (Channel->WriteUpdate(Writer, RemoteRole, Flags, GUIDs))
	{
		Connection->Send(Writer.GetBytes(), true);
	}
}

// Needs an existing channel. The id is forgotten only if the actor is gone; one that is merely out
// of range keeps it, because other connections may still use it.
void UNetDriver::CloseChannel(UNetConnection* Connection, uint32 ActorId)
{
	const AActor* Actor = Connection->FindChannel(ActorId)->GetActor();
	if (!Actor || Actor->IsPendingKillPending())
	{
		GUIDs.Forget(ActorId);
	}
	Connection->Channels.Remove(ActorId);
	FNetPacketWriter Writer;
	Writer.WriteUInt8(Msg_Close);
	Writer.WritePackedUInt32(ActorId);
	Connection->Send(Writer.GetBytes(), true);
}

// Remote calls.

bool UNetDriver::RouteRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack,
	UObject* SubObject)
{
	UWorld* ActorWorld = Actor ? Actor->GetWorld() : nullptr;
	if (!ActorWorld || !ActorWorld->NetDriver)
	{
		return false;
	}
	// True tells the caller that a driver took charge of the call, even if ProcessRemoteFunction
	// then finds nobody to send it to.
	ActorWorld->NetDriver->ProcessRemoteFunction(Actor, Function, Parms, SubObject);
	return true;
}

// Picks the receivers by direction. A client sends only server calls; a server sends multicasts to
// every joined client and client calls to the owning connection. A client call on an actor without
// such a connection reaches SendCall with null and is dropped.
void UNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
	if (!Actor || !Function)
	{
		return;
	}
	if (!bServer)
	{
		if (ServerConnection && Function->HasAnyFunctionFlags(FUNC_NetServer))
		{
			SendCall(ServerConnection, Actor, Function, Parms, SubObject);
		}
		return;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
	{
		for (UNetConnection* Connection : ClientConnections)
		{
			SendCall(Connection, Actor, Function, Parms, SubObject);
		}
	}
	else if (Function->HasAnyFunctionFlags(FUNC_NetClient))
	{
		SendCall(Cast<UNetConnection>(Actor->GetNetConnection()), Actor, Function, Parms, SubObject);
	}
}

// Sends one call, or drops it if the connection is not a joined one of this driver or does not
// have the actor. An unreliable call opens no channel and is dropped in that case.
void UNetDriver::SendCall(UNetConnection* Connection, AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
	if (!Connection || Connection->Driver != this || (Connection != ServerConnection && !ClientConnections.Contains(Connection)))
	{
		return;
	}
	// A reliable call to a client that has not got the actor yet opens it first, so that the call has something
	// to name (a controller told its HUD as it logs in).
	const bool bReliable = Function->HasAnyFunctionFlags(FUNC_NetReliable);
	if (bServer && bReliable && !Connection->FindChannel(GUIDs.FindDynamicId(Actor)) && IsReplicatedNow(Actor) && IsRelevantTo(Actor, Connection))
	{
		ReplicateActorTo(Actor, Connection);
	}
	// Looked up again, because ReplicateActorTo may have given the actor its id just now.
	const uint32 ActorId = GUIDs.FindDynamicId(Actor);
	const int32 SubObjectIndex = SubObjectIndexOf(Actor, SubObject);
	// Only over a connection that has the actor: elsewhere the call would name nothing.
	if (ActorId == 0 || !Connection->FindChannel(ActorId) || SubObjectIndex == INDEX_NONE)
	{
		return;
	}
	FNetPacketWriter Writer;
	Writer.WriteUInt8(Msg_Call);
	Writer.WritePackedUInt32(ActorId);
	Writer.WritePackedUInt32(uint32(SubObjectIndex));
	Writer.WriteString(Function->GetName());
	NetRemoteCall::WriteParameters(Function, Parms, Writer, GUIDs);
	Connection->Send(Writer.GetBytes(), bReliable);
}
