/*
 * Binds the shelf's two own values to their XML field names through member pointers.
 */
#include "boxes/Boxes.BoxBoard.h"

namespace orv {

void TBoxParamsBoard::DeclareKindProperties(TXmlProperties& props) const {
  props.Field<TBoxParamsBoard>("OffsetSide", &TBoxParamsBoard::FOffsetSide);
  props.Field<TBoxParamsBoard>("BoxDepthMinus", &TBoxParamsBoard::FBoxDepthMinus);
}

} // namespace orv
