#pragma once
// Adding a results file to the open mesh: the file is asked for with the open-file dialog titled
// "Añadir resultados" and read into the result model (LoadResults: a read that fails keeps the
// analyses the model had).

#include <string>

// The open-file dialog for a file of the given extension: for ".res" (second character R or r) the
// results filter, otherwise all files. 1 with the chosen file's full path in path, 0 when cancelled.
int AskFileName(std::string& path, const std::string& extension);
// Asks for a results file and reads it; 0 (also when cancelled).
int AddResults();
// AddResults, then the drawing kit's input queue emptied and the left button queued again (the
// waiting menu loop must not take a click made in the dialog).
void AddResultsCommand();
