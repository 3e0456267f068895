/*
 * Connects seven teaching dialog families to the functions that create their windows, after
 * registering the pictures. It builds no dialog itself: each registration stores a family with a
 * function pointer for later use.
 */
#include "teaching/global/GlobalDialogs.h"

#include "shell/model/TeachingDialogs.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/AssemblyVectorDlg.h"
#include "teaching/global/BoundaryCondDlg.h"
#include "teaching/global/FluxVectorDlg.h"
#include "teaching/global/GlobalSystemDlg.h"
#include "teaching/global/ReactionsDlg.h"
#include "teaching/global/ReactionsPicture.h"
#include "teaching/global/StrainVectorDlg.h"

namespace teaching {

void RegisterGlobalDialogs() {
    RegisterTeachingPictures();
    RegisterReactionsPicture();
    // A creator must match its family key, since all of these functions are passed as the same
    // kind of pointer and the compiler cannot notice two swapped ones.
    RegisterTeachingCreator(TeachingFamily::AssemblyMatrix, &CreateAssemblyMatrixDlg);
    RegisterTeachingCreator(TeachingFamily::AssemblyVector, &CreateAssemblyVectorDlg);
    RegisterTeachingCreator(TeachingFamily::FluxVector, &CreateFluxVectorDlg);
    RegisterTeachingCreator(TeachingFamily::StrainVector, &CreateStrainVectorDlg);
    RegisterTeachingCreator(TeachingFamily::BoundaryCond, &CreateBoundaryCondDlg);
    RegisterTeachingCreator(TeachingFamily::GlobalSystem, &CreateGlobalSystemDlg);
    RegisterTeachingCreator(TeachingFamily::Reactions, &CreateReactionsDlg);
}

}  // namespace teaching
