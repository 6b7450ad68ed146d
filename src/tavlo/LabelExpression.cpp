/*
 * Evaluates a label expression to a number, a text or a boolean, or to nothing when it is
 * malformed or cannot be computed. TParser is a recursive descent parser that computes while it
 * reads, with one token of lookahead. From loosest to tightest the levels are or, and, not,
 * comparison, sum, product, sign and primary, each a method calling the next. A level starts with
 * Tok on its first token and, on success, leaves Tok on the first token after it. An empty
 * optional means failure and is passed up unchanged.
 */
#include "tavlo/LabelExpression.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace orv::tavlo {

namespace {

// tkEnd and tkBad cannot start an operand, and Run() accepts nothing but tkEnd after the
// expression, so a bad token fails the whole text wherever it stands.
enum class TTok {
  tkEnd,
  tkNumber,
  tkString,
  tkAnd,
  tkOr,
  tkNot,
  tkEq,
  tkNe,
  tkLt,
  tkGt,
  tkLe,
  tkGe,
  tkPlus,
  tkMinus,
  tkStar,
  tkSlash,
  tkOpen,
  tkClose,
  tkBad
};

// Bytes from 0x80 up count as letters, so a UTF-8 word in another script is read as one word and
// not byte by byte.
bool IsLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// Only the ASCII letters of s are folded, so word must be given in lower case. Both must end
// together: "AND" matches "and", but "andy" stops after three letters with i = 3 and n = 4.
bool SameWord(const std::string& s, size_t at, size_t n, const char* word) {
  size_t i = 0;
  for (; i < n && word[i]; ++i) {
    char c = s[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return i == n && !word[i];
}

// A whole text as a decimal number; no sign, spaces around allowed.
bool TextToNumber(const std::string& s, double& v) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
    --e;
  if (b == e) return false;
  bool negative = false;
  // The sign is taken off by hand because std::from_chars does not accept a leading plus. A digit
  // must follow at once, so "--5" and "- 5" are refused.
  if (s[b] == '-' || s[b] == '+') {
    negative = s[b] == '-';
    ++b;
  }
  if (b == e || !IsDigit(static_cast<unsigned char>(s[b]))) return false; // no "inf", "nan" or ".5"
  const auto r = std::from_chars(s.data() + b, s.data() + e, v, std::chars_format::general);
  // The end pointer must reach the end of the trimmed text; otherwise "12 kg" would pass as 12.
  if (r.ec != std::errc() || r.ptr != s.data() + e || !std::isfinite(v)) return false;
  if (negative) v = -v;
  return true;
}

// Holds the text by reference, so the string must outlive the parser. The constructor already
// reads the first token, and Run() uses the text up, so one parser serves one evaluation.
class TParser {
public:
  explicit TParser(const std::string& text) : S(text) { Next(); }

  std::optional<TLabelValue> Run() {
    std::optional<TLabelValue> v = Or();
    // Leftover tokens are an error: "1 2" yields 1 from Or(), but Tok is then tkNumber, not tkEnd.
    if (!v || Tok != TTok::tkEnd) return std::nullopt;
    return v;
  }

private:
  const std::string& S;
  // Byte position just past the current token.
  size_t At = 0;
  TTok Tok = TTok::tkEnd;
  // Number and Str belong to the current token and mean something only while Tok is tkNumber or
  // tkString; Next() may overwrite them.
  double Number = 0;
  std::string Str;
  // Open levels of not, sign and parentheses together. These are the places where the grammar
  // recurses without a natural bound, so limiting them limits the call stack.
  int Depth = 0;

  void Next() {
    while (At < S.size() && static_cast<unsigned char>(S[At]) <= ' ')
      ++At;
    if (At >= S.size()) {
      Tok = TTok::tkEnd;
      return;
    }
    const unsigned char c = static_cast<unsigned char>(S[At]);
    if (IsDigit(c)) {
      ReadNumber();
      return;
    }
    if (c == '\'' || c == '"') {
      ReadString(static_cast<char>(c));
      return;
    }
    if (IsLetter(c)) {
      const size_t start = At;
      while (At < S.size() &&
             (IsLetter(static_cast<unsigned char>(S[At])) || IsDigit(static_cast<unsigned char>(S[At]))))
        ++At;
      const size_t n = At - start;
      if (SameWord(S, start, n, "and"))
        Tok = TTok::tkAnd;
      else if (SameWord(S, start, n, "or"))
        Tok = TTok::tkOr;
      else if (SameWord(S, start, n, "not"))
        Tok = TTok::tkNot;
      else
        Tok = TTok::tkBad; // no names: no variables, no functions
      return;
    }
    // Steps past c first, so n is the following character and a two-character operator needs one
    // more step. There is no "==": it reads as two tkEq, and the second fails as an operand.
    ++At;
    const char n = At < S.size() ? S[At] : '\0';
    switch (c) {
    case '=': Tok = TTok::tkEq; return;
    case '<':
      if (n == '>' || n == '=') {
        ++At;
        Tok = n == '>' ? TTok::tkNe : TTok::tkLe;
      } else {
        Tok = TTok::tkLt;
      }
      return;
    case '>':
      if (n == '=') {
        ++At;
        Tok = TTok::tkGe;
      } else {
        Tok = TTok::tkGt;
      }
      return;
    case '+': Tok = TTok::tkPlus; return;
    case '-': Tok = TTok::tkMinus; return;
    case '*': Tok = TTok::tkStar; return;
    case '/': Tok = TTok::tkSlash; return;
    case '(': Tok = TTok::tkOpen; return;
    case ')': Tok = TTok::tkClose; return;
    default: Tok = TTok::tkBad; return;
    }
  }

  void ReadNumber() {
    const size_t start = At;
    auto digits = [this] {
      const size_t from = At;
      while (At < S.size() && IsDigit(static_cast<unsigned char>(S[At])))
        ++At;
      return At > from;
    };
    digits();
    // Set in advance, so each early return below refuses the number. "1.5e+3" gives 1500, while
    // "2.", "1e", "5mm" and "1.2.3" stay bad.
    Tok = TTok::tkBad;
    if (At < S.size() && S[At] == '.') {
      ++At;
      if (!digits()) return;
    }
    if (At < S.size() && (S[At] == 'e' || S[At] == 'E')) {
      ++At;
      if (At < S.size() && (S[At] == '+' || S[At] == '-')) ++At;
      if (!digits()) return;
    }
    if (At < S.size() && (IsLetter(static_cast<unsigned char>(S[At])) || S[At] == '.')) return;
    const auto r = std::from_chars(S.data() + start, S.data() + At, Number, std::chars_format::general);
    // An overflowing number such as 1e999 is refused here.
    if (r.ec != std::errc() || r.ptr != S.data() + At || !std::isfinite(Number)) return;
    Tok = TTok::tkNumber;
  }

  // A doubled quote stands for one quote character, so 'it''s' gives it's. A backslash has no
  // special meaning, and the other kind of quote is ordinary text.
  void ReadString(char quote) {
    Str.clear();
    ++At;
    while (At < S.size()) {
      if (S[At] == quote) {
        if (At + 1 < S.size() && S[At + 1] == quote) {
          Str += quote;
          At += 2;
          continue;
        }
        ++At;
        Tok = TTok::tkString;
        return;
      }
      Str += S[At++];
    }
    Tok = TTok::tkBad; // no closing quote
  }

  // Guards one level of nesting.
  struct TNest {
    // The destructor lowers the count on each way out, including the early failures; a copy would
    // lower it twice, hence the deleted copy operations.
    explicit TNest(int& depth) : D(depth) { ++D; }
    ~TNest() { --D; }
    TNest(const TNest&) = delete;
    TNest& operator=(const TNest&) = delete;
    int& D;
  };

  // A text counts as a number when the whole of it reads as one; a boolean never does.
  static bool AsNumber(const TLabelValue& v, double& out) {
    if (const double* d = std::get_if<double>(&v)) {
      out = *d;
      return true;
    }
    if (const std::string* s = std::get_if<std::string>(&v)) return TextToNumber(*s, out);
    return false;
  }

  // Turns an overflow, such as 1e308 * 10, into a failure instead of passing infinity on.
  static std::optional<TLabelValue> Finite(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return TLabelValue(v);
  }

  // A lone operand passes through with its type unchanged; booleans are required once "or"
  // appears. The right side is evaluated even when the left is true, because its tokens must be
  // consumed, so "1=1 or 1/0=1" fails as a whole.
  std::optional<TLabelValue> Or() {
    std::optional<TLabelValue> a = And();
    while (a && Tok == TTok::tkOr) {
      Next();
      std::optional<TLabelValue> b = And();
      if (!b || !std::holds_alternative<bool>(*a) || !std::holds_alternative<bool>(*b)) return std::nullopt;
      a = std::get<bool>(*a) || std::get<bool>(*b);
    }
    return a;
  }

  // Works like Or() one level tighter: "1=1 or 1=1 and 1=2" groups as true or (true and false) and
  // gives true.
  std::optional<TLabelValue> And() {
    std::optional<TLabelValue> a = Not();
    while (a && Tok == TTok::tkAnd) {
      Next();
      std::optional<TLabelValue> b = Not();
      if (!b || !std::holds_alternative<bool>(*a) || !std::holds_alternative<bool>(*b)) return std::nullopt;
      a = std::get<bool>(*a) && std::get<bool>(*b);
    }
    return a;
  }

  // Binds looser than a comparison, so "not 1 = 2" means not (1 = 2) and gives true. The operand
  // must be a boolean: "not 0" fails.
  std::optional<TLabelValue> Not() {
    if (Tok != TTok::tkNot) return Compare();
    TNest nest(Depth);
    if (Depth > LabelExpressionMaxDepth) return std::nullopt;
    Next();
    std::optional<TLabelValue> a = Not();
    if (!a || !std::holds_alternative<bool>(*a)) return std::nullopt;
    return TLabelValue(!std::get<bool>(*a));
  }

  // -1, 0 or 1; nothing when the two cannot be compared.
  static std::optional<int> Order(const TLabelValue& a, const TLabelValue& b) {
    // Two texts are compared byte by byte, even if both look like numbers: '10' < '9' is true,
    // whereas '10' < 9 compares 10 with 9 and is false.
    if (std::holds_alternative<std::string>(a) && std::holds_alternative<std::string>(b)) {
      const int c = std::get<std::string>(a).compare(std::get<std::string>(b));
      return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // A boolean compares only with another boolean, and false comes before true.
    if (std::holds_alternative<bool>(a) || std::holds_alternative<bool>(b)) {
      if (!std::holds_alternative<bool>(a) || !std::holds_alternative<bool>(b)) return std::nullopt;
      return static_cast<int>(std::get<bool>(a)) - static_cast<int>(std::get<bool>(b));
    }
    double x = 0, y = 0;
    if (!AsNumber(a, x) || !AsNumber(b, y)) return std::nullopt;
    return x < y ? -1 : x > y ? 1 : 0;
  }

  // Takes at most one comparison. In "1 < 2 < 3" the second sign stays unread, and Run() refuses
  // the text.
  std::optional<TLabelValue> Compare() {
    std::optional<TLabelValue> a = Sum();
    if (!a) return a;
    const TTok op = Tok;
    if (op != TTok::tkEq && op != TTok::tkNe && op != TTok::tkLt && op != TTok::tkGt && op != TTok::tkLe &&
        op != TTok::tkGe)
      return a;
    Next();
    std::optional<TLabelValue> b = Sum();
    if (!b) return b;
    const std::optional<int> c = Order(*a, *b);
    if (!c) return std::nullopt;
    switch (op) {
    case TTok::tkEq: return TLabelValue(*c == 0);
    case TTok::tkNe: return TLabelValue(*c != 0);
    case TTok::tkLt: return TLabelValue(*c < 0);
    case TTok::tkGt: return TLabelValue(*c > 0);
    case TTok::tkLe: return TLabelValue(*c <= 0);
    // Only tkGe is left here, as the test above let just the six comparison tokens through.
    default: return TLabelValue(*c >= 0);
    }
  }

  std::optional<TLabelValue> Sum() {
    std::optional<TLabelValue> a = Product();
    while (a && (Tok == TTok::tkPlus || Tok == TTok::tkMinus)) {
      const bool plus = Tok == TTok::tkPlus;
      Next();
      std::optional<TLabelValue> b = Product();
      if (!b) return b;
      // Plus joins only when both sides are texts: '2' + '3' gives the text 23, but '2' + 3 gives
      // the number 5. Minus has no text form, so '5' - '3' gives 2.
      if (plus && std::holds_alternative<std::string>(*a) && std::holds_alternative<std::string>(*b)) {
        a = std::get<std::string>(*a) + std::get<std::string>(*b);
        continue;
      }
      double x = 0, y = 0;
      if (!AsNumber(*a, x) || !AsNumber(*b, y)) return std::nullopt;
      a = Finite(plus ? x + y : x - y);
    }
    return a;
  }

  // Groups from the left, so 8 / 4 / 2 is 1. Division by zero is caught before dividing and fails
  // the expression.
  std::optional<TLabelValue> Product() {
    std::optional<TLabelValue> a = Sign();
    while (a && (Tok == TTok::tkStar || Tok == TTok::tkSlash)) {
      const bool times = Tok == TTok::tkStar;
      Next();
      std::optional<TLabelValue> b = Sign();
      if (!b) return b;
      double x = 0, y = 0;
      if (!AsNumber(*a, x) || !AsNumber(*b, y)) return std::nullopt;
      if (!times && y == 0) return std::nullopt;
      a = Finite(times ? x * y : x / y);
    }
    return a;
  }

  // Signs may be repeated, each costing one level of depth. The result is a number even for a
  // numeric text, so +'5' is the number 5, and a text that is not numeric fails.
  std::optional<TLabelValue> Sign() {
    if (Tok != TTok::tkMinus && Tok != TTok::tkPlus) return Primary();
    TNest nest(Depth);
    if (Depth > LabelExpressionMaxDepth) return std::nullopt;
    const bool minus = Tok == TTok::tkMinus;
    Next();
    std::optional<TLabelValue> a = Sign();
    double x = 0;
    if (!a || !AsNumber(*a, x)) return std::nullopt;
    return TLabelValue(minus ? -x : x);
  }

  std::optional<TLabelValue> Primary() {
    switch (Tok) {
    case TTok::tkNumber: {
      // Copied before Next(), which overwrites Number when another number follows.
      const double v = Number;
      Next();
      return TLabelValue(v);
    }
    case TTok::tkString: {
      TLabelValue v(std::move(Str));
      // A moved-from string has unspecified content, so it is emptied explicitly.
      Str.clear();
      Next();
      return v;
    }
    case TTok::tkOpen: {
      TNest nest(Depth);
      if (Depth > LabelExpressionMaxDepth) return std::nullopt;
      // Parentheses restart at the loosest level, so a whole expression may stand inside; its last
      // token must be the closing one.
      Next();
      std::optional<TLabelValue> v = Or();
      if (!v || Tok != TTok::tkClose) return std::nullopt;
      Next();
      return v;
    }
    default: return std::nullopt;
    }
  }
};

} // namespace

std::optional<TLabelValue> EvaluateLabelExpression(const std::string& text) {
  return TParser(text).Run();
}

// Reduces a result to yes or no: a failed evaluation is no, a number is yes unless it is zero, and
// a text is yes only if it is the word true in any letter case. Thus 'True' holds and '1' does
// not.
bool LabelExpressionHolds(const std::string& text) {
  const std::optional<TLabelValue> v = EvaluateLabelExpression(text);
  if (!v) return false;
  if (const bool* b = std::get_if<bool>(&*v)) return *b;
  if (const double* d = std::get_if<double>(&*v)) return *d != 0;
  const std::string& s = std::get<std::string>(*v);
  // The length is tested first because SameWord is told to compare exactly four bytes and would
  // not notice a longer text.
  return s.size() == 4 && SameWord(s, 0, 4, "true");
}

} // namespace orv::tavlo
