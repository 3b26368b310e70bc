#pragma once
// What the report tests share: a throw-away database with the data module over it, schools to
// list, the installation data of the source tree, and the poppler tools that read PDFs back.
#include "TestDatabase.h"
#include "app/InstallationData.h"
#include "app/TDM.h"
#include "reports/engine/PageModel.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <memory>

// Texts of one band of a page with the size and weight they print in.
struct PrintedText {
    QString text;
    double pointSize;
    bool bold;
};

inline QList<PrintedText> textsWithFonts(const reports::Page &page, reports::BandKind kind)
{
    QList<PrintedText> out;
    for (const reports::PlacedElement &e : page.elements)
        if (e.band == kind && !e.text.isEmpty())
            out.append({e.text, e.font.pointSizeF(), e.font.bold()});
    return out;
}

// Single-record documents: the texts of the body of the first page, top to bottom.
inline QStringList corpo(const reports::PageModel &m)
{
    return m.pages.value(0).textsOf(reports::BandKind::Title);
}

// Whether `texto` prints in bold on the first page.
inline bool negrito(const reports::PageModel &m, const QString &texto)
{
    for (const reports::PlacedElement &e : m.pages.value(0).elements)
        if (e.text == texto)
            return e.font.bold();
    return false;
}

// The text printed right after `rotulo` ("<none>" when the caption is absent or the last).
inline QString depois(const QStringList &textos, const QString &rotulo)
{
    const qsizetype i = textos.indexOf(rotulo);
    return i >= 0 && i + 1 < textos.size() ? textos[i + 1] : QStringLiteral("<none>");
}

// Keeps the PDFs for looking at when MIRABELTA_REPORT_OUT names a folder.
inline void keep(const QString &pdf)
{
    const QString out = qEnvironmentVariable("MIRABELTA_REPORT_OUT");
    if (!out.isEmpty()) {
        const QString target = out + QLatin1Char('/') + QFileInfo(pdf).fileName();
        QFile::remove(target);
        QFile::copy(pdf, target);
    }
}

class ReportFixture {
public:
    ReportFixture() : dm_(std::make_unique<TDM>(db_.connectAgain()))
    {
        DM = dm_.get();
        installation_.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json"));
    }
    ~ReportFixture() { DM = nullptr; }
    ReportFixture(const ReportFixture &) = delete;
    ReportFixture &operator=(const ReportFixture &) = delete;

    TDM &dm() { return *dm_; }
    const app::InstallationData &installation() const { return installation_; }

    // Opens the school dataset with `names` as schools 1..n, applied to the server.
    void schools(const QStringList &names)
    {
        auto *ds = dm_->cds_escola;
        ds->open();
        for (int i = 0; i < names.size(); ++i) {
            ds->append();
            ds->setValue(QStringLiteral("ID_ESCOLA"), i + 1);
            ds->setValue(QStringLiteral("ESCOLA"), names[i]);
            ds->setValue(QStringLiteral("CONTATO"),
                         QStringLiteral("(38)99999-%1").arg(i + 1, 4, 10, QLatin1Char('0')));
            ds->setValue(QStringLiteral("EMAIL"), QStringLiteral("escola%1@vargedo.example.org").arg(i + 1));
            ds->setValue(QStringLiteral("ENDERECO"),
                         QStringLiteral("RUA %1, %2").arg(i + 1).arg(10 * (i + 1)));
            ds->setValue(QStringLiteral("RESPONSAVEL"), QStringLiteral("DIRETOR %1").arg(i + 1));
            ds->post();
        }
        ds->applyUpdates(0);
        ds->first();
    }

    static QStringList numbered(const QString &prefix, int count)
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QStringLiteral("%1 %2").arg(prefix).arg(i, 2, 10, QLatin1Char('0'));
        return out;
    }

    // Output of a poppler tool on `pdf`; an empty string and `error` set when it cannot run.
    static QString poppler(const QString &tool, const QStringList &args, QString *error)
    {
        const QString exe = QStandardPaths::findExecutable(tool);
        if (exe.isEmpty()) {
            *error = tool + QStringLiteral(" not found: install poppler-utils");
            return {};
        }
        QProcess p;
        p.start(exe, args);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The "Page size" pdfinfo reports, rounded to whole points (A4: 595 x 842).
    static QSize pdfPageSize(const QString &info)
    {
        const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        return m.hasMatch() ? QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()))
                            : QSize();
    }

private:
    TestDatabase db_;
    std::unique_ptr<TDM> dm_;
    app::InstallationData installation_;
};
