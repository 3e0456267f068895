/*
 * Runs the welcome dialog, whose left side is a banner painted in code and whose right side holds
 * the user name, the mode and the start-up check box. The constructor registers and loads the two
 * banner pictures, which OnDrawItem later combines with the greeting. The mode reaches its member
 * through the radio buttons' command handlers, while the name and the check box go through
 * DoDataExchange.
 */
#include "shell/ui/WelcomeDlg.h"

#include <QPainter>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/HelpContexts.h"
#include "shell/ui/SplashWnd.h"

using platform::ControlKind;

namespace {

constexpr unsigned kBannerString = 364;  // "Bienvenidos"

// The banner is a disabled button without a tab stop, so it is there only to be painted. kGroup on
// the first radio button and again on the check box bounds the pair of radio buttons.
constexpr platform::ControlTemplate kControls[] = {
    {IDC_WELCOME_BANNER, ControlKind::OwnerDrawButton, "", 0, 0, 150, 176,
     platform::kDisabled | platform::kNoTabStop},
    {platform::kIdStatic, ControlKind::Text, "Usuario:", 160, 12, 36, 9},
    {IDC_WELCOME_USER, ControlKind::Edit, "", 198, 10, 132, 12,
     platform::kReadOnly | platform::kSunken | platform::kNoTabStop},
    {platform::kIdStatic, ControlKind::GroupBox, " Modo de resolución ", 160, 30, 170, 82},
    {IDC_WELCOME_EXAMPLE, ControlKind::RadioButton, "Como ejemplo", 170, 45, 150, 10, platform::kGroup},
    {platform::kIdStatic, ControlKind::Text, "Resolución guiada por el ordenador", 182, 57, 140, 9},
    {IDC_WELCOME_EXERCISE, ControlKind::RadioButton, "Como ejercicio (sin guía)", 170, 77, 150, 10},
    {platform::kIdStatic, ControlKind::Text, "El usuario realiza la resolución del problema", 182, 89, 140,
     18},
    {IDC_WELCOME_DONTSHOW, ControlKind::CheckBox, "No mostrar al iniciar el programa    ", 162, 122, 168, 10,
     platform::kGroup},
    {platform::kIdStatic, ControlKind::EtchedFrame, "", 158, 142, 176, 1},
    {1, ControlKind::PushButton, "Aceptar", 172, 152, 50, 14, platform::kDefault | platform::kGroup},
    {2, ControlKind::PushButton, "Cancelar", 226, 152, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 280, 152, 50, 14},
};

constexpr platform::DialogTemplate kTemplate{IDD_WELCOME, "Bienvenido a TK-Quorl", 340, 176, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// 636: the program's name in light letters on the black band at the top of the banner.
void PaintTop(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(240, 140, 50));
    p.setFont(VerdanaFont(30, 700));
    p.drawText(QRect(10, 0, size.width() - 10, size.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("TK-Quorl"));
    // Both bars start 44 pixels from the right edge: at a width of 217 they span x 173 to 206 and
    // 173 to 196.
    p.fillRect(QRect(size.width() - 44, 17, 34, 4), QColor(40, 170, 220));
    p.fillRect(QRect(size.width() - 44, 26, 24, 4), QColor(70, 190, 110));
}

// 638: a corner of a mesh shaded from cold to hot, on white so that it sits on the banner's face.
void PaintCorner(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    static const QColor heat[] = {QColor(40, 70, 200), QColor(40, 170, 220), QColor(70, 190, 110),
                                  QColor(235, 210, 70), QColor(240, 140, 50)};
    constexpr int kCols = 4, kRows = 3;
    const double w = (size.width() - 20.0) / kCols, h = (size.height() - 14.0) / kRows;
    // Maps a grid node to pixels, skewing the mesh: each row moves 4 left and each column 2 down.
    // At 178 by 123, w is 39.5 and h about 36.3, so node (1, 0) falls at (53.5, 10) and node (0,
    // 1) at about (10, 44.3).
    auto at = [&](int c, int r) { return QPointF(14 + c * w - r * 4.0, 8 + r * h + c * 2.0); };
    p.setPen(QPen(QColor(255, 255, 255), 1.2));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            // Integer division spreads c + r, which runs from 0 to 5, over the five colours: the
            // levels are 0, 1, 2, 2, 3, 4. A larger grid keeps the same range, but fewer colours
            // need a new factor.
            const int level = std::min(4, (c + r + 1) * 4 / (kCols + kRows - 1));
            p.setBrush(heat[level]);
            p.drawPolygon(QPolygonF({at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)}));
        }
    // The nodes are drawn after all the cells, since a neighbouring cell painted later would cover
    // part of a dot.
    p.setBrush(QColor(30, 30, 40));
    p.setPen(Qt::NoPen);
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kCols; ++c) p.drawEllipse(at(c, r), 2.2, 2.2);
}

const platform::BitmapEntry kWelcomePictures[] = {
    {IDB_WELCOME_TOP, nullptr, 217, 47, platform::kPictureBlack, PaintTop},
    {IDB_WELCOME_CORNER, nullptr, 178, 123, platform::kPictureWhite, PaintCorner},
};

}  // namespace

void RegisterWelcomeBitmaps() {
    // The initialiser of a local static runs on the first call only, so the table is registered
    // once.
    static const bool registered = [] {
        platform::RegisterBitmaps(kWelcomePictures);
        return true;
    }();
    (void)registered;
}

CWelcomeDlg::CWelcomeDlg(QWidget* parent)
    : platform::TemplateDialog(kTemplate, parent),
      m_fontBanner(VerdanaFont(35, 700)),
      m_strBanner(kBannerString) {
    // Must precede the loads below, which look the pictures up by their numbers.
    RegisterWelcomeBitmaps();
    m_bmpTop = platform::LoadBitmap(IDB_WELCOME_TOP);
    m_bmpCorner = platform::LoadBitmap(IDB_WELCOME_CORNER);
    OnCommand(IDC_WELCOME_EXAMPLE, &CWelcomeDlg::OnExampleMode);
    OnCommand(IDC_WELCOME_EXERCISE, &CWelcomeDlg::OnExerciseMode);
}

bool CWelcomeDlg::OnInitDialog() {
    platform::TemplateDialog::OnInitDialog();
    // Any non-zero preset selects the exercise button, so the caller has to set m_nResolMode
    // before the dialog opens.
    CheckRadioButton(IDC_WELCOME_EXAMPLE, IDC_WELCOME_EXERCISE,
                     m_nResolMode != 0 ? IDC_WELCOME_EXERCISE : IDC_WELCOME_EXAMPLE);
    return true;
}

void CWelcomeDlg::DoDataExchange(platform::DataExchange& dx) {
    // The exchange works on a plain string, so the tagged member is copied out first and assigned
    // back only when saving.
    std::string userName = m_strUserName.Text();
    dx.Text(IDC_WELCOME_USER, userName);
    if (dx.Saving())
        m_strUserName = userName;
    dx.Check(IDC_WELCOME_DONTSHOW, m_bDontShow);
}

// Changes the member at the click, so a cancelled dialog may still hold a mode other than the
// preset.
void CWelcomeDlg::OnExampleMode() { m_nResolMode = 0; }

void CWelcomeDlg::OnExerciseMode() { m_nResolMode = 1; }

void CWelcomeDlg::OnShowWindow(bool show) {
    platform::TemplateDialog::OnShowWindow(show);
    if (show)
        CenterOnOwner();
}

void CWelcomeDlg::OnDrawItem(int id, platform::DrawItemData& data) {
    if (id != IDC_WELCOME_BANNER) {
        platform::TemplateDialog::OnDrawItem(id, data);
        return;
    }
    QPainter& p = data.painter;
    const QRect r = data.itemRect;
    p.fillRect(r, Qt::white);
    // Continues the top picture's black background across the full width of the button, however
    // wide the dialog's font makes it.
    p.fillRect(QRect(r.left(), r.top(), r.width(), m_bmpTop.height()), Qt::black);
    p.drawImage(r.topLeft(), m_bmpTop);
    // QRect::right() and bottom() give the last pixel inside, hence the + 1: in a 300 pixel wide
    // item starting at 0, the 178 pixel picture starts at 122 and ends at 299.
    p.drawImage(QPoint(r.right() + 1 - m_bmpCorner.width(), r.bottom() + 1 - m_bmpCorner.height()),
                m_bmpCorner);
    p.setFont(m_fontBanner);
    p.setPen(QColor(127, 127, 127));
    p.setBackgroundMode(Qt::TransparentMode);
    const QString banner = QString::fromStdString(m_strBanner.Text());
    // Placed by its top-left corner alone: a box measured apart from the painter may be narrower
    // than what the painter draws (another resolution, another font), and would cut the word.
    const QPoint corner = r.topLeft() + QPoint(6, m_bmpTop.height() + 6);
    p.drawText(QRect(corner, r.bottomRight()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, banner);
}
