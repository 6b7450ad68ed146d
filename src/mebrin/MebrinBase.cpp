/*
 * Finds materials in a Firebird base by name and optional article, and moves their texture
 * parameters between the PARAM_TEXTURE table and an XML document. FindMaterial yields the ID_M
 * that keys ReadTexture and WriteTexture, while ReadInfo does its own lookup by the same
 * condition. TTextureRow is the common form: Params[0] to Params[13] hold PARAM_1 to PARAM_14, and
 * the texture name is kept without its folder. Each database method runs in a transaction of its
 * own, so successive calls do not share one.
 */
#include "mebrin/MebrinBase.h"

#include <cmath>
#include <vector>

#include "formats/NativeXml.h"
#include "platform/firebird/FbDatabase.h"
#include "stoverk/Un_MainDM.h"

namespace mebrin {

namespace {

// The XML elements of PARAM_1 .. PARAM_14 (ambient light has none).
const char* const ParamElement[14] = {"Color",      "UseColor",     "TexStretch", "TexRetry",   nullptr,
                                      "Reflection", "Transparency", "Shiness",    "Brightness", "TexDx",
                                      "TexDy",      "TexSx",        "TexSy",      "Angle"};
// The order the elements are written in ("" stands for Texture).
const int WriteOrder[14] = {2, 1, 7, 6, 8, 9, 0, 4, 3, 10, 11, 12, 13, 14};
// The index is the PARAM number, one more than the position in Params: 2 means UseColor, held in
// Params[1].
bool IsFlag(int index) {
  return index == 2 || index == 3 || index == 4;
}

// The material's lookup condition and its parameters.
std::string NameCondition(const std::string& alias, const std::string& article, std::vector<orv::TFbValue>& params,
                          const std::string& name) {
  // Values must be pushed in the order of their question marks: name first, then article. An empty
  // article adds no condition, so it matches materials with any article; the sort by ID_M then
  // makes FIRST 1 pick the lowest.
  params.push_back(name);
  std::string where = " WHERE " + alias + "NAME_MAT = ?";
  if (!article.empty()) {
    where += " AND " + alias + "ARTICLE = ?";
    params.push_back(article);
  }
  return where + " ORDER BY " + alias + "ID_M";
}

} // namespace

// Positions are one below the PARAM number, so Params[11] and Params[12] are TexSx and TexSy.
// Fields not set here keep what TTextureRow gives them.
TTextureRow DefaultTextureRow() {
  TTextureRow r;
  r.Params[0] = 8369910;
  r.Params[1] = 1;
  r.Params[4] = 0.5;
  r.Params[11] = 1000;
  r.Params[12] = 1000;
  return r;
}

std::string TextureNameInFolder(const std::string& path, const std::string& folder) {
  // The match is an exact, case-sensitive prefix, and a path outside the folder gives an empty
  // name. The folder must end with its separator, or the name would begin with one: "Tex/oak.jpg"
  // with "Tex/" gives "oak.jpg".
  if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return {};
  return path.substr(folder.size());
}

std::string TextureParamsToXml(const TTextureRow& row, const std::string& folderTexture) {
  orv::TNativeXml doc("Params");
  orv::TXmlNode root = doc.Root();
  // PARAM_5 is not in the order, because it has no element name; its value is therefore not
  // carried by the XML.
  for (int index : WriteOrder) {
    if (index == 0) {
      // The element is written even without a texture, but then empty, so that the folder alone is
      // not taken for a file.
      root.NodeNew("Texture").SetValueAsString(row.NameTexture.empty() ? std::string()
                                                                       : folderTexture + row.NameTexture);
      continue;
    }
    // Flags become "Y" only for exactly 1. The colour is cut to a whole number, and the range test
    // comes first because casting NaN or a value beyond int64_t is undefined; such a colour is
    // written as "0". The remaining values go through XmlFloatToText.
    const double v = row.Params[index - 1];
    std::string text;
    if (IsFlag(index))
      text = v == 1 ? "Y" : "N";
    else if (index == 1)
      text = std::isfinite(v) && std::fabs(v) < 9.2e18 ? std::to_string(static_cast<int64_t>(v)) : "0";
    else
      text = orv::XmlFloatToText(v, 8);
    root.NodeNew(ParamElement[index - 1]).SetValueAsString(text);
  }
  return doc.WriteToString();
}

TTextureRow TextureParamsFromXml(const std::string& xml, const std::string& folderTexture) {
  orv::TNativeXml doc;
  doc.ReadFromString(xml);
  orv::TXmlNode root = doc.Root();
  TTextureRow row;
  // PARAM_5 has no element to be read from, so it gets the same 0.5 as in DefaultTextureRow.
  row.Params[4] = 0.5;
  for (int index = 1; index <= 14; ++index) {
    if (!ParamElement[index - 1]) continue;
    orv::TXmlNode n = root.NodeByName(ParamElement[index - 1]);
    // A missing element leaves the row's initial value, whereas a number that is present but
    // unreadable or not finite becomes 0.
    if (!n) continue;
    const std::string text = n.ValueAsString();
    if (IsFlag(index)) {
      bool b = false;
      orv::XmlTextToBool(text, b);
      row.Params[index - 1] = b ? 1 : 0;
    } else {
      double v = 0;
      if (!orv::XmlTextToFloat(text, v) || !std::isfinite(v)) v = 0;
      row.Params[index - 1] = v;
    }
  }
  orv::TXmlNode tex = root.NodeByName("Texture");
  row.NameTexture = TextureNameInFolder(tex ? tex.ValueAsString() : std::string(), folderTexture);
  return row;
}

// ---- the base on a data module ----

bool TMdmMebrinBase::FindMaterial(const std::string& name, const std::string& article, int32_t& idM, int32_t& idGroup) {
  orv::TFbTransaction t(FMdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  std::vector<orv::TFbValue> params;
  const std::string sql =
      "SELECT FIRST 1 M.ID_M, M.ID_GRM FROM MATERIAL M" + NameCondition("M.", article, params, name);
  orv::TFbQuery q(t, sql);
  q.Execute(params);
  // When nothing matches, idM and idGroup keep the caller's values.
  if (!q.Next()) return false;
  idM = static_cast<int32_t>(q.AsInteger("ID_M"));
  idGroup = static_cast<int32_t>(q.AsInteger("ID_GRM"));
  return true;
}

bool TMdmMebrinBase::ReadInfo(const std::string& name, const std::string& article, TInfoMaterial& info) {
  orv::TFbTransaction t(FMdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  std::vector<orv::TFbValue> params;
  // The left joins keep a material that has no advanced data, group or groove. GROUP_NAME and
  // GROOVE_NAME need aliases because both tables call the column NAME_GROUP.
  const std::string sql =
      "SELECT FIRST 1 M.PRICE, M.NOAVAILABLE, A.THICKNESS, A.WIDTH, A.\"LENGTH\" AS LEN, A.OVERHANG, A.LABEL_EDGE, "
      "A.PROFILE_EDGE, G.NAME_GROUP AS GROUP_NAME, P.NAME_GROUP AS GROOVE_NAME FROM MATERIAL M "
      "LEFT JOIN MATERIAL_ADVANCE A ON A.ID_M = M.ID_M LEFT JOIN GROUP_MATERIAL G ON G.ID_GRM = M.ID_GRM "
      "LEFT JOIN GROUP_PARAM_MODEL P ON P.ID_GRPM = A.GROOVE_EDGE" +
      NameCondition("M.", article, params, name);
  orv::TFbQuery q(t, sql);
  q.Execute(params);
  if (!q.Next()) return false;
  info.Price = q.AsDouble("PRICE");
  // A null NOAVAILABLE counts as available; only a stored value other than 0 makes the material
  // unavailable.
  info.IsAvailable = q.IsNull("NOAVAILABLE") || q.AsInteger("NOAVAILABLE") == 0;
  info.Thickness = q.AsDouble("THICKNESS");
  info.MaxWidth = q.AsDouble("WIDTH");
  info.MaxHeight = q.AsDouble("LEN");
  info.OverHang = q.AsDouble("OVERHANG");
  info.Sign = q.AsString("LABEL_EDGE");
  info.ProfileEdge = q.AsString("PROFILE_EDGE");
  info.GroupName = q.AsString("GROUP_NAME");
  info.GrooveName = q.AsString("GROOVE_NAME");
  return true;
}

bool TMdmMebrinBase::ReadTexture(int32_t idM, TTextureRow& row) {
  orv::TFbTransaction t(FMdm.db1, orv::TFbTransactionKind::Read);
  t.Start();
  orv::TFbQuery q(t, "SELECT FIRST 1 * FROM PARAM_TEXTURE WHERE ID_M = ?");
  q.Execute({int64_t(idM)});
  // False means the material has no texture row, and the caller's row is then untouched.
  if (!q.Next()) return false;
  row.NameTexture = q.AsString("NAME_TEXTURE");
  for (int i = 0; i < 14; ++i)
    row.Params[i] = q.AsDouble("PARAM_" + std::to_string(i + 1));
  return true;
}

void TMdmMebrinBase::WriteTexture(int32_t idM, const TTextureRow& row) {
  std::string columns = "ID_M, NAME_TEXTURE", marks = "?, ?";
  std::vector<orv::TFbValue> params{int64_t(idM), row.NameTexture};
  // Columns, marks and values grow together and must stay in step: 2 fixed ones and 14 parameters
  // make 16 of each.
  for (int i = 0; i < 14; ++i) {
    columns += ", PARAM_" + std::to_string(i + 1);
    marks += ", ?";
    params.push_back(row.Params[i]);
  }
  orv::TFbTransaction t(FMdm.db1);
  t.Start();
  // MATCHING (ID_M) updates the material's existing row instead of adding a second one, and the
  // values travel as parameters, not as SQL text.
  t.ExecuteImmediate("UPDATE OR INSERT INTO PARAM_TEXTURE (" + columns + ") VALUES (" + marks + ") MATCHING (ID_M)",
                     params);
  // Reached only if the statement succeeded; an error before it leaves the write uncommitted.
  t.Commit();
}

} // namespace mebrin
