#pragma once
// The stand-ins of the teaching dialogs, for the test executables that run the document without a
// family's teaching library: a dialog named as the real class ("CElemStiffnessDlgQu4"), answering the
// document's queries from the problem, its run scripted by the test. An executable that links this
// library has the stand-ins as the fallback of every family without a creator before its first test.
#include <functional>
#include <string>

#include "shell/model/TeachingDialogs.h"

// What a stand-in's run answers: a test installs a script; without one the stand-in asks the
// student in a message box (OK answers the family's completion code, Cancel IDCANCEL).
struct StandInRun {
    std::string className;
    TeachingFamily family;
    TeachingDialogArgs args;
};
using StandInScript = std::function<int(const StandInRun& run)>;
// Installs the script of every stand-in run (an empty one restores the message box).
void SetStandInScript(StandInScript script);
