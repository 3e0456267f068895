#include "teaching/global/GlobalDialogs.h"

#include "shell/TeachingDialogs.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/global/BoundaryCondDlg.h"

namespace teaching {

void RegisterGlobalDialogs() {
    RegisterTeachingPictures();
    RegisterTeachingCreator(TeachingFamily::BoundaryCond, &CreateBoundaryCondDlg);
}

}  // namespace teaching
