// Invariant checks for the fuzz targets: a broken one names itself and aborts, which
// libFuzzer reports as a crash and saves the input.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Require(bool holds, const char* invariant, const char* context = "") {
  if (holds) return;
  std::fprintf(stderr, "broken invariant: %s [%s]\n", invariant, context);
  std::abort();
}
