#include "teaching/global/GlobalDialogs.h"

#include "shell/TeachingDialogs.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/AssemblyVectorDlg.h"
#include "teaching/global/FluxVectorDlg.h"
#include "teaching/global/StrainVectorDlg.h"

namespace teaching {

void RegisterGlobalDialogs() {
    RegisterTeachingPictures();
    RegisterTeachingCreator(TeachingFamily::AssemblyMatrix, &CAssemblyMatrixDlg::Creator);
    RegisterTeachingCreator(TeachingFamily::AssemblyVector, &CAssemblyVectorDlg::Creator);
    RegisterTeachingCreator(TeachingFamily::FluxVector, &CFluxVectorDlg::Creator);
    RegisterTeachingCreator(TeachingFamily::StrainVector, &CStrainVectorDlg::Creator);
}

}  // namespace teaching
