#pragma once

#include "UObject/Object.h"

// The reflected side of a native interface: UINTERFACE classes derive from it, and a class implements the
// interface by deriving from the paired I-class.
class COREUOBJECT_API UInterface : public UObject
{
	DECLARE_CLASS(UInterface, UObject)

public:
	UInterface() = default;
	explicit UInterface(const FObjectInitializer& ObjectInitializer) : UObject(ObjectInitializer) {}
};

class COREUOBJECT_API IInterface
{
public:
	using UClassType = UInterface;

	virtual UObject* _getUObject() const = 0;

protected:
	virtual ~IInterface() = default;
};
