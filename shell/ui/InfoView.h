#pragma once
// CInfoView: the lower right pane of Quorl's main window, a form holding one block of text that says
// what the current phase of the calculation flow does. It also asks the confirmations behind the
// flow toolbar's "Anterior" and "Siguiente" buttons and opens the theory behind "Teoría"; the document
// forwards those commands (552, 560, 556) to it in the guided mode.
//
// The text follows the flow at every update and repaint; the document also refreshes it at every
// phase change and entry. In phase 0 (a problem opened but its flow not begun) the text of before
// stays.
#include <string>

#include "platform/qt/TemplateDialog.h"

class CViewDocument;

class CInfoView : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 323;
    static constexpr int kStepTextId = 545;
    static constexpr unsigned kTheoryHelpContext = 262244;

    explicit CInfoView(QWidget* parent = nullptr);
    ~CInfoView() override;

    // The document whose flow the view describes; not owned, null detaches.
    void SetDocument(CViewDocument* document) { m_pDocument = document; }

    // The document changed: the text is refreshed and the view repainted.
    void OnUpdate();

    // Sets the text of the flow's current phase and shows it (see the header note for phase 0).
    void UpdateStepText();
    // Guided mode only: asks whether to redo the previous step (skip the current one); on Yes the
    // flow steps back (on) and the document enters the new phase. The text is refreshed whatever the
    // answer. Nothing happens in exercise mode.
    void ConfirmPrevStep(CViewDocument& document);
    void ConfirmNextStep(CViewDocument& document);
    // Guided mode only: opens the help at the theory of the calculation flow.
    void ShowTheory();

    const std::string& StepText() const { return m_strStepText; }

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnPaint(QPainter& painter) override;
    // A form view: Enter and Escape do not close the pane.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void ConfirmStep(CViewDocument& document, unsigned question, bool forward);

    CViewDocument* m_pDocument = nullptr;
    std::string m_strStepText;
};
