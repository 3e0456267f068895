#include "teaching/element/ElementDialogs.h"

#include "shell/TeachingDialogs.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/element/ElemStiffnessDlg.h"
#include "teaching/element/ShapePictures.h"
#include "teaching/element/StiffnessFormulaPictures.h"

namespace teaching {

void RegisterElementDialogs() {
    RegisterTeachingPictures();
    RegisterShapePictures();
    RegisterStiffnessFormulaPictures();
    RegisterTeachingCreator(TeachingFamily::ElemStiffness, &CreateElemStiffnessDlg);
}

}  // namespace teaching
