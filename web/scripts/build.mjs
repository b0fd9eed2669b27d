// Builds the page into web/dist/: the bundled script and style, the HTML, the worker glue, the
// board's pieces and markers, the engine (sarvik.js and sarvik.wasm from ../build-wasm/) and
// the licences of what the bundle contains.
//
//   node scripts/build.mjs              build
//   node scripts/build.mjs --if-needed  build only when an input is newer than the last build
import { build } from "esbuild";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const src = path.join(web, "src");
const dist = path.join(web, "dist");
const modules = path.join(web, "node_modules");
const engineDir = path.resolve(process.env.SARVIK_WASM_DIR || path.join(web, "..", "build-wasm"));
const stamp = path.join(dist, ".built");

const engineFiles = ["sarvik.js", "sarvik.wasm"].map((name) => path.join(engineDir, name));
// Files copied as they are: [from, to inside dist].
const copies = [
  [path.join(src, "index.html"), "index.html"],
  [path.join(src, "engine-worker.js"), "engine-worker.js"],
  [path.join(src, "favicon.svg"), "favicon.svg"],
  [path.join(modules, "cm-chessboard/assets/pieces/standard.svg"), "assets/pieces/standard.svg"],
  [path.join(modules, "cm-chessboard/assets/extensions/markers/markers.svg"), "assets/extensions/markers/markers.svg"],
  ...engineFiles.map((file) => [file, path.basename(file)]),
];
const licences = [
  ["chess.js", path.join(modules, "chess.js/LICENSE")],
  ["cm-chessboard", path.join(modules, "cm-chessboard/LICENSE")],
];

function fail(text) {
  console.error("build: " + text);
  process.exit(1);
}

function newestInput() {
  let newest = 0;
  const visit = (file) => {
    const stat = fs.statSync(file);
    if (stat.isDirectory()) for (const name of fs.readdirSync(file)) visit(path.join(file, name));
    else newest = Math.max(newest, stat.mtimeMs);
  };
  [src, fileURLToPath(import.meta.url), path.join(web, "package-lock.json"), ...engineFiles].forEach(visit);
  return newest;
}

for (const file of engineFiles) {
  if (!fs.existsSync(file)) {
    fail(
      `${path.relative(process.cwd(), file)} is missing: build the engine for the browser first ` +
        "(from the repository's root: emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release && " +
        "cmake --build build-wasm --target sarvik), or set SARVIK_WASM_DIR to the folder that has it.",
    );
  }
}
if (!fs.existsSync(modules)) fail("web/node_modules is missing: run `npm --prefix web ci` first.");

if (process.argv.includes("--if-needed") && fs.existsSync(stamp) && fs.statSync(stamp).mtimeMs >= newestInput()) {
  console.log("build: web/dist is up to date");
  process.exit(0);
}

fs.rmSync(dist, { recursive: true, force: true });
fs.mkdirSync(dist, { recursive: true });

await build({
  entryPoints: [path.join(src, "main.js")],
  bundle: true,
  format: "esm",
  target: ["es2020"],
  minify: true,
  sourcemap: true,
  legalComments: "none",
  outfile: path.join(dist, "app.js"),
  logLevel: "warning",
});
await build({
  entryPoints: [path.join(src, "style.css")],
  bundle: true,
  minify: true,
  outfile: path.join(dist, "style.css"),
  logLevel: "warning",
});

for (const [from, to] of copies) {
  const target = path.join(dist, to);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.copyFileSync(from, target);
}

// The minified bundle drops the libraries' comments, so their licences travel beside it.
const notice = [
  "The page's script (app.js) bundles these libraries, under their own licences.",
  "The board's pieces and markers (assets/) carry their licence in their files.",
  "",
  ...licences.flatMap(([name, file]) => [`==== ${name} ====`, fs.readFileSync(file, "utf8").trim(), ""]),
].join("\n");
fs.writeFileSync(path.join(dist, "THIRD-PARTY-LICENSES.txt"), notice);
fs.writeFileSync(stamp, new Date().toISOString() + "\n");
console.log(`build: web/dist is ready (engine from ${path.relative(process.cwd(), engineDir) || "."})`);
