#pragma once
// The PostScript output: the current scene redrawn through the kit's "cps" device into a file, then
// the screen redrawn in its own colours.
//
// Printer kinds: 0 "Laser Writer II" (black and white: the grey scale on a white background, file
// name + ".ps"), 1 "Phaser II PXi" (colour: the colour scale on (223, 223, 223), name + ".cps").
// The drawing is fitted into the device's 2350 x 1880 area (a square model takes the 1880-unit square
// at the lower left). Names are kept whole; an empty name writes nothing.
#include <string>

inline constexpr int kPrinterLaserWriter = 0;
inline constexpr int kPrinterPhaser = 1;

// The name with the kind's extension; the name itself for any other kind, or when it already ends in
// ".ps" or ".cps" (in any case).
std::string PostscriptFileName(int kind, const std::string& name);

// Where PostscriptFileName(kind, name) is written, as a whole path: a name without a folder, or with
// a relative one, is a file of the working folder, which may be any folder (the examples' one), so
// the messages that name the file name its folder too.
std::string PostscriptFilePath(int kind, const std::string& name);

// Redraws the scene into PostscriptFileName(kind, name) and then the screen again (colour scale,
// background colour 16). True when the device wrote the file whole. No message, no status text.
bool WritePostscriptScene(int kind, const std::string& name);

// The view's output after its dialog: status text, busy cursor, the file, then the message
// "Archivo '...' creado." or, when the file was not written, a message naming it (by its whole path). An
// empty name writes nothing and says nothing. Returns 255 (back to the menu).
int PostscriptOutput(int kind, const std::string& name);
