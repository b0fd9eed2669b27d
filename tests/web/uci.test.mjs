// The page's reading of UCI output and of FENs, without a browser.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { describe, it } from "node:test";

const require = createRequire(new URL("../../web/package.json", import.meta.url));
const { Chess } = require("chess.js");
const uci = await import("../../web/src/uci.js");
const { checkFen } = await import("../../web/src/position.js");

describe("UCI output", () => {
  it("reads info lines with and without multipv and wdl", () => {
    const full = uci.parseInfo(
      "info depth 12 seldepth 18 multipv 2 score cp -35 wdl 120 410 470 nodes 123456 nps 1200000 hashfull 12 tbhits 0 time 103 pv e2e4 e7e5 g1f3",
    );
    assert.deepEqual(full, {
      depth: 12, seldepth: 18, multipv: 2, score: { cp: -35 }, wdl: [120, 410, 470],
      nodes: 123456, nps: 1200000, hashfull: 12, tbhits: 0, time: 103, pv: ["e2e4", "e7e5", "g1f3"],
    });
    const plain = uci.parseInfo("info depth 3 seldepth 6 score mate -2 nodes 608 nps 25130 hashfull 0 tbhits 0 time 24 pv e2e3");
    assert.equal(plain.multipv, undefined);
    assert.equal(plain.wdl, undefined);
    assert.deepEqual(plain.score, { mate: -2 });
    assert.deepEqual(uci.parseInfo("info depth 9"), { depth: 9 });
    assert.deepEqual(uci.parseInfo("info depth 5 seldepth 7 score cp 20 lowerbound nodes 9 pv d2d4").score, { cp: 20, bound: "lowerbound" });
    assert.equal(uci.parseInfo("info string invalid FEN: each side needs exactly one king").string, "invalid FEN: each side needs exactly one king");
    assert.deepEqual(uci.parseBestmove("bestmove e7e8q ponder a2a1"), { move: "e7e8q", ponder: "a2a1" });
    assert.deepEqual(uci.parseBestmove("bestmove e1g1"), { move: "e1g1", ponder: undefined });
  });

  it("reads option lines, names with spaces included", () => {
    assert.deepEqual(uci.parseOption("option name UCI_Elo type spin default 1350 min 1350 max 2100"), {
      name: "UCI_Elo", type: "spin", default: "1350", vars: [], min: 1350, max: 2100,
    });
    assert.equal(uci.parseOption("option name Book File type string default book.bin").name, "Book File");
  });

  it("shows scores and chances from White's side", () => {
    assert.equal(uci.formatScore(uci.scoreForWhite({ cp: 35 }, "b")), "-0.35");
    assert.equal(uci.formatScore(uci.scoreForWhite({ cp: 35 }, "w")), "+0.35");
    assert.equal(uci.formatScore(uci.scoreForWhite({ cp: 0 }, "b")), "0.00");
    assert.equal(uci.formatScore(uci.scoreForWhite({ mate: 3 }, "w")), "M3");
    assert.equal(uci.formatScore(uci.scoreForWhite({ mate: 3 }, "b")), "-M3");
    assert.equal(uci.formatScore(uci.scoreForWhite({ mate: -2 }, "b")), "M2");
    assert.deepEqual(uci.wdlForWhite([700, 250, 50], "b"), [50, 250, 700]);
    assert.deepEqual(uci.wdlForWhite([700, 250, 50], "w"), [700, 250, 50]);
    assert.equal(uci.whiteBarShare(uci.scoreForWhite({ mate: 1 }, "b")), 0);
    assert.ok(uci.whiteBarShare({ cp: 100 }) > 0.5 && uci.whiteBarShare({ cp: 100 }) < 1);
  });

  it("writes a pv in SAN from the searched position and stops at an illegal move", () => {
    const black = "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2";
    assert.equal(uci.pvToSan(Chess, black, ["d8h4"]).text, "2... Qh4#");
    const start = new Chess().fen();
    const line = uci.pvToSan(Chess, start, ["e2e4", "e7e5", "g1f3", "b8c6", "e1g1"]);
    assert.equal(line.text, "1. e4 e5 2. Nf3 Nc6");
    assert.equal(line.illegalAt, 4);
    assert.equal(uci.pvToSan(Chess, "8/P6k/8/8/8/8/8/K7 w - - 0 1", ["a7a8n"]).text, "1. a8=N");
  });
});

describe("FEN checks", () => {
  it("takes positions and turns down what cannot be one", () => {
    assert.equal(checkFen("8/P6k/8/8/8/8/8/K7 w - - 0 1").ok, true);
    assert.equal(checkFen("  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR   w KQkq - 0 1 ").ok, true);
    for (const [fen, why] of [
      ["8/8/8/8/8/8/8/8 w - - 0 1", /king/],
      ["garbage", /FEN/],
      ["", /empty/],
      ["k6R/8/8/8/8/8/8/K7 w - - 0 1", /not to move is in check/],
      ["4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1", /castling "K"/],
      ["qqqqkqqq/qqqqqqqq/qqqqqqqq/8/8/8/8/4K3 w - - 0 1", /more than 16/],
      ["P6k/8/8/8/8/8/8/K7 w - - 0 1", /pawns/],
    ]) {
      const result = checkFen(fen);
      assert.equal(result.ok, false, fen);
      assert.match(result.error, why, fen);
    }
  });
});
