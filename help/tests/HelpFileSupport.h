#pragma once
// The built help file opened as the help window opens it, in a collection of the test's own, for
// the help's tests to look its topics up.
#include <QDir>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QString>

namespace helptest {

class HelpFile {
public:
    explicit HelpFile(const QString& folder)
        : engine_(QDir(folder).absoluteFilePath(QStringLiteral("ayuda-test.qhc"))) {
        engine_.setReadOnly(false);
        if (!engine_.setupData())
            error_ = engine_.error();
        else if (!engine_.registerDocumentation(QStringLiteral(QUORL_HELP_FILE)))
            error_ = QStringLiteral("%1: %2").arg(QStringLiteral(QUORL_HELP_FILE), engine_.error());
    }

    bool Ok() const { return error_.isEmpty(); }
    QString Error() const { return error_; }
    QHelpEngineCore& Engine() { return engine_; }

    // The title of the topic that the keyword id opens; empty when it opens none.
    QString TopicOf(const QString& id) {
        const QList<QHelpLink> links = engine_.documentsForIdentifier(id);
        return links.isEmpty() ? QString() : links.front().title;
    }
    // The page (with its anchor) that the keyword id opens.
    QString PageOf(const QString& id) {
        const QList<QHelpLink> links = engine_.documentsForIdentifier(id);
        return links.isEmpty() ? QString() : links.front().url.toString();
    }

private:
    QHelpEngineCore engine_;
    QString error_;
};

}  // namespace helptest
