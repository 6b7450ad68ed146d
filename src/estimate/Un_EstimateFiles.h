// The estimate in XML: the estimate file ".est" (root "Document" with the
// child "Estimate") and the estimate text a host stores in its model (root
// "Estimate"). Every value is a child element; numbers are written as the
// shortest decimal text that reads back to the same double, Booleans "Y"
// and "N". The element order of an item: "ParentID_GR", "ParentGroupName",
// "Article", "Name", "CountByCalcul", "CountByAttend", "CountHand",
// "OutputNorm", "ClassLabel", "PriceEstimate", "OrderCount",
// "CountByRounding", "PriceRounding", "Note", then for a "Material"
// "Measure", "Price", "Coef", "ModeRound"; for an "Operation" "Measure",
// "Price", "Coef" (the series coefficient), "LabourRatio", "ModeRound",
// "IsModelOper", "LabourRatioRounding"; for a "Cost" "Function",
// "PriceRoundMaterial", "PriceRoundOperation".
#pragma once

#include <memory>
#include <string>

#include "estimate/Un_TypeEstimateData.h"
#include "platform/Exceptions.h"

namespace estimate {

// An estimate file or text that can't be read: "Ошибка в структуре файла
// %s" with the file name.
class EEstimateFileError : public orv::Exception {
public:
  using orv::Exception::Exception;
};

// The shortest decimal text (with a point) that reads back to the same
// double; "0" for a value that is no finite number.
std::string EstFloatToText(double value);

// Writes the ".est" file atomically.
void SaveEstimateFile(const TEstimate& estimate, const std::string& fileName);
// A new estimate (with the rounding switches given) read from an ".est"
// file; EEstimateFileError when the file is no XML or has no "Estimate".
std::unique_ptr<TEstimate> LoadEstimateFile(const std::string& fileName, TListEstimate& list, bool hasMatRnd,
                                            bool hasOprRnd);
// The same from the bytes of a file (fileName only names it in errors).
std::unique_ptr<TEstimate> LoadEstimateDocument(const std::string& text, const std::string& fileName,
                                                TListEstimate& list, bool hasMatRnd, bool hasOprRnd);

// The estimate text stored in a model, and a temporary estimate read from
// one (its output-form descriptions are its own).
std::string EstimateToText(const TEstimate& estimate);
std::unique_ptr<TEstimate> EstimateFromText(const std::string& text, TListEstimate& list, bool hasMatRnd,
                                            bool hasOprRnd);

} // namespace estimate
