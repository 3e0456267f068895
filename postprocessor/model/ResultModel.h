#pragma once
// The result model: every result block read from a results file (ResultsReader.h), grouped into
// analyses and, within each, into steps (load or time steps, identified by a real value). A block is
// a result set of one data type at one location; a set is made of components, each a named array of
// single-precision values with its minimum and maximum. Derived components are computed as the
// values are read:
//
//     vector (x, y):            |v| = sqrt(x^2 + y^2)
//     matrix (sxx, syy, sxy):   c = (sxx + syy)/2, d = (sxx - syy)/2, r = sqrt(d^2 + sxy^2)
//                               Si = c + r, Sii = c - r, angle = AngleOf(sxy/r, d/r)/2 (0 when r = 0),
//                               so the principal direction lies in (-pi/4, 3pi/4)
//
// Point results of meshes with generated element centres (4 and 8 nodes) get values there: the mean
// of the four corners for 4 nodes (exact for the bilinear field); for 8 nodes the serendipity centre
// value 1/2 sum(mid-side nodes) - 1/4 sum(corners) (exact for every field the element represents,
// T = x^2 included), whose derived components are computed from the centre's own components.
//
// Ownership runs from the top: theModel owns the analyses and their menu, an analysis its steps and
// step-menu pages, a step its sets (at most 16) and set menus, a set its components and component
// menu. The menus are the on-screen menus through which the user chooses (ScreenWidget.h). A step's
// set menus and a set's component menu are made when first asked for: a long transient result has
// thousands of steps, and the user opens the menus of a few.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "postprocessor/menus/ScreenWidget.h"

enum ResultDataType : std::uint8_t { kScalar = 0, kVector = 1, kMatrix3 = 2, kMatrix4 = 3 };
enum ResultLocation : std::uint8_t { kAtPoints = 0, kAtGaussPoints = 1 };

constexpr int kMaxSetsPerStep = 16;
constexpr int kStepsPerPage = 14;

struct ResultComponent {
    int count = 0;  // capacity: nothing indexes the values beyond it
    std::vector<float> values;
    float max = -3.4028235e38f;
    float min = 3.4028235e38f;
    std::string name;

    void UpdateRange();
};

class ResultSet {
public:
    // Components named by data type (%s the set's name): scalar "%s"; vector "X %s", "Y %s", "|%s|";
    // matrix "Sxx-%s", "Syy-%s", "Sxy-%s", "Si-%s", "Sii-%s", "Ang-%s" and, with four values,
    // "Szz-%s". Values start at 0. A capacity that cannot be allocated leaves Valid() false.
    ResultSet(const std::string& name, int dataType, int location, int capacity);

    bool Valid() const { return m_valid; }
    // How many values one value line carries: 1, 2, 3 or 4.
    int ValuesPerLine() const;
    // Component k of the line's values (0..ValuesPerLine()-1) gets the name given in the file.
    void SetGivenName(int k, const std::string& name);
    // Stores one value line's values at index and computes its derived components. False when a
    // value stored or derived is not a finite float (a modulus of finite components can overflow):
    // the set then holds a value that no scale can show, and the reader refuses it.
    bool StoreValues(int index, const float* v);
    // The centre value at index: the weighted sum of the nodes' values (centre rule above). With
    // averageDerived the vector modulus is the same weighted sum too; otherwise every derived
    // component comes from the centre's own components. False as StoreValues.
    bool StoreWeighted(int index, const int* nodes, const float* weights, int n, bool averageDerived);
    // The menu of the components by name, then "Atrás"; made at the first call.
    ScreenMenu& ComponentMenu() const;

    std::uint8_t dataType;
    std::uint8_t location;
    std::string name;
    std::vector<ResultComponent> components;
    int componentCount;

private:
    void StoreDerived(int index);
    bool FiniteAt(int index) const;
    bool m_valid = true;
    mutable std::unique_ptr<ScreenMenu> m_componentMenu;
};

// The principal values and direction of a plane matrix: out = (Si, Sii, angle).
void PrincipalValues(double sxx, double syy, double sxy, double out[3]);

struct StepEntry {
    float value = -1.0f;
    int setCount = 0;
    std::vector<std::unique_ptr<ResultSet>> sets;  // (data type, location, name) order

    // The step's sets by name (each item answers its set's index in the step), then "Atrás": all of
    // them, those that are not scalars, the vectors at points, those at points, those at Gauss
    // points. Made, all five, at the first call.
    ScreenMenu& AllSetsMenu() const { return *SetMenus().all; }
    ScreenMenu& NonScalarMenu() const { return *SetMenus().nonScalar; }
    ScreenMenu& NodalVectorMenu() const { return *SetMenus().nodalVector; }
    ScreenMenu& NodalMenu() const { return *SetMenus().nodal; }
    ScreenMenu& GaussMenu() const { return *SetMenus().gauss; }

    struct Menus {
        std::unique_ptr<ScreenMenu> all, nonScalar, nodalVector, nodal, gauss;
    };

private:
    const Menus& SetMenus() const;
    mutable std::unique_ptr<Menus> m_setMenus;
};

struct AnalysisEntry {
    std::string name;
    std::uint8_t type = 255;
    int stepCount = 0;
    std::vector<StepEntry> steps;                        // ascending step value
    std::vector<std::unique_ptr<ScreenMenu>> stepMenus;  // as many pages as the steps need
    int stepMenuPages = 0;
};

// One block kept while a results file is read.
struct ResultBlock {
    std::uint8_t analysisType = 0;  // 0-based
    std::uint8_t dataType = 0;
    std::uint8_t location = 0;
    float step = 0.0f;
    std::string analysisName;
    std::unique_ptr<ResultSet> set;
};

// Sorts the blocks by (analysis type, analysis name, step, data type, location, name), keeping file
// order among equals, and replaces theModel's analyses by their grouping. A block that repeats the
// previous one of its step (same name, data type and location), and a block beyond a step's 16
// sets, is reported once and left out.
void GroupResults(std::vector<ResultBlock>& blocks);
// Deletes the analyses and their menu and clears the four selections.
void ReleaseAnalyses();

// Item geometry shared by every menu the result model builds.
void AddResultMenuItem(ScreenMenu& menu, const std::string& label, MenuAction action);
