#pragma once

#include "Components/BoxPanel.h"
