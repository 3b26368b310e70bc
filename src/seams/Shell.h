#pragma once
// The shell seam: opening an address in the browser, starting a program, and file dialogs.
// Tests record the requests and answer the dialogs.
#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

namespace seams {

class ShellSeam {
public:
    virtual ~ShellSeam() = default;
    // The workstation's "open" action on an address or a file; false when nothing handled it.
    virtual bool openAddress(const QString &address) = 0;
    // Starts a program by path (detached); false when it could not be started.
    virtual bool startProgram(const QString &path, const QStringList &arguments) = 0;
    // The system's file-open dialog, showing `folder`; empty when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                                 const QString &folder = {}) = 0;
    // The system's save dialog, proposing `suggested` (a name, or a path); empty when the user
    // cancels.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filter) = 0;
    // The folder a file of `kind` was last picked in on this workstation, for this user; empty
    // when none was.
    virtual QString lastFolder(const QString &kind) = 0;
    virtual void setLastFolder(const QString &kind, const QString &folder) = 0;
};

ShellSeam &shell();

// The kinds of file the clerk picks. Each kind remembers its own folder: the PDFs of the
// documents, the spreadsheets exported, the photos of the registers and the payroll workbooks
// usually live in different places.
enum class FileKind { Pdf, Planilha, Foto, FolhaPagamento };

// Where a dialog for `kind` opens: the folder last used for that kind while it still exists, else
// the user's documents folder.
QString startFolder(FileKind kind);
// The save dialog in the start folder of `kind`, proposing `suggestedName` there. Empty when
// cancelled. The caller remembers the folder once the file is written (rememberFolder).
QString chooseSaveFile(QWidget *parent, FileKind kind, const QString &caption, const QString &suggestedName,
                       const QString &filter);
// The folder of `path` becomes where the next dialog of `kind` opens.
void rememberFolder(FileKind kind, const QString &path);
// The open dialog in the start folder of `kind`; remembers the folder of the file chosen.
QString chooseOpenFile(QWidget *parent, FileKind kind, const QString &caption, const QString &filter);

class ScopedShell {
public:
    explicit ScopedShell(ShellSeam *seam);
    ~ScopedShell();
    ScopedShell(const ScopedShell &) = delete;
    ScopedShell &operator=(const ScopedShell &) = delete;

private:
    ShellSeam *previous_;
};

// Tests: records what was asked and answers the dialogs from queues (empty: cancelled).
class RecordingShell : public ShellSeam {
public:
    QStringList opened;
    bool openSucceeds = true; // false: the workstation has nothing that opens addresses
    QStringList started; // "path arg1 arg2"
    QStringList openAnswers, saveAnswers;
    QStringList dialogs; // captions of the dialogs shown
    QStringList saveSuggestions, saveFilters; // what each save dialog offered
    QStringList openFolders;                  // the folder each open dialog showed
    QHash<QString, QString> folders;          // the folders remembered, by kind
    bool openAddress(const QString &address) override;
    bool startProgram(const QString &path, const QStringList &arguments) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &folder = {}) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filter) override;
    QString lastFolder(const QString &kind) override;
    void setLastFolder(const QString &kind, const QString &folder) override;
};

} // namespace seams
