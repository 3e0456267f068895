#pragma once
// CPostQuorlSettings: every setting of PostQuorl: the drawing background, the place of the value
// input dialog, the four switches of the printed page and the examples folder. The application holds
// the one record (it is one), loads it at start-up and saves it at exit.
//
// Stored in PostQuorl's settings key: the background as "ColorWindow\Red", "\Green" and "\Blue"
// (three numbers 0-255; any of them missing: the system's window colour), "DialogBox\InputX" and
// "\InputY", "PageSetup\B/N", "\ColorsLegend", "\InfoLegend", "\InfoMaterials" as numbers and
// "Settings\PathExamples" as a text. Loading and saving walk one table of these values.
#include <string>

#include "platform/DrawTypes.h"
#include "platform/Settings.h"

class CPostQuorlSettings {
public:
    // The input dialog's top-left corner; -2000 means "not placed yet".
    struct Place {
        int x = -2000, y = -2000;

        bool operator==(const Place&) const = default;
    };

    // windowColour: the background when the store holds none.
    void Load(const platform::SettingsStore& store, COLORREF windowColour);
    void Save(platform::SettingsStore& store) const;
    // Every member, so that a round trip can compare whole records.
    bool operator==(const CPostQuorlSettings&) const = default;

    // Each member at its default, but the background, whose default is the system's window colour
    // that Load is given.
    Place m_ptInputDlg;
    COLORREF m_crBackground = 0;
    int m_bBlackWhite = 1;
    // Stored and loaded, read by nothing: kept so that the file keeps the values it has.
    int m_bColorsLegend = 0;
    int m_bInfoLegend = 0;
    int m_bInfoMaterials = 0;
    std::string m_strPathExamples;
};
