#include "teaching/global/GlobalDialogs.h"

#include "teaching/common/TeachingPictures.h"

namespace teaching {

void RegisterGlobalDialogs() { RegisterTeachingPictures(); }

}  // namespace teaching
