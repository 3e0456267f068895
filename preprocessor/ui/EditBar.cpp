/*
 * Builds a tool bar with two combo boxes and a separator, entries that show only while the bar
 * lies horizontally. The constructor makes these entries before it applies the layout, since
 * ApplyLayout works on the actions that addWidget and addSeparator return; afterwards each change
 * of orientation runs it again.
 */
#include "preprocessor/ui/EditBar.h"

#include <QComboBox>
#include <algorithm>

#include "platform/StringTable.h"

namespace {

QComboBox* MakeList(QWidget* parent, int id) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->setProperty("controlId", id);
    list->setFixedWidth(CEditBar::kListWidth);
    list->setMaxVisibleItems(10);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const std::string prompt = platform::LoadString(static_cast<unsigned>(id));
    // The string is the status-bar prompt, a line feed and the tool tip; without a feed the whole
    // text is the prompt and no tip is set.
    const size_t feed = prompt.find('\n');
    list->setStatusTip(QString::fromStdString(prompt.substr(0, feed)));
    if (feed != std::string::npos)
        list->setToolTip(QString::fromStdString(prompt.substr(feed + 1)));
    return list;
}

}  // namespace

CEditBar::CEditBar(QWidget* parent) : QToolBar(parent) {
    setWindowTitle(QString::fromStdString(platform::LoadString(46)));
    setObjectName(QStringLiteral("EditBar"));
    setAllowedAreas(Qt::AllToolBarAreas);
    m_pMaterials = MakeList(this, ID_MATERIAL_LIST);
    m_pElementTypes = MakeList(this, ID_ELEMENT_TYPE_LIST);
    m_pMaterialAction = addWidget(m_pMaterials);
    m_pElementTypeAction = addWidget(m_pElementTypes);
    m_pSeparator = addSeparator();
    connect(this, &QToolBar::orientationChanged, this, &CEditBar::ApplyLayout);
    ApplyLayout(orientation());
}

// Call it after the list is filled, since the size hint is measured from the entries: a hint of
// 120 leaves 150, a hint of 190 gives 190.
void CEditBar::FitElementTypeList() {
    m_pElementTypes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pElementTypes->setMinimumWidth(0);
    m_pElementTypes->setMaximumWidth(QWIDGETSIZE_MAX);
    const int width = std::max(kListWidth, m_pElementTypes->sizeHint().width());
    m_pElementTypes->setFixedWidth(width);
}

void CEditBar::ApplyLayout(Qt::Orientation orientation) {
    m_nLayout = orientation == Qt::Vertical ? 1 : 0;
    const bool lists = m_nLayout == 0;
    // Inside a QToolBar the action governs whether its widget shows; hiding the combo box itself
    // would not work.
    m_pMaterialAction->setVisible(lists);
    m_pElementTypeAction->setVisible(lists);
    m_pSeparator->setVisible(lists);
}
