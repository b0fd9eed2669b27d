// The page in a real headless Chromium, driven as a person drives it: mouse clicks on the
// board's squares and the promotion chooser, typing in the FEN field, the page's buttons. The
// test hooks (window.sarvikEngine, window.sarvikPage, window.sarvikStats) are read to check
// what happened, and used to talk UCI to the engine directly where a person could not.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import {
  Chess,
  LONG,
  START_FEN,
  clickMove,
  clickSquare,
  engineStats,
  openPage,
  serveDistWithout,
  sleep,
  startHarness,
  typeInto,
  uciToMove,
  waitUntil,
  waitForBoard,
} from "./harness.mjs";

// Where to save a picture of a game in progress, if anywhere.
const SCREENSHOT = process.env.SARVIK_WEB_SCREENSHOT ? path.resolve(process.env.SARVIK_WEB_SCREENSHOT) : null;

// The test's own moves, by a fixed rule: a mate if there is one; else the capture of the most
// valuable piece, else the first legal move in chess.js's order, passing over moves that let
// the engine mate at once (so that games last long enough to check many engine moves).
const VALUE = { p: 1, n: 3, b: 3, r: 5, q: 9 };
function chooseMove(chess) {
  const after = (move) => {
    const next = new Chess(chess.fen());
    next.move(move);
    return next;
  };
  const moves = chess.moves({ verbose: true });
  const mate = moves.find((move) => after(move).isCheckmate());
  if (mate) return mate;
  const captures = moves.filter((move) => move.captured).sort((a, b) => VALUE[b.captured] - VALUE[a.captured]);
  const ordered = [...captures, ...moves.filter((move) => !move.captured)];
  const safe = ordered.find((move) => !matesInOne(after(move)));
  return safe || ordered[0];
}

function matesInOne(chess) {
  for (const reply of chess.moves({ verbose: true })) {
    const next = new Chess(chess.fen());
    next.move(reply);
    if (next.isCheckmate()) return true;
  }
  return false;
}

async function pageState(page) {
  return page.evaluate(() => ({
    phase: window.sarvikPage.phase(),
    fen: window.sarvikPage.fen(),
    history: window.sarvikPage.history(),
  }));
}

function assertNoErrors(errors) {
  assert.deepEqual(errors, [], "the page logged errors");
}

// Every search the page started got exactly one bestmove, and nothing else came.
function assertSearchesAnswered(stats) {
  assert.equal(stats.failed, null);
  assert.equal(stats.unmatchedBestmoves, 0);
  assert.equal(stats.bestmoves, stats.gosSent, "one bestmove for each go");
  for (const search of stats.searches) assert.equal(search.bestmoveCount, 1, `search ${search.id} (${search.go})`);
}

describe("the web page with the engine", () => {
  let harness;
  const loadTimes = [];

  before(async () => {
    harness = await startHarness();
  });

  after(async () => {
    if (loadTimes.length > 0) console.log(`first readyok after ${loadTimes.join(", ")} ms (one page each)`);
    await harness?.close();
  });

  async function freshPage() {
    const opened = await openPage(harness);
    assert.equal(opened.isolated, false, "the page must work without cross-origin isolation");
    assert.ok(opened.loadMs > 0, "the page reports the engine's load time");
    loadTimes.push(opened.loadMs);
    return opened;
  }

  it("plays a game by clicks at the lowest level, takes back and promotes", { timeout: 600000 }, async () => {
    const { page, errors } = await freshPage();
    const uciElo = (await page.evaluate(() => window.sarvikEngine.log())).find((line) => line.startsWith("option name UCI_Elo "));
    assert.ok(uciElo, "the engine offers UCI_Elo");
    const lowest = Number(/ min (\d+)/.exec(uciElo)[1]);
    await page.select("#movetime", "200");
    await page.focus("#strength");
    await page.keyboard.press("Home");
    assert.equal(await page.$eval("#strength-label", (label) => label.textContent), `Elo ${lowest}`);

    let fen = START_FEN;
    let plies = 0;
    let engineMoves = 0;
    let shot = false;
    for (let turn = 0; turn < 40; ++turn) {
      const chess = new Chess(fen);
      const move = chooseMove(chess);
      await clickMove(page, move, chess.turn());
      chess.move(move);
      const afterOwn = chess.fen();
      plies += 1;
      await waitUntil(page, 
        (count) => window.sarvikPage.history().length >= count && ["user", "over"].includes(window.sarvikPage.phase()),
        { timeout: LONG },
        plies,
      );
      const state = await pageState(page);
      assert.equal(state.history[plies - 1], move.lan, "the page took the clicked move");
      if (state.history.length === plies) {
        // The test's move ended the game; the engine must not be asked to move.
        assert.equal(state.phase, "over");
        assert.ok(chess.isGameOver());
        break;
      }
      assert.equal(state.history.length, plies + 1);
      const stats = await engineStats(page);
      const search = stats.searches[stats.searches.length - 1];
      assert.equal(search.kind, "play");
      assert.equal(search.fen, afterOwn, "the engine searched the position after the test's move");
      assert.equal(search.bestmove, state.history[plies], "the page played the engine's bestmove");
      const check = new Chess(afterOwn);
      check.move(uciToMove(search.bestmove)); // throws if the engine's move is not legal
      assert.equal(state.fen, check.fen());
      const { shown, want } = await waitForBoard(page, state.fen);
      assert.equal(shown, want, "the board shows the position after the engine's move");
      plies += 1;
      engineMoves += 1;
      fen = state.fen;
      if (!shot && (engineMoves === 12 || state.phase === "over") && SCREENSHOT) {
        await waitUntil(page, () => document.querySelectorAll("#lines .line").length > 0, { timeout: LONG });
        fs.mkdirSync(path.dirname(SCREENSHOT), { recursive: true });
        await page.screenshot({ path: SCREENSHOT });
        shot = true;
      }
      if (state.phase === "over") break;
    }
    assert.ok(plies >= 2, "at least one move each");
    console.log(`game: ${plies} plies by clicks, ${engineMoves} engine moves checked, final ${fen}`);

    let stats = await engineStats(page);
    assertSearchesAnswered(stats);
    assert.equal(stats.searches.filter((search) => search.kind === "play").length, engineMoves, "one search per engine move");
    const over = new Chess(fen).isGameOver() || (await pageState(page)).phase === "over";
    if (over) {
      // No search may start after the end: wait a moment for one that should not come.
      await sleep(1500);
      assert.equal((await engineStats(page)).gosSent, stats.gosSent);
    }

    // Take back: to before the test's last move, which is two plies when the engine answered it.
    const before = await pageState(page);
    const lastOwn = before.history.length % 2 === 1 ? before.history.length - 1 : before.history.length - 2;
    const replay = new Chess();
    for (const uci of before.history.slice(0, lastOwn)) replay.move(uciToMove(uci));
    await page.click("#take-back");
    await waitUntil(page, (count) => window.sarvikPage.history().length === count, { timeout: LONG }, lastOwn);
    const back = await pageState(page);
    assert.equal(before.history.length - back.history.length, before.history.length % 2 === 0 ? 2 : 1);
    assert.equal(back.fen, replay.fen());
    assert.equal(back.phase, "user");
    const board = await waitForBoard(page, back.fen);
    assert.equal(board.shown, board.want, "the board shows the position taken back to");
    stats = await engineStats(page);
    assertSearchesAnswered(stats);

    // Promotion through the chooser, to a knight.
    const promotionFen = "8/P6k/8/8/8/8/8/K7 w - - 0 1";
    await typeInto(page, "#fen", promotionFen);
    await page.click("#fen-load");
    await waitUntil(page, (want) => window.sarvikPage.fen() === want, { timeout: LONG }, promotionFen);
    await clickSquare(page, "a7");
    await clickSquare(page, "a8");
    await page.waitForSelector('#board .promotion-dialog-button[data-piece="wn"]', { visible: true, timeout: LONG });
    assert.equal(await page.$$eval("#board .promotion-dialog-button", (buttons) => buttons.length), 4);
    await page.click('#board .promotion-dialog-button[data-piece="wn"]');
    await waitUntil(page, () => window.sarvikPage.history().length === 1, { timeout: LONG });
    const promoted = await pageState(page);
    assert.deepEqual(promoted.history, ["a7a8n"]);
    const afterPromotion = "N7/7k/8/8/8/8/8/K7 b - - 0 1";
    const promotedBoard = await waitForBoard(page, afterPromotion);
    assert.equal(promotedBoard.shown, promotedBoard.want, "a white knight on a8");
    // A knight and a king against a king cannot mate: the game is drawn and the engine is
    // not asked to move.
    await waitUntil(page, () => window.sarvikPage.phase() === "over", { timeout: LONG });
    assert.match(await page.$eval("#game-state", (text) => text.textContent), /neither side can mate/);
    const gosAtEnd = (await engineStats(page)).gosSent;
    await sleep(1500);
    const endStats = await engineStats(page);
    assert.equal(endStats.gosSent, gosAtEnd, "no search after the end");
    assert.ok(!endStats.searches.some((search) => search.fen === afterPromotion), "the drawn position was never searched");
    assert.match(await page.$eval("#pgn", (text) => text.value), /1\. a8=N 1\/2-1\/2/);
    assertSearchesAnswered(await engineStats(page));
    assertNoErrors(errors);
    await page.close();
  });

  it("analyses a set position with two lines, answers isready while searching, stops once", { timeout: 300000 }, async () => {
    const { page, errors } = await freshPage();
    // Nothing a person may click moves while the lines come and go.
    const fenButtonAt = () => page.$eval("#fen-load", (button) => JSON.stringify(button.getBoundingClientRect()));
    const before = await fenButtonAt();
    await page.select("#multipv", "2");
    await page.select("#mode", "analysis");
    await waitUntil(page, () => document.querySelectorAll("#lines .line").length >= 2, { timeout: LONG });
    assert.equal(await fenButtonAt(), before, "the Load FEN button stays where it was");
    // Black to move (1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4): the page turns the engine's scores
    // round to White's side and writes the lines from Black's fourth move.
    const fen = "r1bqkbnr/1ppp1ppp/p1n5/4p3/B3P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 1 4";
    await typeInto(page, "#fen", fen);
    await page.click("#fen-load");
    await waitUntil(page, 
      (want) => {
        const searches = window.sarvikEngine.stats.searches;
        return (
          window.sarvikPage.fen() === want &&
          searches[searches.length - 1].fen === want &&
          document.querySelectorAll("#lines .line").length >= 2
        );
      },
      { timeout: LONG },
      fen,
    );
    const lines = await page.$$eval("#lines .line", (items) =>
      items.map((item) => [item.querySelector(".line-score").textContent, item.querySelector(".line-moves").textContent]),
    );
    assert.equal(lines.length, 2);
    for (const [score, moves] of lines) {
      assert.match(score, /^([+-]?\d+\.\d\d|-?M\d+)$/);
      assert.match(moves, /^4\.\.\. [KQRBN]?[a-h]?x?[a-h][1-8]/, "a line in SAN from Black's move 4");
    }
    assert.notEqual(lines[0][1].split(" ")[1], lines[1][1].split(" ")[1], "two lines, two first moves");
    const offersWdl = (await page.evaluate(() => window.sarvikEngine.log())).some((line) => line.startsWith("option name UCI_ShowWDL "));
    const wdlAbsent = await page.$eval("#wdl", (bar) => bar.classList.contains("wdl-absent"));
    assert.equal(wdlAbsent, !offersWdl, "the win/draw/loss bar is filled exactly when the engine reports wdl");

    // "isready" during "go infinite": readyok comes and the search goes on.
    let stats = await engineStats(page);
    const bestmovesBefore = stats.bestmoves;
    const answered = await page.evaluate(
      () => Promise.race([window.sarvikEngine.ping().then(() => true), new Promise((resolve) => setTimeout(() => resolve(false), 30000))]),
    );
    assert.equal(answered, true, "readyok during the search");
    stats = await engineStats(page);
    assert.equal(stats.bestmoves, bestmovesBefore, "isready does not end the search");
    assert.equal(await page.evaluate(() => window.sarvikEngine.busy), true);

    await page.click("#stop");
    await waitUntil(page, () => !window.sarvikEngine.busy, { timeout: LONG });
    const linesAtStop = await page.evaluate(() => window.sarvikPage.lines());
    const updatesAtStop = await page.evaluate(() => window.sarvikStats.page.linesUpdates);
    await sleep(1500);
    stats = await engineStats(page);
    assert.equal(stats.bestmoves, bestmovesBefore + 1, "Stop gives exactly one bestmove");
    assert.deepEqual(await page.evaluate(() => window.sarvikPage.lines()), linesAtStop, "the lines stop updating");
    assert.equal(await page.evaluate(() => window.sarvikStats.page.linesUpdates), updatesAtStop);
    assert.equal(linesAtStop.length, 2);
    // The engine's memory after a search with the default Hash: a phone's tab must hold it.
    const [worker] = page.workers();
    const heapBytes = await worker.evaluate(() => self.Module.HEAP8.length);
    console.log(`engine memory after a search with the default Hash: ${(heapBytes / 2 ** 20).toFixed(1)} MB`);
    assert.ok(heapBytes <= 64 * 2 ** 20, `${heapBytes} bytes`);
    // The score shown is the engine's last word on the best line, from White's side.
    const log = await page.evaluate(() => window.sarvikEngine.log());
    // The analysis's own lines: after the bestmove of the search before it, up to its own.
    const ends = log.flatMap((line, index) => (line.startsWith("bestmove ") ? [index] : []));
    assert.ok(ends.length >= 2);
    const searchLines = log.slice(ends[ends.length - 2] + 1, ends[ends.length - 1]);
    const best = searchLines
      .filter((line) => /^info .*score (cp|mate) -?\d+.* pv /.test(line) && !/ multipv [2-9]/.test(line))
      .pop();
    assert.ok(best, "the engine sent a best line");
    const [, kind, value] = /score (cp|mate) (-?\d+)/.exec(best);
    const expected = kind === "mate" ? (-value > 0 ? "M" : "-M") + Math.abs(value) : (() => {
      const text = (-value / 100).toFixed(2);
      return -value > 0 ? "+" + text : text === "-0.00" ? "0.00" : text;
    })();
    assert.equal(await page.$eval("#score", (score) => score.textContent), expected);
    if (offersWdl) {
      // Black's chances as the engine gave them are White's turned round.
      const [, win, draw, loss] = /wdl (\d+) (\d+) (\d+)/.exec(best).map(Number);
      const percent = (perMille) => (perMille / 10).toFixed(1) + "%";
      assert.equal(
        await page.$eval("#wdl-text", (text) => text.textContent),
        `White wins ${percent(loss)} · draw ${percent(draw)} · Black wins ${percent(win)}`,
      );
    }
    assertSearchesAnswered(stats);
    assertNoErrors(errors);
    await page.close();
  });

  it("keeps one bestmove per search under fast clicks and queued go commands", { timeout: 300000 }, async () => {
    const { page, errors } = await freshPage();
    await page.select("#mode", "analysis");
    await waitUntil(page, () => document.querySelectorAll("#lines .line").length > 0, { timeout: LONG });
    const moves = ["e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "d2d3", "f8c5", "e1g1", "d7d6"];
    for (const [index, uci] of moves.entries()) {
      // Each move waits only for the board to have drawn the one before (a frame or two), never
      // for the engine, whose searches are started and stopped underneath.
      await waitUntil(page, 
        (count) => window.sarvikPage.history().length === count && window.sarvikPage.boardIdle(),
        { timeout: LONG, polling: "mutation" },
        index,
      );
      await clickSquare(page, uci.slice(0, 2));
      await clickSquare(page, uci.slice(2, 4));
    }
    await waitUntil(page, (count) => window.sarvikPage.history().length === count, { timeout: LONG }, moves.length);
    assert.deepEqual((await pageState(page)).history, moves);
    const final = new Chess();
    for (const uci of moves) final.move(uciToMove(uci));
    await waitUntil(page, 
      (want) => {
        const searches = window.sarvikEngine.stats.searches;
        return window.sarvikEngine.busy && searches[searches.length - 1].fen === want;
      },
      { timeout: LONG },
      final.fen(),
    );
    await page.click("#stop");
    await waitUntil(page, () => !window.sarvikEngine.busy, { timeout: LONG });
    let stats = await engineStats(page);
    assertSearchesAnswered(stats);
    assert.ok(stats.searches.length <= moves.length + 1, "no more searches than positions");
    assert.equal(stats.searches[stats.searches.length - 1].discarded, false);
    assert.ok(stats.searches.slice(0, -1).every((search) => search.discarded), "every earlier analysis was dropped");
    const { shown, want } = await waitForBoard(page, final.fen());
    assert.equal(shown, want, "the board shows all ten moves (castled king and rook included)");

    // Five searches posted back to back: the engine queues them and answers each once.
    const endgame = "8/8/4k3/8/8/4K3/4P3/8 w - - 0 1";
    const linesBefore = stats.linesReceived;
    const bestmovesBefore = stats.bestmoves;
    await page.evaluate((position) => {
      window.sarvikEngine.post("position fen " + position);
      for (let i = 0; i < 5; ++i) window.sarvikEngine.post("go depth 19");
    }, endgame);
    await waitUntil(page, (count) => window.sarvikEngine.stats.bestmoves === count && !window.sarvikEngine.busy, { timeout: 240000 }, bestmovesBefore + 5);
    await sleep(1000);
    stats = await engineStats(page);
    assert.equal(stats.bestmoves, bestmovesBefore + 5);
    assertSearchesAnswered(stats);
    const log = await page.evaluate(() => window.sarvikEngine.log());
    const added = stats.linesReceived - linesBefore;
    assert.ok(added <= log.length, "the page kept every line of the five searches");
    const recent = log.slice(log.length - added);
    const bestmoves = recent.filter((line) => line.startsWith("bestmove "));
    assert.equal(bestmoves.length, 5);
    for (const line of bestmoves) new Chess(endgame).move(uciToMove(line.split(" ")[1]));
    // Each search went to its depth before answering.
    let depthReached = 0;
    for (const line of recent) {
      if (/^info depth 19 .* pv /.test(line)) depthReached += 1;
    }
    assert.ok(depthReached >= 5, "every queued search reached depth 19");
    assertNoErrors(errors);
    await page.close();
  });

  it("turns down a FEN that is not a position and keeps playing", { timeout: 300000 }, async () => {
    const { page, errors } = await freshPage();
    for (const [bad, why] of [
      ["8/8/8/8/8/8/8/8 w - - 0 1", /king/i],
      ["this is not a position", /FEN/],
      ["k6R/8/8/8/8/8/8/K7 w - - 0 1", /check/i],
    ]) {
      await typeInto(page, "#fen", bad);
      await page.click("#fen-load");
      await page.waitForSelector("#message:not([hidden])", { visible: true, timeout: LONG });
      assert.match(await page.$eval("#message", (box) => box.textContent), why);
      assert.equal(await page.evaluate(() => window.sarvikPage.fen()), START_FEN, "the position is kept");
    }
    await clickSquare(page, "e2");
    await clickSquare(page, "e4");
    await waitUntil(page, () => window.sarvikPage.history().length === 2 && window.sarvikPage.phase() === "user", { timeout: LONG });
    const state = await pageState(page);
    assert.equal(state.history[0], "e2e4");
    const afterE4 = new Chess();
    afterE4.move("e4");
    const reply = new Chess(afterE4.fen());
    reply.move(uciToMove(state.history[1]));
    assert.equal(state.fen, reply.fen());

    // The engine itself refuses the same FEN with an info string and keeps its last position,
    // which the page set to the one after 1. e4.
    const bestmovesBefore = (await engineStats(page)).bestmoves;
    await page.evaluate(() => {
      window.sarvikEngine.post("position fen 8/8/8/8/8/8/8/8 w - - 0 1");
      window.sarvikEngine.post("go depth 1");
    });
    await waitUntil(page, (count) => window.sarvikEngine.stats.bestmoves === count, { timeout: LONG }, bestmovesBefore + 1);
    const stats = await engineStats(page);
    assert.ok(stats.infoStrings.some((text) => /invalid fen/i.test(text)), "the engine says the FEN is invalid");
    const lastBestmove = (await page.evaluate(() => window.sarvikEngine.log())).filter((line) => line.startsWith("bestmove ")).pop();
    new Chess(afterE4.fen()).move(uciToMove(lastBestmove.split(" ")[1]));
    assertSearchesAnswered(stats);

    // Take back while the engine thinks: its search is stopped and what it finds is not played.
    await page.select("#movetime", "10000");
    const own = new Chess(state.fen).moves({ verbose: true })[0];
    await clickMove(page, own, "w");
    await waitUntil(page, () => window.sarvikPage.phase() === "engine" && window.sarvikEngine.busy, { timeout: LONG });
    await page.click("#take-back");
    await waitUntil(page, () => !window.sarvikEngine.busy, { timeout: LONG });
    await sleep(500);
    const taken = await pageState(page);
    assert.deepEqual(taken.history, state.history, "back to before the move, and the engine's answer was dropped");
    assert.equal(taken.phase, "user");
    const last = (await engineStats(page)).searches.at(-1);
    assert.equal(last.discarded, true);
    assert.equal(last.bestmoveCount, 1);
    assertSearchesAnswered(await engineStats(page));
    assertNoErrors(errors);
    await page.close();
  });

  it("says so when the engine cannot load, and the board still works", { timeout: 120000 }, async () => {
    const broken = await serveDistWithout(["sarvik.wasm"]);
    try {
      const { page, errors, phase } = await openPage(harness, broken.url);
      assert.equal(phase, "failed");
      const banner = await page.$eval("#banner", (box) => ({ hidden: box.hidden, text: box.textContent }));
      assert.equal(banner.hidden, false);
      assert.match(banner.text, /engine stopped working/);
      assert.ok(errors.some((text) => text.includes("Sarvik:")), "the failure is logged");
      await page.select("#mode", "analysis");
      await clickSquare(page, "d2");
      await clickSquare(page, "d4");
      await waitUntil(page, () => window.sarvikPage.history().length === 1, { timeout: LONG });
      assert.deepEqual((await pageState(page)).history, ["d2d4"]);
      await page.close();
    } finally {
      await broken.close();
    }
  });
});
