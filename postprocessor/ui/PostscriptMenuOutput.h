#pragma once
// The PostScript output driven from the on-screen menus: the printer menu, the file-name question,
// a message panel while the file is written, then the panel naming the file (or the failure).
#include <functional>
#include <string>

#include "platform/DrawTypes.h"

// Asks "Nombre del archivo de salida ?" and gives the answer (empty: cancelled or nothing typed).
// The question is the on-screen prompt over the value-input dialog; a question installed here takes
// its place (tests script the answers this way). An empty function puts the prompt back.
using OutputNameQuestion = std::function<std::string(const std::string& prompt)>;
void SetOutputNameQuestion(OutputNameQuestion question);
std::string AskOutputName();

// What the message panel shows, line by line, is also handed to an observer when one is installed
// (the panel is a drawing of the kit, which cannot be read back; tests look at it this way).
using OutputPanelObserver = std::function<void(const std::string& first, const std::string& second)>;
void SetOutputPanelObserver(OutputPanelObserver observer);

// The colour index of the panel's texts on a drawing whose background (colour 16) is background:
// black (0) or white (7), whichever stands out more, so that the messages read on any background
// the user chooses.
int PanelTextColour(COLORREF background);

// Menu 7's "Postscript". Returns 255 (back).
int PostscriptMenuOutput();
