#include "commands2d/Hyphenation.h"

#include <cmath>
#include <string_view>

#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.h"

namespace orv {

namespace {

// The letters of a UTF-8 text: each code point with the byte offset where
// it starts; a byte that starts no valid sequence is a letter of its own
// (code point 0xFFFD), so the offsets always cover the text.
struct TLetters {
  std::vector<char32_t> Code;
  std::vector<size_t> Start; // one more entry: the end of the text
};

TLetters SplitLetters(std::string_view s) {
  TLetters r;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = 1;
    char32_t cp = 0xFFFD;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07;
    } else {
      len = 0;
    }
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) len = 1, cp = 0xFFFD;
    r.Code.push_back(cp);
    r.Start.push_back(i);
    i += static_cast<size_t>(len);
  }
  r.Start.push_back(s.size());
  return r;
}

size_t LetterCount(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The vowels exactly as the table lists them ("а" twice) and the 23
// consonants with the double quote.
constexpr std::u32string_view Vowels = U"уеаоаяию";
constexpr std::u32string_view Consonants = U"йцкнгшщзхфвпрлджчсмтьбъ\"";
constexpr std::u32string_view Signs = U"ьъ\"";

struct TPattern {
  std::string_view Classes;
  int32_t Split;
};

// Per length 4 .. 8, in the order they are tried.
constexpr std::array<TPattern, 3> Patterns4{{{"0110", 2}, {"1010", 2}, {"1001", 2}}};
constexpr std::array<TPattern, 7> Patterns5{
    {{"10110", 3}, {"01110", 2}, {"10100", 2}, {"10010", 2}, {"11010", 3}, {"11001", 3}, {"01010", 3}}};
constexpr std::array<TPattern, 7> Patterns6{
    {{"110110", 4}, {"111010", 4}, {"111001", 4}, {"010110", 4}, {"101110", 3}, {"011110", 2}, {"010111", 4}}};
constexpr std::array<TPattern, 5> Patterns7{
    {{"1101101", 4}, {"1011110", 3}, {"1101110", 4}, {"0101111", 5}, {"1110110", 5}}};
constexpr std::array<TPattern, 1> Patterns8{{{"11011110", 4}}};

// The split length of the first pattern of length n equal to the classes
// at the start; 0 when none is.
template <size_t N> int32_t MatchIn(const std::array<TPattern, N>& table, std::string_view classes) {
  for (const TPattern& p : table)
    if (p.Classes == classes) return p.Split;
  return 0;
}

int32_t MatchPattern(std::string_view classes) {
  switch (classes.size()) {
  case 4: return MatchIn(Patterns4, classes);
  case 5: return MatchIn(Patterns5, classes);
  case 6: return MatchIn(Patterns6, classes);
  case 7: return MatchIn(Patterns7, classes);
  case 8: return MatchIn(Patterns8, classes);
  default: return 0;
  }
}

// Removes piece i, moving its successors up.
void RemovePiece(THyphenPieces& pieces, int32_t& count, int32_t i) {
  for (int32_t k = i; k + 1 < count; ++k)
    pieces[static_cast<size_t>(k)] = pieces[static_cast<size_t>(k + 1)];
  --count;
}

// No piece of a split word begins with a sign character: each such letter
// goes to the end of the piece before it.
void AdjustSigns(const std::vector<char32_t>& letters, THyphenPieces& pieces, int32_t& count) {
  int32_t signs = 0;
  for (char32_t c : letters)
    if (Signs.find(c) != std::u32string_view::npos) ++signs;
  while (signs > 0) {
    int32_t boundary = -1;
    size_t start = 0;
    for (int32_t j = 0; j + 1 < count; ++j) {
      start += static_cast<size_t>(pieces[static_cast<size_t>(j)]);
      if (start < letters.size() && Signs.find(letters[start]) != std::u32string_view::npos) {
        boundary = j;
        break;
      }
    }
    if (boundary < 0) break;
    --signs;
    auto& before = pieces[static_cast<size_t>(boundary)];
    auto& after = pieces[static_cast<size_t>(boundary + 1)];
    ++before;
    if (after > 2) {
      --after;
    } else {
      const int32_t left = after - 1;
      if (boundary + 2 < count)
        pieces[static_cast<size_t>(boundary + 2)] += left;
      else
        before += left;
      RemovePiece(pieces, count, boundary + 1);
    }
    if (count > 1 && pieces[static_cast<size_t>(count - 1)] == 1) {
      pieces[static_cast<size_t>(count - 2)] += 1;
      --count;
    }
  }
}

} // namespace

void HyphenateWord(const std::string& word, THyphenPieces& pieces, int32_t& count) {
  const TLetters letters = SplitLetters(word);
  const auto total = static_cast<int32_t>(letters.Code.size());
  pieces.fill(0);
  pieces[0] = total;
  count = 1;
  if (total < 4 || total > MaxHyphenPieces) return;

  std::string classes;
  classes.reserve(letters.Code.size());
  for (char32_t c : letters.Code) {
    if (Vowels.find(c) != std::u32string_view::npos)
      classes += '0';
    else if (Consonants.find(c) != std::u32string_view::npos)
      classes += '1';
    else
      return;
  }

  int32_t found = 0;
  int32_t start = 0; // 0-based
  for (;;) {
    const int32_t rest = total - start;
    int32_t split = 0;
    if (rest >= 4)
      for (int32_t n = std::min(rest, 8); n >= 4 && split == 0; --n)
        split = MatchPattern(std::string_view(classes).substr(static_cast<size_t>(start), static_cast<size_t>(n)));
    // The list never runs past its last entry: what is left is the last
    // piece.
    if (split == 0 || found + 1 >= MaxHyphenPieces) {
      pieces[static_cast<size_t>(found++)] = rest;
      break;
    }
    pieces[static_cast<size_t>(found++)] = split;
    start += split;
  }
  count = found;
  if (count > 1) AdjustSigns(letters.Code, pieces, count);
}

std::string HyphenatedForm(const std::string& word) {
  THyphenPieces pieces;
  int32_t count = 0;
  HyphenateWord(word, pieces, count);
  const TLetters letters = SplitLetters(word);
  std::string r;
  size_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    const size_t next = at + static_cast<size_t>(pieces[static_cast<size_t>(i)]);
    if (i > 0) r += '-';
    r += word.substr(letters.Start[at], letters.Start[next] - letters.Start[at]);
    at = next;
  }
  return r;
}

namespace {

constexpr size_t MaxMeasuredLetters = 255;

// One run of BreakLines.
class TLineBreaker {
public:
  TLineBreaker(double h, double width) : FH(h), FWidth(width) {
    double k = 1;
    int32_t slant = 75;
    if (TOvParams* params = OvParams()) {
      k = params->Text().Suzhenie;
      slant = params->Text().NakSimStr;
    }
    // The settings never hold a slant outside 30..120 once read; an object
    // never read (0) would make the overhang infinite.
    if (slant < 30 || slant > 120) slant = 75;
    // A text line made with the width factor 0 is drawn with 1.
    if (k == 0) k = 1;
    FK = k;
    FBlankW = 0.6 * h * k;
    const double a = slant * 0.017453292519943295769;
    FSlantX = h * std::cos(a) / std::sin(a);
  }

  void Line(const std::string& line) {
    if (FWidth <= 0) {
      FOut.push_back(line);
      return;
    }
    if (line.empty()) {
      if (FCurW != 0) Flush();
      Flush();
      return;
    }
    if (line.size() > 3 && line.compare(0, 3, "   ") == 0 && LetterCount(line) > 3 && FCurW != 0) Flush();
    size_t pos = 0;
    std::string word;
    bool quoted = false;
    while (NextWord(line, pos, word, quoted))
      PlaceWord(word, quoted);
    if (Holds()) FCur += ' ', FCurW += FBlankW;
  }

  std::vector<std::string> Finish() {
    if (FCurW > 0 || FCur.find_first_not_of(' ') != std::string::npos) Flush();
    return std::move(FOut);
  }

private:
  // The current line has a width, or text that measures nothing (no text
  // engine): either way it is not lost.
  bool Holds() const { return FCurW != 0 || FCur.find_first_not_of(' ') != std::string::npos; }

  double Length(const std::string& text) const { return DrawServices2D().GetTextLength(90, text, FK, FH); }

  // The width of the current line followed by the text.
  double Joined(const std::string& text) const {
    if (LetterCount(FCur) + LetterCount(text) <= MaxMeasuredLetters) return Length(FCur + text);
    return FCurW + Length(text);
  }

  void Flush() {
    const size_t end = FCur.find_last_not_of(' ');
    FCur.erase(end == std::string::npos ? 0 : end + 1);
    FOut.push_back(std::move(FCur));
    FCur.clear();
    FCurW = 0;
  }

  bool NextWord(const std::string& line, size_t& pos, std::string& word, bool& quoted) {
    size_t blanks = 0;
    while (pos < line.size() && line[pos] == ' ')
      ++pos, ++blanks;
    if (pos >= line.size()) return false;
    for (size_t i = 0; i < blanks; ++i) {
      if (FCurW + FBlankW > FWidth) {
        Flush();
      } else {
        FCur += ' ';
        FCurW += FBlankW;
      }
    }
    if (line[pos] == '*') {
      const size_t close = line.find('*', pos + 1);
      const size_t end = close == std::string::npos ? line.size() : close;
      word = line.substr(pos + 1, end - pos - 1);
      pos = close == std::string::npos ? line.size() : close + 1;
      quoted = true;
      return true;
    }
    const size_t end = std::min(line.find(' ', pos), line.size());
    word = line.substr(pos, end - pos);
    pos = end;
    quoted = false;
    return true;
  }

  void PlaceWord(std::string word, bool quoted) {
    const double candidate = Joined(word);
    if (candidate + FSlantX <= FWidth) {
      FCur += word;
      FCurW = candidate;
      return;
    }
    const bool dot = !word.empty() && word.back() == '.';
    if (dot) word.pop_back();
    int32_t count = 1;
    THyphenPieces pieces;
    if (!quoted) HyphenateWord(word, pieces, count);
    if (count > 1) {
      const TLetters letters = SplitLetters(word);
      size_t at = 0;
      for (int32_t i = 0; i < count; ++i) {
        const size_t next = at + static_cast<size_t>(pieces[static_cast<size_t>(i)]);
        const std::string piece = word.substr(letters.Start[at], letters.Start[next] - letters.Start[at]);
        at = next;
        if (Joined(piece) + FBlankW + FSlantX > FWidth) {
          if (i > 0) FCur += '-';
          if (FCurW != 0) Flush();
        }
        FCur += piece;
        FCurW += Length(piece);
      }
    } else {
      if (FCurW != 0) Flush();
      FCur += word;
      FCurW = Length(word);
    }
    if (dot) FCur += '.';
  }

  double FH, FWidth;
  double FK = 1, FBlankW = 0, FSlantX = 0;
  std::vector<std::string> FOut;
  std::string FCur;
  double FCurW = 0;
};

} // namespace

void BreakLines(std::vector<std::string>& lines, double h, double width) {
  TGprGuard<double> scale(Gpr().TekMstb, 1.0);
  TLineBreaker breaker(h, width);
  for (const std::string& line : lines)
    breaker.Line(line);
  lines = breaker.Finish();
}

} // namespace orv
