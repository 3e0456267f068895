// New, Open, Save and Save As of PreQuorl's document through the single-document layer, the question
// before a modified document is given up, and the re-read after another program changed the file.
#include <QComboBox>
#include <thread>

#include "platform/StringTable.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/AppFixture.h"

namespace {

using DocumentLifecycle = AppFixture;

// Drives the program through its document layer and main frame against project files in folder,
// then checks the document, the window title, the bytes on disk and the questions asked. A file
// named on the start line must be written before Start, which opens it. boxes takes its answers
// ahead of the call that raises the question and keeps what was asked. chosen is the path the file
// chooser gives back, and empty means cancelled, so it too is set before the save or open that
// needs it.
std::string AskSave(const std::string& title) { return "Desea guardar los cambios de " + title + "?"; }

TEST_F(DocumentLifecycle, OpeningPlacaFillsTheDocumentAndTheLists) {
    Write(folder / "placa.tkq", Example("placa.tkq"));
    ASSERT_TRUE(Start({QString::fromStdString((folder / "placa.tkq").string())}));
    const COndriselDoc& doc = app->Document();
    EXPECT_EQ(doc.m_Nodes.size(), 4u);
    EXPECT_EQ(doc.m_Elements.size(), 2u);
    CEditBar* bar = app->MainFrame()->EditBar();
    EXPECT_EQ(bar->MaterialList()->currentText().toStdString(), "Acero");
    EXPECT_EQ(bar->ElementTypeList()->currentText().toStdString(), "Triángulo 3 nodos");
    EXPECT_EQ(app->MainFrame()->windowTitle().toStdString(), "placa.tkq - TK-Quorl Preproceso");
    // An open that succeeds raises no box at all.
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(DocumentLifecycle, SaveAsWritesPlacaWithTheClosingLineOfTheNewName) {
    Write(folder / "placa.tkq", Example("placa.tkq"));
    ASSERT_TRUE(Start({QString::fromStdString((folder / "placa.tkq").string())}));
    chosen = (folder / "otro").string();  // the extension is added
    ASSERT_TRUE(app->DocumentLayer().FileSaveAs());
    std::string expected = Example("placa.tkq");
    // The closing line carries the first four letters of the file name in capitals, so placa gives
    // PLACfv and otro gives OTROfv. Everything else must come back byte for byte.
    expected.replace(expected.find("PLACfv"), 6, "OTROfv");
    EXPECT_EQ(Bytes(folder / "otro.tkq"), expected);
    EXPECT_EQ(app->Document().GetPathName(), (folder / "otro.tkq").string());
    EXPECT_EQ(app->DocumentLayer().RecentFiles().front(), (folder / "otro.tkq").string());
    // Replacing an existing file is asked first; No keeps it.
    boxes.Answer(platform::IDNO);
    chosen = (folder / "placa.tkq").string();
    EXPECT_FALSE(app->DocumentLayer().FileSaveAs());
    EXPECT_EQ(Bytes(folder / "placa.tkq"), Example("placa.tkq"));
}

TEST_F(DocumentLifecycle, ModifiedDocumentAsksAtNewOpenAndCloseAndCancelKeepsIt) {
    ASSERT_TRUE(Start());
    COndriselDoc& doc = app->Document();
    // The node goes straight into the list, which is why the modified flag is set by hand on the
    // next line.
    doc.m_Nodes.push_back(std::make_unique<CNode>(1.0, 2.0));
    doc.SetModifiedFlag(true);
    Write(folder / "placa.tkq", Example("placa.tkq"));
    chosen = (folder / "placa.tkq").string();

    // One answer is queued for each question. Cancel makes the call return false and leaves the
    // document as it was.
    boxes.Answer(platform::IDCANCEL);
    EXPECT_FALSE(app->DocumentLayer().FileNew());
    boxes.Answer(platform::IDCANCEL);
    // chosen already names a good file here, so only the Cancel can stop this open.
    EXPECT_FALSE(app->DocumentLayer().FileOpen());
    boxes.Answer(platform::IDCANCEL);
    EXPECT_FALSE(app->MainFrame()->close());
    ASSERT_EQ(boxes.asked().size(), 3u);
    for (const auto& asked : boxes.asked()) {
        EXPECT_EQ(asked.text, AskSave("Sin título"));
        EXPECT_EQ(asked.style, platform::MB_YESNOCANCEL | platform::MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(doc.m_Nodes.size(), 1u);
    EXPECT_TRUE(doc.IsModified());

    // No gives up the changes without saving and lets the open go on. doc was bound before it, so
    // the four nodes must arrive in the same document object.
    boxes.Answer(platform::IDNO);
    EXPECT_TRUE(app->DocumentLayer().FileOpen());
    EXPECT_EQ(doc.m_Nodes.size(), 4u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentLifecycle, MalformedFileLeavesAnEmptyUntitledDocument) {
    Write(folder / "placa.tkq", Example("placa.tkq"));
    std::string bad = Example("placa.tkq");
    // The 25 characters are five columns of five. The new row has seven numbers, two more than
    // before, and its connectivities are refused.
    bad.replace(bad.find("    1    1    1    2    3"), 25, "    1    1    1    2    3    4    5");
    Write(folder / "mala.tkq", bad);
    ASSERT_TRUE(Start({QString::fromStdString((folder / "placa.tkq").string())}));
    // placa.tkq is open at this point, so the failed read must also clear away a document that was
    // good.
    EXPECT_FALSE(app->DocumentLayer().OpenDocumentFile((folder / "mala.tkq").string()));
    const std::string named = (folder / "mala.tkq").string() + ":\n\n";
    // Two boxes come in this order: the reader's own message with the line, then the general one.
    // Both begin with the path.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                 named + "Error en la lectura de las conectividades nodales en línea nº 4",
                                 named + "Formato de archivo no esperado."}));
    const COndriselDoc& doc = app->Document();
    EXPECT_TRUE(doc.m_Nodes.empty());
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(app->MainFrame()->windowTitle().toStdString(), "Sin título - TK-Quorl Preproceso");
    // Save asks for a name; cancelled, nothing is written.
    chosen.clear();
    EXPECT_FALSE(app->DocumentLayer().FileSave());
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_TRUE(lastChooserSave);
    // placa.tkq was the open file before the failed read. If its path were still held, Save would
    // put the empty document over it.
    EXPECT_EQ(Bytes(folder / "placa.tkq"), Example("placa.tkq"));
}

TEST_F(DocumentLifecycle, OutsideChangeIsOfferedOnceOnActivation) {
    Write(folder / "placa.tkq", Example("placa.tkq"));
    ASSERT_TRUE(Start({QString::fromStdString((folder / "placa.tkq").string())}));
    const std::string question = (folder / "placa.tkq").string() + ":\n\n" + platform::LoadString(166);

    // Another program rewrites the file (a different size is a change whatever the clock says).
    std::string changed = Example("placa.tkq");
    // The title grows from 5 to 14 characters, so the file is 9 bytes longer.
    changed.replace(changed.find("Placa"), 5, "Placa cambiada");
    Write(folder / "placa.tkq", changed);
    boxes.Answer(platform::IDNO);
    // Two checks with a single answer queued: after the No, the same change must not be asked
    // about again.
    app->CheckDocumentsChanged();
    app->CheckDocumentsChanged();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{question});
    EXPECT_EQ(app->Document().m_Problem.m_Title.Text(), "Placa");

    // Both words have 8 characters, so this replacement keeps the size. The line break added next
    // is what makes the file one byte longer.
    changed.replace(changed.find("cambiada"), 8, "otra vez");
    changed += "\n";
    Write(folder / "placa.tkq", changed);
    boxes.Clear();
    boxes.Answer(platform::IDYES);
    app->CheckDocumentsChanged();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{question});
    EXPECT_EQ(app->Document().m_Problem.m_Title.Text(), "Placa otra vez");

    // A re-read that fails leaves an empty document, and the program runs on (a control line of two
    // numbers is refused at its line).
    Write(folder / "placa.tkq", "    1\nrota\n    4    9\n");
    boxes.Clear();
    boxes.Answer(platform::IDYES);
    app->CheckDocumentsChanged();
    // The re-read question comes first, so the error is looked for in the last box. The refused
    // control line is the third of the file.
    EXPECT_EQ(boxes.texts().back(),
              (folder / "placa.tkq").string() + ":\n\nFormato de archivo no esperado.\nLínea nº 3");
    EXPECT_TRUE(app->Document().m_Nodes.empty());
    EXPECT_TRUE(app->Document().GetPathName().empty());
    EXPECT_TRUE(app->MainFrame()->isVisible());
}

TEST_F(DocumentLifecycle, OpeningQu8FileMakesTheProtypeAQu8) {
    Write(folder / "q.tkq", Example("qu8_flujo_lateral.tkq"));
    ASSERT_TRUE(Start({QString::fromStdString((folder / "q.tkq").string())}));
    // The type read from the file must reach three places that have to agree: the settings, the
    // view's prototype and the list in the edit bar.
    EXPECT_EQ(app->Settings().m_ElementType.Text(), "QU8");
    EXPECT_EQ(app->MainFrame()->View()->Prototype()->TypeCode(), kElemQu8);
    EXPECT_EQ(app->MainFrame()->EditBar()->ElementTypeList()->currentText().toStdString(),
              "Cuadrilátero 8 nodos");
}

}  // namespace
