// Reading the cutter's command line.
#include "tools/cut/options.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace cut {

namespace {

// A whole decimal number in [lo, hi], nothing before or after it.
bool parse_int(const std::string& text, long long lo, long long hi, long long& value) {
  // strtoll would read "" as 0 with end already at the terminator, so empty text must be refused
  // before it is called.
  if (text.empty()) return false;
  char* end = nullptr;
  // errno is cleared first because strtoll sets it on overflow but never resets it, and a stale
  // value would fail a good number.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // *end must be the terminator, so trailing text such as "12x" fails. The range test turns an
  // otherwise good parse such as "300", with hi 255, into a failure.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  value = v;
  return true;
}

// Splits on commas and reads each part as 0..255, and exactly three parts make a colour.
// "40,30,20" gives {40,30,20}. "40,30" ends with two parts and fails, "40,,20" fails on its empty
// middle part, and "300,0,0" fails on range.
bool parse_colour(const std::string& text, Rgb& colour) {
  std::vector<int> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    long long v = 0;
    // On the last part comma is npos, so comma - start is huge and substr takes the rest of the
    // text.
    if (!parse_int(text.substr(start, comma - start), 0, 255, v)) return false;
    parts.push_back(int(v));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 3) return false;
  colour = {parts[0], parts[1], parts[2]};
  return true;
}

// The count options: rows and columns, or pieces, never both; a count of 0 is no puzzle.
bool check_counts(CutOptions& o, std::string& error) {
  // A rows or cols of zero can only mean the option was not given, because parse_options refuses 0
  // for each.
  bool grid = o.rows != 0 || o.cols != 0;
  if (grid && o.pieces != 0) {
    error = "give either --rows and --cols or --pieces, not both";
    return false;
  }
  if (grid && (o.rows == 0 || o.cols == 0)) {
    error = "--rows and --cols go together";
    return false;
  }
  // With no count given, the default goes into pieces, so later code always sees either rows and
  // cols or pieces.
  if (!grid && o.pieces == 0) o.pieces = kDefaultPieces;
  return true;
}

}  // namespace

std::string usage_text() {
  return "Usage: kovrune-cut PHOTO [OUT-FOLDER] [--rows R --cols C | --pieces N] [options]\n"
         "\n"
         "Cuts a photograph (PNG, JPEG or BMP) into jigsaw pieces and writes a puzzle folder that\n"
         "the game can load: pieces.txt, 1.png ... N.png and the thumbnail tn.png.\n"
         "\n"
         "Without OUT-FOLDER the puzzle goes to your own library, which the game lists beside its\n"
         "own puzzles: $XDG_DATA_HOME/kovrune/jigsaws (~/.local/share/kovrune/jigsaws), named\n"
         "after the photograph behind a four-digit number no other puzzle uses.\n"
         "\n"
         "The photograph is scaled down to fit 760 x 560 pixels (a smaller one keeps its size) and\n"
         "centred on the 800 x 600 table.\n"
         "\n"
         "  --rows R --cols C    cut R rows of C pieces (1 to 300 pieces in all)\n"
         "  --pieces N           cut about N pieces (1 to 300, default 96), rows and columns\n"
         "                       chosen to suit the picture's shape\n"
         "  --seed S             which of the many possible cuts (a whole number, default 1); the\n"
         "                       same photograph, count and seed always give the same puzzle\n"
         "  --background R,G,B   the table colour for this puzzle, 0 to 255 each (default: a dark\n"
         "                       colour drawn from the photograph)\n"
         "  --force              replace OUT-FOLDER when it holds an earlier cut: a puzzle folder\n"
         "                       made by kovrune-cut, with pieces.txt and nothing but the files a\n"
         "                       cut writes. Any other folder is refused and nothing is deleted,\n"
         "                       and so is a folder that holds the photograph, at any depth\n"
         "  --quiet              print nothing when all goes well\n"
         "  --help               show this text\n"
         "\n"
         "Pieces must be at least 12 pixels across. Nothing is written unless the whole puzzle is:\n"
         "a cut stopped by Ctrl-C or a signal removes its work, and the hidden work folder of a cut\n"
         "killed outright is removed by the next cut beside it.\n";
}

bool parse_options(int argc, const char* const* argv, CutOptions& options, std::string& error) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    // Takes the next argument as this option's value and moves i past it, so the value is not read
    // again as an option or a positional. At the end of the list it fails with a message naming
    // the option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    long long v = 0;
    if (arg == "--help" || arg == "-h") {
      // Help returns at once, so arguments after it are not looked at and the positional and count
      // checks below never run.
      options.help = true;
      return true;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--rows" || arg == "--cols" || arg == "--pieces") {
      if (!value(text)) return false;
      // This bound only keeps the number inside int for the cast below. The real limit,
      // kMaxPieces, is checked once every option has been read.
      if (!parse_int(text, 0, 1000000, v)) {
        error = arg + " wants a whole number, not '" + text + "'";
        return false;
      }
      if (v == 0) {
        error = arg + " must be at least 1";
        return false;
      }
      (arg == "--rows" ? options.rows : arg == "--cols" ? options.cols : options.pieces) = int(v);
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      // The bound keeps the value inside signed long long, so the cast to uint64_t keeps it
      // unchanged.
      if (!parse_int(text, 0, 4000000000000000000LL, v)) {
        error = "--seed wants a whole number from 0 up, not '" + text + "'";
        return false;
      }
      options.seed = uint64_t(v);
    } else if (arg == "--background") {
      if (!value(text)) return false;
      if (!parse_colour(text, options.background)) {
        error = "--background wants three numbers 0 to 255 like 40,30,20, not '" + text + "'";
        return false;
      }
      options.has_background = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty() || positional.size() > 2) {
    error = "give the photograph, and the output folder unless the puzzle goes to your own library";
    return false;
  }
  options.photo = positional[0];
  // An empty second argument is refused rather than stored, because an empty out tells main to use
  // the player's own library.
  if (positional.size() == 2 && positional[1].empty()) {
    error = "the output folder's name is empty";
    return false;
  }
  if (positional.size() == 2) options.out = positional[1];
  if (!check_counts(options, error)) return false;
  // rows times cols is formed in long long because each may be up to 1000000, and 1000000 *
  // 1000000 would overflow int before the kMaxPieces check.
  long long total = options.pieces != 0 ? options.pieces : (long long)options.rows * options.cols;
  if (total > kMaxPieces) {
    error = "a puzzle has at most " + std::to_string(kMaxPieces) + " pieces, not " + std::to_string(total);
    return false;
  }
  return true;
}

}  // namespace cut
