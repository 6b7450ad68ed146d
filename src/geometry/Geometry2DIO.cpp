// The XML, tagged-stream and raw XBS forms of contours.
#include <memory>

#include "geometry/Geometry2DIO.h"

namespace orv {

// ---------------------------------------------------------------------------
// XML form

namespace {

T2DPoint ReadXmlPoint(const TXmlNode& Node, const char* X, const char* Y) {
  return {Node.ReadFloat(X, 0), Node.ReadFloat(Y, 0)};
}

} // namespace

void LoadContourFromXml(const TXmlNode& Node, T2DElemList& List, bool ClearFirst) {
  if (ClearFirst) List.Clear();
  if (!Node) return;
  for (const TXmlNode& child : Node.Children()) {
    std::string name = child.Name();
    if (name == "L") {
      List.AddLine(ReadXmlPoint(child, "x1", "y1"), ReadXmlPoint(child, "x2", "y2"));
    } else if (name == "A") {
      List.AddArc(ReadXmlPoint(child, "x1", "y1"), ReadXmlPoint(child, "x2", "y2"), ReadXmlPoint(child, "Cx", "Cy"),
                  child.ReadBool("Dir", false));
    } else if (name == "C") {
      T2DCircle* circle = List.AddCircle(ReadXmlPoint(child, "x", "y"), child.ReadFloat("Rad", 0));
      circle->Dir = child.ReadBool("Dir", false);
    } else if (name == "E") {
      auto ellipse = std::make_unique<T2DEllipse>(ReadXmlPoint(child, "Cx", "Cy"), child.ReadFloat("Ra", 0),
                                                  child.ReadFloat("Rb", 0), child.ReadFloat("Ang", 0));
      ellipse->Dir = child.ReadBool("Dir", false);
      List.Add(std::move(ellipse));
    }
  }
}

void SaveContourToXml(TXmlNode Node, const T2DElemList& List) {
  for (const T2DElement* e : List) {
    if (!e) continue;
    switch (e->ElType()) {
    case T2DElementType::etLine: {
      const T2DLine& line = e->AsLine();
      TXmlNode n = Node.NodeNew("L");
      n.WriteFloat("x1", line.Pos1.x, 0);
      n.WriteFloat("y1", line.Pos1.y, 0);
      n.WriteFloat("x2", line.Pos2.x, 0);
      n.WriteFloat("y2", line.Pos2.y, 0);
      break;
    }
    case T2DElementType::etArc: {
      const T2DArc& arc = e->AsArc();
      TXmlNode n = Node.NodeNew("A");
      n.WriteFloat("Cx", arc.Center.x, 0);
      n.WriteFloat("Cy", arc.Center.y, 0);
      n.WriteFloat("x1", arc.Pos1.x, 0);
      n.WriteFloat("y1", arc.Pos1.y, 0);
      n.WriteFloat("x2", arc.Pos2.x, 0);
      n.WriteFloat("y2", arc.Pos2.y, 0);
      n.WriteBool("Dir", arc.ArcDir, false);
      break;
    }
    case T2DElementType::etCircle: {
      const T2DCircle& circle = e->AsCircle();
      TXmlNode n = Node.NodeNew("C");
      n.WriteFloat("x", circle.Center.x, 0);
      n.WriteFloat("y", circle.Center.y, 0);
      n.WriteFloat("Rad", circle.CirRadius, 0);
      n.WriteBool("Dir", circle.Dir, false);
      break;
    }
    case T2DElementType::etEllipse: {
      const T2DEllipse& ellipse = e->AsEllipse();
      TXmlNode n = Node.NodeNew("E");
      n.WriteFloat("Cx", ellipse.Center.x, 0);
      n.WriteFloat("Cy", ellipse.Center.y, 0);
      n.WriteFloat("Ra", ellipse.MajorRadius, 0);
      n.WriteFloat("Rb", ellipse.MinorRadius, 0);
      n.WriteFloat("Ang", ellipse.MajorAxisAngle, 0);
      n.WriteBool("Dir", ellipse.Dir, false);
      break;
    }
    default: break; // nested lists have no XML form
    }
  }
}

// ---------------------------------------------------------------------------
// Record forms

namespace {

bool HasRecord(const T2DElement* E) {
  if (!E) return false;
  switch (E->ElType()) {
  case T2DElementType::etLine:
  case T2DElementType::etArc:
  case T2DElementType::etCircle:
  case T2DElementType::etEllipse:
  case T2DElementType::etList: return true;
  default: return false;
  }
}

int32_t RecordCount(const T2DElemList& List) {
  int32_t count = 0;
  for (const T2DElement* e : List)
    if (HasRecord(e)) ++count;
  return count;
}

void CheckNesting(int Depth) {
  if (Depth > MaxContourNesting) throw EReadError("Contour lists are nested too deeply");
}

// The writer and reader of one record form; Out and In provide the values.
template <class TOut> void WriteRecords(TOut& Out, const T2DElemList& List) {
  Out.Integer(RecordCount(List));
  for (const T2DElement* e : List) {
    if (!HasRecord(e)) continue;
    switch (e->ElType()) {
    case T2DElementType::etLine:
      Out.Byte(ContourTagLine);
      Out.Point(e->AsLine().Pos1);
      Out.Point(e->AsLine().Pos2);
      break;
    case T2DElementType::etCircle:
      Out.Byte(ContourTagCircle);
      Out.Point(e->AsCircle().Center);
      Out.Double(e->AsCircle().CirRadius);
      break;
    case T2DElementType::etArc:
      Out.Byte(ContourTagArc);
      Out.Point(e->AsArc().Center);
      Out.Point(e->AsArc().Pos1);
      Out.Point(e->AsArc().Pos2);
      Out.Bool(e->AsArc().ArcDir);
      break;
    case T2DElementType::etEllipse: {
      const T2DEllipse& ellipse = e->AsEllipse();
      Out.Byte(ContourTagEllipse);
      Out.Point(ellipse.Center);
      Out.Double(ellipse.MajorRadius);
      Out.Double(ellipse.MinorRadius);
      Out.Double(ellipse.MajorAxisAngle);
      break;
    }
    default:
      Out.Byte(ContourTagList);
      WriteRecords(Out, e->AsList());
      break;
    }
  }
}

template <class TIn> void ReadRecords(TIn& In, T2DElemList& List, int Depth) {
  CheckNesting(Depth);
  int32_t count = In.Integer();
  for (int32_t i = 0; i < count; ++i) {
    switch (In.Byte()) {
    case ContourTagLine: {
      T2DPoint p1 = In.Point();
      T2DPoint p2 = In.Point();
      List.AddLine(p1, p2);
      break;
    }
    case ContourTagCircle: {
      T2DPoint centre = In.Point();
      List.AddCircle(centre, In.Double());
      break;
    }
    case ContourTagArc: {
      T2DPoint centre = In.Point();
      T2DPoint p1 = In.Point();
      T2DPoint p2 = In.Point();
      List.AddArc(p1, p2, centre, In.Bool());
      break;
    }
    case ContourTagEllipse: {
      auto ellipse = std::make_unique<T2DEllipse>();
      ellipse->Center = In.Point();
      ellipse->MajorRadius = In.Double();
      ellipse->MinorRadius = In.Double();
      ellipse->MajorAxisAngle = In.Double();
      List.Add(std::move(ellipse));
      break;
    }
    case ContourTagList: {
      auto nested = std::make_unique<T2DElemList>();
      ReadRecords(In, *nested, Depth + 1);
      List.Add(std::move(nested));
      break;
    }
    default: break; // an unknown record is its tag byte alone
    }
  }
}

// The tagged-stream values, each with its type marker.
struct TTaggedOut {
  TExStream& S;
  void Integer(int32_t v) { S.WriteInteger(v); }
  void Byte(uint8_t v) { S.WriteByte(v); }
  void Point(const T2DPoint& v) { S.WritePoint(v); }
  void Double(double v) { S.WriteDouble(v); }
  void Bool(bool v) { S.WriteBool(v); }
};

struct TTaggedIn {
  TExStream& S;
  int32_t Integer() { return S.ReadInteger(); }
  uint8_t Byte() { return S.ReadByte(); }
  T2DPoint Point() { return S.ReadPoint<T2DPoint>(); }
  double Double() { return S.ReadDouble(); }
  bool Bool() { return S.ReadBool(); }
};

// The raw little-endian values of the XBS form.
struct TRawOut {
  TStream& S;
  void Integer(int32_t v) { S.WriteInt32(v); }
  void Byte(uint8_t v) { S.WriteUInt8(v); }
  void Point(const T2DPoint& v) {
    S.WriteDouble(v.x);
    S.WriteDouble(v.y);
  }
  void Double(double v) { S.WriteDouble(v); }
  void Bool(bool v) { S.WriteUInt8(v ? 1 : 0); }
};

struct TRawIn {
  TStream& S;
  int32_t Integer() { return S.ReadInt32(); }
  uint8_t Byte() { return S.ReadUInt8(); }
  T2DPoint Point() {
    double x = S.ReadDouble();
    return {x, S.ReadDouble()};
  }
  double Double() { return S.ReadDouble(); }
  bool Bool() { return S.ReadUInt8() != 0; }
};

} // namespace

void LoadContourFromStream(TExStream& Stream, T2DElemList& List, bool ClearFirst) {
  if (ClearFirst) List.Clear();
  TTaggedIn in{Stream};
  ReadRecords(in, List, 0);
}

void SaveContourToStream(TExStream& Stream, const T2DElemList& List) {
  TTaggedOut out{Stream};
  WriteRecords(out, List);
}

void WriteContourRaw(TStream& Stream, const T2DElemList& List) {
  TRawOut out{Stream};
  WriteRecords(out, List);
}

void ReadContourRaw(TStream& Stream, T2DElemList& List) {
  TRawIn in{Stream};
  ReadRecords(in, List, 0);
}

void LoadContourFromXBS(const TXBSNode* Node, T2DElemList& List, bool ClearFirst) {
  if (ClearFirst) List.Clear();
  if (!Node || Node->DataSize() <= 4) return;
  TReadOnlyMemoryStream stream(Node->Data().data(), Node->Data().size());
  ReadContourRaw(stream, List);
}

void SaveContourToXBS(TXBSNode& Node, const T2DElemList& List) {
  TMemoryStream stream;
  WriteContourRaw(stream, List);
  Node.SetData(stream.TakeBytes());
}

} // namespace orv
