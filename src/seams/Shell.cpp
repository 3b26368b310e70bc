/*
 * Puts file dialogs, program launching and address opening behind a replaceable seam, and
 * remembers a start folder per kind of file. shell() uses the seam current() points at, the real
 * one unless a ScopedShell installed another. The helpers at the bottom go through shell(), so the
 * folder memory lands in INI settings for RealShell and in the folders hash for RecordingShell.
 */
#include "seams/Shell.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace seams {
namespace {

class RealShell : public ShellSeam {
public:
    bool openAddress(const QString &address) override
    {
        // fromUserInput turns a bare host name or a local file path into a URL before the desktop
        // is asked to open it.
        const QUrl url = QUrl::fromUserInput(address);
        return QDesktopServices::openUrl(url);
    }
    bool startProgram(const QString &path, const QStringList &arguments) override
    {
        return QProcess::startDetached(path, arguments);
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &folder) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    }
    // The user's own settings of the program (not the workstation's config.ini, which holds the
    // database keys only).
    QString lastFolder(const QString &kind) override
    {
        return settings().value(QStringLiteral("pastas/") + kind).toString();
    }
    void setLastFolder(const QString &kind, const QString &folder) override
    {
        settings().setValue(QStringLiteral("pastas/") + kind, folder);
    }

private:
    // A new per-user INI QSettings on each call; a value set through the temporary is written back
    // when it is destroyed.
    static QSettings settings()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("MIRABELTA"),
                         QStringLiteral("estacao"));
    }
};

ShellSeam *&current()
{
    static RealShell real;
    static ShellSeam *seam = &real;
    return seam;
}

} // namespace

ShellSeam &shell() { return *current(); }

ScopedShell::ScopedShell(ShellSeam *seam) : previous_(current())
{
    if (seam)
        current() = seam;
}
ScopedShell::~ScopedShell() { current() = previous_; }

bool RecordingShell::openAddress(const QString &address)
{
    opened << address;
    return openSucceeds;
}

bool RecordingShell::startProgram(const QString &path, const QStringList &arguments)
{
    // Path and arguments are joined by single spaces, so an argument holding a blank cannot be
    // told apart in the record.
    started << (QStringList{path} + arguments).join(QLatin1Char(' '));
    return true;
}

QString RecordingShell::openFileName(QWidget *, const QString &caption, const QString &, const QString &folder)
{
    dialogs << caption;
    openFolders << folder;
    // An empty answer queue makes the dialog behave as cancelled.
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString RecordingShell::saveFileName(QWidget *, const QString &caption, const QString &suggested,
                                     const QString &filter)
{
    dialogs << caption;
    saveSuggestions << suggested;
    saveFilters << filter;
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString RecordingShell::lastFolder(const QString &kind) { return folders.value(kind); }

void RecordingShell::setLastFolder(const QString &kind, const QString &folder) { folders.insert(kind, folder); }

namespace {

QString kindKey(FileKind kind)
{
    switch (kind) {
    case FileKind::Pdf:
        return QStringLiteral("pdf");
    case FileKind::Planilha:
        return QStringLiteral("planilha");
    case FileKind::Foto:
        return QStringLiteral("foto");
    case FileKind::FolhaPagamento:
        return QStringLiteral("folha");
    }
    // Reached only for a value outside the four enumerators.
    return QStringLiteral("outro");
}

} // namespace

void rememberFolder(FileKind kind, const QString &path)
{
    // A cancelled dialog gives an empty path, which leaves the remembered folder as it was;
    // otherwise the folder holding the file is stored, not the file itself.
    if (!path.isEmpty())
        shell().setLastFolder(kindKey(kind), QFileInfo(path).absolutePath());
}

QString startFolder(FileKind kind)
{
    const QString last = shell().lastFolder(kindKey(kind));
    // A remembered folder that no longer exists is ignored, falling back to the documents folder,
    // then to the home folder when even that is not a directory.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString chooseSaveFile(QWidget *parent, FileKind kind, const QString &caption, const QString &suggestedName,
                       const QString &filter)
{
    // QDir::filePath joins the suggested name to the start folder; an absolute suggested path is
    // kept as given. Nothing is remembered here.
    return shell().saveFileName(parent, caption, QDir(startFolder(kind)).filePath(suggestedName), filter);
}

QString chooseOpenFile(QWidget *parent, FileKind kind, const QString &caption, const QString &filter)
{
    const QString chosen = shell().openFileName(parent, caption, filter, startFolder(kind));
    // The folder is remembered at once, since picking the file completes the action; an empty,
    // cancelled choice is skipped by rememberFolder.
    rememberFolder(kind, chosen);
    return chosen;
}

} // namespace seams
