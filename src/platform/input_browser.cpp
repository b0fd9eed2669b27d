// Input in a web page: the page (or a script under Node) queues text for the engine in
// globalThis.sarvikInput, an array of strings, and sets globalThis.sarvikInputEnded when no
// more will come. The engine is single-threaded: the page's messages reach the queue only while
// the engine yields to the event loop, which it does here, by Asyncify, whenever it looks for
// input (a search looks about once a millisecond) and while it waits for some.
#include <emscripten.h>

#include <cstdint>

#include "platform/input_source.h"

namespace {

// The time between two looks that give the event loop a turn, milliseconds: each turn unwinds
// and rewinds the search's stack.
constexpr double YIELD_INTERVAL_MS = 5.0;

// clang-format off
// One turn of the event loop, and back at once: a message to ourselves, which no timer clamp
// delays (a zero-length timeout waits 1 to 4 ms), so that the page's messages queued meanwhile
// are delivered first.
EM_ASYNC_JS(void, YieldToEventLoop, (), {
  await new Promise((resume) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resume();
    };
    channel.port2.postMessage(0);
  });
});

EM_JS(int, QueuedInputBytes, (), {
  const queue = globalThis.sarvikInput;
  if (!queue || queue.length === 0) return globalThis.sarvikInputEnded ? -1 : 0;
  return lengthBytesUTF8(queue[0]) || 1;
});

// Copies the first queued text into `into` (at most `room` bytes, the rest stays queued).
EM_JS(int, TakeQueuedInput, (char* into, int room), {
  const queue = globalThis.sarvikInput;
  if (!queue || queue.length === 0) return 0;
  let text = queue[0];
  let bytes = lengthBytesUTF8(text);
  if (bytes > room) {
    // Whole characters only: cut by code points until the bytes fit.
    let cut = Math.min(text.length, room);
    while (lengthBytesUTF8(text.slice(0, cut)) > room) --cut;
    queue[0] = text.slice(cut);
    text = text.slice(0, cut);
    bytes = lengthBytesUTF8(text);
  } else {
    queue.shift();
  }
  stringToUTF8Array(text, HEAPU8, into, bytes + 1);
  return bytes;
});
// clang-format on

double lastYield = 0;

}  // namespace

bool InputPending(int) {
  const double now = emscripten_get_now();
  if (now - lastYield >= YIELD_INTERVAL_MS) {
    lastYield = now;
    YieldToEventLoop();
  }
  return QueuedInputBytes() != 0;
}

std::size_t ReadInput(int, char* into, std::size_t room) {
  int queued;
  while ((queued = QueuedInputBytes()) == 0) emscripten_sleep(1);
  if (queued < 0) return 0;
  const int limit = room > INT32_MAX ? INT32_MAX : static_cast<int>(room);
  return static_cast<std::size_t>(TakeQueuedInput(into, limit));
}
