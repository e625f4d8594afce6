/*
 * Defines the remote function hook, which stays null until assigned.
 */
#include "Engine/NetRemoteFunctionHooks.h"

FNetRemoteFunctionHooks::FCallRemoteFunction FNetRemoteFunctionHooks::CallRemoteFunction = nullptr;
