// The browser's clock, and a sleep that gives the page's event loop its turn.
#include <emscripten.h>

#include "platform/clock.h"

double MonotonicSeconds() { return emscripten_get_now() / 1000.0; }

void SleepOneMillisecond() { emscripten_sleep(1); }
