// Chief header of the platform layer: line input, clock, sleep, the log writer and large memory blocks.
#pragma once

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/memory.h"
