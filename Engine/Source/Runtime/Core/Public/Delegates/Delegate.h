#pragma once

// Single-cast and multicast delegates with the engine's binding kinds (static, lambda, raw, shared pointer,
// engine object, weak lambda) and the DECLARE_DELEGATE family. Reflected (dynamic) delegates come from the
// object system.
#include "CoreTypes.h"
#include "Delegates/DelegateCombinations.h"
#include "Delegates/DelegateObjectHooks.h"
#include "Delegates/DelegateSignatureImpl.h"
#include "Delegates/IDelegateInstance.h"

// The engine's stock parameterless delegates.
DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
