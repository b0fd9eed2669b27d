// The processor's features, read once from the compiler's own feature probe.
#include "platform/cpu.h"

bool CpuHasPopcount() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt") != 0;
#else
  return false;
#endif
}
