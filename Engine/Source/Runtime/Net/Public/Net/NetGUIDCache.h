#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Net/NetObjectResolver.h"

// Object identities of one side of a net driver. Objects whose full name is stable (assets, level-placed actors,
// class defaults) travel as their path and are found by it; others travel as an id the server hands out, which a
// client learns when the object is created there. An object with a stable name inside such an object (an actor's
// default components) travels as that object's identity and its path from there. An object a client has no id for
// travels as null: an id of its own would name another object on the server.
class NET_API FNetGUIDCache : public INetObjectResolver
{
public:
	enum EReferenceTag : uint8
	{
		Ref_Null = 0,
		Ref_Path = 1,
		Ref_Dynamic = 2,
		Ref_SubObject = 3,
	};
	static constexpr int32 MaxPathLength = 1024;

	// The id of a dynamic object, handed out on first request.
	uint32 GetOrAssignDynamicId(UObject* Object);
	// The id an object has here, 0 if none.
	uint32 FindDynamicId(const UObject* Object) const;
	// A client learns which of its objects stands for an id.
	void RegisterDynamic(uint32 Id, UObject* Object);
	void Forget(uint32 Id);
	UObject* FindDynamic(uint32 Id) const;
	// Only a server hands out ids.
	void SetHandsOutIds(bool bInHandsOutIds) { bHandsOutIds = bInHandsOutIds; }

	virtual void WriteObject(FNetPacketWriter& Writer, UObject* Object) override;
	virtual bool ReadObject(FNetPacketReader& Reader, UObject*& OutObject, bool& bOutUnresolved) override;

private:
	bool ReadReference(FNetPacketReader& Reader, UObject*& OutObject, bool& bOutUnresolved, bool bAllowSubObject);

	TMap<uint32, TWeakObjectPtr<UObject>> Dynamic;
	TMap<const UObject*, uint32> DynamicIds;
	uint32 NextDynamicId = 1;
	bool bHandsOutIds = true;
};
