/*
 * Connects each element dialog family with the function that creates its dialogs, and registers
 * the pictures those dialogs draw. A dialog is not built here; only function addresses are handed
 * over, and the factories call them later.
 */
#include "teaching/element/ElementDialogs.h"

#include "shell/model/TeachingDialogs.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/element/ConvStiffnessDlg.h"
#include "teaching/element/ElemStiffnessDlg.h"
#include "teaching/element/LoadPictures.h"
#include "teaching/element/LoadTypeDlg.h"
#include "teaching/element/LoadedSideDlg.h"
#include "teaching/element/PointFluxDlg.h"
#include "teaching/element/ShapePictures.h"
#include "teaching/element/SideLoadDlg.h"
#include "teaching/element/SourceLoadDlg.h"
#include "teaching/element/StiffnessFormulaPictures.h"

namespace teaching {

void RegisterElementDialogs() {
    RegisterTeachingPictures();
    RegisterShapePictures();
    RegisterStiffnessFormulaPictures();
    // Registration is per family, not per element type: the type reaches the creator as its
    // ElementVariant argument, so this one entry covers triangles and quadrilaterals alike.
    RegisterTeachingCreator(TeachingFamily::ElemStiffness, &CreateElemStiffnessDlg);
    RegisterTeachingCreator(TeachingFamily::ConvStiffness, &CreateConvStiffnessDlg);
    RegisterLoadPictures();
    RegisterTeachingCreator(TeachingFamily::LoadType, &CreateLoadTypeDlg);
    RegisterTeachingCreator(TeachingFamily::LoadedSide, &CreateLoadedSideDlg);
    RegisterTeachingCreator(TeachingFamily::PointFlux, &CreatePointFluxDlg);
    RegisterTeachingCreator(TeachingFamily::SourceLoad, &CreateSourceLoadDlg);
    RegisterTeachingCreator(TeachingFamily::SideLoad, &CreateSideLoadDlg);
}

}  // namespace teaching
