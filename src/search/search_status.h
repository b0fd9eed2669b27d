// What a running search keeps of itself and the shell steers: the stop flag and the node count.
#pragma once

#include <cstdint>

// Set by "stop", by the search's own limits (nodes, deadline) and by the shell at the end of
// input; cleared by the think driver at the start of each search. Every node returns at
// once while it is set.
extern int stopFlag;

// Nodes of the current search: every legal move and null move the search makes while the
// stop flag is clear (a stopped search reports the count it had at the stop). Reset by the
// search at its start.
extern std::uint64_t nodeCount;
