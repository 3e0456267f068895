// The installed tree as a class of students meets it: this build installed into a staging folder
// (DESTDIR), made read-only, and the installed programs started from there by ordinary users (a test
// run as root starts them as two other users; otherwise as itself with two homes). Each user gets a
// copy of the examples of their own, every file a run writes lands in it, and the installed tree is
// byte for byte what the install wrote.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "/usr/local";

struct RunResult {
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Runs program as a user (uid 0: as the test itself) with its own home, offscreen, in folder.
RunResult RunAs(uid_t uid, const fs::path& home, const fs::path& program, const QStringList& arguments,
                const fs::path& folder, const QProcessEnvironment& extra = {}) {
    QProcessEnvironment env;
    for (const char* kept : {"PATH", "LANG", "LC_ALL", "TSAN_OPTIONS"})
        if (const char* value = ::getenv(kept))
            env.insert(QString::fromLatin1(kept), QString::fromLocal8Bit(value));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(extra);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (uid != 0)
        process.setChildProcessModifier([uid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
    process.start(QString::fromStdString(program.string()), arguments);
    RunResult result;
    // A bound on a stuck program only; a walk's steps give up by themselves.
    result.finished = process.waitForFinished(180000);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAll().toStdString();
    return result;
}

// Every file and folder below root with its permissions and, for a file, its content's hash.
std::map<std::string, std::string> Fingerprint(const fs::path& root) {
    std::map<std::string, std::string> print;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(entry.path(), root);
        std::string value = std::to_string(static_cast<unsigned>(entry.symlink_status().permissions()));
        if (entry.is_regular_file()) {
            QFile file(QString::fromStdString(entry.path().string()));
            if (file.open(QIODevice::ReadOnly))
                value += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                   .toHex()
                                   .toStdString();
        }
        print[relative.string()] = value;
    }
    return print;
}

void SetReadOnly(const fs::path& root) {
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), writable, fs::perm_options::remove);
    fs::permissions(root, writable, fs::perm_options::remove);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The walk wrote that a step could not act (a walk that went through writes only what it was asked).
bool Stuck(const std::vector<std::string>& report) {
    return std::any_of(report.begin(), report.end(),
                       [](const std::string& line) { return line.rfind("stuck", 0) == 0; });
}

// One user of the lab: a uid and a home of their own.
struct LabUser {
    uid_t uid = 0;
    fs::path home;
    fs::path Examples() const { return home / ".local/share/quorl/examples"; }
    QString Settings(const char* application) const {
        return QString::fromStdString((home / ".config/Vorna" / application).string()) +
               QStringLiteral(".conf");
    }
};

class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("quorl-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "stage");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), QString::fromStdString((root_ / "stage").string()));
        QProcess install;
        install.setProcessEnvironment(env);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(QUORL_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(QUORL_BUILD_DIR),
                       QStringLiteral("--prefix"), QString::fromLatin1(kPrefix)});
        installed_ = install.waitForFinished(300000) && install.exitStatus() == QProcess::NormalExit &&
                     install.exitCode() == 0;
        installLog_ = install.readAll().toStdString();
        // The other users reach the tree, and the test plugin-free programs, through these folders.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(root_ / "stage", fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
        if (!installed_)
            return;
        SetReadOnly(Prefix());
        before_ = Fingerprint(Prefix());
        const bool root = ::geteuid() == 0;
        for (int i = 0; i < 2; ++i) {
            LabUser user{root ? static_cast<uid_t>(65534 - i) : 0, root_ / ("home" + std::to_string(i))};
            fs::create_directories(user.home);
            if (root && ::chown(user.home.c_str(), user.uid, user.uid) != 0)
                installed_ = false;
            users_.push_back(user);
        }
    }
    static void TearDownTestSuite() {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(root_, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root_, error);
    }
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

    static fs::path Prefix() { return root_ / "stage" / fs::path(kPrefix).relative_path(); }
    static fs::path Program(const char* name) { return Prefix() / "bin" / name; }
    static fs::path InstalledExamples() { return Prefix() / "share/quorl/examples"; }

    // A walk of the driver plugin (platform/testing/driver) through an installed program.
    static RunResult Walk(const LabUser& user, const char* program, const QStringList& arguments,
                          const QString& steps, std::vector<std::string>& report, fs::path folder = {}) {
        const fs::path reportFile = user.home / "walk-report.txt";
        fs::remove(reportFile);
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QUORL_BUILD_DIR "/testplugins"));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quorldriver"));
        env.insert(QStringLiteral("QUORL_DRIVE"), steps);
        env.insert(QStringLiteral("QUORL_DRIVE_REPORT"), QString::fromStdString(reportFile.string()));
        const RunResult result =
            RunAs(user.uid, user.home, Program(program), arguments, folder.empty() ? user.home : folder, env);
        report.clear();
        std::ifstream in(reportFile);
        for (std::string line; std::getline(in, line);) report.push_back(line);
        return result;
    }

    static inline fs::path root_;
    static inline bool installed_ = false;
    static inline std::string installLog_;
    static inline std::map<std::string, std::string> before_;
    static inline std::vector<LabUser> users_;
};

TEST_F(InstalledTree, HoldsTheProgramsTheirDataAndTheDesktopFiles) {
    for (const char* file :
         {"bin/quorl", "bin/prequorl", "bin/postquorl", "bin/vindor", "share/quorl/classes.ini",
          "share/quorl/examples/placa.tkq", "share/quorl/examples/qu4_transitorio.tkq",
          "share/applications/quorl.desktop", "share/applications/prequorl.desktop",
          "share/applications/postquorl.desktop", "share/mime/packages/quorl.xml",
          "share/icons/hicolor/48x48/apps/quorl.png", "share/icons/hicolor/256x256/apps/postquorl.png",
          "share/icons/hicolor/16x16/apps/prequorl.png", "share/quorl/ayuda.qch"})
        EXPECT_TRUE(fs::is_regular_file(Prefix() / file)) << file;
    // The programs find their data from their own folder, never from a file beside them.
    EXPECT_FALSE(fs::exists(Prefix() / "bin/classes.ini"));
    EXPECT_FALSE(fs::exists(Prefix() / "bin/ayuda.qch"));
}

// Each program's first start, by two users: Quorl's first run records the user's own examples
// folder and its sibling programs; PreQuorl and PostQuorl take the same folder; each user's copy
// is theirs alone.
TEST_F(InstalledTree, EachUsersFirstStartsGiveThemTheirOwnExamples) {
    for (const LabUser& user : users_) {
        std::vector<std::string> report;
        const RunResult quorl =
            Walk(user, "quorl", {}, QStringLiteral("splash;click:Aceptar;main;close"), report);
        ASSERT_TRUE(quorl.finished && quorl.exitCode == 0) << quorl.output;
        ASSERT_FALSE(Stuck(report)) << ::testing::PrintToString(report);
        QSettings quorlSettings(user.Settings("TK-Quorl"), QSettings::IniFormat);
        EXPECT_EQ(quorlSettings.value(QStringLiteral("PathExamples")).toString().toStdString(),
                  user.Examples().string());
        EXPECT_EQ(quorlSettings.value(QStringLiteral("PreProceso")).toString().toStdString(),
                  Program("prequorl").string());
        EXPECT_EQ(quorlSettings.value(QStringLiteral("PostProceso")).toString().toStdString(),
                  Program("postquorl").string());

        const RunResult prequorl = Walk(user, "prequorl", {}, QStringLiteral("splash;main;close"), report);
        ASSERT_TRUE(prequorl.finished && prequorl.exitCode == 0) << prequorl.output;
        const RunResult postquorl =
            Walk(user, "postquorl", {}, QStringLiteral("splash;main;close;box:Sí"), report);
        ASSERT_TRUE(postquorl.finished && postquorl.exitCode == 0) << postquorl.output;
        for (const char* application : {"TK-Quorl preproceso", "TK-Quorl PostProceso"}) {
            QSettings stored(user.Settings(application), QSettings::IniFormat);
            EXPECT_EQ(stored.value(QStringLiteral("Settings/PathExamples")).toString().toStdString(),
                      user.Examples().string())
                << application;
        }
        for (const auto& example : fs::directory_iterator(InstalledExamples()))
            EXPECT_EQ(ReadText(user.Examples() / example.path().filename()), ReadText(example.path()))
                << example.path();
    }
    ASSERT_EQ(users_.size(), 2u);
    EXPECT_NE(users_[0].Examples(), users_[1].Examples());
    if (::geteuid() != 0)
        GTEST_SKIP() << "one user only: the copies' owners are not looked at";
    for (const LabUser& user : users_) {
        struct stat info {};
        ASSERT_EQ(::stat(user.Examples().parent_path().c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, user.uid);
        EXPECT_EQ(info.st_mode & 0077, 0u) << "readable by others";
    }
    // The second user cannot read the first one's copy.
    const RunResult peek = RunAs(users_[1].uid, users_[1].home, "/bin/ls",
                                 {QString::fromStdString(users_[0].Examples().string())}, users_[1].home);
    EXPECT_NE(peek.exitCode, 0) << peek.output;
}

// Quorl opens an installed example where it lies; the files its export writes go into the user's
// own examples folder, as the installed folder is not theirs to write.
TEST_F(InstalledTree, QuorlOpensAnInstalledExampleAndWritesItsResultsInTheUsersFolder) {
    const LabUser& user = users_[0];
    std::vector<std::string> report;
    const QString exercise = QStringLiteral("Como ejercicio (sin guía)");
    // A first start makes the copy; the postprocessor it would start is replaced by one that ends at once.
    Walk(user, "quorl", {}, QStringLiteral("splash;click:Aceptar;main;close"), report);
    {
        QSettings settings(user.Settings("TK-Quorl"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("PostProceso"), QStringLiteral("/bin/true"));
    }
    const fs::path placa = InstalledExamples() / "placa.tkq";
    fs::remove(user.Examples() / "placa.dat");
    const RunResult run =
        Walk(user, "quorl", {QString::fromStdString(placa.string())},
             QStringLiteral("splash;click:%1;click:Aceptar;main;title:placa;action:PostProceso;box:Sí;close")
                 .arg(exercise),
             report);
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output;
    ASSERT_FALSE(Stuck(report)) << ::testing::PrintToString(report);
    EXPECT_TRUE(fs::is_regular_file(user.Examples() / "placa.dat"));
    EXPECT_TRUE(fs::is_regular_file(user.Examples() / "placa.res"));
}

// A transient example opened where it is installed, by a Quorl started in a folder the user cannot
// write (a launcher's choice): the run's name file, scratch files, listing and results all go where
// the user can write, and the postprocessor is started on the mesh file there.
TEST_F(InstalledTree, QuorlRunsAnInstalledTransientExampleFromAFolderNotTheUsers) {
    const LabUser& user = users_[1];
    std::vector<std::string> report;
    Walk(user, "quorl", {}, QStringLiteral("splash;click:Aceptar;main;close"), report);
    {
        QSettings settings(user.Settings("TK-Quorl"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("PostProceso"), QStringLiteral("/bin/echo"));
        settings.setValue(QStringLiteral("Resolucio"), 1);
    }
    for (const char* extension : {".out", ".dat", ".res"})
        fs::remove(user.Examples() / (std::string("qu4_transitorio") + extension));
    const fs::path example = InstalledExamples() / "qu4_transitorio.tkq";
    const RunResult run =
        Walk(user, "quorl", {QString::fromStdString(example.string())},
             QStringLiteral("click:Aceptar;click:Aceptar;main;close"), report, InstalledExamples());
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output;
    ASSERT_FALSE(Stuck(report)) << ::testing::PrintToString(report);
    for (const char* extension : {".out", ".dat", ".res"})
        EXPECT_TRUE(fs::is_regular_file(user.Examples() / (std::string("qu4_transitorio") + extension)))
            << extension;
    EXPECT_TRUE(fs::is_regular_file(user.Examples() / "Vindor.tmp"));
    EXPECT_FALSE(fs::exists(user.Examples() / "TEMP1.TMP"));
    // /bin/echo in place of the postprocessor: it was given the mesh file's name.
    EXPECT_NE(run.output.find("qu4_transitorio.dat"), std::string::npos) << run.output;
}

// The batch solver runs the transient example to its listing and result files in the user's folder
// and leaves none of its scratch files there.
TEST_F(InstalledTree, BatchSolverRunsTheTransientExampleInTheUsersFolder) {
    const LabUser& user = users_[1];
    const fs::path work = user.home / "transitorio";
    const RunResult made =
        RunAs(user.uid, user.home, "/bin/mkdir", {QString::fromStdString(work.string())}, user.home);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string base = (work / "qu4_transitorio").string();
    const std::string names = (InstalledExamples() / "qu4_transitorio.tkq").string() + "\n" + base +
                              ".out\n" + base + ".dat\n" + base + ".res\n";
    { std::ofstream(work / "Vindor.tmp", std::ios::binary) << names; }
    if (user.uid != 0) {
        ASSERT_EQ(::chown((work / "Vindor.tmp").c_str(), user.uid, user.uid), 0);
    }
    const RunResult solver = RunAs(user.uid, user.home, Program("vindor"), {}, work);
    ASSERT_TRUE(solver.finished) << solver.output;
    EXPECT_EQ(solver.exitCode, 0) << solver.output;
    for (const char* extension : {".out", ".dat", ".res"})
        EXPECT_GT(fs::file_size(base + extension), 0u) << extension;
    EXPECT_NE(ReadText(base + ".dat").find("V I N D O R"), std::string::npos);
    EXPECT_FALSE(fs::exists(work / "TEMP1.TMP"));
}

// F1 in each installed program's main window opens the installed help at a topic, for an ordinary user,
// who keeps the help's collection and search index in their own cache folder.
TEST_F(InstalledTree, TheInstalledProgramsShowTheInstalledHelp) {
    const LabUser& user = users_.back();
    std::vector<std::string> report;
    for (const auto& [program, steps] : {std::pair{"quorl", "splash;click:Aceptar;main;key:F1;help;close"},
                                         std::pair{"prequorl", "splash;main;key:F1;help;close"},
                                         std::pair{"postquorl", "splash;main;key:F1;help;close;box:Sí"}}) {
        const RunResult run = Walk(user, program, {}, QString::fromLatin1(steps), report);
        const auto help = std::find_if(report.begin(), report.end(),
                                       [](const std::string& line) { return line.rfind("help ", 0) == 0; });
        ASSERT_NE(help, report.end()) << program << ": " << run.output;
        EXPECT_GT(help->size(), std::string("help  - Ayuda").size()) << *help;
        EXPECT_EQ(help->substr(help->size() - 8), " - Ayuda") << *help;
        EXPECT_FALSE(Stuck(report)) << program;
        bool collection = false;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(user.home / ".cache/quorl/ayuda", error))
            collection =
                collection || entry.path().filename().string().rfind(std::string(program) + "-", 0) == 0;
        EXPECT_TRUE(collection) << program;
    }
}

// A user of the lab made for one test: a home of their own (as root, owned by a uid of their own).
LabUser NewUser(const fs::path& root, const std::string& name, uid_t rootUid) {
    LabUser user{::geteuid() == 0 ? rootUid : 0, root / name};
    fs::create_directories(user.home);
    if (user.uid != 0 && ::chown(user.home.c_str(), user.uid, user.uid) != 0)
        ADD_FAILURE() << "cannot give " << user.home << " to " << user.uid;
    return user;
}

const QString kWelcome = QStringLiteral("check:Como ejercicio (sin guía);click:Aceptar;main;close");

// The text of the box the walk answered (its lines, up to the list of its buttons), or "" when it
// answered none.
std::string BoxText(const std::vector<std::string>& report) {
    std::string text;
    bool inBox = false;
    for (const std::string& line : report) {
        if (!inBox && line.rfind("box ", 0) == 0) {
            inBox = true;
            text = line.substr(4);
        } else if (inBox) {
            text += "\n" + line;
        }
        if (inBox && line.find('|') != std::string::npos)
            break;
    }
    return text;
}

// A first start that cannot make the user's copy of the examples (a file stands in its place, or the
// user may not write the folder it goes in) says so once, names the copy, the cause and the installed
// folder, records no examples folder (never the installed one) and goes on to the welcome; the next
// start, with the cause still there, says nothing; the one after the cause is gone makes the copy and
// records it.
TEST_F(InstalledTree, QuorlTellsOnceWhenTheExamplesCannotBeCopiedAndCopiesThemLater) {
    const struct {
        const char* name;
        const char* cause;
    } kCases[] = {{"file-in-place", "en su lugar hay un archivo con ese nombre"},
                  {"read-only-share", "no tiene permiso para escribir allí"}};
    uid_t uid = 65530;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const LabUser user = NewUser(root_, c.name, uid--);
        const fs::path share = user.home / ".local/share";
        const auto asUser = [&](const QStringList& command) {
            const RunResult run =
                RunAs(user.uid, user.home, "/bin/sh", {QStringLiteral("-c"), command.join(' ')}, user.home);
            ASSERT_EQ(run.exitCode, 0) << run.output;
        };
        const QString quorlFolder = QString::fromStdString((share / "quorl").string());
        if (std::string(c.name) == "file-in-place")
            asUser({QStringLiteral("mkdir -p"), quorlFolder, QStringLiteral("&& echo x >"),
                    quorlFolder + QStringLiteral("/examples")});
        else
            asUser({QStringLiteral("mkdir -p"), QString::fromStdString(share.string()),
                    QStringLiteral("&& chmod 555"), QString::fromStdString(share.string())});
        std::vector<std::string> report;
        const RunResult first =
            Walk(user, "quorl", {}, QStringLiteral("splash;box:Aceptar;") + kWelcome, report);
        ASSERT_TRUE(first.finished && first.exitCode == 0) << first.output;
        ASSERT_FALSE(Stuck(report)) << ::testing::PrintToString(report);
        const std::string box = BoxText(report);
        EXPECT_NE(box.find(user.Examples().string()), std::string::npos) << box;
        EXPECT_NE(box.find(c.cause), std::string::npos) << box;
        EXPECT_NE(box.find(InstalledExamples().string()), std::string::npos) << box;
        {
            QSettings stored(user.Settings("TK-Quorl"), QSettings::IniFormat);
            EXPECT_EQ(stored.value(QStringLiteral("PathExamples")).toString().toStdString(), "");
            EXPECT_EQ(stored.value(QStringLiteral("ExamplesPending")).toInt(), 1);
        }

        const RunResult second = Walk(user, "quorl", {}, QStringLiteral("splash;") + kWelcome, report);
        ASSERT_TRUE(second.finished && second.exitCode == 0) << second.output;
        ASSERT_FALSE(Stuck(report)) << "a box came again: " << ::testing::PrintToString(report);
        EXPECT_EQ(BoxText(report), "");

        if (std::string(c.name) == "file-in-place")
            asUser({QStringLiteral("rm"), quorlFolder + QStringLiteral("/examples")});
        else
            asUser({QStringLiteral("chmod 755"), QString::fromStdString(share.string())});
        const RunResult third = Walk(user, "quorl", {}, QStringLiteral("splash;") + kWelcome, report);
        ASSERT_TRUE(third.finished && third.exitCode == 0) << third.output;
        ASSERT_FALSE(Stuck(report)) << ::testing::PrintToString(report);
        QSettings stored(user.Settings("TK-Quorl"), QSettings::IniFormat);
        EXPECT_EQ(stored.value(QStringLiteral("PathExamples")).toString().toStdString(),
                  user.Examples().string());
        EXPECT_EQ(stored.value(QStringLiteral("ExamplesPending")).toInt(), 0);
        for (const auto& example : fs::directory_iterator(InstalledExamples()))
            EXPECT_EQ(ReadText(user.Examples() / example.path().filename()), ReadText(example.path()))
                << example.path();
    }
}

// An installation whose installer's values are damaged (no examples folder in them) or missing: the
// first start says so once, naming the file, records no examples folder and goes on to the welcome.
// The tree is a copy of the installed one (its files linked, classes.ini its own).
TEST_F(InstalledTree, QuorlTellsOnceWhenTheInstallersValuesNameNoExamples) {
    const fs::path other = root_ / "damaged";
    fs::remove_all(other);
    fs::copy(Prefix(), other, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const fs::path data = other / "share/quorl";
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
    const fs::path ini = data / "classes.ini";
    uid_t uid = 65520;
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        fs::remove(ini);
        if (!missing) {
            std::ofstream(ini) << "[Quorl.Project.File]\nPathExamplez=examples\n";
            fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        const LabUser user = NewUser(root_, missing ? "no-ini" : "bad-ini", uid--);
        std::vector<std::string> report;
        const RunResult run = RunAs(user.uid, user.home, other / "bin/quorl", {}, user.home, [&] {
            QProcessEnvironment env;
            env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(QUORL_BUILD_DIR "/testplugins"));
            env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("quorldriver"));
            env.insert(QStringLiteral("QUORL_DRIVE"), QStringLiteral("splash;box:Aceptar;") + kWelcome);
            env.insert(QStringLiteral("QUORL_DRIVE_REPORT"),
                       QString::fromStdString((user.home / "walk-report.txt").string()));
            return env;
        }());
        ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output;
        std::ifstream in(user.home / "walk-report.txt");
        for (std::string line; std::getline(in, line);) report.push_back(line);
        ASSERT_FALSE(Stuck(report)) << ::testing::PrintToString(report);
        EXPECT_NE(BoxText(report).find(ini.string()), std::string::npos) << BoxText(report);
        QSettings stored(user.Settings("TK-Quorl"), QSettings::IniFormat);
        EXPECT_EQ(stored.value(QStringLiteral("PathExamples")).toString().toStdString(), "");
        EXPECT_EQ(stored.value(QStringLiteral("ExamplesPending")).toInt(), 1);
    }
}

// Checked last (the suite's tests run in the order written): nothing the users did reached the
// installed tree.
TEST_F(InstalledTree, IsUnchangedAfterEveryRun) { EXPECT_EQ(Fingerprint(Prefix()), before_); }

}  // namespace
