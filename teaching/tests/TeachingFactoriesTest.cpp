// The factories of the teaching dialogs, every family in one table: for each element type code the
// class the program builds (of the family's class), and the class for a code outside 10000-10004.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/Element.h"
#include "core/FemBase.h"
#include "shell/model/StateTable.h"
#include "shell/model/TeachingDialogs.h"
#include "teaching/element/ConvStiffnessDlg.h"
#include "teaching/element/ElemStiffnessDlg.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/PointFluxDlg.h"
#include "teaching/element/SideLoadDlg.h"
#include "teaching/element/SourceLoadDlg.h"
#include "teaching/global/AssemblyBoard.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/AssemblyVectorDlg.h"
#include "teaching/global/FluxVectorDlg.h"
#include "teaching/global/GlobalDialogs.h"
#include "teaching/global/StrainVectorDlg.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace {

// Passes for the family class itself and for anything derived from it, so one check serves the
// five variants and the fallback of a row. A null dialog gives false, since dynamic_cast of a null
// pointer is null.
template <class Family>
bool Is(CTeachingDialog* dialog) {
    return dynamic_cast<Family*>(dialog) != nullptr;
}

// One row is one run of the parameterised test below. The class names are checked for every row;
// dialogs are built only for rows that name a problem.
struct FactoryRow {
    TeachingFamily family;
    const char* base;      // the class of the 3-node triangle; the others add Tri6, Qu4, Qu8, Qu9
    const char* fallback;  // the class for an unknown code
    // The problem the dialog is built on (examples/, or the teaching fixtures), and its element; null
    // for a family checked by name only.
    const char* problem;
    bool fixture;
    // Handed to the dialog as its element. The rows without a problem hold 0 here and a null
    // isFamily, and the test returns before it reads either.
    int element;
    bool (*isFamily)(CTeachingDialog*);
};

// The fallback is not the same variant everywhere: the two assembly vector and flux/strain style
// vector families fall back to Qu4, the others to Qu8. Both assembly rows test for the shared
// CAssemblyBoardDlg, so there the ClassName comparison is what tells the matrix board from the
// vector board.
constexpr FactoryRow kRows[] = {
    {TeachingFamily::ElemStiffness, "CElemStiffnessDlg", "CElemStiffnessDlgQu8", "placa", false, 1,
     Is<CElemStiffnessDlg>},
    {TeachingFamily::ConvStiffness, "CConvStiffnessDlg", "CConvStiffnessDlgQu8", "qu9_conveccion", false, 2,
     Is<CConvStiffnessDlg>},
    {TeachingFamily::AssemblyMatrix, "CAssemblyMatrixDlg", "CAssemblyMatrixDlgQu8", "placa", false, 1,
     Is<CAssemblyBoardDlg>},
    {TeachingFamily::AssemblyVector, "CAssemblyVectorDlg", "CAssemblyVectorDlgQu4", "placa", false, 1,
     Is<CAssemblyBoardDlg>},
    {TeachingFamily::PointFlux, "CPointFluxDlg", "CPointFluxDlgQu8", "placa", false, 1, Is<CPointFluxDlg>},
    {TeachingFamily::SourceLoad, "CSourceLoadDlg", "CSourceLoadDlgQu8", "tri3_cargas", true, 1,
     Is<CSourceLoadDlg>},
    {TeachingFamily::SideLoad, "CSideLoadDlg", "CSideLoadDlgQu8", "tri3_cargas", true, 1, Is<CSideLoadDlg>},
    {TeachingFamily::FluxVector, "CFluxVectorDlg", "CFluxVectorDlgQu4", nullptr, false, 0, nullptr},
    {TeachingFamily::StrainVector, "CStrainVectorDlg", "CStrainVectorDlgQu4", nullptr, false, 0, nullptr},
};

// The second member is appended to a row's base to form the expected name: "Qu9" on CPointFluxDlg
// gives CPointFluxDlgQu9.
constexpr std::pair<int, const char*> kCodes[] = {
    {kElemTri3, ""}, {kElemTri6, "Tri6"}, {kElemQu4, "Qu4"}, {kElemQu8, "Qu8"}, {kElemQu9, "Qu9"}};
// Codes on both sides of the known range: 4242 below it, 10077 and 12345 above it.
constexpr int kUnknownCodes[] = {12345, 10077, 4242};

class TeachingFactories : public ::testing::TestWithParam<FactoryRow> {
protected:
    // Runs before each row's test body, as gtest builds a new fixture object per parameter, so the
    // registrations are repeated when several rows run in one process.
    TeachingFactories() {
        teaching::RegisterElementDialogs();
        teaching::RegisterGlobalDialogs();
    }
};

TEST_P(TeachingFactories, EachCodeGivesItsClassOfTheFamilyAndAnUnknownOneTheFallback) {
    const FactoryRow& row = GetParam();
    // Names first, without building anything: the code is mapped to a variant within the family,
    // and the variant to its class name.
    for (const auto& [code, suffix] : kCodes)
        EXPECT_EQ(TeachingClassName(row.family, VariantForType(row.family, code)),
                  std::string(row.base) + suffix)
            << code;
    for (int code : kUnknownCodes)
        EXPECT_EQ(TeachingClassName(row.family, VariantForType(row.family, code)), row.fallback) << code;
    // Ends the test as passed for a family checked by name only.
    if (!row.problem)
        return;

    auto problem = teachingtest::OpenExample(row.problem, row.fixture);
    ASSERT_TRUE(problem);
    // Sized from the problem: one row per equation by the band width for the matrix, one entry per
    // equation for the vector. The args hold plain pointers to these and to the problem, so all
    // three are declared outside the loops and outlive each dialog built there.
    CStateTable matrixStates(problem->nEquations, problem->BandWidth());
    CIntVectorHandle vectorStates(problem->nEquations);
    TeachingDialogArgs args;
    args.problem = problem.get();
    args.element = row.element;
    args.loadedSide = 1;
    args.matrixStates = &matrixStates;
    args.vectorStates = &vectorStates;
    // Only the code changes from turn to turn; the element stays the same, so most variants are
    // built on an element of another type. The dialogs are constructed and destroyed but never
    // run.
    for (const auto& [code, suffix] : kCodes) {
        const auto dialog = CreateTeachingDialog(row.family, VariantForType(row.family, code), args);
        ASSERT_TRUE(dialog) << code;
        EXPECT_EQ(dialog->ClassName(), std::string(row.base) + suffix) << code;
        EXPECT_TRUE(row.isFamily(dialog.get())) << code;
    }
    for (int code : kUnknownCodes) {
        const auto dialog = CreateTeachingDialog(row.family, VariantForType(row.family, code), args);
        ASSERT_TRUE(dialog) << code;
        EXPECT_EQ(dialog->ClassName(), row.fallback) << code;
        EXPECT_TRUE(row.isFamily(dialog.get())) << code;
    }
}

// Names each test after its base class without the leading C: CSideLoadDlg gives SideLoadDlg. The
// bases must stay distinct, because gtest rejects duplicate names within a suite.
INSTANTIATE_TEST_SUITE_P(EveryFamily, TeachingFactories, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FactoryRow>& info) {
                             return std::string(info.param.base).substr(1);
                         });

// Each type code's dialog is an object of the very class its name gives (not the family's class
// under a variant's name), for every family that depends on the element.
template <class Class>
bool IsExactly(CTeachingDialog* dialog) {
    // typeid of a dereferenced pointer gives the object's dynamic type, so a class derived from
    // Class fails here although it would pass Is. The null test comes first because typeid on a
    // dereferenced null pointer throws std::bad_typeid.
    return dialog && typeid(*dialog) == typeid(Class);
}

// The order of the arguments matters: the test indexes this array by the numeric value of the
// ElementVariant, so slot 2, for example, must hold the Qu4 check.
template <class Tri3, class Tri6, class Qu4, class Qu8, class Qu9>
constexpr std::array<bool (*)(CTeachingDialog*), 5> kExactly = {
    IsExactly<Tri3>, IsExactly<Tri6>, IsExactly<Qu4>, IsExactly<Qu8>, IsExactly<Qu9>};

struct VariantClassRow {
    TeachingFamily family;
    const char* problem;
    bool fixture;
    std::array<bool (*)(CTeachingDialog*), 5> isClass;  // TRI3 .. QU9
};

// FluxVector and StrainVector are built here, on placa, while the factory table above checks them
// by name only.
const VariantClassRow kVariantRows[] = {
    {TeachingFamily::ElemStiffness, "placa", false,
     kExactly<CElemStiffnessDlg, CElemStiffnessDlgTri6, CElemStiffnessDlgQu4, CElemStiffnessDlgQu8,
              CElemStiffnessDlgQu9>},
    {TeachingFamily::ConvStiffness, "qu9_conveccion", false,
     kExactly<CConvStiffnessDlg, CConvStiffnessDlgTri6, CConvStiffnessDlgQu4, CConvStiffnessDlgQu8,
              CConvStiffnessDlgQu9>},
    {TeachingFamily::AssemblyMatrix, "placa", false,
     kExactly<CAssemblyMatrixDlg, CAssemblyMatrixDlgTri6, CAssemblyMatrixDlgQu4, CAssemblyMatrixDlgQu8,
              CAssemblyMatrixDlgQu9>},
    {TeachingFamily::AssemblyVector, "placa", false,
     kExactly<CAssemblyVectorDlg, CAssemblyVectorDlgTri6, CAssemblyVectorDlgQu4, CAssemblyVectorDlgQu8,
              CAssemblyVectorDlgQu9>},
    {TeachingFamily::PointFlux, "placa", false,
     kExactly<CPointFluxDlg, CPointFluxDlgTri6, CPointFluxDlgQu4, CPointFluxDlgQu8, CPointFluxDlgQu9>},
    {TeachingFamily::SourceLoad, "tri3_cargas", true,
     kExactly<CSourceLoadDlg, CSourceLoadDlgTri6, CSourceLoadDlgQu4, CSourceLoadDlgQu8, CSourceLoadDlgQu9>},
    {TeachingFamily::SideLoad, "tri3_cargas", true,
     kExactly<CSideLoadDlg, CSideLoadDlgTri6, CSideLoadDlgQu4, CSideLoadDlgQu8, CSideLoadDlgQu9>},
    {TeachingFamily::FluxVector, "placa", false,
     kExactly<CFluxVectorDlg, CFluxVectorDlgTri6, CFluxVectorDlgQu4, CFluxVectorDlgQu8, CFluxVectorDlgQu9>},
    {TeachingFamily::StrainVector, "placa", false,
     kExactly<CStrainVectorDlg, CStrainVectorDlgTri6, CStrainVectorDlgQu4, CStrainVectorDlgQu8,
              CStrainVectorDlgQu9>},
};

// A single test over all the rows, so a failed ASSERT also skips the rows after it, while a failed
// EXPECT lets them go on.
TEST(TeachingVariantClasses, EachVariantIsBuiltAsItsNamedClass) {
    teaching::RegisterElementDialogs();
    teaching::RegisterGlobalDialogs();
    for (const VariantClassRow& row : kVariantRows) {
        auto problem = teachingtest::OpenExample(row.problem, row.fixture);
        ASSERT_TRUE(problem) << row.problem;
        CStateTable matrixStates(problem->nEquations, problem->BandWidth());
        CIntVectorHandle vectorStates(problem->nEquations);
        TeachingDialogArgs args;
        args.problem = problem.get();
        args.element = 1;
        args.loadedSide = 1;
        args.matrixStates = &matrixStates;
        args.vectorStates = &vectorStates;
        for (const auto& [code, suffix] : kCodes) {
            // The same variant builds the dialog and picks its check. Only the five known codes
            // are used, one for each slot of isClass.
            const ElementVariant variant = VariantForType(row.family, code);
            const auto dialog = CreateTeachingDialog(row.family, variant, args);
            ASSERT_TRUE(dialog) << code;
            // A reference to the dialog, so that typeid in the message takes a plain name and
            // still reports the dynamic type.
            const auto& built = *dialog;
            EXPECT_TRUE(row.isClass[static_cast<size_t>(variant)](dialog.get()))
                << TeachingClassName(row.family, variant) << " built as " << typeid(built).name();
        }
    }
}

}  // namespace
