#pragma once

// Included by every generated header. Generated thunks take a parameter block (see GeneratedCodeHelpers.h),
// so there are no stack-reading macros here.
#include "UObject/ObjectMacros.h"
