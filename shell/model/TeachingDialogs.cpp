// The factory table of the teaching dialogs and the creator registry.
#include "shell/model/TeachingDialogs.h"

#include <array>

#include "core/Element.h"

namespace {

// One row per family: its base class name and the fallback variant for other type codes.
struct FamilyRow {
    TeachingFamily family;
    const char* baseClass;
    // Read only where perElement is true: VariantForType returns Tri3 for the other families
    // before it gets this far, so their Tri3 here has no effect.
    ElementVariant fallback;
    bool perElement;  // the class depends on the element type
};

// Row() indexes by the enumerator's value and does not compare the family field, so the rows must
// stand in the enum's order. A swapped row would give one family the class name and fallback of
// another; a missing one would leave a zero-filled row with a null baseClass.
constexpr FamilyRow kFamilies[kTeachingFamilyCount] = {
    {TeachingFamily::ElemStiffness, "CElemStiffnessDlg", ElementVariant::Qu8, true},
    {TeachingFamily::ConvStiffness, "CConvStiffnessDlg", ElementVariant::Qu8, true},
    {TeachingFamily::AssemblyMatrix, "CAssemblyMatrixDlg", ElementVariant::Qu8, true},
    {TeachingFamily::AssemblyVector, "CAssemblyVectorDlg", ElementVariant::Qu4, true},
    {TeachingFamily::PointFlux, "CPointFluxDlg", ElementVariant::Qu8, true},
    {TeachingFamily::SourceLoad, "CSourceLoadDlg", ElementVariant::Qu8, true},
    {TeachingFamily::SideLoad, "CSideLoadDlg", ElementVariant::Qu8, true},
    {TeachingFamily::FluxVector, "CFluxVectorDlg", ElementVariant::Qu4, true},
    {TeachingFamily::LoadType, "CLoadTypeDlg", ElementVariant::Tri3, false},
    {TeachingFamily::LoadedSide, "CLoadedSideDlg", ElementVariant::Tri3, false},
    {TeachingFamily::BoundaryCond, "CBoundaryCondDlg", ElementVariant::Tri3, false},
    {TeachingFamily::Reactions, "CReactionsDlg", ElementVariant::Tri3, false},
    {TeachingFamily::GlobalSystem, "CGlobalSystemDlg", ElementVariant::Tri3, false},
    {TeachingFamily::StrainVector, "CStrainVectorDlg", ElementVariant::Qu4, true},
};

// The class suffix of each variant; TRI3 is the family's base class itself.
constexpr const char* kVariantSuffix[] = {"", "Tri6", "Qu4", "Qu8", "Qu9"};

const FamilyRow& Row(TeachingFamily family) { return kFamilies[static_cast<size_t>(family)]; }

// Starts out all null, which is how CreateTeachingDialog tells that a family has no creator.
std::array<TeachingCreator, kTeachingFamilyCount> g_creators{};
TeachingFallback g_fallback = nullptr;

}  // namespace

ElementVariant VariantForType(TeachingFamily family, int typeCode) {
    const FamilyRow& row = Row(family);
    // Has to come before the switch: LoadType with kElemQu8 must give Tri3, not Qu8.
    if (!row.perElement)
        return ElementVariant::Tri3;
    switch (typeCode) {
        case kElemTri3:
            return ElementVariant::Tri3;
        case kElemTri6:
            return ElementVariant::Tri6;
        case kElemQu4:
            return ElementVariant::Qu4;
        case kElemQu8:
            return ElementVariant::Qu8;
        case kElemQu9:
            return ElementVariant::Qu9;
        default:
            // An unlisted code gives Qu8 for ElemStiffness but Qu4 for FluxVector.
            return row.fallback;
    }
}

std::string TeachingClassName(TeachingFamily family, ElementVariant variant) {
    const FamilyRow& row = Row(family);
    if (!row.perElement)
        return row.baseClass;
    // The suffix is picked by the variant's enum value, so kVariantSuffix must keep the order of
    // ElementVariant. PointFlux with Qu9 gives "CPointFluxDlg" + "Qu9"; Tri3 adds an empty suffix.
    return std::string(row.baseClass) + kVariantSuffix[static_cast<size_t>(variant)];
}

void RegisterTeachingCreator(TeachingFamily family, TeachingCreator creator) {
    g_creators[static_cast<size_t>(family)] = creator;
}

TeachingCreator RegisteredTeachingCreator(TeachingFamily family) {
    return g_creators[static_cast<size_t>(family)];
}

std::unique_ptr<CTeachingDialog> CreateTeachingDialog(TeachingFamily family, ElementVariant variant,
                                                      const TeachingDialogArgs& args) {
    // A creator that returns null does not end the search: control drops through to the fallback,
    // just as for a family with no creator. The caller owns the dialog it gets.
    if (TeachingCreator creator = g_creators[static_cast<size_t>(family)])
        if (std::unique_ptr<CTeachingDialog> dialog = creator(variant, args))
            return dialog;
    // The result can be null, so callers must check it before running the dialog.
    return g_fallback ? g_fallback(family, variant, args) : nullptr;
}

void SetTeachingFallback(TeachingFallback fallback) { g_fallback = fallback; }
