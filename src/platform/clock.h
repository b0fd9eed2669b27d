// Time: a monotonic clock and a short sleep.
#pragma once

// Seconds since an arbitrary fixed point, with sub-millisecond resolution.
double MonotonicSeconds();

// Sleeps for about one millisecond (the idle loop's pause between input polls).
void SleepOneMillisecond();
