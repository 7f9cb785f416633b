/*
 * Checks the text of a STEP exchange file in one lexical pass and lists the annotation and
 * tessellation entities it declares. QelStepDataScan::Scan runs a file-local Scanner over the
 * whole text. The scanner tracks each statement's own #number, nesting depth, separator count and
 * length, and refuses the file at the first malformed token or exceeded limit with a message
 * naming the line and entity. At each ';' it matches the statement's top-level type names against
 * KindsByType and records at most one Declared entry. After the last byte it checks that every
 * #reference points at a defined entity; Count then tallies the entries of one kind.
 */
#include "QelStepDataScan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

namespace {
using Kind = QelStepDataScan::Kind;

// Maps an entity type name to the kind of entry it yields; a statement none of whose kept type
// names is listed here yields no entry. Built on the first call and shared afterwards.
const std::unordered_map<std::string_view, Kind>& KindsByType() {
  static const std::unordered_map<std::string_view, Kind> kinds = {
      {"DATUM", Kind::Datum},
      {"GEOMETRIC_TOLERANCE", Kind::Tolerance},
      {"ANGULARITY_TOLERANCE", Kind::Tolerance},
      {"CIRCULAR_RUNOUT_TOLERANCE", Kind::Tolerance},
      {"COAXIALITY_TOLERANCE", Kind::Tolerance},
      {"CONCENTRICITY_TOLERANCE", Kind::Tolerance},
      {"CYLINDRICITY_TOLERANCE", Kind::Tolerance},
      {"FLATNESS_TOLERANCE", Kind::Tolerance},
      {"LINE_PROFILE_TOLERANCE", Kind::Tolerance},
      {"PARALLELISM_TOLERANCE", Kind::Tolerance},
      {"PERPENDICULARITY_TOLERANCE", Kind::Tolerance},
      {"POSITION_TOLERANCE", Kind::Tolerance},
      {"ROUNDNESS_TOLERANCE", Kind::Tolerance},
      {"STRAIGHTNESS_TOLERANCE", Kind::Tolerance},
      {"SURFACE_PROFILE_TOLERANCE", Kind::Tolerance},
      {"SYMMETRY_TOLERANCE", Kind::Tolerance},
      {"TOTAL_RUNOUT_TOLERANCE", Kind::Tolerance},
      {"DIMENSIONAL_SIZE", Kind::Dimension},
      {"DIMENSIONAL_LOCATION", Kind::Dimension},
      {"ANGULAR_SIZE", Kind::Dimension},
      {"ANGULAR_LOCATION", Kind::Dimension},
      {"DIMENSIONAL_SIZE_WITH_PATH", Kind::Dimension},
      {"DIMENSIONAL_LOCATION_WITH_PATH", Kind::Dimension},
      {"DIMENSIONAL_SIZE_WITH_DATUM_FEATURE", Kind::Dimension},
      {"CAMERA_MODEL_D3", Kind::SavedView},
      {"CAMERA_MODEL_D3_MULTI_CLIPPING", Kind::SavedView},
      {"CAMERA_MODEL_D3_WITH_HLHSR", Kind::SavedView},
      // Tessellated shapes of parts; the surface sets of annotation presentations are not among them.
      {"COMPLEX_TRIANGULATED_FACE", Kind::Tessellated},
      {"TRIANGULATED_FACE", Kind::Tessellated},
      {"TESSELLATED_SHELL", Kind::Tessellated},
      {"TESSELLATED_SOLID", Kind::Tessellated},
  };
  return kinds;
}

// Letters include '_', so a type name such as DIMENSIONAL_SIZE is one word; IsWordChar adds digits
// and '-' so header keywords like ISO-10303-21 also scan as one word.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(unsigned char c) { return IsLetter(c) || IsDigit(c) || c == '-'; }

// Drops the enclosing quotes of a string token the scanner has already closed and collapses each
// doubled quote: 'it''s' gives it's. The loop stops before the last byte, the closing quote.
std::string Unquoted(std::string_view quoted) {
  std::string out;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    out += quoted[i];
    if (quoted[i] == '\'') ++i;
  }
  return out;
}

// One pass over the text, token by token; a refusal names the line and the entity of the
// statement it stands in.
class Scanner {
 public:
  // declared_ refers to the caller's vector; entries are appended to it as statements end.
  Scanner(std::string_view text, std::vector<QelStepDataScan::Declared>& declared) : text_(text), declared_(declared) {}

  // Returns false with `error` set at the first refusal; entries appended for earlier statements
  // stay in the vector. Blanks and comments are not tokens, so they never start a statement or end
  // the wait after '='.
  bool Run(std::string& error) {
    const size_t n = text_.size();
    size_t i = 0;
    while (i < n) {
      const unsigned char c = static_cast<unsigned char>(text_[i]);
      // Every control byte counts as blank, as does the space.
      if (c <= ' ') {
        ++i;
        continue;
      }
      // A string runs to the next lone quote; a doubled quote is an escaped one and is stepped
      // over as a pair, so 'a''b' is one token.
      if (c == '\'') {
        const size_t start = i;
        for (++i;; ++i) {
          if (i >= n) return Fail(start, "a string is not closed", error);
          if (text_[i] == '\'') {
            if (i + 1 < n && text_[i + 1] == '\'') {
              ++i;
              continue;
            }
            break;
          }
        }
        ++i;
        Token(start);
        // firstString_ is set once per statement (its default view has a null data pointer until
        // then), while lastString_ follows every string; EndStatement resets both.
        if (!firstString_.data()) firstString_ = text_.substr(start, i - start);
        lastString_ = text_.substr(start, i - start);
        continue;
      }
      // Outside strings only ASCII is accepted; the offending byte's value is added to the
      // message.
      if (c >= 0x80) return Fail(i, "a byte that no STEP file holds outside a string", error, c);
      // A sign or digit starts a number; a sign with no digits after it fails in Number.
      if (IsDigit(c) || c == '+' || c == '-') {
        const size_t start = i;
        if (!Number(i)) return Fail(start, "a malformed number '" + Word(start) + "'", error);
        Token(start);
        continue;
      }
      // '!' starts a user-defined type name; the word runs over letters, digits, '_' and '-'.
      if (IsLetter(c) || c == '!') {
        const size_t start = i;
        for (++i; i < n && IsWordChar(static_cast<unsigned char>(text_[i])); ++i) {
        }
        Token(start);
        Keyword(text_.substr(start, i - start));
        continue;
      }
      switch (c) {
        case '#': {
          const size_t start = i;
          uint64_t id = 0;
          for (++i; i < n && IsDigit(static_cast<unsigned char>(text_[i])); ++i) {
            // Checked before each step so that id * 10 + 9 can never wrap.
            if (id > (UINT64_MAX - 9) / 10) return Fail(start, "an entity number out of range", error);
            id = id * 10 + static_cast<uint64_t>(text_[i] - '0');
          }
          if (i == start + 1) return Fail(start, "'#' without an entity number", error);
          // A letter glued to the digits, as in #12A, is damage rather than the start of a new
          // token.
          if (i < n && IsLetter(static_cast<unsigned char>(text_[i]))) {
            return Fail(start, "a malformed entity number '" + Word(start) + "'", error);
          }
          // The first token of a statement names it, and that number is the entity defined. Any
          // later #n is a reference, kept with where its statement begins and its entity (0 for an
          // unnamed statement) for CheckReferences.
          if (!tokenSeen_) {
            id_ = id;
            naming_ = true;
            defined_.push_back(id);
          } else {
            references_.push_back({id, begin_, id_});
          }
          Token(start);
          continue;
        }
        // Enumerations are word characters between two points, as in .T.; an empty one or a
        // missing closing point fails.
        case '.': {
          const size_t start = i;
          for (++i; i < n && (IsWordChar(static_cast<unsigned char>(text_[i]))); ++i) {
          }
          if (i == start + 1 || i >= n || text_[i] != '.') {
            return Fail(start, "a malformed enumeration '" + Word(start) + "'", error);
          }
          ++i;
          Token(start);
          continue;
        }
        // A binary value holds hex digits only, up to the closing double quote.
        case '"': {
          const size_t start = i;
          for (++i; i < n && text_[i] != '"'; ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(text_[i]))) return Fail(start, "a malformed binary value", error);
          }
          if (i >= n) return Fail(start, "a binary value is not closed", error);
          ++i;
          Token(start);
          continue;
        }
        // A '/' is valid only when it opens a comment; the whole comment is skipped and is not a
        // token.
        case '/': {
          if (i + 1 >= n || text_[i + 1] != '*') return Fail(i, "a stray '/'", error);
          const size_t end = text_.find("*/", i + 2);
          if (end == std::string_view::npos) return Fail(i, "a comment is not closed", error);
          i = end + 2;
          continue;
        }
        case '(':
          // A list opening right after "#n=" (blanks between allowed) makes a complex instance,
          // whose record type names then sit at depth 1 for Keyword.
          if (afterEquals_) complex_ = true;
          Token(i);
          // Depth rises before the check, so nesting exactly kMaxNesting deep is accepted and one
          // more level is refused.
          if (++depth_ > QelStepDataScan::kMaxNesting) {
            return Fail(i, "parameters nested more than " + std::to_string(QelStepDataScan::kMaxNesting) + " levels deep",
                        error);
          }
          ++i;
          continue;
        case ')':
          Token(i);
          if (depth_ == 0) return Fail(i, "a ')' closes no list", error);
          --depth_;
          ++i;
          continue;
        case ',':
          Token(i);
          if (depth_ == 0) return Fail(i, "a ',' outside any list", error);
          // values_ counts commas at every depth; reaching kMaxStatementValues commas, that is one
          // more value than that, refuses the statement.
          if (++values_ >= QelStepDataScan::kMaxStatementValues) {
            return Fail(i, "a statement of more than " + std::to_string(QelStepDataScan::kMaxStatementValues) + " values",
                        error);
          }
          ++i;
          continue;
        case ';':
          if (depth_ != 0) return Fail(i, "the statement ends inside a list (a ')' is missing)", error);
          // Length is measured from just past the previous ';', so leading blanks and comments
          // count, and it is checked only when the ';' arrives. The message gives the limit in MB
          // by shifting out 20 bits.
          if (i - statement_ > QelStepDataScan::kMaxStatementBytes) {
            return Fail(begin_, "a statement longer than " +
                                        std::to_string(QelStepDataScan::kMaxStatementBytes >> 20) + " MB", error);
          }
          // The statement is complete: its entry, if any, is recorded and the per-statement state
          // is reset before statement_ moves past the ';'.
          EndStatement();
          ++i;
          statement_ = i;
          continue;
        case '=':
          Token(i);
          // Token has just cleared afterEquals_; it is set again only when the statement began
          // with its #number, so "#5=(" opens a complex instance but "X=(" does not.
          afterEquals_ = naming_;
          ++i;
          continue;
        case '$':
        case '*':
        case '&':
          Token(i);
          ++i;
          continue;
        default:
          return Fail(i, "an unexpected character", error, c);
      }
    }
    // An open list at the end is reported at the start of the unfinished statement; only a fully
    // closed file reaches the reference check.
    if (depth_ != 0) return Fail(begin_, "the file ends inside a list", error);
    return CheckReferences(error);
  }

 private:
  // Every token but '=' and '(' ends the wait for a complex instance's opening.
  void Token(size_t at) {
    // begin_ marks the statement's first token, the position its errors and references report.
    if (!tokenSeen_) begin_ = at;
    tokenSeen_ = true;
    afterEquals_ = false;
  }

  // Only the first 16 type names of a statement are kept, so the records after them in a large
  // complex instance cannot give it a kind.
  void Keyword(std::string_view word) {
    // A simple instance's type stands before its list, a complex one's types inside it.
    if (depth_ != (complex_ ? 1u : 0u)) return;
    if (keywords_.size() < 16) keywords_.push_back(word);
  }

  // Advances `i` past one number: an optional sign, at least one digit, an optional point with
  // optional digits, and an optional exponent that needs digits. -1.E+3 stops after the 3; 1.5.2
  // stops at the second point and fails.
  bool Number(size_t& i) {
    const size_t n = text_.size();
    if (text_[i] == '+' || text_[i] == '-') ++i;
    const size_t digits = i;
    while (i < n && IsDigit(static_cast<unsigned char>(text_[i]))) ++i;
    if (i == digits) return false;
    if (i < n && text_[i] == '.') {
      ++i;
      while (i < n && IsDigit(static_cast<unsigned char>(text_[i]))) ++i;
    }
    if (i < n && (text_[i] == 'E' || text_[i] == 'e')) {
      ++i;
      if (i < n && (text_[i] == '+' || text_[i] == '-')) ++i;
      const size_t exponent = i;
      while (i < n && IsDigit(static_cast<unsigned char>(text_[i]))) ++i;
      if (i == exponent) return false;
    }
    // A number ends at a separator: a letter, point or quote glued to it is damage.
    return i >= n || !(IsWordChar(static_cast<unsigned char>(text_[i])) || text_[i] == '.' || text_[i] == '\'' ||
                       text_[i] == '#');
  }

  // A reference to an entity the file does not define is damage (a file cut short and its
  // end put back, a number hit by a flipped byte); the translator would drop what holds it.
  bool CheckReferences(std::string& error) {
    // Sorting once lets each reference be found by binary search; a number defined twice still
    // counts as defined.
    std::sort(defined_.begin(), defined_.end());
    for (const Reference& r : references_) {
      if (std::binary_search(defined_.begin(), defined_.end(), r.id)) continue;
      // Restores the holding statement's naming state so that Fail reports the line and #number of
      // the first dangling reference in text order.
      naming_ = r.from != 0;
      id_ = r.from;
      return Fail(r.statement, "refers to #" + std::to_string(r.id) + ", which the file does not define", error);
    }
    return true;
  }

  // Up to 24 bytes of the faulty token for a message, ending early at blanks, ',', ')' or ';'.
  std::string Word(size_t start) const {
    size_t end = start + 1;
    while (end < text_.size() && end - start < 24 && !std::isspace(static_cast<unsigned char>(text_[end])) &&
           text_[end] != ',' && text_[end] != ')' && text_[end] != ';')
      ++end;
    return std::string(text_.substr(start, end - start));
  }

  // The first kept type name found in KindsByType decides the kind, but the entry stores
  // keywords_.front() as its type, which in a complex instance can be a different record's name.
  // At most one entry is made per statement.
  void EndStatement() {
    for (std::string_view word : keywords_) {
      auto it = KindsByType().find(word);
      if (it == KindsByType().end()) continue;
      declared_.push_back({it->second, id_, std::string(keywords_.front()),
                           firstString_.data() ? Unquoted(firstString_) : std::string(),
                           lastString_.data() ? Unquoted(lastString_) : std::string()});
      break;
    }
    keywords_.clear();
    firstString_ = {};
    lastString_ = {};
    id_ = 0;
    values_ = 0;
    // begin_ and statement_ are left as they are: the next token rewrites begin_, and Run moves
    // statement_ past the ';'.
    naming_ = tokenSeen_ = afterEquals_ = complex_ = false;
  }

  bool Fail(size_t at, const std::string& what, std::string& error, int byte = -1) const {
    // The line is one plus the newlines before `at`, counted from the start of the text each time
    // a failure is reported.
    const size_t line = 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    error = "line " + std::to_string(line);
    if (naming_) error += ", #" + std::to_string(id_);
    error += ": " + what;
    if (byte >= 0) {
      char code[32];  // sized for any int, which the compiler checks in the debug build
      std::snprintf(code, sizeof code, " (byte 0x%02X)", byte);
      error += code;
    }
    return false;
  }

  struct Reference {
    uint64_t id;
    size_t statement;  // where the statement holding it begins
    uint64_t from;     // that statement's entity, 0 for none
  };

  std::string_view text_;
  std::vector<QelStepDataScan::Declared>& declared_;
  std::vector<uint64_t> defined_;
  std::vector<Reference> references_;
  std::vector<std::string_view> keywords_;
  std::string_view firstString_, lastString_;
  size_t depth_ = 0;
  size_t values_ = 0;  // separators in the statement so far
  size_t statement_ = 0;  // where the statement's text begins (after the last ';')
  size_t begin_ = 0;      // where its first token stands
  uint64_t id_ = 0;
  bool naming_ = false;       // the statement began with its #number
  bool tokenSeen_ = false;    // the statement has a token already
  bool afterEquals_ = false;  // just after "#n=": a '(' opens a complex instance
  bool complex_ = false;
};
}  // namespace

// The previous result is cleared first, so after a failed scan only entries from statements before
// the refusal remain.
bool QelStepDataScan::Scan(std::string_view text, QelStepDataScan& scan, std::string& error) {
  scan.declared_.clear();
  error.clear();
  return Scanner(text, scan.declared_).Run(error);
}

// A linear count over the entries of the last scan.
size_t QelStepDataScan::Count(Kind kind) const {
  return static_cast<size_t>(
      std::count_if(declared_.begin(), declared_.end(), [kind](const Declared& d) { return d.kind == kind; }));
}
