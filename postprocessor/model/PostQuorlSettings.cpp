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

// One stored value: subkey, value name and the field it keeps. A missing value loads as the field's
// value in the class, its default.
struct StoredSetting {
    const char* group;
    const char* key;
    std::variant<int S::*, std::string S::*, ColourByte, PlaceCoordinate> member;

    std::string Name() const { return std::string(group) + "\\" + key; }
};

const StoredSetting kSettings[] = {
    {"ColorWindow", "Red", ColourByte{0}},
    {"ColorWindow", "Green", ColourByte{8}},
    {"ColorWindow", "Blue", ColourByte{16}},
    {"DialogBox", "InputX", PlaceCoordinate{&S::Place::x}},
    {"DialogBox", "InputY", PlaceCoordinate{&S::Place::y}},
    {"PageSetup", "B/N", &S::m_bBlackWhite},
    {"PageSetup", "ColorsLegend", &S::m_bColorsLegend},
    {"PageSetup", "InfoLegend", &S::m_bInfoLegend},
    {"PageSetup", "InfoMaterials", &S::m_bInfoMaterials},
    {"Settings", "PathExamples", &S::m_strPathExamples},
};

// What a missing byte of the background reads as: the system's window colour stands then.
constexpr int kNoColourByte = -1;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// C++20 deduces this from the aggregate itself, but Clang 14 does not yet.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void CPostQuorlSettings::Load(const platform::SettingsStore& store, COLORREF windowColour) {
    const CPostQuorlSettings defaults;
    COLORREF background = 0;
    bool backgroundStored = true;
    for (const StoredSetting& s : kSettings) {
        const std::string name = s.Name();
        std::visit(
            Overloaded{
                [&](int S::*member) { this->*member = store.GetInt(name, defaults.*member); },
                [&](std::string S::*member) { this->*member = store.GetString(name, defaults.*member); },
                [&](ColourByte c) {
                    const int value = store.GetInt(name, kNoColourByte);
                    backgroundStored = backgroundStored && value != kNoColourByte;
                    background |= static_cast<COLORREF>(value % 256 & 0xFF) << c.shift;
                },
                [&](PlaceCoordinate p) {
                    m_ptInputDlg.*p.coordinate = store.GetInt(name, defaults.m_ptInputDlg.*p.coordinate);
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
