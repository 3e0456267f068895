// The desktop's part of an installation, checked with the desktop's own tools: the entries pass
// desktop-file-validate, the file types are accepted by update-mime-database, and with them the
// desktop's MIME database (as Qt reads it) tells the project file by its name and the mesh file by its
// start, while another program's .dat stays what it was. And the Debian package holds what an
// installation holds.
#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kPackaging = fs::path(QUORL_SOURCE_DIR) / "packaging";

struct Ran {
    int exitCode = -1;
    std::string output;
};

Ran RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A bound on a stuck tool only.
    if (!process.waitForFinished(300000))
        process.kill();
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll().toStdString()};
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(DesktopEntries, PassTheValidator) {
    for (const char* entry : {"quorl.desktop", "prequorl.desktop", "postquorl.desktop"}) {
        const Ran validated = RunTool(QStringLiteral("desktop-file-validate"),
                                      {QString::fromStdString((kPackaging / entry).string())});
        EXPECT_EQ(validated.exitCode, 0) << entry << ": " << validated.output;
        EXPECT_EQ(validated.output, "") << entry;
    }
}

// Its own process: Qt reads the MIME database's folders once, at its first use.
TEST(FileTypes, AreAcceptedAndTellTheProgramsFilesFromOthers) {
    QTemporaryDir data;
    const fs::path mime = fs::path(data.path().toStdString()) / "mime";
    fs::create_directories(mime / "packages");
    fs::copy_file(kPackaging / "quorl-mime.xml", mime / "packages/quorl.xml");
    const Ran updated =
        RunTool(QStringLiteral("update-mime-database"), {QString::fromStdString(mime.string())});
    ASSERT_EQ(updated.exitCode, 0) << updated.output;
    ASSERT_TRUE(fs::exists(mime / "mime.cache"));

    qputenv("XDG_DATA_DIRS", QByteArray(data.path().toLocal8Bit()) + ":/usr/share");
    const fs::path files = fs::path(data.path().toStdString());
    // Written by hand after the two writers' formats: the core's mesh file opens with "#" and its
    // banner line, the batch solver's with a free title, its file line and its banner.
    Write(files / "placa.dat", "#\n# TK-Quorl v.1.00. Fichero de resultados.\n#\n");
    Write(files / "transitorio.dat",
          "Placa con una esquina caliente                \n"
          "                          FICHERO: transitori\n"
          "   V I N D O R  Calculo Transitorio de la\n");
    Write(files / "completo.dat", "BEGIN_GEOMETRY\n");
    Write(files / "medidas.dat", "1 2 3\n4 5 6\n");
    fs::copy_file(fs::path(QUORL_SOURCE_DIR) / "examples/placa.tkq", files / "placa.tkq");
    const struct {
        const char* file;
        const char* type;
        bool ours;
    } cases[] = {
        {"placa.tkq", "application/x-tkquorl-project", true},
        {"placa.dat", "application/x-tkquorl-mesh", true},
        {"transitorio.dat", "application/x-tkquorl-mesh", true},
        {"completo.dat", "application/x-tkquorl-mesh", true},
        {"medidas.dat", "application/x-tkquorl-mesh", false},
    };
    QMimeDatabase database;
    for (const auto& c : cases) {
        const QMimeType type = database.mimeTypeForFile(QString::fromStdString((files / c.file).string()));
        EXPECT_EQ(type.name() == QLatin1String(c.type), c.ours)
            << c.file << " is " << type.name().toStdString();
        if (c.ours) {
            EXPECT_TRUE(type.inherits(QStringLiteral("text/plain"))) << c.file;
        }
    }
}

// What a file manager does with a double-click, asked of GLib's own lookup (gio, as GNOME's file
// manager asks it) over the entries and file types alone: Quorl opens a project file, PreQuorl is
// offered beside it, PostQuorl opens a mesh file. Both entries name the project type, so without
// the installed default the lookup could pick either.
TEST(DesktopEntries, AProjectOpensInQuorlWithPreQuorlOffered) {
    QTemporaryDir temp;
    const fs::path data = fs::path(temp.path().toStdString()) / "data";
    fs::create_directories(data / "applications");
    fs::create_directories(data / "mime/packages");
    for (const char* file : {"quorl.desktop", "prequorl.desktop", "postquorl.desktop", "mimeapps.list"})
        fs::copy_file(kPackaging / file, data / "applications" / file);
    fs::copy_file(kPackaging / "quorl-mime.xml", data / "mime/packages/quorl.xml");
    ASSERT_EQ(
        RunTool(QStringLiteral("update-mime-database"), {QString::fromStdString((data / "mime").string())})
            .exitCode,
        0);
    ASSERT_EQ(RunTool(QStringLiteral("update-desktop-database"),
                      {QString::fromStdString((data / "applications").string())})
                  .exitCode,
              0);
    const fs::path project = fs::path(temp.path().toStdString()) / "placa.tkq";
    fs::copy_file(fs::path(QUORL_SOURCE_DIR) / "examples/placa.tkq", project);

    // Nothing of this machine's own desktop: its folders are empty ones, and the entries' programs
    // are the built ones (GLib shows no entry whose program it cannot find).
    const QString empty = temp.path() + QStringLiteral("/none");
    const QStringList env = {QStringLiteral("PATH=" QUORL_BUILD_DIR "/bin:/usr/bin:/bin"),
                             QStringLiteral("HOME=") + empty,
                             QStringLiteral("XDG_DATA_HOME=") + empty,
                             QStringLiteral("XDG_CONFIG_HOME=") + empty,
                             QStringLiteral("XDG_CONFIG_DIRS=") + empty,
                             QStringLiteral("XDG_DATA_DIRS=") + QString::fromStdString(data.string()),
                             QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")};
    auto gio = [&env](const QStringList& arguments) {
        return RunTool(QStringLiteral("env"), QStringList{QStringLiteral("-i")} + env +
                                                  QStringList{QStringLiteral("gio")} + arguments)
            .output;
    };
    const std::string type =
        gio({QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"),
             QString::fromStdString(project.string())});
    EXPECT_NE(type.find("standard::content-type: application/x-tkquorl-project"), std::string::npos) << type;
    const struct {
        const char* type;
        const char* opener;
        const char* offered;
    } cases[] = {{"application/x-tkquorl-project", "quorl.desktop", "prequorl.desktop"},
                 {"application/x-tkquorl-mesh", "postquorl.desktop", "postquorl.desktop"}};
    for (const auto& c : cases) {
        const std::string shown = gio({QStringLiteral("mime"), QString::fromLatin1(c.type)});
        const std::string opener = shown.substr(0, shown.find('\n'));
        EXPECT_EQ(opener.substr(opener.rfind(": ") + 2), c.opener) << shown;
        EXPECT_NE(shown.find(std::string("\t") + c.offered + "\n"), std::string::npos) << shown;
    }
}

// The package of this build, as make deb makes it (cpack on the built tree).
TEST(DebianPackage, HoldsTheProgramsTheExamplesTheEntriesAndTheIcons) {
    QTemporaryDir out;
    const Ran packed =
        RunTool(QStringLiteral(QUORL_CPACK),
                {QStringLiteral("--config"), QStringLiteral(QUORL_BUILD_DIR "/CPackConfig.cmake"),
                 QStringLiteral("-B"), out.path()});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out.path().toStdString()))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed.output;
    EXPECT_EQ(deb.filename().string().rfind("quorl_", 0), 0u) << deb;
    const Ran listed =
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), QString::fromStdString(deb.string())});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    for (const char* file :
         {"./usr/bin/quorl", "./usr/bin/prequorl", "./usr/bin/postquorl", "./usr/bin/vindor",
          "./usr/share/quorl/classes.ini", "./usr/share/quorl/examples/placa.tkq",
          "./usr/share/quorl/examples/qu4_transitorio.tkq", "./usr/share/applications/quorl.desktop",
          "./usr/share/applications/prequorl.desktop", "./usr/share/applications/postquorl.desktop",
          "./usr/share/mime/packages/quorl.xml", "./usr/share/icons/hicolor/48x48/apps/quorl.png",
          "./usr/share/icons/hicolor/48x48/apps/prequorl.png",
          "./usr/share/icons/hicolor/48x48/apps/postquorl.png"})
        EXPECT_NE(listed.output.find(std::string(file) + "\n"), std::string::npos) << file;
    const Ran depends =
        RunTool(QStringLiteral("dpkg-deb"),
                {QStringLiteral("-f"), QString::fromStdString(deb.string()), QStringLiteral("Depends")});
    // Qt SVG writes the pictures' SVG files.
    for (const char* package : {"libqt6widgets6", "libqt6gui6", "libqt6printsupport6", "libqt6svg6",
                                "qt6-translations-l10n", "fonts-dejavu-core"})
        EXPECT_NE(depends.output.find(package), std::string::npos) << package << " in " << depends.output;
}

}  // namespace
