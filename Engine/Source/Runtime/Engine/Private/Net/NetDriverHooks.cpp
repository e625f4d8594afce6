/*
 * Defines the net driver hooks, which stay null until assigned.
 */
#include "Engine/NetDriverHooks.h"

FNetDriverHooks::FCreateNetDriver FNetDriverHooks::CreateNetDriver = nullptr;
FNetDriverHooks::FDestroyNetDriver FNetDriverHooks::DestroyNetDriver = nullptr;
