#include "postprocessor/model/PostDocument.h"

#include <filesystem>

#include "core/ResultsWriter.h"
#include "postprocessor/model/ResultsReader.h"
#include "postprocessor/model/ViewerModel.h"

bool OpenDocumentFiles(const std::string& path, DocumentResults& results) {
    if (!OpenModel(path)) {
        results.m_resultsExist = 0;
        results.m_resultsPath.clear();
        return false;
    }
    // The rule both writers name the results file by, so a dot in a folder never moves it.
    const std::string resultsPath = ResultsFilePath(path);
    LoadResults(resultsPath);
    results.m_resultsPath = resultsPath;
    std::error_code ignored;
    results.m_resultsExist = std::filesystem::is_regular_file(resultsPath, ignored) ? 1 : 0;
    return true;
}
