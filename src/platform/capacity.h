// What the platform the engine is built for can give it: the transposition table's sizes and
// the search threads. A browser tab (and a phone's) gets a smaller table and one thread.
#pragma once

#if defined(__EMSCRIPTEN__)
constexpr int DEFAULT_TABLE_MEGABYTES = 16;
constexpr int MAX_TABLE_MEGABYTES = 256;
constexpr int MAX_SEARCH_THREADS = 1;
#else
constexpr int DEFAULT_TABLE_MEGABYTES = 32;
constexpr int MAX_TABLE_MEGABYTES = 4096;
constexpr int MAX_SEARCH_THREADS = 256;
#endif
