#include "teaching/common/DetailPictures.h"

#include <QPainter>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {

void RegisterDetailPictures() {}

}  // namespace teaching
