#pragma once

#include "Components/BoxPanelSlot.h"
