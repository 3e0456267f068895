#include "postprocessor/model/PostQuorlSettings.h"

#include <variant>

namespace {

using S = CPostQuorlSettings;

// One byte of the background colour (its shift in the COLORREF, red lowest).
struct ColourByte {
    int shift;
};
// One coordinate of the input dialog's place.
struct PlaceCoordinate {
    int S::Place::*coordinate;
};

// One stored value: subkey, value name, the field it keeps, and the value a missing one loads as
// (-1 for the background's bytes: the system's window colour).
struct StoredSetting {
    const char* group;
    const char* key;
    std::variant<int S::*, std::string S::*, ColourByte, PlaceCoordinate> member;
    int byDefault;

    std::string Name() const { return std::string(group) + "\\" + key; }
};

const StoredSetting kSettings[] = {
    {"ColorWindow", "Red", ColourByte{0}, -1},
    {"ColorWindow", "Green", ColourByte{8}, -1},
    {"ColorWindow", "Blue", ColourByte{16}, -1},
    {"DialogBox", "InputX", PlaceCoordinate{&S::Place::x}, -2000},
    {"DialogBox", "InputY", PlaceCoordinate{&S::Place::y}, -2000},
    {"PageSetup", "B/N", &S::m_bBlackWhite, 1},
    {"PageSetup", "ColorsLegend", &S::m_bColorsLegend, 0},
    {"PageSetup", "InfoLegend", &S::m_bInfoLegend, 0},
    {"PageSetup", "InfoMaterials", &S::m_bInfoMaterials, 0},
    {"Settings", "PathExamples", &S::m_strPathExamples, 0},
};

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// C++20 deduces this from the aggregate itself, but Clang 14 does not yet.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void CPostQuorlSettings::Load(const platform::SettingsStore& store, COLORREF windowColour) {
    COLORREF background = 0;
    bool backgroundStored = true;
    for (const StoredSetting& s : kSettings) {
        const std::string name = s.Name();
        std::visit(Overloaded{[&](int S::*member) { this->*member = store.GetInt(name, s.byDefault); },
                              [&](std::string S::*member) { this->*member = store.GetString(name, ""); },
                              [&](ColourByte c) {
                                  const int value = store.GetInt(name, s.byDefault);
                                  backgroundStored = backgroundStored && value != -1;
                                  background |= static_cast<COLORREF>(value % 256 & 0xFF) << c.shift;
                              },
                              [&](PlaceCoordinate p) {
                                  m_ptInputDlg.*p.coordinate = store.GetInt(name, s.byDefault);
                              }},
                   s.member);
    }
    m_crBackground = backgroundStored ? background : windowColour;
}

void CPostQuorlSettings::Save(platform::SettingsStore& store) const {
    for (const StoredSetting& s : kSettings) {
        const std::string name = s.Name();
        std::visit(Overloaded{[&](int S::*member) { store.SetInt(name, this->*member); },
                              [&](std::string S::*member) { store.SetString(name, this->*member); },
                              [&](ColourByte c) {
                                  store.SetInt(name, static_cast<int>(m_crBackground >> c.shift & 0xFF));
                              },
                              [&](PlaceCoordinate p) { store.SetInt(name, m_ptInputDlg.*p.coordinate); }},
                   s.member);
    }
}
