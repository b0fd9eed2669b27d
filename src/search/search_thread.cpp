// The main thread's search record, the running thread's record, and the stop flag.
#include "search/search_thread.h"

constinit SearchThread mainThread;
constinit thread_local SearchThread* searchThread = &mainThread;
constinit std::atomic<int> stopFlag = 0;
