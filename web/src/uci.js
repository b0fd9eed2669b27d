// Reading the engine's UCI output, and turning its numbers into what a person reads. Nothing
// here touches the page, so Node's test runner loads this module as it is.

// "option name UCI_Elo type spin default 1350 min 1350 max 2100": names may hold spaces, so
// every field runs up to the next keyword.
const OPTION_KEYWORDS = new Set(["name", "type", "default", "min", "max", "var"]);

export function parseOption(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== "option") return null;
  const fields = { var: [] };
  let key = null;
  let value = [];
  const flush = () => {
    if (key === null) return;
    const text = value.join(" ");
    if (key === "var") fields.var.push(text);
    else fields[key] = text;
  };
  for (const word of words.slice(1)) {
    if (OPTION_KEYWORDS.has(word)) {
      flush();
      key = word;
      value = [];
    } else {
      value.push(word);
    }
  }
  flush();
  if (!fields.name) return null;
  const option = { name: fields.name, type: fields.type || "", default: fields.default, vars: fields.var };
  if (fields.min !== undefined) option.min = Number(fields.min);
  if (fields.max !== undefined) option.max = Number(fields.max);
  return option;
}

// Keys of an info line that take one number each.
const INFO_NUMBERS = new Set([
  "depth", "seldepth", "multipv", "nodes", "nps", "hashfull", "tbhits", "time", "currmovenumber", "cpuload",
]);

// One "info ..." line as an object. Only the fields present are set: a bare "info depth 9" has
// no score, a search without UCI_ShowWDL has no wdl.
export function parseInfo(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== "info") return null;
  const info = {};
  for (let i = 1; i < words.length; ++i) {
    const word = words[i];
    if (INFO_NUMBERS.has(word)) {
      info[word] = Number(words[++i]);
    } else if (word === "score") {
      const kind = words[++i];
      const value = Number(words[++i]);
      info.score = kind === "mate" ? { mate: value } : { cp: value };
      if (words[i + 1] === "lowerbound" || words[i + 1] === "upperbound") info.score.bound = words[++i];
    } else if (word === "wdl") {
      info.wdl = [Number(words[i + 1]), Number(words[i + 2]), Number(words[i + 3])];
      i += 3;
    } else if (word === "currmove") {
      info.currmove = words[++i];
    } else if (word === "pv") {
      // The pv runs to the end of the line.
      info.pv = words.slice(i + 1);
      break;
    } else if (word === "string") {
      info.string = words.slice(i + 1).join(" ");
      break;
    }
  }
  return info;
}

export function parseBestmove(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== "bestmove") return null;
  return { move: words[1], ponder: words[2] === "ponder" ? words[3] : undefined };
}

// The engine scores from the side to move; the page shows every score from White's side, so that
// a number means the same thing whoever is to move.
export function scoreForWhite(score, sideToMove) {
  if (!score) return null;
  const sign = sideToMove === "b" ? -1 : 1;
  const result = "mate" in score ? { mate: sign * score.mate } : { cp: sign * score.cp };
  // "mate 0": the side to move is mated already, which the sign of zero cannot say.
  if (score.mate === 0) result.winner = sideToMove === "b" ? "w" : "b";
  if (score.bound) {
    const flipped = sign < 0 ? { lowerbound: "upperbound", upperbound: "lowerbound" }[score.bound] : score.bound;
    result.bound = flipped;
  }
  return result;
}

export function wdlForWhite(wdl, sideToMove) {
  if (!wdl) return null;
  return sideToMove === "b" ? [wdl[2], wdl[1], wdl[0]] : [wdl[0], wdl[1], wdl[2]];
}

// "+0.35", "-1.20", "0.00", "M3" (White mates in 3), "-M2" (Black mates in 2).
export function formatScore(whiteScore) {
  if (!whiteScore) return "";
  if ("mate" in whiteScore) {
    const moves = whiteScore.mate;
    if (moves === 0) return whiteScore.winner === "b" ? "-#" : "#";
    return (moves > 0 ? "M" : "-M") + Math.abs(moves);
  }
  const pawns = whiteScore.cp / 100;
  const text = (pawns > 0 ? "+" : "") + pawns.toFixed(2);
  return text === "-0.00" ? "0.00" : text;
}

// White's share of the evaluation bar, 0..1. A logistic curve keeps small advantages visible and
// large ones from pinning the bar, which says nothing a number could not.
export function whiteBarShare(whiteScore) {
  if (!whiteScore) return 0.5;
  if ("mate" in whiteScore) {
    if (whiteScore.mate === 0) return whiteScore.winner === "b" ? 0 : 1;
    return whiteScore.mate > 0 ? 1 : 0;
  }
  return 1 / (1 + Math.pow(10, -whiteScore.cp / 400));
}

export function formatNodesPerSecond(nps) {
  if (nps === undefined || !Number.isFinite(nps)) return "";
  if (nps >= 1e6) return (nps / 1e6).toFixed(2) + " Mnps";
  if (nps >= 1e3) return Math.round(nps / 1e3) + " knps";
  return nps + " nps";
}

// A UCI move ("e7e8q") in the object chess.js's move() takes.
export function uciToMove(uci) {
  if (!/^[a-h][1-8][a-h][1-8][qrbn]?$/.test(uci)) return null;
  const move = { from: uci.slice(0, 2), to: uci.slice(2, 4) };
  if (uci.length === 5) move.promotion = uci[4];
  return move;
}

// A principal variation in SAN with move numbers, played out on a copy of the searched position.
// Stops at the first move that is not legal there (which would be the engine's fault) and says
// where, so that the page can show what it could read and report the rest.
export function pvToSan(ChessClass, fen, pv, limit = Infinity) {
  const board = new ChessClass(fen);
  const parts = [];
  const san = [];
  let illegalAt = -1;
  for (let i = 0; i < pv.length && i < limit; ++i) {
    const move = uciToMove(pv[i]);
    let played = null;
    if (move) {
      try {
        played = board.move(move);
      } catch {
        played = null;
      }
    }
    if (!played) {
      illegalAt = i;
      break;
    }
    const number = board.moveNumber();
    // moveNumber() is the number of the move to play next: after White's move it is unchanged,
    // after Black's it has gone up by one.
    if (played.color === "w") parts.push(`${number}. ${played.san}`);
    else if (i === 0) parts.push(`${number - 1}... ${played.san}`);
    else parts.push(played.san);
    san.push(played.san);
  }
  return { san, text: parts.join(" "), illegalAt };
}
