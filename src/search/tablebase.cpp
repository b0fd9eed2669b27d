// Syzygy tables: checking and loading the folders, the probe rule and scores of the search
// nodes, and the choice among root moves.
#include "search/tablebase.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "search/node_support.h"
#include "search/syzygy_library.h"
#include "search/transposition_table.h"

int tablebasePieces;
RootTablebase rootTablebase;

namespace {

// The first bytes of a table file: its kind's magic number, then the piece count (high
// nibble) and flags (bit 1: pawns), then one or two ordering bytes and one byte per piece,
// whose low nibble is the piece (1-6 a white pawn .. king, 9-14 a black one).
constexpr std::array<unsigned char, 4> WDL_MAGIC = {0x71, 0xE8, 0x23, 0x5D};
constexpr std::array<unsigned char, 4> DTZ_MAGIC = {0xD7, 0x66, 0x0C, 0xA5};
constexpr int HEADER_BYTES = 16;
constexpr int MAX_TABLE_PIECES = 7;
constexpr std::string_view PIECE_LETTERS = "PNBRQK";
// The library's root ranks: a win from this rank up is won within the fifty-move rule; short of
// it (above 0) the rule draws it, and below 0 the same for losses.
constexpr int RANK_WIN_WITHIN_RULE = 900;

// The piece codes a table's name lists, counted per code (white 1-6, black 9-14); empty when
// the name is not a table's ("KRvK": White king and rook against the black king).
std::array<int, 16> NamedPieces(std::string_view name, int& count) {
  std::array<int, 16> pieces{};
  count = 0;
  int colour = 0;
  for (const char c : name) {
    if (c == 'v' && colour == 0) {
      colour = 8;
      continue;
    }
    const std::size_t kind = PIECE_LETTERS.find(c);
    if (kind == std::string_view::npos) return {};
    ++pieces[static_cast<int>(kind) + 1 + colour];
    ++count;
  }
  if (colour == 0 || pieces[6] != 1 || pieces[14] != 1 || count > MAX_TABLE_PIECES) count = 0;
  return pieces;
}

// What a table file's header says against its name: a file whose header lists other pieces
// than its name is another table saved under this name, which the library would trust and
// abort on. A file too short or of an unknown kind is left to the library, which refuses it.
bool HoldsAnotherTable(const std::filesystem::path& file, std::string_view name, bool wdl) {
  int count = 0;
  const std::array<int, 16> named = NamedPieces(name, count);
  std::array<unsigned char, HEADER_BYTES> header{};
  std::ifstream in(file, std::ios::binary);
  if (count == 0 || !in.read(reinterpret_cast<char*>(header.data()), HEADER_BYTES)) return false;
  if (!std::equal(header.begin(), header.begin() + 4, (wdl ? WDL_MAGIC : DTZ_MAGIC).begin())) return false;
  const bool pawns = named[1] + named[9] > 0;
  if ((header[4] >> 4) != count || ((header[4] & 2) != 0) != pawns) return true;
  // Pawns on both sides take a second ordering byte.
  const int first = 6 + (named[1] > 0 && named[9] > 0 ? 1 : 0);
  std::array<int, 16> listed{};
  for (int i = 0; i < count; ++i) ++listed[header[first + i] & 15];
  return listed != named;
}

struct FolderCheck {
  bool exists;
  int files;                 // table files (.rtbw, .rtbz) with a table's name
  std::string anotherTable;  // the first file holding another table, if any
};

FolderCheck CheckFolder(const std::string& folder) {
  std::error_code error;
  FolderCheck check{std::filesystem::is_directory(folder, error), 0, ""};
  if (!check.exists) return check;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& file = it->path();
    const std::string extension = file.extension().string();
    int count = 0;
    if ((extension != ".rtbw" && extension != ".rtbz") || (NamedPieces(file.stem().string(), count), count == 0))
      continue;
    ++check.files;
    if (check.anotherTable.empty() && HoldsAnotherTable(file, file.stem().string(), extension == ".rtbw"))
      check.anotherTable = file.string();
  }
  return check;
}

bool HasCastleRights(const Position& pos) {
  for (int right = 0; right < CASTLE_RIGHT_COUNT; ++right)
    if (HasCastleRight(pos, right)) return true;
  return false;
}

int PieceCount(const Position& pos) { return PopCount(pos.pieces[WHITE][ALL] | pos.pieces[BLACK][ALL]); }

// Whether a position of the game line since its last capture or pawn move has come back: then
// the tables' ranking asks a win to make progress rather than repeat.
bool RepeatedSinceZeroing(const Position& root) {
  for (const Position* p = &root; p != nullptr && p->halfmoveClock >= 4; p = p->parent)
    if (IsRepetition(*p)) return true;
  return false;
}

}  // namespace

int LoadTablebases(std::string_view path) {
  // Unloading tells the library nothing: an empty path after a loaded one, or a reload after
  // freeing, breaks it. Its tables stay mapped, and nothing is probed.
  tablebasePieces = 0;
  if (path.empty() || path == "<empty>") {
    std::printf("info string Syzygy tablebases off\n");
    return 0;
  }
  if (!SyzygyBuilt()) {
    std::printf("info string this build of Sarvik has no tablebase support\n");
    return 0;
  }
  std::string usable;
  int files = 0;
  int folders = 0;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string folder(path.substr(start, end - start));
    start = end + 1;
    if (folder.empty()) continue;
    const FolderCheck check = CheckFolder(folder);
    if (!check.exists) {
      std::printf("info string SyzygyPath: no folder %s\n", folder.c_str());
    } else if (!check.anotherTable.empty()) {
      std::printf("info string SyzygyPath: %s holds another table than its name says; folder %s left out\n",
                  check.anotherTable.c_str(), folder.c_str());
    } else {
      files += check.files;
      ++folders;
      usable += (usable.empty() ? "" : ":") + folder;
    }
  }
  if (files > 0) tablebasePieces = SyzygyLoad(usable.c_str());
  std::printf("info string Syzygy tablebases: %d files in %d folder%s, largest %d pieces\n", files, folders,
              folders == 1 ? "" : "s", tablebasePieces);
  std::fflush(stdout);
  return files;
}

bool TablebaseProbeAllowed(const Position& pos, int depth) {
  const int pieces = PieceCount(pos);
  const int limit = std::min(tablebasePieces, searchParams.syzygyProbeLimit);
  if (pieces > limit || (pieces == limit && depth < searchParams.syzygyProbeDepth * ONE_PLY)) return false;
  return !HasCastleRights(pos);
}

std::optional<TablebaseValue> ProbeTablebase(const Position& pos, int ply) {
  const SyzygyWdl wdl = SyzygyProbeWdl(pos);
  if (wdl == SyzygyWdl::FAILED) return std::nullopt;
  SearchThread& thread = *searchThread;
  thread.tbHits.store(thread.tbHits.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  const bool rule = searchParams.syzygy50MoveRule != 0;
  const int draw = RepetitionScore(ply);
  switch (wdl) {
    case SyzygyWdl::WIN: return TablebaseValue{TB_WIN_SCORE - ply, BOUND_LOWER};
    case SyzygyWdl::CURSED_WIN:
      return rule ? TablebaseValue{draw + 1, BOUND_EXACT} : TablebaseValue{TB_WIN_SCORE - ply, BOUND_LOWER};
    case SyzygyWdl::BLESSED_LOSS:
      return rule ? TablebaseValue{draw - 1, BOUND_EXACT} : TablebaseValue{ply - TB_WIN_SCORE, BOUND_UPPER};
    case SyzygyWdl::LOSS: return TablebaseValue{ply - TB_WIN_SCORE, BOUND_UPPER};
    default: return TablebaseValue{draw, BOUND_EXACT};
  }
}

bool KeepBestTablebaseMoves(const Position& root, RootMoveSet& allowed) {
  if (tablebasePieces == 0 || PieceCount(root) > std::min(tablebasePieces, searchParams.syzygyProbeLimit) ||
      HasCastleRights(root))
    return false;
  std::array<SyzygyRootMove, MAX_MOVES> ranked;
  const int count = SyzygyRankRootMoves(root, RepeatedSinceZeroing(root), searchParams.syzygy50MoveRule != 0, ranked);
  if (count == 0) return false;
  SearchThread& thread = *searchThread;
  thread.tbHits.store(thread.tbHits.load(std::memory_order_relaxed) + static_cast<unsigned>(count),
                      std::memory_order_relaxed);
  int best = INT_MIN;
  for (int i = 0; i < count; ++i)
    if (Contains(allowed, ranked[i].move)) best = std::max(best, ranked[i].rank);
  if (best == INT_MIN) return false;
  RootMoveSet kept{};
  for (int i = 0; i < count; ++i)
    if (ranked[i].rank == best && Contains(allowed, ranked[i].move)) kept.moves[kept.count++] = ranked[i].move;
  allowed = kept;
  // Without the rule every rank above 0 is a win.
  const int win = searchParams.syzygy50MoveRule != 0 ? RANK_WIN_WITHIN_RULE : 1;
  const int draw = RepetitionScore(0);
  const int score = best >= win   ? TB_WIN_SCORE - 1
                    : best > 0    ? draw + 1
                    : best == 0   ? draw
                    : best > -win ? draw - 1
                                  : 1 - TB_WIN_SCORE;
  rootTablebase = {true, score};
  return true;
}

int ShownRootScore(int score) {
  if (!rootTablebase.inTables) return score;
  const bool mate = rootTablebase.score > 0 ? score >= MATE_THRESHOLD : score <= -MATE_THRESHOLD;
  return mate ? score : rootTablebase.score;
}
