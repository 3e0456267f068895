// Writes the Qt Help project of the programs' help from its pages, for qhelpgenerator to compile:
//
//     quorl_help_project <help source folder> <output folder>
//
// It copies the pages, the stylesheet and any picture into <output folder>/pages/, and writes
// <output folder>/pages/ayuda.qhp: the contents tree from help/contents.txt and each section's
// contents.txt, the index entries and the context keywords from the marks of the pages (help/README.md
// says what they are). A fault in the sources (a page missing from its section's contents, a listed
// page that does not exist, a page without a title, a malformed context id) is reported with its file
// and ends the tool with status 1, so that the build stops there rather than ship a help that does not
// answer. A context id that two places claim opens the first of them in the contents' order; the
// others are named in a warning.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kNamespace = "org.quorl.ayuda";
constexpr const char* kFolder = "ayuda";

struct Keyword {
    QString name;  // index entry; empty for a context id alone
    QString id;    // context id; empty for an index entry alone
    QString ref;   // page, with its anchor
};

struct Page {
    QString file;  // relative to the help folder: "teoria/jacobiano.html"
    QString title;
};

struct TocNode {
    QString file;
    int depth = 0;
};

QStringList g_faults;

void Fault(const QString& where, const QString& what) { g_faults << where + QStringLiteral(": ") + what; }

QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// The value of an attribute inside one tag's text (either quote).
QString Attribute(const QString& tag, const QString& name) {
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)')").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch())
        return {};
    return m.captured(2).isNull() ? m.captured(3) : m.captured(2);
}

// Character references as a page may write them in a title or an index entry.
QString Unescaped(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

QStringList Split(const QString& value, QChar separator) {
    QStringList out;
    for (const QString& part : value.split(separator, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << Unescaped(part.trimmed());
    return out;
}

// Reads the marks of one page into its title and keywords.
void ReadPage(const QString& root, Page& page, std::vector<Keyword>& keywords,
              QMap<QString, QString>& owners) {
    const QString text = ReadText(root + QLatin1Char('/') + page.file);
    static const QRegularExpression titleRe(
        QStringLiteral("<title[^>]*>(.*?)</title>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    page.title = Unescaped(titleRe.match(text).captured(1));
    if (page.title.isEmpty())
        Fault(page.file, QStringLiteral("the page has no <title>"));

    static const QRegularExpression idRe(QStringLiteral("^(quorl|prequorl|postquorl)\\.[0-9]+$"));
    const auto addIds = [&](const QString& value, const QString& ref) {
        for (const QString& id : Split(value, QLatin1Char(' '))) {
            if (!idRe.match(id).hasMatch()) {
                Fault(page.file, QStringLiteral("\"%1\" is not a context id (program.number)").arg(id));
                continue;
            }
            // Without its leading zeros an id is what the program asks for.
            const QString program = id.section(QLatin1Char('.'), 0, 0);
            const QString number = QString::number(id.section(QLatin1Char('.'), 1).toULongLong());
            const QString plain = program + QLatin1Char('.') + number;
            if (owners.contains(plain)) {
                // The first place in the contents' order keeps it: a context opens one topic.
                std::fprintf(stderr, "help: warning: %s: %s is already the id of %s, which keeps it\n",
                             qPrintable(page.file), qPrintable(plain), qPrintable(owners[plain]));
                continue;
            }
            owners.insert(plain, ref);
            keywords.push_back({page.title, plain, ref});
        }
    };
    const auto addIndex = [&](const QString& value, const QString& ref) {
        for (const QString& entry : Split(value, QLatin1Char(';'))) keywords.push_back({entry, {}, ref});
    };

    static const QRegularExpression tagRe(QStringLiteral("<([a-zA-Z][a-zA-Z0-9]*)\\b([^>]*)>"));
    for (auto it = tagRe.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        const QString attributes = m.captured(2);
        if (name == QLatin1String("meta")) {
            const QString metaName = Attribute(attributes, QStringLiteral("name")).toLower();
            const QString content = Attribute(attributes, QStringLiteral("content"));
            if (metaName == QLatin1String("help-ids"))
                addIds(content, page.file);
            else if (metaName == QLatin1String("index"))
                addIndex(content, page.file);
            continue;
        }
        const QString ids = Attribute(attributes, QStringLiteral("data-help-ids"));
        const QString index = Attribute(attributes, QStringLiteral("data-index"));
        if (ids.isEmpty() && index.isEmpty())
            continue;
        const QString anchor = Attribute(attributes, QStringLiteral("id"));
        if (anchor.isEmpty()) {
            Fault(page.file, QStringLiteral("<%1> has data-help-ids or data-index but no id").arg(name));
            continue;
        }
        addIds(ids, page.file + QLatin1Char('#') + anchor);
        addIndex(index, page.file + QLatin1Char('#') + anchor);
    }
}

// A contents file: one page per line, two blanks of indent per level.
// A section's file has one root page, its first line; the list of sections is flat.
std::vector<TocNode> ReadContents(const QString& path, const QString& shownAs, bool oneRoot) {
    std::vector<TocNode> nodes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Fault(shownAs, QStringLiteral("cannot be read"));
        return nodes;
    }
    int lineNumber = 0;
    int previous = -1;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++lineNumber;
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        int blanks = 0;
        while (blanks < line.size() && line[blanks] == QLatin1Char(' ')) ++blanks;
        const QString where = shownAs + QLatin1Char(':') + QString::number(lineNumber);
        if (blanks % 2 != 0 || blanks / 2 > previous + 1) {
            Fault(where, QStringLiteral("indent by two blanks per level under the line above"));
            continue;
        }
        if ((oneRoot && !nodes.empty() && blanks == 0) || (!oneRoot && blanks != 0)) {
            Fault(where, oneRoot ? QStringLiteral("a section has one root page, its first line")
                                 : QStringLiteral("the sections are listed without indent"));
            continue;
        }
        previous = blanks / 2;
        nodes.push_back({line.trimmed(), blanks / 2});
    }
    return nodes;
}

// Copies a file of the sources into the project's folder. A page's stylesheet link gets the type
// that Qt's rich text needs before it reads a stylesheet (type="text/css"), which a page may leave out.
bool CopyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!from.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return QFile::copy(from, to);
    QString text = ReadText(from);
    static const QRegularExpression link(
        QStringLiteral("<link\\b(?![^>]*\\btype\\s*=)([^>]*\\brel\\s*=\\s*[\"']?stylesheet[^>]*)>"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(link, QStringLiteral("<link type=\"text/css\"\\1>"));
    QFile out(to);
    const QByteArray bytes = text.toUtf8();
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// Writes the file only when its text changed, so that an unchanged project compiles no help again.
bool WriteIfChanged(const QString& path, const QByteArray& bytes) {
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quorl_help_project <help source folder> <output folder>\n");
        return 2;
    }
    const QString root = QDir(args[1]).absolutePath();
    const QString pagesOut = QDir(args[2]).absoluteFilePath(QStringLiteral("pages"));

    const std::vector<TocNode> sectionsList =
        ReadContents(root + QStringLiteral("/contents.txt"), QStringLiteral("contents.txt"), false);
    std::vector<Page> pages;
    std::vector<Keyword> keywords;
    QMap<QString, QString> owners;
    QString toc;
    QTextStream tocOut(&toc);
    QSet<QString> listed;
    for (const TocNode& section : sectionsList) {
        const QString folder = section.file;
        const QString contentsName = folder + QStringLiteral("/contents.txt");
        const std::vector<TocNode> nodes =
            ReadContents(root + QLatin1Char('/') + contentsName, contentsName, true);
        int open = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const TocNode& node = nodes[i];
            Page page{folder + QLatin1Char('/') + node.file, {}};
            if (!QFileInfo(root + QLatin1Char('/') + page.file).isFile()) {
                Fault(contentsName, QStringLiteral("lists %1, which does not exist").arg(node.file));
                continue;
            }
            if (listed.contains(page.file)) {
                Fault(contentsName, QStringLiteral("lists %1 twice").arg(node.file));
                continue;
            }
            listed.insert(page.file);
            ReadPage(root, page, keywords, owners);
            while (open > node.depth) {
                tocOut << QString(4 + 2 * open, QLatin1Char(' ')) << "</section>\n";
                --open;
            }
            const bool hasChildren = i + 1 < nodes.size() && nodes[i + 1].depth > node.depth;
            tocOut << QString(6 + 2 * node.depth, QLatin1Char(' ')) << "<section title=\""
                   << Escaped(page.title) << "\" ref=\"" << Escaped(page.file) << "\""
                   << (hasChildren ? ">" : "/>") << "\n";
            if (hasChildren)
                open = node.depth + 1;
            else
                open = node.depth;
            pages.push_back(page);
        }
        while (open > 0) {
            tocOut << QString(4 + 2 * open, QLatin1Char(' ')) << "</section>\n";
            --open;
        }
    }

    // Every file of the sources goes into the help; a page that no contents file lists is a fault.
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression shipped(QStringLiteral("\\.(html|css|png|svg)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("tests/")) ||
            relative.startsWith(QLatin1String("generator/")) || !shipped.match(relative).hasMatch())
            continue;
        if (relative.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) && !listed.contains(relative))
            Fault(relative, QStringLiteral("is in no contents.txt"));
        files << relative;
        if (!CopyFile(path, pagesOut + QLatin1Char('/') + relative))
            Fault(relative, QStringLiteral("cannot be copied to %1").arg(pagesOut));
    }
    files.sort();

    if (!g_faults.isEmpty()) {
        for (const QString& fault : g_faults) std::fprintf(stderr, "help: %s\n", qPrintable(fault));
        return 1;
    }

    QByteArray qhp;
    QTextStream out(&qhp);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<QtHelpProject version=\"1.0\">\n"
        << "  <namespace>" << kNamespace << "</namespace>\n"
        << "  <virtualFolder>" << kFolder << "</virtualFolder>\n"
        << "  <filterSection>\n"
        << "    <toc>\n"
        << toc << "    </toc>\n"
        << "    <keywords>\n";
    for (const Keyword& k : keywords) {
        out << "      <keyword name=\"" << Escaped(k.name) << "\"";
        if (!k.id.isEmpty())
            out << " id=\"" << Escaped(k.id) << "\"";
        out << " ref=\"" << Escaped(k.ref) << "\"/>\n";
    }
    out << "    </keywords>\n"
        << "    <files>\n";
    for (const QString& file : files) out << "      <file>" << Escaped(file) << "</file>\n";
    out << "    </files>\n"
        << "  </filterSection>\n"
        << "</QtHelpProject>\n";
    out.flush();
    if (!WriteIfChanged(pagesOut + QStringLiteral("/ayuda.qhp"), qhp)) {
        std::fprintf(stderr, "help: cannot write %s/ayuda.qhp\n", qPrintable(pagesOut));
        return 1;
    }
    return 0;
}
