#pragma once

#include "UObject/UObjectGlobals.h"

// A non-object that holds objects alive: the collector asks every live FGCObject for its references.
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) { return *this; }
	virtual ~FGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const { return TEXT("FGCObject"); }

	// Every registered referencer, in registration order.
	static void AddAllReferencedObjects(FReferenceCollector& Collector);
};
