#pragma once
// The PostScript output driven from the on-screen menus: the printer menu, the file-name question,
// a message panel while the file is written, then the panel naming the file (or the failure).
#include <functional>
#include <string>

// Asks "Nombre del archivo de salida ?" and gives the answer (empty: cancelled or nothing typed).
// The on-screen prompt of the value-input dialog installs itself here; without one, nothing is asked
// and the answer is empty.
using OutputNameQuestion = std::function<std::string(const std::string& prompt)>;
void SetOutputNameQuestion(OutputNameQuestion question);

// Menu 7's "Postscript". Returns 255 (back).
int PostscriptMenuOutput();
