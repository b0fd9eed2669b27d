// Chief header of the platform layer: line input, clock, sleep and the log writer.
#pragma once

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
