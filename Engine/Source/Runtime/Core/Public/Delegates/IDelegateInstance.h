#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

// Names one binding, so that a multicast delegate can remove it again.
class CORE_API FDelegateHandle
{
public:
	enum EGenerateNewHandleType { GenerateNewHandle };

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	FORCEINLINE bool IsValid() const { return ID != 0; }
	FORCEINLINE void Reset() { ID = 0; }

	FORCEINLINE friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID == B.ID; }
	FORCEINLINE friend bool operator!=(const FDelegateHandle& A, const FDelegateHandle& B) { return A.ID != B.ID; }
	FORCEINLINE friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
	static uint64 GenerateNewID();

	uint64 ID = 0;
};

template <typename FuncType>
class IBaseDelegateInstance;

// One binding of a delegate: what to call, and whether its target still lives.
template <typename RetValType, typename... ParamTypes>
class IBaseDelegateInstance<RetValType(ParamTypes...)>
{
public:
	virtual ~IBaseDelegateInstance() = default;

	virtual RetValType Execute(ParamTypes... Params) const = 0;

	// False once a weakly bound object or shared pointer target is gone.
	virtual bool IsSafeToExecute() const = 0;

	// The bound object (raw, shared or engine object), or null for functions and lambdas.
	virtual const void* GetObjectPtr() const = 0;

	virtual IBaseDelegateInstance* Clone() const = 0;

	FDelegateHandle Handle;
};
