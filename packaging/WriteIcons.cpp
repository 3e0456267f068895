// Writes a program's icon for the desktop's icon theme: the picture the program draws for its own
// windows, drawn again at each size asked for, as <folder>/<size>x<size>/apps/<program>.png.
//   quorl_icons <quorl|prequorl|postquorl> <folder> <size>...
// Each program's pictures are registered alone: Quorl and PreQuorl number their icons alike.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/Bitmaps.h"
#include "postprocessor/ui/PostBitmaps.h"
#include "preprocessor/ui/PreQuorlBitmaps.h"
#include "shell/ui/ShellBitmaps.h"

namespace {

// The icon id of a program once its pictures are registered; 0 for a name that is none of the three.
int RegisterProgram(const std::string& program) {
    if (program == "quorl") {
        RegisterShellBitmaps();
        return kQuorlProgramIcon;
    }
    if (program == "prequorl") {
        prequorl::RegisterPictures();
        return prequorl::kProgramIcon;
    }
    if (program == "postquorl") {
        RegisterPostQuorlBitmaps();
        return kPostQuorlIcon;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: quorl_icons <quorl|prequorl|postquorl> <folder> <size>...\n");
        return 2;
    }
    // No window is ever shown: the pictures are painted into images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string program = argv[1];
    const int icon = RegisterProgram(program);
    if (icon == 0) {
        std::fprintf(stderr, "quorl_icons: unknown program %s\n", program.c_str());
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QImage image = platform::RenderIcon(icon, size);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file =
            folder + QLatin1Char('/') + QString::fromStdString(program) + QStringLiteral(".png");
        if (image.isNull() || !QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "quorl_icons: cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
