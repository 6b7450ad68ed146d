// Russian hyphenation and the reflow of text lines to a width on the sheet
// (text blocks, technical requirements).
//
// HyphenateWord splits a word into syllable pieces by a fixed table of
// vowel (0) and consonant (1) patterns. Letters are the code points of the
// UTF-8 text, classed by exact membership: the vowels "уеаоаяию" and the
// consonants "йцкнгшщзхфвпрлджчсмтьбъ" with the double quote. A word with
// any other character (capitals, ы, э, ё, Latin letters, digits, marks),
// a word under 4 letters and a word of more than 256 letters stay whole.
// A piece of a split word never begins with ь, ъ or the double quote.
//
// BreakLines joins the lines of a paragraph and breaks them at blanks to
// fit a width, hyphenating a word that does not fit. Widths come from the
// text metrics of the drawing services (GetTextLength at slant 90) with the
// width factor and the character slant of the text settings; the slant is
// accounted for by an overhang h * cot(slant). A slant outside 30..120
// degrees (a settings object never read holds 0) counts as 75.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

constexpr int32_t MaxHyphenPieces = 256;
// Piece lengths in letters; entries 0 .. count - 1 are used.
using THyphenPieces = std::array<int32_t, MaxHyphenPieces>;

// Count 1: the word is not split (pieces[0] is its whole length).
void HyphenateWord(const std::string& word, THyphenPieces& pieces, int32_t& count);

// The words of a UTF-8 text joined by hyphens as HyphenateWord splits it
// ("от-вер-стие").
std::string HyphenatedForm(const std::string& word);

// Reflows the lines in place for the character height h to the width (in
// the units of h). A width of 0 or less leaves them unchanged. An empty
// line is a paragraph gap, a line starting with three blanks a new
// paragraph that keeps its indent; a group between two "*" is one word that
// is never split and loses its asterisks. The drawing scale TekMstb is 1
// while it runs and has its old value afterwards, also when measuring
// fails.
void BreakLines(std::vector<std::string>& lines, double h, double width);

} // namespace orv
