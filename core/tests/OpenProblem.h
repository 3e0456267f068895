#pragma once
// Opening a project file in a test as the document opens it: the project format; the element lines
// say which type each element is.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/FemThermal.h"

namespace testprojects {

// The problem as read, whether the reader refused the file or not (tests of the refusals).
inline std::unique_ptr<FEM_Thermal> ReadProblem(const std::filesystem::path& file) {
    return std::make_unique<FEM_Thermal>(CTaggedString(file.string()), FORMAT_MEF);
}

// The problem of a file the test relies on: nullptr and a failure naming the file and the reader's
// message when it was refused.
inline std::unique_ptr<FEM_Thermal> OpenProblem(const std::filesystem::path& file) {
    auto problem = ReadProblem(file);
    if (problem->nError != 0) {
        ADD_FAILURE() << file.string() << ": " << problem->sErrorText.Text();
        return nullptr;
    }
    return problem;
}

}  // namespace testprojects
