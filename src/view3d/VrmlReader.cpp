/*
 * Turns VRML 97 text into triangle meshes with every transform already applied to the vertices.
 * ReadVrml checks the header, then TVrmlParser pulls tokens from TVrmlLexer and builds a generic
 * graph of TVNode objects in which field values are sorted by kind, not by field type.
 * TVrmlEvaluator then walks that graph from each root, multiplying TAffine maps on the way down,
 * and turns each Shape holding an IndexedFaceSet into one mesh. Parsing must finish before the
 * walk, and the triangle count is shared by all shapes of one call. Malformed input and exceeded
 * limits end the call with EVrmlError.
 */
#include "view3d/VrmlReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace orv {

namespace {

// ---- Tokens ----

enum class TTok { End, Ident, Number, String, LBrace, RBrace, LBracket, RBracket };

struct TToken {
  // Next returns a default token when the input runs out, so End has to stay the initial kind.
  TTok Kind = TTok::End;
  // A view into the text given to the lexer, not a copy, so that text must outlive the token. It
  // stays valid when the lexer moves on. For strings it excludes the quotes and keeps the
  // backslashes.
  std::string_view Text;
  double Value = 0;
};

// Works on demand with one position and one line counter and stores no tokens. Looking ahead
// therefore means reading and then putting both values back together; restoring only the position
// would count newlines twice and spoil the line numbers in errors.
class TVrmlLexer {
public:
  explicit TVrmlLexer(std::string_view text) : FText(text) {}

  TToken Next() {
    TToken t;
    SkipBlanks();
    if (FPos >= FText.size()) return t;
    const char c = FText[FPos];
    switch (c) {
    case '{':
      t.Kind = TTok::LBrace;
      ++FPos;
      return t;
    case '}':
      t.Kind = TTok::RBrace;
      ++FPos;
      return t;
    case '[':
      t.Kind = TTok::LBracket;
      ++FPos;
      return t;
    case ']':
      t.Kind = TTok::RBracket;
      ++FPos;
      return t;
    default: break;
    }
    if (c == '"') {
      const size_t start = ++FPos;
      while (FPos < FText.size() && FText[FPos] != '"') {
        // Steps over the backslash so that the character after it is taken blindly; an escaped
        // quote then does not end the string.
        if (FText[FPos] == '\\' && FPos + 1 < FText.size()) ++FPos;
        if (FText[FPos] == '\n') ++FLine;
        ++FPos;
      }
      if (FPos >= FText.size()) Fail("unterminated string");
      t.Kind = TTok::String;
      t.Text = FText.substr(start, FPos - start);
      ++FPos;
      return t;
    }
    const size_t start = FPos;
    // The first character alone decides between number and identifier. The loop takes signs, dots
    // and hex digits anywhere, so 1e-5 and 0xFF are each one token, and ParseNumber rejects runs
    // such as 1-2 that are not one number.
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
      while (FPos < FText.size() && IsNumberChar(FText[FPos]))
        ++FPos;
      t.Kind = TTok::Number;
      t.Text = FText.substr(start, FPos - start);
      t.Value = ParseNumber(t.Text);
      return t;
    }
    while (FPos < FText.size() && IsIdentChar(FText[FPos]))
      ++FPos;
    // Nothing was consumed, so the character can start no token. Without this check Next would
    // return empty identifiers at the same position forever.
    if (FPos == start) Fail("unexpected character");
    t.Kind = TTok::Ident;
    t.Text = FText.substr(start, FPos - start);
    return t;
  }

  // A position to come back to after reading ahead.
  struct TMark {
    size_t Pos;
    int32_t Line;
  };
  TMark Mark() const { return {FPos, FLine}; }
  void Reset(const TMark& mark) {
    FPos = mark.Pos;
    FLine = mark.Line;
  }

  // Reads the token and rewinds, so the following Next lexes it a second time. Lexical errors are
  // already thrown here, not first at that Next.
  TToken Peek() {
    const size_t pos = FPos;
    const int32_t line = FLine;
    TToken t = Next();
    FPos = pos;
    FLine = line;
    return t;
  }

  TToken Peek2() {
    const size_t pos = FPos;
    const int32_t line = FLine;
    Next();
    TToken t = Next();
    FPos = pos;
    FLine = line;
    return t;
  }

  // Reports the line where reading stands; right after Next that is the line on which the token
  // just taken ended.
  [[noreturn]] void Fail(const std::string& message) const {
    throw EVrmlError("VRML line " + std::to_string(FLine) + ": " + message);
  }

private:
  static bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x' || c == 'X' ||
           c == '+' || c == '-' || c == '.';
  }
  static bool IsIdentChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
    switch (c) {
    case '"':
    case '#':
    case '\'':
    case ',':
    case '[':
    case ']':
    case '{':
    case '}':
    case '\\': return false;
    default: return true;
    }
  }

  // Commas count as blanks, so "1, 2, 3" and "1 2 3" give the same tokens. Comments run to the end
  // of the line, which also disposes of the header line that ReadVrml leaves in the text.
  void SkipBlanks() {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (c == '\n') {
        ++FLine;
        ++FPos;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '\f' || c == '\v') {
        ++FPos;
      } else if (c == '#') {
        while (FPos < FText.size() && FText[FPos] != '\n')
          ++FPos;
      } else {
        break;
      }
    }
  }

  // std::from_chars accepts neither a leading plus nor a 0x prefix, so both are removed here and
  // the sign is applied at the end: -0x10 becomes -16. The end pointer must reach the end of the
  // token, otherwise trailing characters would be dropped silently.
  double ParseNumber(std::string_view s) const {
    std::string_view body = s;
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
      negative = body[0] == '-';
      body.remove_prefix(1);
    }
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
      uint64_t v = 0;
      const auto r = std::from_chars(body.data() + 2, body.data() + body.size(), v, 16);
      if (r.ec != std::errc() || r.ptr != body.data() + body.size()) Fail("invalid number");
      return negative ? -static_cast<double>(v) : static_cast<double>(v);
    }
    double v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size() || !std::isfinite(v)) Fail("invalid number");
    return negative ? -v : v;
  }

  std::string_view FText;
  size_t FPos = 0;
  int32_t FLine = 1;
};

// ---- The generic scene graph ----

struct TVNode;
using TVNodePtr = std::shared_ptr<const TVNode>;

// The parser does not know the declared type of a field, so it sorts values by token kind:
// "translation 1 2 3" fills Numbers with three entries. Strings are read but not kept. Nodes holds
// no null pointers, which lets the evaluator dereference its entries unchecked.
struct TVField {
  std::vector<double> Numbers;
  std::vector<TVNodePtr> Nodes;
  std::vector<bool> Bools;
};

struct TVNode {
  std::string Type;
  std::string DefName;
  // std::less<> allows lookup by string_view without building a std::string for each query.
  std::map<std::string, TVField, std::less<>> Fields;

  const TVField* Field(std::string_view name) const {
    const auto it = Fields.find(name);
    return it == Fields.end() ? nullptr : &it->second;
  }
  const TVNode* NodeField(std::string_view name) const {
    const TVField* f = Field(name);
    return f && !f->Nodes.empty() ? f->Nodes.front().get() : nullptr;
  }
  // Null means the field was not written; a field that is present but holds no numbers gives an
  // empty list, so callers check both.
  const std::vector<double>* Numbers(std::string_view name) const {
    const TVField* f = Field(name);
    return f ? &f->Numbers : nullptr;
  }
  bool Bool(std::string_view name, bool def) const {
    const TVField* f = Field(name);
    return f && !f->Bools.empty() ? f->Bools.front() : def;
  }
};

// Recursive descent over the lexer: ParseNode reads a node body and ParseFieldValue reads one
// value, calling ParseNode again for nested nodes. The limits are held by reference and must
// outlive the parser.
class TVrmlParser {
public:
  TVrmlParser(std::string_view text, const TVrmlLimits& limits) : FLex(text), FLimits(limits) {}

  std::vector<TVNodePtr> ParseScene() {
    std::vector<TVNodePtr> roots;
    for (;;) {
      const TToken t = FLex.Peek();
      if (t.Kind == TTok::End) break;
      if (t.Kind != TTok::Ident) FLex.Fail("node expected");
      if (SkipStatement(t.Text)) continue;
      // A root-level NULL gives a null pointer and is dropped, so the returned roots can be
      // dereferenced directly.
      if (TVNodePtr node = ParseNode(0)) roots.push_back(std::move(node));
    }
    return roots;
  }

private:
  // PROTO, EXTERNPROTO and ROUTE, skipped whole; false for anything else.
  bool SkipStatement(std::string_view word) {
    if (word == "ROUTE") {
      FLex.Next();
      // Three identifiers remain, as in "A.out TO B.in": a dot is an identifier character, so node
      // and event name form one token.
      for (int i = 0; i < 3; ++i)
        if (FLex.Next().Kind != TTok::Ident) FLex.Fail("incomplete ROUTE");
      return true;
    }
    if (word == "PROTO" || word == "EXTERNPROTO") {
      FLex.Next();
      if (FLex.Next().Kind != TTok::Ident) FLex.Fail("prototype name expected");
      SkipBalanced(TTok::LBracket, TTok::RBracket);
      if (word == "PROTO") {
        SkipBalanced(TTok::LBrace, TTok::RBrace);
      } else {
        // The URL part of an EXTERNPROTO is either a single string or a bracketed list.
        const TToken t = FLex.Peek();
        if (t.Kind == TTok::String)
          FLex.Next();
        else
          SkipBalanced(TTok::LBracket, TTok::RBracket);
      }
      return true;
    }
    return false;
  }

  // Counts only the given pair of brackets and leaves other kinds unchecked. Brackets inside
  // strings and comments do not disturb the level because the lexer has already absorbed them.
  void SkipBalanced(TTok open, TTok close) {
    if (FLex.Next().Kind != open) FLex.Fail("bracket expected");
    int64_t level = 1;
    while (level > 0) {
      const TToken t = FLex.Next();
      if (t.Kind == TTok::End) FLex.Fail("unexpected end of file");
      if (t.Kind == open) ++level;
      if (t.Kind == close) --level;
    }
  }

  // A node, DEF name node, USE name or NULL (nil).
  TVNodePtr ParseNode(int32_t depth) {
    // Bounds the recursion through ParseFieldValue, which passes depth + 1 for each nested node.
    if (depth > FLimits.MaxDepth) FLex.Fail("nodes nested too deeply");
    TToken t = FLex.Next();
    if (t.Kind != TTok::Ident) FLex.Fail("node expected");
    std::string defName;
    if (t.Text == "NULL") return nullptr;
    if (t.Text == "USE") {
      const TToken name = FLex.Next();
      if (name.Kind != TTok::Ident) FLex.Fail("name expected after USE");
      const auto it = FDefs.find(name.Text);
      if (it == FDefs.end()) FLex.Fail("USE of an undefined name " + std::string(name.Text));
      // Returns the same object, not a copy, so one node may hang below several parents. That is
      // why nodes are const once handed out and transforms are kept out of them.
      return it->second;
    }
    if (t.Text == "DEF") {
      const TToken name = FLex.Next();
      if (name.Kind != TTok::Ident) FLex.Fail("name expected after DEF");
      defName = std::string(name.Text);
      t = FLex.Next();
      if (t.Kind != TTok::Ident) FLex.Fail("node expected after DEF");
    }
    auto node = std::make_shared<TVNode>();
    node->Type = std::string(t.Text);
    node->DefName = defName;
    if (FLex.Next().Kind != TTok::LBrace) FLex.Fail("{ expected after " + node->Type);
    for (;;) {
      const TToken f = FLex.Peek();
      if (f.Kind == TTok::RBrace) {
        FLex.Next();
        break;
      }
      if (f.Kind != TTok::Ident) FLex.Fail("field name expected in " + node->Type);
      if (SkipStatement(f.Text)) continue;
      FLex.Next();
      TVField& field = node->Fields[std::string(f.Text)];
      // A field written twice in one node keeps only its last value instead of joining both lists.
      field = TVField();
      ParseFieldValue(field, depth);
    }
    // Bound after the body, so that a node cannot use itself.
    if (!defName.empty()) FDefs[defName] = node;
    return node;
  }

  // An identifier after a field name may be a node type or already the next field name. Only an
  // opening brace after it tells them apart, hence the second token of look-ahead; DEF, USE and
  // NULL need no such test.
  bool StartsNode() {
    const TToken t = FLex.Peek();
    if (t.Kind != TTok::Ident) return false;
    if (t.Text == "DEF" || t.Text == "USE" || t.Text == "NULL") return true;
    return FLex.Peek2().Kind == TTok::LBrace;
  }

  void AddScalar(TVField& field, const TToken& t) {
    if (t.Kind == TTok::Number)
      field.Numbers.push_back(t.Value);
    else if (t.Kind == TTok::Ident && t.Text == "TRUE")
      field.Bools.push_back(true);
    else if (t.Kind == TTok::Ident && t.Text == "FALSE")
      field.Bools.push_back(false);
  }

  void ParseFieldValue(TVField& field, int32_t depth) {
    const TToken t = FLex.Peek();
    if (t.Kind == TTok::LBracket) {
      FLex.Next();
      for (;;) {
        // Numbers make up the bulk of long lists, so they are taken with a single read. Anything
        // else is rewound to the mark, because ParseNode and AddScalar need to start from that
        // same token.
        const TVrmlLexer::TMark mark = FLex.Mark();
        const TToken v = FLex.Next();
        if (v.Kind == TTok::Number) {
          field.Numbers.push_back(v.Value);
          continue;
        }
        if (v.Kind == TTok::RBracket) return;
        FLex.Reset(mark);
        if (v.Kind == TTok::End) FLex.Fail("unexpected end of file in a list");
        if (v.Kind == TTok::LBrace || v.Kind == TTok::RBrace || v.Kind == TTok::LBracket) FLex.Fail("value expected");
        if (v.Kind == TTok::Ident && v.Text != "TRUE" && v.Text != "FALSE") {
          if (TVNodePtr node = ParseNode(depth + 1)) field.Nodes.push_back(std::move(node));
          continue;
        }
        AddScalar(field, FLex.Next());
      }
    }
    if (StartsNode()) {
      if (TVNodePtr node = ParseNode(depth + 1)) field.Nodes.push_back(std::move(node));
      return;
    }
    // Without a type to say how many values belong to the field, this takes scalars until
    // something else appears, normally the next field name or the closing brace. In "scale 2 2 2
    // children [" it stops at children with three numbers.
    for (;;) {
      const TToken v = FLex.Peek();
      const bool scalar = v.Kind == TTok::Number || v.Kind == TTok::String ||
                          (v.Kind == TTok::Ident && (v.Text == "TRUE" || v.Text == "FALSE"));
      if (!scalar) return;
      AddScalar(field, FLex.Next());
    }
  }

  TVrmlLexer FLex;
  const TVrmlLimits& FLimits;
  std::map<std::string, TVNodePtr, std::less<>> FDefs;
};

// ---- Evaluation ----

// An affine map p -> M p + T (column vectors).
struct TAffine {
  double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double T[3] = {0, 0, 0};

  // The result is written row by row while p is still being read, so out must not be the same
  // array as p.
  void Apply(const double p[3], double out[3]) const {
    for (int r = 0; r < 3; ++r)
      out[r] = M[r][0] * p[0] + M[r][1] * p[1] + M[r][2] * p[2] + T[r];
  }
  double Det() const {
    return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
           M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
  }
  // Normals go through the cofactor matrix (the inverse transpose scaled by
  // the determinant), oriented by its sign, and are made unit length.
  void ApplyNormal(const double n[3], double out[3]) const {
    double c[3][3];
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        // Cyclic indices give each cofactor its sign without a separate alternating factor. A
        // scale of (2, 1, 1) has cofactors (1, 2, 2) on the diagonal, so the normal (1, 1, 0)
        // turns towards (1, 2, 0), as a surface stretched along x requires. No division by the
        // determinant is involved, so a flattening scale causes no division by zero.
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, k1 = (k + 1) % 3, k2 = (k + 2) % 3;
        c[r][k] = M[r1][k1] * M[r2][k2] - M[r1][k2] * M[r2][k1];
      }
    const double sign = Det() < 0 ? -1 : 1;
    double len = 0;
    for (int r = 0; r < 3; ++r) {
      out[r] = sign * (c[r][0] * n[0] + c[r][1] * n[1] + c[r][2] * n[2]);
      len += out[r] * out[r];
    }
    len = std::sqrt(len);
    // A vanishing normal is left as it is, since dividing by its length would produce NaN or
    // infinity.
    if (len > 1e-30)
      for (int r = 0; r < 3; ++r)
        out[r] /= len;
  }
};

// Applying the result equals applying b first and then a, so b's translation is also turned and
// scaled by a.
TAffine Compose(const TAffine& a, const TAffine& b) { // a after b
  TAffine r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r.M[i][j] = a.M[i][0] * b.M[0][j] + a.M[i][1] * b.M[1][j] + a.M[i][2] * b.M[2][j];
    r.T[i] = a.M[i][0] * b.T[0] + a.M[i][1] * b.T[1] + a.M[i][2] * b.T[2] + a.T[i];
  }
  return r;
}

TAffine Translation(double x, double y, double z) {
  TAffine r;
  r.T[0] = x;
  r.T[1] = y;
  r.T[2] = z;
  return r;
}

// The angle is in radians and the rotation is right-handed: a quarter turn about z takes (1, 0, 0)
// to (0, 1, 0). The axis need not be of unit length; one of almost zero length has no direction
// and gives the identity.
TAffine AxisRotation(double x, double y, double z, double angle) {
  TAffine r;
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len < 1e-12) return r;
  x /= len;
  y /= len;
  z /= len;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double m[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                          {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                          {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.M[i][j] = m[i][j];
  return r;
}

// Leaves v untouched when the field is absent or has fewer than three numbers, so callers put the
// default value in v beforehand and may ignore the result.
bool Vec3(const TVNode& node, std::string_view name, double v[3]) {
  const std::vector<double>* n = node.Numbers(name);
  if (!n || n->size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    v[i] = (*n)[static_cast<size_t>(i)];
  return true;
}

// translation × center × rotation × scaleOrientation × scale ×
// scaleOrientation⁻¹ × center⁻¹.
TAffine TransformOf(const TVNode& node) {
  double t[3] = {0, 0, 0}, c[3] = {0, 0, 0}, s[3] = {1, 1, 1};
  Vec3(node, "translation", t);
  Vec3(node, "center", c);
  Vec3(node, "scale", s);
  TAffine rot, so;
  if (const std::vector<double>* r = node.Numbers("rotation"); r && r->size() >= 4)
    rot = AxisRotation((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
  if (const std::vector<double>* r = node.Numbers("scaleOrientation"); r && r->size() >= 4)
    so = AxisRotation((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
  TAffine scale;
  for (int i = 0; i < 3; ++i)
    scale.M[i][i] = s[i];
  // The inverse of a pure rotation is its transpose, so no general matrix inversion is needed.
  TAffine soInv;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      soInv.M[i][j] = so.M[j][i];
  // Built from the innermost map outwards, each Compose adding the step applied next. With center
  // (1, 0, 0) and scale 2 the point (3, 0, 0) moves to 2, is scaled to 4 and moves back to 5 on x.
  // Changing the order would scale and rotate about the wrong point.
  TAffine m = Translation(-c[0], -c[1], -c[2]);
  m = Compose(soInv, m);
  m = Compose(scale, m);
  m = Compose(so, m);
  m = Compose(rot, m);
  m = Compose(Translation(c[0], c[1], c[2]), m);
  return Compose(Translation(t[0], t[1], t[2]), m);
}

// Maps 0..1 to 0..255 with rounding, so 0.8 gives 204. The negated comparison also sends NaN to 0,
// which std::lround could not convert meaningfully.
uint8_t ColorByte(double v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255));
}

class TVrmlEvaluator {
public:
  explicit TVrmlEvaluator(const TVrmlLimits& limits) : FLimits(limits) {}

  void Walk(const TVNode& node, const TAffine& m, int32_t depth) {
    // The parser's check covers only nesting in the text. Chains of USE can make the graph deeper
    // than that, for example when each DEF group holds a USE of the previous one, so the walk
    // needs its own limit.
    if (depth > FLimits.MaxDepth) throw EVrmlError("VRML: nodes nested too deeply");
    if (node.Type == "Transform") {
      VisitChildren(node, Compose(m, TransformOf(node)), depth);
    } else if (node.Type == "Group" || node.Type == "Collision" || node.Type == "Anchor" || node.Type == "Billboard") {
      VisitChildren(node, m, depth);
    } else if (node.Type == "Switch") {
      const std::vector<double>* which = node.Numbers("whichChoice");
      const TVField* choice = node.Field("choice");
      if (which && !which->empty() && choice) {
        const double w = which->front();
        // The range is tested as a double before the cast, because converting a negative or huge
        // value to size_t is undefined. The usual -1, like a missing whichChoice, shows nothing.
        if (w >= 0 && w < static_cast<double>(choice->Nodes.size()))
          Walk(*choice->Nodes[static_cast<size_t>(w)], m, depth + 1);
      }
    } else if (node.Type == "LOD") {
      // VRML lists levels from most to least detailed, so the first one gives the finest geometry;
      // viewing distance plays no part here.
      if (const TVField* level = node.Field("level"); level && !level->Nodes.empty())
        Walk(*level->Nodes.front(), m, depth + 1);
    } else if (node.Type == "Shape") {
      AddShape(node, m);
    }
  }

  // In walk order. A shape reached several times through USE gives a separate mesh each time, with
  // the transform of that path.
  std::vector<TIntf<IF3DMesh>> Meshes;

private:
  void VisitChildren(const TVNode& node, const TAffine& m, int32_t depth) {
    if (const TVField* children = node.Field("children"))
      for (const TVNodePtr& child : children->Nodes)
        Walk(*child, m, depth + 1);
  }

  // All numbers are parsed as doubles, so an index has to be proved whole and in range before it
  // addresses an array. With count 4 it accepts 0 to 3 and throws for 4, -1 and 1.5; the negated
  // test also catches NaN.
  static uint32_t Index(const std::vector<double>& list, size_t i, size_t count, const char* what) {
    const double v = list[i];
    if (!(v >= 0) || v >= static_cast<double>(count) || v != std::floor(v))
      throw EVrmlError(std::string("VRML: ") + what + " index out of range");
    return static_cast<uint32_t>(v);
  }

  void AddShape(const TVNode& shape, const TAffine& m) {
    auto mesh = MakeIntf<TImportMeshData, IF3DMesh>();
    auto* data = static_cast<TImportMeshData*>(mesh.Get());
    data->Name = shape.DefName;
    if (const TVNode* app = shape.NodeField("appearance"))
      if (const TVNode* mat = app->NodeField("material")) {
        // The VRML default diffuse colour, used when the material gives none. A shape without a
        // material skips this block and keeps the colour its mesh was created with.
        double c[3] = {0.8, 0.8, 0.8};
        Vec3(*mat, "diffuseColor", c);
        // Red goes into the lowest byte and blue into the third, so pure red is 0x0000FF.
        data->Color = ColorByte(c[0]) | (ColorByte(c[1]) << 8) | (static_cast<uint32_t>(ColorByte(c[2])) << 16);
        if (const std::vector<double>* t = mat->Numbers("transparency"); t && !t->empty())
          data->Opacity = 1 - std::fmin(1.0, std::fmax(0.0, t->front()));
      }
    const TVNode* geo = shape.NodeField("geometry");
    // Other geometry is ignored: returning before the push discards the mesh created above.
    if (!geo || geo->Type != "IndexedFaceSet") return;
    AddFaceSet(*geo, m, *data);
    Meshes.push_back(std::move(mesh));
  }

  void AddFaceSet(const TVNode& ifs, const TAffine& m, TImportMeshData& out) {
    static const std::vector<double> none;
    const TVNode* coord = ifs.NodeField("coord");
    const std::vector<double>* pts = coord ? coord->Numbers("point") : nullptr;
    if (!pts) pts = &none;
    // Integer division drops an incomplete last point, so an index that passes the check against
    // pointCount has all three coordinates behind it.
    const size_t pointCount = pts->size() / 3;
    const std::vector<double>* ci = ifs.Numbers("coordIndex");
    if (!ci) ci = &none;
    const TVNode* normalNode = ifs.NodeField("normal");
    const std::vector<double>* normals = normalNode ? normalNode->Numbers("vector") : nullptr;
    const size_t normalCount = normals ? normals->size() / 3 : 0;
    const std::vector<double>* ni = ifs.Numbers("normalIndex");
    // An empty index list is treated like a missing one, so that the fallback to coordIndex or to
    // the face number applies.
    if (ni && ni->empty()) ni = nullptr;
    const bool perVertex = ifs.Bool("normalPerVertex", true);
    const TVNode* texNode = ifs.NodeField("texCoord");
    const std::vector<double>* tex = texNode ? texNode->Numbers("point") : nullptr;
    const size_t texCount = tex ? tex->size() / 2 : 0;
    const std::vector<double>* ti = ifs.Numbers("texCoordIndex");
    if (ti && ti->empty()) ti = nullptr;
    const bool ccw = ifs.Bool("ccw", true);
    // Mirroring reverses the winding, and so does ccw FALSE. Exactly one of them calls for a swap,
    // while both together cancel out.
    const bool flip = (m.Det() < 0) != !ccw;

    size_t face = 0;
    size_t start = 0;
    while (start < ci->size()) {
      size_t end = start;
      // A face ends at -1 or at the end of the list, so the last face needs no terminator.
      while (end < ci->size() && (*ci)[end] != -1)
        ++end;
      const size_t n = end - start;
      // Splits the face into a fan around its first corner: indices 0 1 2 3 -1 give the corners 0
      // 1 2 and 0 2 3. Faces with fewer than three corners give no triangle but still advance the
      // face number, which keeps per-face normals aligned.
      for (size_t k = 1; k + 1 < n; ++k) {
        // The counter belongs to the evaluator, so the limit applies to all meshes of the file
        // together.
        if (FTriangles >= FLimits.MaxTriangles) throw EVrmlError("VRML: too many triangles");
        ++FTriangles;
        T3DImportTriangle tri;
        // These are positions in coordIndex, not point numbers. The normal and texture index lists
        // run parallel to coordIndex, separators included, so the same position serves all three.
        const size_t corners[3] = {start, start + k, start + k + 1};
        double faceN[3] = {0, 0, 0};
        bool haveFaceNormal = false;
        if (normals && !perVertex) {
          const size_t idx = ni ? (face < ni->size() ? Index(*ni, face, normalCount, "normal") : SIZE_MAX) : face;
          if (idx < normalCount) {
            for (int a = 0; a < 3; ++a)
              faceN[a] = (*normals)[idx * 3 + static_cast<size_t>(a)];
            haveFaceNormal = true;
          } else if (!ni) {
            throw EVrmlError("VRML: normal index out of range");
          }
        }
        for (int v = 0; v < 3; ++v) {
          const size_t at = corners[v];
          const uint32_t p = Index(*ci, at, pointCount, "coordinate");
          // The 64-bit factor keeps the product from wrapping, since p itself has only 32 bits.
          m.Apply(&(*pts)[p * 3ull], tri.Vertex[v]);
          if (normals && perVertex) {
            // Without normalIndex the coordinate index also selects the normal; texture
            // coordinates below follow the same rule.
            const std::vector<double>& list = ni ? *ni : *ci;
            if (at >= list.size()) throw EVrmlError("VRML: normal index out of range");
            const uint32_t q = Index(list, at, normalCount, "normal");
            m.ApplyNormal(&(*normals)[q * 3ull], tri.Normal[v]);
          } else if (haveFaceNormal) {
            m.ApplyNormal(faceN, tri.Normal[v]);
          }
          if (tex) {
            const std::vector<double>& list = ti ? *ti : *ci;
            if (at >= list.size()) throw EVrmlError("VRML: texture coordinate index out of range");
            const uint32_t q = Index(list, at, texCount, "texture coordinate");
            tri.TexCoord[v][0] = (*tex)[q * 2ull];
            tri.TexCoord[v][1] = (*tex)[q * 2ull + 1];
          }
        }
        // Whole corners are swapped so that each vertex keeps its own normal and texture
        // coordinate. The normals are not negated, because ApplyNormal has already allowed for
        // mirroring.
        if (flip) {
          std::swap(tri.Vertex[1], tri.Vertex[2]);
          std::swap(tri.Normal[1], tri.Normal[2]);
          std::swap(tri.TexCoord[1], tri.TexCoord[2]);
        }
        // Has to follow the swap, since the cross product takes its direction from the final
        // winding. The corners (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0, 1). The vertices are
        // already transformed, so ApplyNormal is not needed, and all three corners share the
        // result for flat shading.
        if (!normals) {
          // The face normal from the corners.
          double e1[3], e2[3], c[3];
          for (int a = 0; a < 3; ++a) {
            e1[a] = tri.Vertex[1][a] - tri.Vertex[0][a];
            e2[a] = tri.Vertex[2][a] - tri.Vertex[0][a];
          }
          c[0] = e1[1] * e2[2] - e1[2] * e2[1];
          c[1] = e1[2] * e2[0] - e1[0] * e2[2];
          c[2] = e1[0] * e2[1] - e1[1] * e2[0];
          const double len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
          if (len > 1e-30)
            for (double& x : c)
              x /= len;
          for (auto& nrm : tri.Normal)
            for (int a = 0; a < 3; ++a)
              nrm[a] = c[a];
        }
        out.Triangles.push_back(tri);
      }
      ++face;
      start = end + 1;
    }
  }

  const TVrmlLimits& FLimits;
  int64_t FTriangles = 0;
};

} // namespace

// The text is needed only during the call, since the graph stores names as its own strings. The
// header must be the very first bytes; leading blanks or a byte order mark are refused.
std::vector<TIntf<IF3DMesh>> ReadVrml(std::string_view text, const TVrmlLimits& limits) {
  constexpr std::string_view header = "#VRML V2.0 utf8";
  if (text.substr(0, header.size()) != header) throw EVrmlError("not a VRML 97 file (\"#VRML V2.0 utf8\" expected)");
  TVrmlParser parser(text, limits);
  const std::vector<TVNodePtr> roots = parser.ParseScene();
  TVrmlEvaluator eval(limits);
  for (const TVNodePtr& root : roots)
    eval.Walk(*root, TAffine(), 0);
  // A member of a local object is not moved on return by itself, so without std::move the vector
  // would be copied.
  return std::move(eval.Meshes);
}

} // namespace orv
