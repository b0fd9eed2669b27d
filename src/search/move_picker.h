// The staged move picker: hash move, captures, killers, quiet moves, deferred losers.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"

// Rows of the stage table.
enum PickerKind : int {
  PICK_MAIN = 0,          // zero-window and PV nodes not in check
  PICK_QUIESCE_WIDE = 1,  // quiescence depth 0, wide window
  PICK_QUIESCE_ZERO = 2,  // quiescence depth 0 zero window; razoring
  PICK_QUIESCE_DEEP = 3,  // quiescence below depth 0
  PICK_EVASIONS = 4,      // any node in check
};

// Deferred moves are kept at the front of the list; the quiet moves follow them.
constexpr int PICKER_LIST_SIZE = 2 * MAX_MOVES;

struct MovePicker {
  const Position* position;
  int kind;
  int stageIndex;
  int stageCode;
  int count;   // end of the current list
  int cursor;  // next entry of the current list
  Move hashMove;
  Move killer1;
  Move killer2;
  //  bits  0-15  the move
  //  bits 16-31  ordering score, signed
  std::array<std::uint32_t, PICKER_LIST_SIZE> moves;
  int deferredCount;
  std::array<Move, 4> tried;  // moves already returned by the single-move stages
  int triedCount;
};

void InitPicker(MovePicker& picker, const Position& pos, int kind, Move hashMove, Move killer1, Move killer2);

// The next pseudo-legal move (low 16 bits only), or 0 when the stages are exhausted.
Move NextMove(MovePicker& picker);

// Every move of the quiet stage in its generation order: castling, single pushes, knights,
// bishops, rooks, queens, king, double pushes; only onto empty squares.
int GenerateQuiets(const Position& pos, Move* list);

// Ordering score of a capture: most valuable victim, then least valuable attacker.
int CaptureScore(const Position& pos, Move move);
