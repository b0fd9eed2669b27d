// FEN mirroring.
#include "mirror.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

// Joins at most the first four whitespace-separated fields with single spaces, dropping move
// counters or EPD operations; a line with fewer fields gives just those, so "8/8 w" stays "8/8 w".
std::string FenFields(const std::string& line) {
  std::istringstream in(line);
  std::string field, fen;
  for (int i = 0; i < 4 && in >> field; ++i) fen += (i ? " " : "") + field;
  return fen;
}

std::string MirrorFen(const std::string& fen) {
  std::istringstream in(fen);
  // Castling and en-passant default to "-" so a two-field FEN still mirrors.
  std::string placement, side, castling = "-", ep = "-";
  in >> placement >> side >> castling >> ep;
  std::vector<std::string> ranks;
  std::istringstream rows(placement);
  // Ranks are split on '/' and reversed, and each character's case is swapped; digits pass through
  // toupper/tolower unchanged.
  for (std::string rank; std::getline(rows, rank, '/');) ranks.push_back(rank);
  std::reverse(ranks.begin(), ranks.end());
  std::string mirrored;
  for (const std::string& rank : ranks) {
    if (!mirrored.empty()) mirrored += '/';
    for (const char c : rank)
      mirrored += std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                              : static_cast<char>(std::toupper(c));
  }
  std::string rights;
  // Walking "KQkq" in order keeps a right when its opposite-case letter was present, so "Kq"
  // becomes "Qk", always in standard order.
  for (const char c : std::string("KQkq"))
    if (castling.find(std::isupper(static_cast<unsigned char>(c))
                          ? static_cast<char>(std::tolower(c))
                          : static_cast<char>(std::toupper(c))) != std::string::npos)
      rights += c;
  // Only the rank digit changes: '3' becomes '1' + ('8' - '3') = '6', so e3 maps to e6.
  if (ep != "-" && ep.size() == 2) ep[1] = static_cast<char>('1' + ('8' - ep[1]));
  // Any side other than "w" becomes "w"; the output always has exactly four fields.
  return mirrored + " " + (side == "w" ? "b" : "w") + " " + (rights.empty() ? "-" : rights) + " " + ep;
}
