// A static file server for web/dist/ on Node's own http module.
//
//   node scripts/serve.mjs [--port N] [--host H]   (defaults: 8080, 127.0.0.1; PORT and HOST too)
//
// It sends no Cross-Origin-Opener-Policy or Cross-Origin-Embedder-Policy: the engine needs no
// cross-origin isolation (it runs on one thread), and a page that worked only with those headers
// would fail on the many static hosts that cannot send them.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".json": "application/json",
  ".map": "application/json",
  ".txt": "text/plain; charset=utf-8",
  ".ico": "image/x-icon",
};

export function createStaticServer(root) {
  const base = path.resolve(root);
  return http.createServer((request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD", "Content-Type": "text/plain" });
      response.end("method not allowed\n");
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400, { "Content-Type": "text/plain" });
      response.end("bad request\n");
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + path.posix.normalize(name));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403, { "Content-Type": "text/plain" });
      response.end("forbidden\n");
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, { "Content-Type": "text/plain" });
        response.end("not found\n");
        return;
      }
      response.writeHead(200, {
        "Content-Type": TYPES[path.extname(file).toLowerCase()] || "application/octet-stream",
        "Content-Length": stat.size,
        // Always ask: a rebuilt engine must not meet a cached page of the one before.
        "Cache-Control": "no-cache",
        "X-Content-Type-Options": "nosniff",
      });
      if (request.method === "HEAD") {
        response.end();
        return;
      }
      fs.createReadStream(file).pipe(response);
    });
  });
}

function argument(name, fallback) {
  const index = process.argv.indexOf(name);
  return index > 0 && process.argv[index + 1] ? process.argv[index + 1] : fallback;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "dist");
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error("serve: web/dist/index.html is missing: run `npm --prefix web run build` first.");
    process.exit(1);
  }
  const port = Number(argument("--port", process.env.PORT || 8080));
  const host = argument("--host", process.env.HOST || "127.0.0.1");
  const server = createStaticServer(root);
  server.on("error", (error) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  });
  server.listen(port, host, () => {
    const shown = host === "127.0.0.1" || host === "::1" ? "localhost" : host;
    console.log(`serve: web/dist on http://${shown}:${port}/ (Ctrl-C to stop)`);
  });
}
