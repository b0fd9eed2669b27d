// Whether a FEN is a position the game can start from. chess.js checks the syntax, the kings
// and the pawns; it accepts a few things that cannot happen in a game and that the engine turns
// down ("info string invalid FEN: ..."), so those are checked here too, with chess.js's own
// board, and the page never sends the engine a position it would refuse.
import { Chess, validateFen } from "chess.js";

const CASTLING_SQUARES = {
  K: { king: "e1", rook: "h1", color: "w" },
  Q: { king: "e1", rook: "a1", color: "w" },
  k: { king: "e8", rook: "h8", color: "b" },
  q: { king: "e8", rook: "a8", color: "b" },
};

// Returns {ok: true, chess} with the position loaded, or {ok: false, error} with a sentence for
// the person who typed it.
export function checkFen(text) {
  const fen = String(text).trim().replace(/\s+/g, " ");
  if (fen === "") return { ok: false, error: "The FEN field is empty." };
  const syntax = validateFen(fen);
  if (!syntax.ok) return { ok: false, error: syntax.error.replace(/^Invalid FEN: /, "Not a valid FEN: ") + "." };
  let chess;
  try {
    chess = new Chess(fen);
  } catch (failure) {
    return { ok: false, error: "Not a valid FEN: " + failure.message };
  }
  const counts = { w: { all: 0, p: 0 }, b: { all: 0, p: 0 } };
  for (const row of chess.board()) {
    for (const piece of row) {
      if (!piece) continue;
      counts[piece.color].all += 1;
      if (piece.type === "p") counts[piece.color].p += 1;
    }
  }
  for (const color of ["w", "b"]) {
    const name = color === "w" ? "White" : "Black";
    if (counts[color].all > 16) return { ok: false, error: `Not a legal position: ${name} has more than 16 pieces.` };
    if (counts[color].p > 8) return { ok: false, error: `Not a legal position: ${name} has more than 8 pawns.` };
  }
  const mover = chess.turn();
  const other = mover === "w" ? "b" : "w";
  const [otherKing] = chess.findPiece({ type: "k", color: other });
  if (otherKing && chess.isAttacked(otherKing, mover)) {
    return { ok: false, error: "Not a legal position: the side that is not to move is in check." };
  }
  const castling = fen.split(" ")[2];
  if (castling !== "-") {
    for (const flag of castling) {
      const need = CASTLING_SQUARES[flag];
      if (!need) return { ok: false, error: `Not a valid FEN: castling field "${castling}".` };
      const king = chess.get(need.king);
      const rook = chess.get(need.rook);
      if (!king || king.type !== "k" || king.color !== need.color || !rook || rook.type !== "r" || rook.color !== need.color) {
        return { ok: false, error: `Not a legal position: castling "${flag}" needs the king and rook on their first squares.` };
      }
    }
  }
  return { ok: true, chess };
}
