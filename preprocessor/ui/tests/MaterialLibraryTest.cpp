// The material library and its name dialog, driven by control id inside their modal runs, on a
// document of the running program: "Nuevo" with its rename step, "Borrar" and its three refusals,
// values typed as text, Cancel keeping what the dialog did (and marking the document modified), and
// the library opening on the current material's position after a deletion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "AppFixture.h"
#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/MaterialLibDlg.h"
#include "preprocessor/ui/MaterialNameDlg.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PreQuorlCommands.h"

namespace {

using D = CMaterialLibDlg;

class MaterialLibrary : public AppFixture {
protected:
    void Begin(int materials) {
        ASSERT_TRUE(Start());
        doc = &app->Document();
        view = app->MainFrame()->View();
        for (int i = 2; i <= materials; ++i) {
            auto m = std::make_unique<CElementBib>();
            m->m_nNumber = i;
            m->m_Name = "Mat" + std::to_string(i);
            doc->m_Materials.push_back(std::move(m));
        }
        doc->m_Materials[0]->m_Name = "Mat1";
        doc->SetModifiedFlag(false);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& m : doc->m_Materials) names.push_back(m->m_Name.Text());
        return names;
    }
    // Runs the library on index; act runs inside the modal run, on the dialog.
    int Run(int index, const std::function<void(D&)>& act) {
        D dlg(nullptr, *doc, index);
        guitest::WhenModal([&](QWidget&) { act(dlg); });
        return dlg.DoModal();
    }
    static void Select(D& dlg, int entry) {
        dlg.DlgItem<QComboBox>(D::IDC_LIST)->setCurrentIndex(entry);
        dlg.SendCommand(D::IDC_LIST, platform::Notify::SelChange);
    }
    // Answers the name dialog that the next step opens.
    void AnswerName(const char* name, int button) {
        guitest::WhenModal([name, button](QWidget& modal) {
            auto& named = dynamic_cast<CMaterialNameDlg&>(modal);
            if (name)
                named.SetDlgItemText(CMaterialNameDlg::IDC_NAME, name);
            named.SendCommand(button);
        });
    }

    COndriselDoc* doc = nullptr;
    COndriselView* view = nullptr;
};

}  // namespace

TEST_F(MaterialLibrary, OpensOnThePositionAndShowsTheValuesWithG) {
    Begin(3);
    doc->m_Materials[1]->m_dConductivityX = 1.0 / 3.0;
    doc->m_Materials[1]->m_dDensity = 1e-7;
    Run(1, [&](D& dlg) {
        EXPECT_EQ(dlg.GetWindowText(), "Biblioteca de materiales");
        EXPECT_EQ(dlg.GetCurSel(D::IDC_LIST), 1);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_LIST), "Mat2");
        // "%g": six significant digits, exponent form for small values.
        EXPECT_EQ(dlg.GetDlgItemText(D::kValueIds[0]), "0.333333");
        EXPECT_EQ(dlg.GetDlgItemText(D::kValueIds[1]), "2");
        EXPECT_EQ(dlg.GetDlgItemText(D::kValueIds[2]), "1");
        EXPECT_EQ(dlg.GetDlgItemText(D::kValueIds[4]), "1e-07");
        // No Cancel button; the five buttons of the library.
        EXPECT_EQ(dlg.GetDlgItem(2), nullptr);
        for (int id : {D::IDC_RENAME, D::IDC_NEW, D::IDC_DELETE, 1, platform::kIdHelp})
            EXPECT_NE(dlg.GetDlgItem(id), nullptr);
        guitest::SavePng(guitest::Render(dlg), QStringLiteral("prequorl_material_library"));
        guitest::PressKey(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MaterialLibrary, TypedTextsAreReadWithoutRefusal) {
    Begin(1);
    // The conductivities take the texts that read above zero; the other three values any text.
    const struct {
        const char* typed;
        double value;
    } kCases[] = {{"abc", 0.0}, {"1e3", 1000.0}, {"1,5", 1.0}, {" 2.5x", 2.5}, {"-0.25", -0.25}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        const bool conducts = c.value > 0.0;
        const int code = Run(0, [&](D& dlg) {
            for (int id : D::kValueIds)
                if (conducts || (id != D::kValueIds[0] && id != D::kValueIds[1]))
                    dlg.SetDlgItemText(id, c.typed);
            dlg.SendCommand(1);
        });
        EXPECT_EQ(code, platform::IDOK);
        const CElementBib& m = *doc->m_Materials[0];
        for (double v : {m.m_dConvection, m.m_dHeatGeneration, m.m_dDensity}) EXPECT_EQ(v, c.value);
        if (conducts) {
            EXPECT_EQ(m.m_dConductivityX, c.value);
            EXPECT_EQ(m.m_dConductivityY, c.value);
        }
    }
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_TRUE(doc->IsModified());
}

// Mended: a conductivity that is not above zero ("-2" was saved and solved without a word) is
// refused where it is typed, with the reason; the dialog stays open on the edit to be corrected,
// and another material cannot be chosen until it is.
TEST_F(MaterialLibrary, ConductivityNotAboveZeroIsRefusedAndTheDialogStays) {
    Begin(2);
    const char* const reason = "La conductividad térmica debe ser mayor que cero.";
    struct Case {
        size_t edit;  // 0: x, 1: y
        const char* typed;
        bool byValidar;  // else by choosing the other material
    };
    const Case cases[] = {{0, "-2", true}, {1, "0", true}, {1, "abc", false}, {0, "-1e-9", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        const int code = Run(0, [&](D& dlg) {
            dlg.SetDlgItemText(D::kValueIds[c.edit], c.typed);
            if (c.byValidar)
                dlg.SendCommand(1);
            else
                Select(dlg, 1);
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.GetCurSel(D::IDC_LIST), 0);
            EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(D::kValueIds[c.edit]));
            dlg.SetDlgItemText(D::kValueIds[c.edit], "3");
            dlg.SendCommand(1);
        });
        EXPECT_EQ(code, platform::IDOK);
        ASSERT_EQ(boxes.texts(), std::vector<std::string>{reason});
        EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        const CElementBib& m = *doc->m_Materials[0];
        EXPECT_EQ(c.edit == 0 ? m.m_dConductivityX : m.m_dConductivityY, 3.0);
        EXPECT_GT(c.edit == 0 ? m.m_dConductivityY : m.m_dConductivityX, 0.0);
    }
}

TEST_F(MaterialLibrary, SelectionChangeStoresTheShownMaterialFirst) {
    Begin(2);
    Run(0, [&](D& dlg) {
        dlg.SetDlgItemText(D::kValueIds[0], "7");
        Select(dlg, 1);
        EXPECT_EQ(dlg.GetDlgItemText(D::kValueIds[0]), "2");
        guitest::PressKey(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(doc->m_Materials[0]->m_dConductivityX, 7.0);
    // A value stored by a change of selection is a change: Cancel marks the document modified.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(MaterialLibrary, NewMaterialIsNumberedAndNamedThenRenamed) {
    Begin(3);
    const struct {
        const char* name;  // typed in the name dialog; nullptr: left as shown
        int button;
        const char* expected;
    } kCases[] = {{"Acero", platform::IDOK, "Acero"},
                  {"Cobre", platform::IDCANCEL, "Material4"},
                  {"", platform::IDOK, ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expected);
        while (doc->m_Materials.size() > 3) doc->m_Materials.pop_back();
        std::string shownInNameDialog;
        Run(0, [&](D& dlg) {
            dlg.SetDlgItemText(D::kValueIds[0], "9");  // not stored: "Nuevo" drops it
            guitest::WhenModal([&](QWidget& modal) {
                auto& named = dynamic_cast<CMaterialNameDlg&>(modal);
                EXPECT_EQ(named.GetWindowText(), "Nombre del material");
                shownInNameDialog = named.GetDlgItemText(CMaterialNameDlg::IDC_NAME);
                if (c.name)
                    named.SetDlgItemText(CMaterialNameDlg::IDC_NAME, c.name);
                if (c.button == platform::IDOK && c.name && *c.name == 'A')
                    guitest::SavePng(guitest::Render(named), QStringLiteral("prequorl_material_name"));
                named.SendCommand(c.button);
            });
            dlg.SendCommand(D::IDC_NEW);
            EXPECT_EQ(dlg.GetCurSel(D::IDC_LIST), 3);
            EXPECT_EQ(dlg.GetDlgItemText(D::IDC_LIST), c.expected);
            EXPECT_EQ(dlg.GetDlgItemText(D::kValueIds[4]), "2.4");
            guitest::PressKey(dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(shownInNameDialog, "Material4");
        ASSERT_EQ(doc->m_Materials.size(), 4u);
        const CElementBib& added = *doc->m_Materials[3];
        EXPECT_EQ(added.m_nNumber, 4);
        EXPECT_EQ(added.m_Name.Text(), c.expected);
        EXPECT_EQ(added.m_dConductivityX, 2.0);
        EXPECT_EQ(doc->m_Materials[0]->m_dConductivityX, 2.0);
        // Cancel of the library keeps the new material and leaves the document modified.
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(MaterialLibrary, DeleteRefusalsAndDeletion) {
    const struct {
        const char* name;
        int materials;
        int inUse;  // position marked in use, -1 none
        int shown;
        unsigned message;  // 0: deleted
        std::vector<std::string> left;
    } kCases[] = {
        {"InUse", 3, 1, 1, 42, {"Mat1", "Mat2", "Mat3"}},
        {"Only", 1, -1, 0, 27, {"Mat1"}},
        {"Second", 3, -1, 1, 0, {"Mat1", "Mat3"}},
        {"Last", 3, -1, 2, 0, {"Mat1", "Mat2"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        app.reset();
        boxes.Clear();
        Begin(c.materials);
        if (c.inUse >= 0)
            doc->m_Materials[static_cast<size_t>(c.inUse)]->m_bInUse = 1;
        int shownAfter = -1;
        Run(c.shown, [&](D& dlg) {
            dlg.SendCommand(D::IDC_DELETE);
            shownAfter = dlg.GetCurSel(D::IDC_LIST);
            guitest::PressKey(dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(Names(), c.left);
        if (c.message) {
            ASSERT_EQ(boxes.asked().size(), 1u);
            EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(c.message));
            EXPECT_FALSE(doc->IsModified());
        } else {
            EXPECT_TRUE(boxes.asked().empty());
            // The entry at the same position, or the first when there is none there.
            EXPECT_EQ(shownAfter, c.shown < static_cast<int>(c.left.size()) ? c.shown : 0);
            EXPECT_TRUE(doc->IsModified());
        }
    }
}

TEST_F(MaterialLibrary, DeleteOnAnEmptyListSaysSo) {
    Begin(1);
    doc->m_Materials.clear();
    Run(0, [&](D& dlg) {
        dlg.SendCommand(D::IDC_DELETE);
        dlg.SendCommand(1);
    });
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Lista vacía.\nImposible eliminar material");
}

TEST_F(MaterialLibrary, CurrentMaterialFollowsADeletionAndTheLibraryOpensOnIt) {
    Begin(3);
    app->MainFrame()->show();
    doc->SetCurrentMaterial(3);
    // Through the command, as the menu and Ctrl+M give it: delete the second and leave with Escape.
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = dynamic_cast<D&>(modal);
        EXPECT_EQ(dlg.GetCurSel(D::IDC_LIST), 2);
        Select(dlg, 1);
        dlg.SendCommand(D::IDC_DELETE);
        guitest::PressKey(dlg, Qt::Key_Escape);
    });
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_LIBRARY_MATERIAL));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Mat1", "Mat3"}));
    EXPECT_EQ(doc->GetCurrentMaterial(), 2);
    EXPECT_EQ(doc->CurrentMaterial()->m_Name.Text(), "Mat3");
    EXPECT_TRUE(doc->IsModified());
    // The edit bar lists what is left, on the current material.
    QComboBox* list = app->MainFrame()->EditBar()->MaterialList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentText().toStdString(), "Mat3");
    // Opened again it shows the third material (number 3, position 1), and "Validar" keeps it current.
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = dynamic_cast<D&>(modal);
        EXPECT_EQ(dlg.GetDlgItemText(D::IDC_LIST), "Mat3");
        dlg.SendCommand(1);
    });
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_LIBRARY_MATERIAL));
    EXPECT_EQ(doc->GetCurrentMaterial(), 2);
    EXPECT_EQ(doc->CurrentMaterial()->m_Name.Text(), "Mat3");
}

TEST_F(MaterialLibrary, DeletingTheCurrentMaterialMakesTheFirstCurrent) {
    Begin(3);
    doc->SetCurrentMaterial(2);
    Run(1, [&](D& dlg) {
        dlg.SendCommand(D::IDC_DELETE);
        guitest::PressKey(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(doc->GetCurrentMaterial(), 1);
}

TEST_F(MaterialLibrary, ValidarMakesTheShownMaterialCurrentAndActivationRefillsTheList) {
    Begin(3);
    app->MainFrame()->show();
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = dynamic_cast<D&>(modal);
        Select(dlg, 2);
        AnswerName("Hierro", platform::IDOK);
        dlg.SendCommand(D::IDC_RENAME);
        dlg.SendCommand(1);
    });
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_LIBRARY_MATERIAL));
    EXPECT_EQ(doc->GetCurrentMaterial(), 3);
    EXPECT_EQ(doc->m_Materials[2]->m_Name.Text(), "Hierro");
    QComboBox* list = app->MainFrame()->EditBar()->MaterialList();
    EXPECT_EQ(list->currentText().toStdString(), "Hierro");
    // Activation of the view refills the list from the document.
    doc->m_Materials[0]->m_Name = "Cobre";
    doc->m_nCurrentMaterial = 1;
    view->OnActivateView(true);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0).toStdString(), "Cobre");
    EXPECT_EQ(list->currentIndex(), 0);
}
