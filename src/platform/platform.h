// Chief header of the platform layer: line input, clock, sleep, the log writer, large memory
// blocks, and what the platform can give the engine.
#pragma once

#include "platform/capacity.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/memory.h"
