#include "teaching/element/ElementDialogs.h"

#include "teaching/common/TeachingPictures.h"

namespace teaching {

void RegisterElementDialogs() { RegisterTeachingPictures(); }

}  // namespace teaching
