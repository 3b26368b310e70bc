#pragma once
// What the staff tests share: a throw-away database with the data module over it, the
// installation data of the source tree, scripted messages, dialogs and previews, and reaching a
// screen's controls by objectName as the clerk does.
#include "ScreenFixture.h"
#include "TestDatabase.h"
#include "ScreenControls.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "fb/Fb.h"
#include "reports/ReportSeams.h"
#include "reports/engine/PageModel.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "widgets/DBGrid.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Types as the keyboard would, accented letters included.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

struct StaffFixture : ScreenFixture {
    const app::InstallationData &installationData = installation.data();
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard{&shell};
    reports::RecordingPreview preview;
    reports::ScopedPreview previewGuard{&preview};
};

// The keys listed by a dataset, in its visible order.
inline QStringList chaves(data::TableDataset *ds, const QString &key = QStringLiteral("ID"))
{
    QStringList out;
    const int f = ds->fieldIndex(key);
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->visibleValue(r, f).toString();
    return out;
}

// Picks the list row of the record `id` with a click, as the clerk does.
inline void clickRow(QWidget *screen, int id)
{
    auto *grid = child<widgets::DBGrid>(screen, QStringLiteral("DBGrid1"));
    const int row = int(chaves(grid->dataset()).indexOf(QString::number(id)));
    QVERIFY2(row >= 0, "row not listed");
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Texts printed by data-bound elements of one band kind on a page.
inline QStringList fieldTexts(const reports::Page &page, reports::BandKind kind)
{
    QStringList out;
    for (const reports::PlacedElement &e : page.elements)
        if (e.band == kind && e.kind == reports::ElementKind::Field)
            out << e.text;
    return out;
}

} // namespace
