/*
 * Defines the static pointer to the current application, null at program start.
 */
#include "Application/SlateApplicationBase.h"

FSlateApplicationBase* FSlateApplicationBase::CurrentBaseApplication = nullptr;
