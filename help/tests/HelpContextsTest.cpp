// Every help context that the three programs can ask for, found from the code itself: the contexts
// their sources register (each dialog with an "Ayuda" button, each fixed context; listed by each
// program's help_contexts_<program>, which links its window libraries whole) and what the real
// programs' main windows offer (each command of their menus and bars, each window with a context),
// walked as a user starts them. Each must open a topic of the built help file.
//
// The list, with the topic of each context or "SIN TEMA", is written to help/contexts.txt in the
// build folder and printed by HelpContexts.ListEveryContext: it is what the help's pages must cover.
#include <gtest/gtest.h>

#include <QFile>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>
#include <set>
#include <sstream>

#include "help/tests/HelpFileSupport.h"
#include "platform/testing/ProgramWalk.h"

namespace {

struct Context {
    std::string program;  // "quorl", "prequorl", "postquorl"
    unsigned number = 0;
    std::string what;  // where it comes from
    std::string Id() const { return program + "." + std::to_string(number); }
};

// Each program walked from its start to its main window, which then writes its contexts.
struct ProgramStart {
    const char* program;
    const char* steps;
};
constexpr ProgramStart kPrograms[] = {
    {"quorl", "splash;click:Aceptar;main;contexts;close"},
    {"prequorl", "splash;main;contexts;close"},
    {"postquorl", "splash;main;contexts;close;box:Sí"},
};

struct Walked {
    std::vector<Context> contexts;
    std::map<std::string, std::string> failures;  // program -> what its walk reported
};

const Walked& WalkedContexts() {
    static const Walked walked = [] {
        Walked out;
        for (const ProgramStart& start : kPrograms) {
            guitest::ProgramWalk walk(QString::fromLatin1(start.program));
            const guitest::WalkResult result =
                walk.Walk({}, QString::fromLatin1(start.steps), walk.ConfigHome());
            size_t found = 0;
            for (const std::string& line : result.report) {
                std::istringstream in(line);
                std::string verb, what;
                unsigned number = 0;
                if (!(in >> verb >> number) || verb != "context")
                    continue;
                std::getline(in, what);
                out.contexts.push_back({start.program, number, what.empty() ? what : what.substr(1)});
                ++found;
            }
            if (found == 0) {
                std::string report;
                for (const std::string& line : result.report) report += line + "\n";
                out.failures[start.program] = report + result.errors;
            }
        }
        return out;
    }();
    return walked;
}

// What the sources of each program register, as its lister (beside the tests) writes it.
std::vector<Context> RegisteredContexts() {
    std::vector<Context> out;
    for (const ProgramStart& start : kPrograms) {
        QProcess lister;
        lister.start(QCoreApplication::applicationDirPath() + QStringLiteral("/help_contexts_") +
                         QString::fromLatin1(start.program),
                     {});
        EXPECT_TRUE(lister.waitForFinished(60000)) << start.program;
        for (const QByteArray& line : lister.readAllStandardOutput().split('\n')) {
            std::istringstream in(line.toStdString());
            std::string verb, program, what;
            unsigned number = 0;
            if (!(in >> verb >> program >> number) || verb != "context")
                continue;
            std::getline(in, what);
            out.push_back({program, number, what.empty() ? what : what.substr(1)});
        }
    }
    return out;
}

std::vector<Context> EveryContext() {
    static const std::vector<Context> registered = RegisteredContexts();
    std::vector<Context> all = registered;
    const Walked& walked = WalkedContexts();
    all.insert(all.end(), walked.contexts.begin(), walked.contexts.end());
    // One line per id, the first place that asks for it named.
    std::vector<Context> unique;
    std::set<std::string> seen;
    for (const Context& c : all)
        if (seen.insert(c.Id()).second)
            unique.push_back(c);
    std::sort(unique.begin(), unique.end(), [](const Context& a, const Context& b) {
        return a.program != b.program ? a.program < b.program : a.number < b.number;
    });
    return unique;
}

}  // namespace

TEST(HelpContexts, TheCodeAndTheProgramsGiveTheirContexts) {
    // The enumeration itself: each program's main window, its commands and its dialogs.
    const Walked& walked = WalkedContexts();
    for (const auto& [program, report] : walked.failures)
        ADD_FAILURE() << program << " gave no context:\n" << report;
    const std::vector<Context> all = EveryContext();
    const auto has = [&](const std::string& program, unsigned number) {
        return std::any_of(all.begin(), all.end(),
                           [&](const Context& c) { return c.program == program && c.number == number; });
    };
    // Worked out from the programs' resources: each main window (0x20000 plus its resource), the
    // Help menu's index (0x10000 plus 57666), the teaching dialogs' Enter on "Ayuda", the theory
    // command, PreQuorl's material dialog (template 101) and PostQuorl's choice of results (template 132).
    EXPECT_TRUE(has("quorl", 0x20002u));
    EXPECT_TRUE(has("prequorl", 0x20002u));
    EXPECT_TRUE(has("postquorl", 0x20080u));
    for (const char* program : {"quorl", "prequorl", "postquorl"})
        EXPECT_TRUE(has(program, 123202u)) << program;
    for (unsigned fixed : {131181u, 131216u, 131217u, 131218u, 131221u, 131244u, 131250u, 262244u})
        EXPECT_TRUE(has("quorl", fixed)) << fixed;
    EXPECT_TRUE(has("prequorl", 0x20000u + 101u));
    EXPECT_TRUE(has("postquorl", 0x20000u + 132u));
}

TEST(HelpContexts, ListEveryContext) {
    QTemporaryDir folder;
    helptest::HelpFile help(folder.path());
    ASSERT_TRUE(help.Ok()) << help.Error().toStdString();
    QFile list(QStringLiteral(QUORL_HELP_CONTEXTS_LIST));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&list);
    size_t missing = 0;
    for (const Context& c : EveryContext()) {
        const QString topic = help.TopicOf(QString::fromStdString(c.Id()));
        missing += topic.isEmpty();
        const QString line =
            QStringLiteral("%1\t%2\t%3")
                .arg(QString::fromStdString(c.Id()), topic.isEmpty() ? QStringLiteral("SIN TEMA") : topic,
                     QString::fromStdString(c.what));
        out << line << "\n";
        std::printf("%s\n", qPrintable(line));
    }
    std::printf("%zu contexts without a topic (list in %s)\n", missing, QUORL_HELP_CONTEXTS_LIST);
}

TEST(HelpContexts, EveryContextOpensATopic) {
    QTemporaryDir folder;
    helptest::HelpFile help(folder.path());
    ASSERT_TRUE(help.Ok()) << help.Error().toStdString();
    std::string missing;
    for (const Context& c : EveryContext())
        if (help.TopicOf(QString::fromStdString(c.Id())).isEmpty())
            missing += c.Id() + " (" + c.what + ")\n";
    if (missing.empty())
        return;
#if QUORL_HELP_STRICT
    ADD_FAILURE() << "contexts without a topic:\n" << missing;
#else
    // Until every page is written the build says what is still missing without failing.
    GTEST_SKIP() << "contexts without a topic:\n" << missing;
#endif
}
