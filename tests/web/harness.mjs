// What the browser tests share: the static server on a free port, one Chromium (the system's,
// never a downloaded one), a fresh page per test with its console errors collected, and the
// ways a person acts on the page (clicks on squares, typing in fields).
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(here, "../../web");
const require = createRequire(path.join(webDir, "package.json"));
const puppeteer = require("puppeteer-core");
export const { Chess } = require("chess.js");
const { createStaticServer } = await import(path.join(webDir, "scripts/serve.mjs"));

export const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const CHROMIUM = process.env.CHROMIUM_PATH || "/usr/bin/chromium";
// Waits are long because a busy machine is slow, never because a test needs the time.
export const LONG = 90000;

export async function startHarness() {
  const dist = path.join(webDir, "dist");
  if (!fs.existsSync(path.join(dist, "index.html"))) throw new Error("web/dist is missing: run `npm --prefix web run build`");
  if (!fs.existsSync(CHROMIUM)) throw new Error(`no Chromium at ${CHROMIUM} (set CHROMIUM_PATH)`);
  const server = createStaticServer(dist);
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "sarvik-web-test-"));
  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath: CHROMIUM,
      headless: true,
      userDataDir: profile,
      args: [
        "--no-sandbox",
        "--headless=new",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
      ],
    });
  } catch (failure) {
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    throw failure;
  }
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Serves a copy of web/dist/ without the files named, for pages whose engine cannot load.
export async function serveDistWithout(missing) {
  const dist = path.join(webDir, "dist");
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "sarvik-web-dist-"));
  fs.cpSync(dist, copy, { recursive: true });
  for (const name of missing) fs.rmSync(path.join(copy, name));
  const server = createStaticServer(copy);
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(copy, { recursive: true, force: true });
    },
  };
}

// A fresh page with the engine loaded. `errors` collects console errors and uncaught exceptions
// of the page and its worker.
export async function openPage(harness, url = harness.url) {
  const page = await harness.browser.newPage();
  const errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push("console: " + message.text());
  });
  page.on("pageerror", (error) => errors.push("pageerror: " + error.message));
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.phase && document.body.dataset.phase !== "loading", {
    timeout: LONG,
  });
  const facts = await page.evaluate(() => ({
    phase: document.body.dataset.phase,
    isolated: window.crossOriginIsolated,
    loadMs: Number(document.getElementById("load-time").dataset.ms),
  }));
  return { page, errors, ...facts };
}

export async function clickSquare(page, square) {
  await page.click(`#board rect.square[data-square="${square}"]`);
}

// Plays a move ({from, to, promotion?} as chess.js gives them) with the mouse: origin, target,
// and the piece in the promotion chooser when there is one.
export async function clickMove(page, move, color) {
  await clickSquare(page, move.from);
  await clickSquare(page, move.to);
  if (move.promotion) {
    const button = `#board .promotion-dialog-button[data-piece="${color}${move.promotion}"]`;
    await page.waitForSelector(button, { visible: true, timeout: LONG });
    await page.click(button);
  }
}

export async function typeInto(page, selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.press("Backspace");
  await page.type(selector, text);
}

// The pieces drawn on the board, as "square:piece" sorted, and the same for a FEN.
export async function boardPieces(page) {
  const pieces = await page.$$eval("#board g[data-piece][data-square]", (groups) =>
    groups.filter((group) => group.getAttribute("visibility") !== "hidden").map((group) => `${group.dataset.square}:${group.dataset.piece}`),
  );
  return pieces.sort().join(" ");
}

export function fenPieces(fen) {
  const pieces = [];
  for (const row of new Chess(fen).board()) {
    for (const piece of row) if (piece) pieces.push(`${piece.square}:${piece.color}${piece.type}`);
  }
  return pieces.sort().join(" ");
}

// Waits (generously) until the board draws the position of `fen`, then says whether it does.
export async function waitForBoard(page, fen) {
  const want = fenPieces(fen);
  const deadline = Date.now() + 20000;
  let shown = await boardPieces(page);
  while (shown !== want && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    shown = await boardPieces(page);
  }
  return { shown, want };
}

export function uciToMove(uci) {
  const move = { from: uci.slice(0, 2), to: uci.slice(2, 4) };
  if (uci.length === 5) move.promotion = uci[4];
  return move;
}

export async function engineStats(page) {
  return page.evaluate(() => JSON.parse(JSON.stringify(window.sarvikEngine.stats)));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// page.waitForFunction, and when it times out, what the page and its engine were doing: a wait
// that fails says why instead of only how long it waited.
export async function waitUntil(page, predicate, options, ...args) {
  try {
    return await page.waitForFunction(predicate, options, ...args);
  } catch (failure) {
    const state = await page
      .evaluate(() => ({
        phase: window.sarvikPage?.phase(),
        fen: window.sarvikPage?.fen(),
        busy: window.sarvikEngine?.busy,
        failed: window.sarvikEngine?.stats?.failed,
        searches: window.sarvikEngine?.stats?.searches.slice(-3),
        log: window.sarvikEngine?.log().slice(-12),
      }))
      .catch((error) => ({ unreadable: error.message }));
    failure.message += "\npage state: " + JSON.stringify(state, null, 1);
    throw failure;
  }
}
