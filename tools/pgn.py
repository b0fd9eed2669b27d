"""PGN for the tools: moves between coordinate notation and SAN (the legal moves come from the
engine, see uci_engine.Oracle), games written with each move's score as a comment, and games
read back.

A move's comment is the mover's last reported score from its own side, its depth and its time,
as match runners write it: {+0.35/12 0.251s}, {-M5/20 1.002s} for a mate; {book} for a move with
no search.
"""
import lzma
import re

from uci_engine import board_of

SAN = re.compile(r"^([NBRQK])?([a-h])?([1-8])?x?([a-h][1-8])(?:=?([NBRQ]))?$")
COMMENT = re.compile(r"^([+-])(M?)(\d+(?:\.\d+)?)/(\d+) ([\d.]+)s$")


def is_castling(board, move, white):
    """A king move of two files, or (Chess960) the king taking its own rook."""
    king = board.get(move[:2], "")
    if king != ("K" if white else "k"):
        return False
    target = board.get(move[2:4], "")
    return abs(ord(move[0]) - ord(move[2])) == 2 and move[1] == move[3] or target == ("R" if white else "r")


def san(fen, move, legal, gives_check, mates):
    """The SAN of a legal coordinate move in `fen`, whose legal moves are `legal`."""
    fields = fen.split()
    board = board_of(fields[0])
    white = fields[1] == "w"
    suffix = "#" if mates else "+" if gives_check else ""
    if is_castling(board, move, white):
        return ("O-O" if move[2] > move[0] else "O-O-O") + suffix
    piece = board[move[:2]].upper()
    capture = move[2:4] in board or (piece == "P" and move[0] != move[2])
    promotion = "=" + move[4].upper() if len(move) > 4 else ""
    if piece == "P":
        return (move[0] + "x" if capture else "") + move[2:4] + promotion + suffix
    rivals = [m for m in legal if m != move and m[2:4] == move[2:4] and board.get(m[:2], "").upper() == piece
              and board.get(m[:2], "").isupper() == white]
    origin = ""
    if rivals:
        if all(m[0] != move[0] for m in rivals):
            origin = move[0]
        elif all(m[1] != move[1] for m in rivals):
            origin = move[1]
        else:
            origin = move[:2]
    return piece + origin + ("x" if capture else "") + move[2:4] + suffix


def san_to_moves(text, fen, legal):
    """The legal coordinate moves a SAN text can mean."""
    text = text.rstrip("+#!?")
    board = board_of(fen.split()[0])
    white = fen.split()[1] == "w"
    if text in ("O-O", "0-0", "O-O-O", "0-0-0"):
        wanted_king_side = len(text) == 3
        return [m for m in legal if is_castling(board, m, white) and (m[2] > m[0]) == wanted_king_side]
    match = SAN.match(text)
    if not match:
        return []
    piece, from_file, from_rank, destination, promotion = match.groups()
    piece = piece or "P"
    found = []
    for move in legal:
        mover = board.get(move[:2], "")
        if move[2:4] != destination or mover.upper() != piece or mover.isupper() != white:
            continue
        if from_file and move[0] != from_file or from_rank and move[1] != from_rank:
            continue
        if (promotion or "").lower() != move[4:5]:
            continue
        if piece == "K" and is_castling(board, move, white):
            continue
        found.append(move)
    return found


def score_comment(score, depth, seconds):
    """The comment of a searched move: score ("cp 35", "mate -5") from the mover's side."""
    kind, value = score.split()
    value = int(value)
    sign = "+" if value >= 0 else "-"
    text = ("M%d" % abs(value)) if kind == "mate" else "%.2f" % (abs(value) / 100.0)
    return "%s%s/%d %.3fs" % (sign, text, depth, seconds)


def parse_comment(comment):
    """(centipawns or None for a mate, mate in N or None, depth) of a score comment; None when the
    comment carries no score."""
    match = COMMENT.match(comment.strip())
    if not match:
        return None
    sign = -1 if match.group(1) == "-" else 1
    if match.group(2):
        return None, sign * int(match.group(3)), int(match.group(4))
    return round(sign * float(match.group(3)) * 100), None, int(match.group(4))


def write_game(out, headers, moves, result):
    """One game: `headers` an ordered list of (name, value), `moves` (san, comment or None) from
    the start position's side to move, `result` "1-0", "0-1", "1/2-1/2"."""
    for name, value in headers:
        out.write('[%s "%s"]\n' % (name, value))
    out.write("\n")
    black_first = dict(headers).get("FEN", "w w").split()[1] == "b"
    words = []
    for index, (text, comment) in enumerate(moves):
        ply = index + (1 if black_first else 0)
        if ply % 2 == 0:
            words.append("%d." % (ply // 2 + 1))
        elif index == 0:
            words.append("%d..." % (ply // 2 + 1))
        words.append(text)
        if comment:
            words.append("{%s}" % comment)
    words.append(result)
    line = ""
    for word in words:
        if len(line) + len(word) + 1 > 79:
            out.write(line + "\n")
            line = word
        else:
            line = word if not line else line + " " + word
    out.write(line + "\n\n")


def read_games(path):
    """The games of a PGN file (or of one compressed with xz, PATH.xz): (headers dict,
    [(san, comment or None)], result)."""
    opener = lzma.open if path.endswith(".xz") else open
    with opener(path, "rt") as source:
        text = source.read()
    games = []
    for block in re.split(r"\n\s*\n(?=\[)", text.strip()):
        headers = dict(re.findall(r'^\[(\w+) "(.*)"\]$', block, re.M))
        body = re.sub(r'^\[.*\]$', "", block, flags=re.M)
        moves = []
        for token in re.findall(r"\{[^}]*\}|[^\s{}]+", body):
            if token.startswith("{"):
                if moves:
                    moves[-1] = (moves[-1][0], token[1:-1])
            elif re.match(r"^\d+\.+$", token) or token in ("1-0", "0-1", "1/2-1/2", "*"):
                continue
            else:
                moves.append((re.sub(r"^\d+\.+", "", token), None))
        games.append((headers, moves, headers.get("Result", "*")))
    return games
