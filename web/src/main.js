// The page: a game (chess.js) shown on a board (cm-chessboard), played against or analysed by
// the engine (engine.js). chess.js owns the rules; the board only shows the game and reports
// the squares a person picks.
import { Chess } from "chess.js";
import { Chessboard, COLOR, INPUT_EVENT_TYPE } from "cm-chessboard/src/Chessboard.js";
import { Markers, MARKER_TYPE } from "cm-chessboard/src/extensions/markers/Markers.js";
import {
  PromotionDialog,
  PROMOTION_DIALOG_RESULT_TYPE,
} from "cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js";
import { EngineClient } from "./engine.js";
import { checkFen } from "./position.js";
import {
  formatNodesPerSecond,
  formatScore,
  pvToSan,
  scoreForWhite,
  uciToMove,
  wdlForWhite,
  whiteBarShare,
} from "./uci.js";

const START_FEN = new Chess().fen();
const LAST_MOVE = { class: "marker-last-move", slice: "markerSquare" };
const CHECK = { class: "marker-check", slice: "markerCircleFilled" };
// Redrawing the output for every info line would cost more than the engine's early depths take.
const RENDER_INTERVAL_MS = 100;
// Moves of a line shown; the rest would not fit on one line anyway.
const PV_PLIES_SHOWN = 14;
// A slow start is worth a word before it is worth a failure.
const SLOW_LOAD_MS = 20000;

const $ = (id) => document.getElementById(id);

const page = {
  game: new Chess(),
  startFen: START_FEN,
  user: "w",
  mode: "play",
  analysing: false,
  promoting: false,
  engine: null,
  shownSearch: null,
  lines: [],
  facts: {},
  renderTimer: null,
  linesUpdates: 0,
  illegalBestmoves: 0,
  pageErrors: [],
  boardDrawing: 0,
};

window.sarvikStats = { page: { pageErrors: page.pageErrors, illegalBestmoves: 0, linesUpdates: 0 } };
window.addEventListener("error", (event) => page.pageErrors.push(String(event.message)));
window.addEventListener("unhandledrejection", (event) => page.pageErrors.push(String(event.reason)));

// ---- The board ----

const board = new Chessboard($("board"), {
  position: START_FEN,
  assetsUrl: "./assets/",
  style: { pieces: { file: "pieces/standard.svg" }, animationDuration: 200 },
  extensions: [{ class: Markers, props: { autoMarkers: MARKER_TYPE.frame } }, { class: PromotionDialog }],
});

board.enableMoveInput(onBoardInput);

function onBoardInput(event) {
  switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted: {
      if (!userMayMove()) return false;
      const piece = page.game.get(event.squareFrom);
      if (!piece || piece.color !== page.game.turn()) return false;
      const moves = page.game.moves({ square: event.squareFrom, verbose: true });
      if (moves.length === 0) return false;
      board.addLegalMovesMarkers(moves);
      return true;
    }
    case INPUT_EVENT_TYPE.validateMoveInput:
      board.removeLegalMovesMarkers();
      // The board takes no clicks while it animates a clicked move, and a fast hand's next
      // click would be lost: a person's own move needs no animation anyway.
      event.animate = false;
      return tryUserMove(event.squareFrom, event.squareTo);
    case INPUT_EVENT_TYPE.moveInputCanceled:
    case INPUT_EVENT_TYPE.moveInputFinished:
      board.removeLegalMovesMarkers();
      return undefined;
    default:
      return undefined;
  }
}

function userMayMove() {
  if (page.promoting || page.game.isGameOver()) return false;
  if (page.mode === "analysis") return true;
  const engine = page.engine;
  if (!engine || engine.state === "failed") return false;
  return page.game.turn() === page.user;
}

// Called by the board before it moves the piece: true lets it show the move. The game itself
// changes here, and the board is brought in line once it has finished its own move (a castling
// rook or a pawn taken en passant is not moved by the board).
function tryUserMove(from, to) {
  const moves = page.game.moves({ square: from, verbose: true }).filter((move) => move.to === to);
  if (moves.length === 0) return false;
  if (moves[0].promotion) {
    page.promoting = true;
    updateControls();
    board.showPromotionDialog(to, page.game.turn(), (result) => {
      page.promoting = false;
      if (result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
        playUserMove({ from, to, promotion: result.piece.charAt(1) });
      } else {
        board.setPosition(page.game.fen(), true);
        updateControls();
      }
    });
    return true;
  }
  playUserMove({ from, to });
  return true;
}

function playUserMove(move) {
  try {
    page.game.move(move);
  } catch (failure) {
    showMessage("That move is not legal here.", "error");
    board.setPosition(page.game.fen(), false);
    return;
  }
  clearMessage();
  // After the board's own move has been queued, which happens right after this returns.
  queueMicrotask(() => positionChanged({ animate: false }));
}

function positionChanged({ animate }) {
  // The board takes a new move only once it has drawn the last one (a frame or two, or the
  // engine's move's animation): until then a click on it is not taken.
  page.boardDrawing += 1;
  board.setPosition(page.game.fen(), animate).finally(() => {
    page.boardDrawing -= 1;
  });
  drawMarkers();
  showGame();
  askEngine();
  updateControls();
}

function drawMarkers() {
  board.removeMarkers(LAST_MOVE);
  board.removeMarkers(CHECK);
  const history = page.game.history({ verbose: true });
  const last = history[history.length - 1];
  if (last) {
    board.addMarker(LAST_MOVE, last.from);
    board.addMarker(LAST_MOVE, last.to);
  }
  if (page.game.inCheck()) {
    const [king] = page.game.findPiece({ type: "k", color: page.game.turn() });
    if (king) board.addMarker(CHECK, king);
  }
}

// ---- The game ----

function resultOf(game) {
  if (game.isCheckmate()) return game.turn() === "w" ? "0-1" : "1-0";
  if (game.isDraw()) return "1/2-1/2";
  return "*";
}

function endText(game) {
  if (game.isCheckmate()) return `Checkmate: ${game.turn() === "w" ? "Black" : "White"} wins (${resultOf(game)}).`;
  if (game.isStalemate()) return "Draw by stalemate (1/2-1/2).";
  if (game.isInsufficientMaterial()) return "Draw: neither side can mate (1/2-1/2).";
  if (game.isThreefoldRepetition()) return "Draw by threefold repetition (1/2-1/2).";
  if (game.isDrawByFiftyMoves()) return "Draw by the fifty-move rule (1/2-1/2).";
  return "";
}

function showGame() {
  const game = page.game;
  const fenField = $("fen");
  if (document.activeElement !== fenField) fenField.value = game.fen();
  let state;
  if (game.isGameOver()) state = endText(game);
  else {
    state = (game.turn() === "w" ? "White" : "Black") + " to move" + (game.inCheck() ? ", in check." : ".");
    if (page.mode === "play") state += game.turn() === page.user ? " Your move." : " The engine is thinking…";
  }
  $("game-state").textContent = state;
  const engineName = page.engine?.name || "Sarvik";
  const level = strengthLevel();
  const engineLabel = level === null ? engineName : `${engineName} (Elo ${level})`;
  game.setHeader("Event", page.mode === "play" ? "Game against the engine" : "Analysis");
  game.setHeader("Site", "Sarvik web page");
  game.setHeader("Date", new Date().toISOString().slice(0, 10).replaceAll("-", "."));
  game.setHeader("White", page.mode !== "play" ? "?" : page.user === "w" ? "You" : engineLabel);
  game.setHeader("Black", page.mode !== "play" ? "?" : page.user === "b" ? "You" : engineLabel);
  game.setHeader("Result", resultOf(game));
  const pgn = game.pgn();
  $("pgn").value = pgn;
  $("moves").textContent = pgn.split(/\n\n/).slice(1).join("\n").trim() || "No moves yet.";
}

function newGame() {
  page.engine?.cancel();
  page.engine?.send("ucinewgame");
  page.game = new Chess();
  page.startFen = START_FEN;
  clearMessage();
  board.setOrientation(page.user === "w" ? COLOR.white : COLOR.black);
  orientEvalBar();
  positionChanged({ animate: true });
}

function takeBack() {
  if (page.promoting) return;
  const game = page.game;
  const history = game.history({ verbose: true });
  let plies;
  if (page.mode === "analysis") plies = history.length > 0 ? 1 : 0;
  else {
    // Back to before the person's own last move: that undoes the engine's reply too, or the
    // search for it if the engine is still thinking.
    let index = history.length - 1;
    while (index >= 0 && history[index].color !== page.user) --index;
    plies = index < 0 ? 0 : history.length - index;
  }
  if (plies === 0) return;
  page.engine?.cancel();
  for (let i = 0; i < plies; ++i) game.undo();
  clearMessage();
  positionChanged({ animate: true });
}

function loadFen() {
  const checked = checkFen($("fen").value);
  if (!checked.ok) {
    showMessage(checked.error, "error");
    return;
  }
  startFrom(checked.chess, checked.chess.fen());
}

function loadPgn() {
  const chess = new Chess();
  try {
    chess.loadPgn($("pgn").value);
  } catch (failure) {
    showMessage("The PGN could not be read: " + failure.message, "error");
    return;
  }
  const headerFen = chess.getHeaders().FEN;
  if (headerFen) {
    const checked = checkFen(headerFen);
    if (!checked.ok) {
      showMessage("The PGN's starting position: " + checked.error, "error");
      return;
    }
  }
  startFrom(chess, headerFen || START_FEN);
}

function startFrom(chess, startFen) {
  page.engine?.cancel();
  page.engine?.send("ucinewgame");
  page.game = chess;
  page.startFen = startFen;
  clearMessage();
  $("fen").blur();
  positionChanged({ animate: false });
}

// ---- The engine ----

function strengthLevel() {
  const slider = $("strength");
  if (slider.disabled) return null;
  const value = Number(slider.value);
  return value >= Number(slider.max) ? null : value;
}

function searchOptions(kind) {
  const multipv = kind === "analysis" ? Number($("multipv").value) : 1;
  const level = kind === "play" ? strengthLevel() : null;
  const options = { MultiPV: multipv, UCI_LimitStrength: level === null ? "false" : "true" };
  if (level !== null) options.UCI_Elo = level;
  return options;
}

function positionKey() {
  return page.game.history().length + " " + page.game.fen();
}

function askEngine() {
  const engine = page.engine;
  if (!engine || engine.state === "failed") return;
  const game = page.game;
  const wanted = game.isGameOver()
    ? null
    : page.mode === "analysis"
      ? page.analysing
        ? "analysis"
        : null
      : game.turn() !== page.user
        ? "play"
        : null;
  if (!wanted) {
    engine.cancel();
    return;
  }
  const history = game.history({ verbose: true });
  const search = engine.search({
    kind: wanted,
    fen: game.fen(),
    key: positionKey(),
    startFen: page.startFen === START_FEN ? null : page.startFen,
    moves: history.map((move) => move.lan),
    go: wanted === "play" ? `movetime ${Number($("movetime").value)}` : "infinite",
    options: searchOptions(wanted),
  });
  // The lines on show are of the position searched before: gone as soon as a new one is asked
  // for, not only once the engine has finished the old search.
  if (search) showSearch(search);
}

function showSearch(search) {
  page.shownSearch = search;
  page.lines = [];
  page.facts = {};
  clearTimeout(page.renderTimer);
  page.renderTimer = null;
  renderOutput();
}

function onSearchStart(search) {
  if (search !== page.shownSearch) showSearch(search);
  updateControls();
}

function onInfo(info, search) {
  if (search !== page.shownSearch) return;
  if (info.depth !== undefined) page.facts.depth = info.depth;
  if (info.seldepth !== undefined) page.facts.seldepth = info.seldepth;
  if (info.nps !== undefined) page.facts.nps = info.nps;
  if (info.nodes !== undefined) page.facts.nodes = info.nodes;
  if (info.score && info.pv && info.pv.length > 0) {
    // A line without "multipv" is the best one, whatever MultiPV is.
    const index = (info.multipv || 1) - 1;
    if (index < Number(search.options.MultiPV || 1)) {
      page.lines[index] = { depth: info.depth, score: info.score, wdl: info.wdl, pv: info.pv };
      page.linesUpdates += 1;
    }
  }
  scheduleRender();
}

function onBestmove(bestmove, search) {
  // What the search found last is on show when it ends, not a throttle's delay later.
  clearTimeout(page.renderTimer);
  page.renderTimer = null;
  renderOutput();
  if (search.kind === "play") {
    if (search.key !== positionKey()) return;
    const move = uciToMove(bestmove.move);
    let played = null;
    if (move) {
      try {
        played = page.game.move(move);
      } catch {
        played = null;
      }
    }
    if (!played) {
      page.illegalBestmoves += 1;
      window.sarvikStats.page.illegalBestmoves = page.illegalBestmoves;
      console.error(`Sarvik: the engine answered "bestmove ${bestmove.move}" in ${search.fen}`);
      showMessage(`The engine answered with a move that is not legal here (${bestmove.move}).`, "error");
      updateControls();
      return;
    }
    positionChanged({ animate: true });
  } else {
    // Analysis ends only when it is stopped; what it found stays on show.
    page.analysing = false;
    scheduleRender();
    updateControls();
  }
}

function onReady(engine) {
  const loadSeconds = (engine.stats.readyMs / 1000).toFixed(2);
  const loadTime = $("load-time");
  loadTime.dataset.ms = String(Math.round(engine.stats.readyMs));
  loadTime.textContent = `ready in ${loadSeconds} s`;
  $("engine-name").textContent = engine.name || "Sarvik";
  const elo = engine.options.get("UCI_Elo");
  const slider = $("strength");
  if (elo && Number.isFinite(elo.min) && Number.isFinite(elo.max) && elo.max > elo.min) {
    slider.min = String(elo.min);
    slider.max = String(elo.max);
    slider.step = (elo.max - elo.min) % 50 === 0 ? "50" : "1";
    slider.value = String(elo.max);
    slider.disabled = false;
  } else {
    slider.disabled = true;
  }
  showStrength();
  setStatus(`${engine.name || "The engine"} is ready (loaded in ${loadSeconds} s).`);
  updateControls();
}

function onFailed(text) {
  showBanner(`The engine stopped working: ${text}. The board still works; reload the page to start the engine again.`);
  setStatus("The engine is not running.");
  page.analysing = false;
  updateControls();
  showGame();
}

function showStrength() {
  const level = strengthLevel();
  const slider = $("strength");
  $("strength-label").textContent = slider.disabled
    ? "Full strength (no levels)"
    : level === null
      ? "Full strength"
      : `Elo ${level}`;
}

// ---- The engine's output ----

function scheduleRender() {
  if (page.renderTimer !== null) return;
  page.renderTimer = setTimeout(() => {
    page.renderTimer = null;
    renderOutput();
  }, RENDER_INTERVAL_MS);
}

function renderOutput() {
  const search = page.shownSearch;
  const sideToMove = search ? search.fen.split(" ")[1] : "w";
  const best = page.lines[0];
  const whiteScore = best ? scoreForWhite(best.score, sideToMove) : null;
  $("score").textContent = whiteScore ? formatScore(whiteScore) : "–";
  const facts = [];
  if (page.facts.depth !== undefined) {
    facts.push(`depth ${page.facts.depth}${page.facts.seldepth !== undefined ? "/" + page.facts.seldepth : ""}`);
  }
  if (page.facts.nps !== undefined) facts.push(formatNodesPerSecond(page.facts.nps));
  if (page.facts.nodes !== undefined) facts.push(`${page.facts.nodes.toLocaleString("en")} nodes`);
  $("search-facts").textContent = facts.join(" · ");

  const share = whiteBarShare(whiteScore);
  $("eval-bar-white").style.height = `${(share * 100).toFixed(1)}%`;

  const wdl = best ? wdlForWhite(best.wdl, sideToMove) : null;
  const wdlBox = $("wdl");
  wdlBox.classList.toggle("wdl-absent", !wdl);
  const parts = wdl || [0, 1000, 0];
  $("wdl-win").style.width = `${parts[0] / 10}%`;
  $("wdl-draw").style.width = `${parts[1] / 10}%`;
  $("wdl-loss").style.width = `${parts[2] / 10}%`;
  $("wdl-text").textContent = wdl
    ? `White wins ${(wdl[0] / 10).toFixed(1)}% · draw ${(wdl[1] / 10).toFixed(1)}% · Black wins ${(wdl[2] / 10).toFixed(1)}%`
    : best
      ? "win/draw/loss: not reported by this engine"
      : "win/draw/loss";

  const list = $("lines");
  list.replaceChildren();
  page.lines.forEach((line, index) => {
    if (!line || !search) return;
    const item = document.createElement("li");
    item.className = "line";
    item.dataset.multipv = String(index + 1);
    const score = document.createElement("span");
    score.className = "line-score";
    score.textContent = formatScore(scoreForWhite(line.score, sideToMove));
    const moves = document.createElement("span");
    moves.className = "line-moves";
    const san = pvToSan(Chess, search.fen, line.pv, PV_PLIES_SHOWN);
    if (san.illegalAt >= 0) console.warn(`Sarvik: pv move ${line.pv[san.illegalAt]} is not legal in its line`);
    moves.textContent = san.text + (line.pv.length > PV_PLIES_SHOWN ? " …" : "");
    item.append(score, moves);
    list.append(item);
  });
  window.sarvikStats.page.linesUpdates = page.linesUpdates;
}

function orientEvalBar() {
  $("eval-bar").classList.toggle("black-bottom", board.getOrientation() === COLOR.black);
}

// ---- Controls ----

function updateControls() {
  const engine = page.engine;
  const engineUp = engine && engine.state !== "failed";
  const thinking = engineUp && engine.current && !engine.current.discarded;
  $("stop").disabled = !thinking || engine.current.stopSent;
  $("analyse").disabled = !engineUp || engine.state !== "ready" || page.game.isGameOver() || (page.mode === "analysis" && page.analysing);
  $("take-back").disabled = page.promoting || page.game.history().length === 0;
  $("side").disabled = page.mode !== "play";
  if (engineUp && engine.state === "ready") {
    const what = thinking
      ? engine.current.kind === "play"
        ? "The engine is thinking…"
        : "Analysing…"
      : page.mode === "analysis"
        ? "Analysis stopped."
        : "Ready.";
    setStatus(`${what} (engine loaded in ${(engine.stats.readyMs / 1000).toFixed(2)} s)`);
  }
  document.body.dataset.phase = phase();
}

// What the page is doing, in one word, for the tests and for styling.
function phase() {
  const engine = page.engine;
  if (!engine || engine.state === "failed") return page.mode === "analysis" ? "analysis" : "failed";
  if (engine.state === "loading") return "loading";
  if (page.promoting) return "promoting";
  if (page.game.isGameOver()) return "over";
  if (page.mode === "analysis") return "analysis";
  return page.game.turn() === page.user ? "user" : "engine";
}

function setStatus(text) {
  $("status").textContent = text;
}

function showBanner(text) {
  const banner = $("banner");
  banner.textContent = text;
  banner.hidden = false;
}

function showMessage(text, kind = "info") {
  const box = $("message");
  box.textContent = text;
  box.className = "message " + kind;
  box.hidden = false;
}

function clearMessage() {
  $("message").hidden = true;
  $("message").textContent = "";
}

async function copyText(text, what) {
  try {
    await navigator.clipboard.writeText(text);
    showMessage(`${what} copied.`, "info");
  } catch {
    // No clipboard for this page (plain http on another host, or no permission): the text is in
    // its field, selected, for the person to copy.
    showMessage(`${what} is in its field: copy it from there.`, "info");
  }
}

$("new-game").addEventListener("click", newGame);
$("take-back").addEventListener("click", takeBack);
$("flip").addEventListener("click", async () => {
  await board.setOrientation(board.getOrientation() === COLOR.white ? COLOR.black : COLOR.white);
  orientEvalBar();
  drawMarkers();
});
$("side").addEventListener("change", async (event) => {
  page.user = event.target.value;
  await board.setOrientation(page.user === "w" ? COLOR.white : COLOR.black);
  orientEvalBar();
  drawMarkers();
  showGame();
  askEngine();
  updateControls();
});
$("mode").addEventListener("change", (event) => {
  page.mode = event.target.value;
  page.analysing = page.mode === "analysis";
  showGame();
  askEngine();
  updateControls();
});
$("analyse").addEventListener("click", () => {
  if (page.mode !== "analysis") {
    page.mode = "analysis";
    $("mode").value = "analysis";
    showGame();
  }
  page.analysing = true;
  askEngine();
  updateControls();
});
$("stop").addEventListener("click", () => {
  page.analysing = false;
  page.engine?.stop();
  updateControls();
});
$("multipv").addEventListener("change", () => {
  if (page.mode === "analysis" && page.analysing) askEngine();
});
$("strength").addEventListener("input", () => {
  showStrength();
  showGame();
});
$("fen-load").addEventListener("click", loadFen);
$("fen").addEventListener("keydown", (event) => {
  if (event.key === "Enter") loadFen();
});
$("fen-copy").addEventListener("click", () => {
  $("fen").value = page.game.fen();
  $("fen").select();
  copyText(page.game.fen(), "The FEN");
});
$("pgn-load").addEventListener("click", loadPgn);
$("pgn-copy").addEventListener("click", () => {
  $("pgn").select();
  copyText($("pgn").value, "The PGN");
});

// ---- Start ----

function startEngine() {
  const missing = [];
  if (typeof WebAssembly !== "object") missing.push("WebAssembly");
  if (typeof Worker !== "function") missing.push("Web Workers");
  if (missing.length > 0) {
    showBanner(`This browser cannot run the engine: it has no ${missing.join(" and no ")}. The board still works for moving pieces.`);
    setStatus("No engine in this browser.");
    $("mode").value = "analysis";
    page.mode = "analysis";
    return;
  }
  page.engine = new EngineClient("engine-worker.js", {
    onReady,
    onFailed,
    onInfo,
    onBestmove,
    onSearchStart,
    onStall: (text) => showMessage(`Waiting for the engine: ${text}.`, "error"),
  });
  window.sarvikStats.engine = page.engine.stats;
  setTimeout(() => {
    if (page.engine.state === "loading") setStatus(`Still loading the engine after ${SLOW_LOAD_MS / 1000} s…`);
  }, SLOW_LOAD_MS);
}

// For the tests and anyone at the console: the engine as a UCI pipe, and the game as text.
window.sarvikEngine = {
  post: (text) => page.engine?.postRaw(text),
  ping: () => page.engine?.ping(),
  log: () => page.engine?.log.slice() ?? [],
  get stats() {
    return page.engine?.stats;
  },
  get busy() {
    return page.engine?.busy ?? false;
  },
};
window.sarvikPage = {
  phase,
  boardIdle: () => page.boardDrawing === 0,
  fen: () => page.game.fen(),
  history: () => page.game.history({ verbose: true }).map((move) => move.lan),
  lines: () => [...document.querySelectorAll("#lines .line")].map((item) => item.textContent),
};

startEngine();
positionChanged({ animate: false });
