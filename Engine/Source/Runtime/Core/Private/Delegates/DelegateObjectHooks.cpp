/*
 * Lets a delegate remember an object and later ask whether it still lives, through two functions
 * set by Install. While none are installed, Capture stores token 0 and IsAlive reports true for a
 * non-null object.
 */
#include "Delegates/DelegateObjectHooks.h"

#include <atomic>

namespace
{
	std::atomic<FDelegateObjectHooks::FCaptureFunction> GCapture{nullptr};
	std::atomic<FDelegateObjectHooks::FIsAliveFunction> GIsAlive{nullptr};
}

void FDelegateObjectHooks::Install(FCaptureFunction Capture, FIsAliveFunction IsAlive)
{
	GCapture.store(Capture);
	GIsAlive.store(IsAlive);
}

FDelegateWeakObject FDelegateObjectHooks::Capture(const void* Object)
{
	const FCaptureFunction Capture = GCapture.load(std::memory_order_relaxed);
	return FDelegateWeakObject{ Object, Capture && Object ? Capture(Object) : 0 };
}

bool FDelegateObjectHooks::IsAlive(const FDelegateWeakObject& WeakObject)
{
	if (!WeakObject.Object)
	{
		return false;
	}
	const FIsAliveFunction IsAlive = GIsAlive.load(std::memory_order_relaxed);
	return !IsAlive || IsAlive(WeakObject.Object, WeakObject.Token);
}
