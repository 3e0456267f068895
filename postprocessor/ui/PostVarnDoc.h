#pragma once
// CPostVarnDoc: PostQuorl's document. It holds no model of its own: the mesh and its results live in
// the global model record (theModel). Opening reads the mesh file and then the results file beside
// it, but only once the graphics run; before that the path is only kept for the start. The viewer
// never writes its document, so it is never modified. The single-document layer
// (platform/qt/SingleDocument.h) keeps its path, the window title and the recent files.
#include <string>

#include "platform/qt/Commands.h"
#include "platform/qt/SingleDocument.h"
#include "postprocessor/model/PostDocument.h"

// m_resultsExist and m_resultsPath come from DocumentResults.
class CPostVarnDoc : public DocumentResults,
                     public platform::DocumentInterface,
                     public platform::CommandTarget {
public:
    CPostVarnDoc();

    bool OnNewDocument() override;
    // Steps: the file must open (else a message naming it), its path is kept as the start file; with
    // the graphics running the mesh and its results are read.
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override {}
    const std::string& GetPathName() const override { return m_strPathName; }
    void SetPathName(const std::string& path) override { m_strPathName = path; }
    // The viewer's document has nothing to store or load by itself.
    void Serialize() {}

    // Asks 61450 (Yes/No) when a mesh was opened; true when the frame may close.
    bool CanCloseFrame();

    void OnFileSendMail();
    void OnUpdateFileSendMail(platform::CmdUI& ui);

private:
    std::string m_strPathName;
};

// The installer's examples folder: value "PathExamples" of the classes-root key
// "Quorl.Project.File"; false (folder untouched) when it is missing or empty.
bool ReadExamplesKey(std::string& folder);
// The on-screen "Abrir": the framework's open command to the main window. 0.
int OnScreenOpen();
