// The engine in a Web Worker: the page posts UCI lines (one message may hold several, separated
// by newlines) and gets every line the engine prints back as a message of its own, as a GUI
// reads a pipe. The engine reads its input queue whenever it looks for a command, searching or
// not, so "stop", "isready" and "quit" act during a search; other commands sent meanwhile wait
// for its "bestmove", in order.
//
// Messages to the page: a string is a line of the engine's standard output; {error: text} is a
// line of its standard error (diagnostics); {failed: text} says the engine could not start or
// stopped working.
"use strict";

self.sarvikInput = [];
self.sarvikInputEnded = false;

self.onmessage = (event) => {
  for (const line of String(event.data).split("\n")) {
    if (line.trim() !== "") self.sarvikInput.push(line + "\n");
  }
};

// The loader reads this object when it starts.
self.Module = {
  print: (text) => self.postMessage(text),
  printErr: (text) => self.postMessage({ error: text }),
  onAbort: (reason) => self.postMessage({ failed: "the engine stopped: " + reason }),
};

try {
  if (typeof WebAssembly !== "object") throw new Error("this browser has no WebAssembly");
  importScripts("sarvik.js");
} catch (failure) {
  self.postMessage({ failed: "the engine could not be loaded: " + failure.message });
}
