// The engine's clock reading.
#pragma once

// Seconds, monotonic; whole seconds when "-cpu" was given on the command line.
double Clock();
