#pragma once
// What PostQuorl's document does with a mesh file once the graphics run: read the mesh into the
// model, then the results file that belongs to it. The document class itself (framework side) keeps
// the two members below and calls OpenDocumentFiles from its open.
#include <string>

struct DocumentResults {
    int m_resultsExist = 0;     // the results file of the last opened mesh file exists
    std::string m_resultsPath;  // that results file; empty after a failed open
};

// Opens path as the model and reads its results file (ResultsFilePath: the file name's extension
// replaced by ".res"). False when the mesh could not be read; the results are then forgotten.
bool OpenDocumentFiles(const std::string& path, DocumentResults& results);
