#include "teaching/global/GlobalDialogs.h"

#include "shell/TeachingDialogs.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/AssemblyVectorDlg.h"

namespace teaching {

void RegisterGlobalDialogs() {
    RegisterTeachingPictures();
    RegisterTeachingCreator(TeachingFamily::AssemblyMatrix, &CAssemblyMatrixDlg::Creator);
    RegisterTeachingCreator(TeachingFamily::AssemblyVector, &CAssemblyVectorDlg::Creator);
}

}  // namespace teaching
