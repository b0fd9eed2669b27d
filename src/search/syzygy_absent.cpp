// A build without a tablebase library: no table is ever loaded, so nothing is probed.
#include "search/syzygy_library.h"

bool SyzygyBuilt() { return false; }

int SyzygyLoad(const char*) { return 0; }

SyzygyWdl SyzygyProbeWdl(const Position&) { return SyzygyWdl::FAILED; }

int SyzygyRankRootMoves(const Position&, bool, bool, std::array<SyzygyRootMove, MAX_MOVES>&) { return 0; }
