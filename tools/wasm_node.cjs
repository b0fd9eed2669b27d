// Runs the browser build of the engine under Node as a console engine: standard input goes to
// the engine's input queue line by line, its output to standard output. The arguments after
// the script's path are the engine's (so "bench" works as on the command line).
//
//   node --no-experimental-fetch tools/wasm_node.cjs build-wasm/sarvik.js [ARGUMENTS]
"use strict";
const path = require("path");

const engine = path.resolve(process.argv[2]);
process.argv.splice(2, 1);
globalThis.sarvikInput = [];
globalThis.sarvikInputEnded = false;
let pending = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => {
  pending += chunk;
  const lines = pending.split("\n");
  pending = lines.pop();
  for (const line of lines) globalThis.sarvikInput.push(line + "\n");
});
process.stdin.on("end", () => {
  if (pending) globalThis.sarvikInput.push(pending + "\n");
  globalThis.sarvikInputEnded = true;
});
require(engine);
