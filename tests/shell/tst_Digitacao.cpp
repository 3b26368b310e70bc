// Nothing a clerk types is lost. On every register the navigation table opens, logged in at level
// 10 over the demo data: "Novo" (or "Alterar" where the register only edits), the required field
// typed, and then every control the screen offers while the row is typed (search boxes, filter
// buttons, date filters, lists, tabs, grids and their headers, menu entries, buttons) is used in
// turn, as the clerk would, each question answered "Cancelar" (else "Não"). After each one the
// typed row must still be pending or already on the server; at the end "Salvar" must store it and
// say so only then.
#include "DemoSession.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "reports/ReportSeams.h"
#include "seams/Clock.h"
#include "seams/Http.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "shell/Navigation.h"
#include "shell/Terminate.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/EditMask.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DataLink.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Answers every question without giving anything up: "Cancelar" where offered, else "Não".
class Respostas : public seams::MessageSeam {
public:
    // Every question the program asked through the seam, in the order asked. The tests clear it
    // before a step so that texts() holds only what that step asked.
    QList<seams::MessageRequest> shown;
    // Records the request first, then returns the least committal button the request offers.
    // Cancel beats No, and Ok comes back only when neither is offered: a Yes|No question gets No,
    // and Yes|No|Cancel gets Cancel.
    QMessageBox::StandardButton ask(QWidget *, const seams::MessageRequest &r) override
    {
        shown << r;
        if (r.buttons & QMessageBox::Cancel)
            return QMessageBox::Cancel;
        if (r.buttons & QMessageBox::No)
            return QMessageBox::No;
        return QMessageBox::Ok;
    }
    // The texts of the recorded questions, in order. They are matched against expected messages
    // and also joined into the problem notes.
    QStringList texts() const
    {
        QStringList out;
        for (const auto &r : shown)
            out << r.text;
        return out;
    }
};

// True only for a data control whose link is bound to ds itself. An object that is not a
// DataControl, a control with no link, or one linked to another dataset (such as a lookup list's
// source) gives false.
bool ehDaTabela(QObject *o, data::TableDataset *ds)
{
    auto *c = dynamic_cast<widgets::DataControl *>(o);
    return c && c->dataLink() && c->dataLink()->dataset() == ds;
}

// Label for a problem note: the class name, a space, then the object name. When the name is empty
// it falls back to the button's or the action's text, so an unnamed plain widget ends up as only
// its class name.
QString nomeDe(QObject *o)
{
    QString n = o->objectName();
    if (auto *b = qobject_cast<QAbstractButton *>(o); b && n.isEmpty())
        n = b->text();
    if (auto *a = qobject_cast<QAction *>(o); a && n.isEmpty())
        n = a->text();
    return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + n;
}

// The screen's register begun by `modo` ("Novo" or "Alterar") that has a required control.
records::RecordController *controladorCom(QWidget *tela, const QString &modo)
{
    // Takes the first controller in findChildren order that has the start action for modo and
    // whose link holds a control under the declared required name. "Novo" maps to Button::Novo and
    // any other modo to Button::Editar. Returns null when no controller qualifies.
    for (records::RecordController *k : tela->findChildren<records::RecordController *>())
        if (k->action(modo == QLatin1String("Novo") ? records::Button::Novo : records::Button::Editar) &&
            k->dataLink()->control(k->declaration().requiredControl))
            return k;
    return nullptr;
}

} // namespace

// Private slots run in declaration order. everyRegisterIsWalked therefore runs after every row of
// everyStepKeepsTheTypedRow and reads the classes those rows added to percorridas_.
class TstDigitacao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyStepKeepsTheTypedRow_data();
    void everyStepKeepsTheTypedRow();
    // The same table drives three tests, so every register is also checked for its required-field
    // message and its CPF boxes.
    void requiredFieldIsNamed_data() { everyStepKeepsTheTypedRow_data(); }
    void requiredFieldIsNamed();
    void everyCpfIsChecked_data() { everyStepKeepsTheTypedRow_data(); }
    void everyCpfIsChecked();
    void everyRegisterIsWalked();

private:
    // One register: the steps above, inside the screen while the program shows it.
    void percorrer(QWidget *tela, const QString &modo, const QString &valor);
    // The controls of `tela` the clerk can use while `ds` has a row being typed.
    QList<QPointer<QObject>> acoes(QWidget *tela, records::RecordController *c);
    // Uses one control once, as the clerk would, according to its kind, and then lets the events
    // run.
    void acionar(QObject *o);
    // Whether v is still held by ds on the client, either in the row being edited or in a changed
    // row.
    bool pendente(data::TableDataset *ds, int campo, const fb::Value &v) const;
    // Whether the table already has a committed row with v in campo.
    bool noServidor(data::TableDataset *ds, const QString &campo, const fb::Value &v);

    // Declared before sessao_, so it is destroyed after the session that holds a pointer to it.
    Respostas respostas_;
    std::unique_ptr<DemoSession> sessao_;
    // Notes from percorrer for the current row. Each row clears it before it starts.
    QStringList problemas_;
    // Classes whose walk finished with no problem, gathered across the rows.
    QStringList percorridas_;
};

void TstDigitacao::initTestCase()
{
    // The session is built with the answering seam, so every question asked during the run reaches
    // respostas_.
    sessao_ = std::make_unique<DemoSession>(&respostas_);
}

void TstDigitacao::cleanupTestCase()
{
    sessao_.reset();
}

// Every register: its row of the navigation table, how the row is begun, and what the required
// control gets (empty: the generic text, or the second item of a list).
void TstDigitacao::everyStepKeepsTheTypedRow_data()
{
    // valor: for a masked line edit it is set as the whole text. For any other box it is typed as
    // keystrokes, and an empty valor types the generic text instead.
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("valor");
    const QList<std::tuple<const char *, const char *, const char *>> registros{
        {"TFormCadastroSerie", "Novo", ""},
        {"TFormCadastroTurno", "Novo", ""},
        {"TFormCadastroTurmas", "Novo", ""},
        {"TFormCadastroEscola", "Novo", ""},
        {"TFormCadastroCargo", "Novo", ""},
        {"TFormCadastroPresidente", "Novo", ""},
        {"TFormCadastroPatrimonio", "Novo", "778899"},
        {"TFormCadastroCronogramaEscolar", "Alterar", "03/02/2025"},
        {"TFormCadastroUsuario", "Novo", ""},
        {"TFormAlterarUsuario", "Alterar", ""},
        {"TFormCadastroAluno", "Novo", ""},
        {"TFormCadastroAlunoAnual", "Novo", ""},
        {"TFormCadastroEncaminhamento", "Novo", ""},
        {"TFormCadastroVagas", "Novo", ""},
        {"TFormCadastroFuncionario", "Novo", "99887766"},
        {"TFormRHFreqCadastro", "Novo", ""},
        {"TFormCadastroEquipeTecnica", "Novo", ""},
        {"TFormCadastroControleTransporte", "Novo", ""},
    };
    // Each row is named after its class, so a failure names the register.
    for (const auto &[classe, modo, valor] : registros)
        QTest::newRow(classe) << QString::fromLatin1(classe) << QString::fromLatin1(modo)
                              << QString::fromLatin1(valor);
}

void TstDigitacao::everyStepKeepsTheTypedRow()
{
    QFETCH(QString, classe);
    QFETCH(QString, modo);
    QFETCH(QString, valor);
    // problemas_ is a member, so it is reset here; otherwise notes from the previous register
    // would fail this one.
    problemas_.clear();
    bool mostrada = false;
    // The walk runs inside the hook that shows the screen, while the program still holds it. Only
    // the first screen is walked. mostrada is set before the walk, so any screen opened during the
    // walk returns at once.
    app::Navigation::ScopedExibidor exibidor([&](QWidget *tela) {
        if (mostrada)
            return; // a screen opened from the one being walked closes at once
        mostrada = true;
        tela->show();
        QApplication::processEvents();
        percorrer(tela, modo, valor);
        tela->hide();
    });
    // mostrada is checked right after this call returns, so the screen must have been shown from
    // within abrir.
    app::Navigation::abrir(classe, nullptr);
    QVERIFY2(mostrada, qPrintable(classe));
    // Every note is printed before the single check, so one failure lists all the problems found.
    for (const QString &p : std::as_const(problemas_))
        qWarning("%s: %s", qPrintable(classe), qPrintable(p));
    QVERIFY2(problemas_.isEmpty(), "steps above");
    // Reached only when the checks above pass. A register that failed is therefore also reported
    // as missing by everyRegisterIsWalked.
    percorridas_ << classe;
}

// "Salvar" with the required field blank names that field: the long-known message for a name,
// else the caption the screen shows beside the control.
void TstDigitacao::requiredFieldIsNamed()
{
    QFETCH(QString, classe);
    QFETCH(QString, modo);
    bool mostrada = false;
    QString mensagem, campo, legenda, controle;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *tela) {
        if (mostrada)
            return;
        mostrada = true;
        tela->show();
        QApplication::processEvents();
        records::RecordController *c = controladorCom(tela, modo);
        if (!c)
            return;
        // Starts the row first, so Gravar below runs on a row being edited with only the required
        // field blanked.
        c->action(modo == QLatin1String("Novo") ? records::Button::Novo : records::Button::Editar)->trigger();
        widgets::DataControl *req = c->dataLink()->control(c->declaration().requiredControl);
        // Upper-cased once, then used both for the caption lookup and for the name rule further
        // down.
        campo = req->fieldName().toUpper();
        controle = c->declaration().requiredControl;
        legenda = c->dataset()->caption(campo);
        QWidget *w = req->widget();
        // A line edit is cleared by real keystrokes, so its own handlers see the change. A list
        // gets no selected item, and an editable list also gets empty text.
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
        } else if (auto *l = qobject_cast<QComboBox *>(w)) {
            l->setCurrentIndex(-1);
            if (l->isEditable())
                l->setEditText(QString());
        }
        // Cleared so that value(0) is the first message Gravar causes. If Gravar asks nothing,
        // value(0) is empty and the comparison fails.
        respostas_.shown.clear();
        c->action(records::Button::Gravar)->trigger();
        mensagem = respostas_.texts().value(0);
        // Leaves the edit only if the screen is still editing, so the blank row is neither stored
        // nor left pending for the next register.
        if (QAction *cancela = c->action(records::Button::Cancelar); cancela && c->isEditingState())
            cancela->trigger();
        tela->hide();
    });
    app::Navigation::abrir(classe, nullptr);
    QVERIFY(mostrada);
    QVERIFY2(!campo.isEmpty(), qPrintable(classe));
    // A name: of a person, a pupil or a school.
    const bool ehNome = campo.contains(QLatin1String("NOME")) || campo == QLatin1String("ALUNO") ||
                        controle.contains(QLatin1String("nome"), Qt::CaseInsensitive);
    if (ehNome) {
        QCOMPARE(mensagem, records::Texts::msgCampoObrigatorio());
    } else {
        // Any other field: the message must name the caption that the dataset gives for the
        // upper-cased field.
        QCOMPARE(mensagem, QStringLiteral("O campo %1 é obrigatório").arg(legenda));
    }
}

// Every CPF box of every register, left with a CPF whose check digits are wrong, says
// "CPF INVÁLIDO" and takes the focus back.
void TstDigitacao::everyCpfIsChecked()
{
    QFETCH(QString, classe);
    QFETCH(QString, modo);
    bool mostrada = false;
    QStringList erros;
    int caixas = 0;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *tela) {
        if (mostrada)
            return;
        mostrada = true;
        tela->show();
        // The window is activated as well, so the focus moves below take effect and leaving a box
        // fires its check.
        tela->activateWindow();
        QApplication::processEvents();
        records::RecordController *c = controladorCom(tela, modo);
        if (!c)
            return;
        c->action(modo == QLatin1String("Novo") ? records::Button::Novo : records::Button::Editar)->trigger();
        // Focus goes to the required control after each CPF is typed, so the CPF box is left.
        QWidget *outro = c->dataLink()->control(c->declaration().requiredControl)->widget();
        for (widgets::DBEdit *e : tela->findChildren<widgets::DBEdit *>()) {
            // Only editable boxes whose declared mask is the CPF mask are counted and tried.
            if (e->editMask().declared() != widgets::masks::cpf || e->isReadOnly())
                continue;
            ++caixas;
            // Walks up from the box. When p's grandparent is a QTabWidget, p is one of its pages,
            // so making p current brings the box's tab forward at every nesting level.
            for (QWidget *p = e; p && p != tela; p = p->parentWidget())
                if (auto *abas = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                    abas->setCurrentWidget(p);
            respostas_.shown.clear();
            e->setFocus();
            // Cursor at the start, so the eleven digits fill the mask from its first position.
            e->setCursorPosition(0);
            QTest::keyClicks(e, QStringLiteral("12345678908"));
            outro->setFocus();
            // Two rounds of events let the checks that leaving the box triggers run before the
            // messages are read.
            QApplication::processEvents();
            QApplication::processEvents();
            if (!respostas_.texts().contains(QString::fromUtf8("CPF INVÁLIDO")))
                erros << e->objectName() + QStringLiteral(": ") + respostas_.texts().join(" | ");
        }
        if (QAction *cancela = c->action(records::Button::Cancelar); cancela && c->isEditingState())
            cancela->trigger();
        tela->hide();
    });
    app::Navigation::abrir(classe, nullptr);
    QVERIFY(mostrada);
    // A register with no CPF box skips instead of passing with nothing checked.
    if (caixas == 0)
        QSKIP("no CPF box on this register");
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join("; ")));
}

// The list above holds every screen of the navigation table that edits rows.
void TstDigitacao::everyRegisterIsWalked()
{
    // The audit log's "Novo" writes its row at once: nothing is ever typed there.
    percorridas_ << QStringLiteral("TFormCadastroLogs");
    QStringList faltam;
    for (const app::Destino &d : app::Navigation::destinos()) {
        // Skipped: preview openings, destinations not available, registers already walked, the
        // TFormTela screens and the login.
        if (d.abertura == app::Abertura::Previa || !d.disponivel() || percorridas_.contains(d.classe) ||
            d.classe.startsWith(QLatin1String("TFormTela")) || d.classe == QLatin1String("TFrm_login"))
            continue;
        // Built directly, not through the showing hook, only to inspect its controllers; the
        // unique_ptr owns it.
        std::unique_ptr<QWidget> tela(d.criar(nullptr));
        const auto controles = tela->findChildren<records::RecordController *>();
        for (records::RecordController *c : controles)
            if (c->action(records::Button::Novo) || c->action(records::Button::Editar)) {
                faltam << d.classe;
                break;
            }
        // A screen that deletes itself on close is released and closed, so it is freed by its own
        // close and not deleted a second time by the unique_ptr.
        if (tela->testAttribute(Qt::WA_DeleteOnClose))
            tela.release()->close();
    }
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(", ")));
}

// Actions are gathered first, then widgets. That order is the order percorrer uses them in.
QList<QPointer<QObject>> TstDigitacao::acoes(QWidget *tela, records::RecordController *c)
{
    data::TableDataset *ds = c->dataset();
    QList<QPointer<QObject>> out;
    const QString obrigatorio = c->declaration().requiredControl;
    for (QAction *a : tela->findChildren<QAction *>()) {
        const QString n = a->objectName();
        // Skipped: unnamed actions, Qt's own qt_ actions, actions holding a submenu, separators,
        // actions without text, disabled actions, and the save and cancel actions, which are kept
        // for the end.
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || a->menu() || a->isSeparator() ||
            a->text().isEmpty() || !a->isEnabled() || n.startsWith(QLatin1String("bntgravar")) ||
            n.startsWith(QLatin1String("bntcancelar")))
            continue;
        out << a;
    }
    for (QWidget *w : tela->findChildren<QWidget *>()) {
        // Disabled widgets, the required control and Qt's internal qt_ children are never used.
        if (!w->isEnabled() || w->objectName() == obrigatorio || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            const QString n = b->objectName();
            auto *tb = qobject_cast<QToolButton *>(b);
            // A tool button with a default action or a menu is skipped, and so are the save and
            // cancel buttons and any button not visible within the screen.
            if ((tb && (tb->defaultAction() || tb->menu())) || n.startsWith(QLatin1String("bntgravar")) ||
                n.startsWith(QLatin1String("bntcancelar")) || !b->isVisibleTo(tela))
                continue;
            out << b;
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QDateEdit *>(w) ||
                   qobject_cast<QTabWidget *>(w) || qobject_cast<QTableView *>(w)) {
            // A list with fewer than two items has no other item to change to.
            if (qobject_cast<QComboBox *>(w) && qobject_cast<QComboBox *>(w)->count() < 2)
                continue;
            // A date box bound to the row's own dataset is part of the typing, not a filter.
            if (qobject_cast<QDateEdit *>(w) && ehDaTabela(w, ds))
                continue;
            out << w;
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // Search boxes: the row's own fields are the typing itself.
            if (!e->isReadOnly() && !ehDaTabela(w, ds) && !qobject_cast<QComboBox *>(w->parentWidget()) &&
                !qobject_cast<QDateEdit *>(w->parentWidget()) && !dynamic_cast<widgets::DataControl *>(w))
                out << e;
        }
    }
    return out;
}

void TstDigitacao::acionar(QObject *o)
{
    if (auto *a = qobject_cast<QAction *>(o)) {
        a->trigger();
    } else if (auto *b = qobject_cast<QAbstractButton *>(o)) {
        b->click();
    } else if (auto *cb = qobject_cast<QComboBox *>(o)) {
        const int antes = cb->currentIndex();
        // Moves to another item: from 1 it goes to 0, and from anything else (-1, 0, 2…) it goes
        // to 1.
        const int outro = antes == 1 ? 0 : 1;
        cb->setCurrentIndex(outro);
        // setCurrentIndex does not emit the user signals, so activated and textActivated are
        // emitted by hand, the same way a click would.
        emit cb->activated(outro);
        emit cb->textActivated(cb->currentText());
    } else if (auto *d = qobject_cast<QDateEdit *>(o)) {
        d->setFocus();
        // One month back. editingFinished is emitted by hand because setDate does not emit it.
        d->setDate(d->date().addMonths(-1));
        emit d->editingFinished();
    } else if (auto *t = qobject_cast<QTabWidget *>(o)) {
        const int antes = t->currentIndex();
        // Visits each enabled tab in turn, then returns to the tab it started on.
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabEnabled(i))
                t->setCurrentIndex(i);
        t->setCurrentIndex(antes);
    } else if (auto *g = qobject_cast<QTableView *>(o)) {
        if (g->model() && g->model()->rowCount() > 0) {
            const int linhas = g->model()->rowCount();
            // The last row is made current and clicked, then the first, so a click handler sees
            // the row change. A model with one row gets row 0 twice.
            for (int r : {linhas - 1, 0}) {
                const QModelIndex i = g->model()->index(r, 0);
                g->setCurrentIndex(i);
                emit g->clicked(i);
            }
            // A double-click on the first row follows the two single clicks.
            emit g->doubleClicked(g->model()->index(0, 0));
        }
        // The first header section is clicked even when the grid has no rows, as long as it has
        // columns.
        if (g->horizontalHeader()->count() > 0)
            emit g->horizontalHeader()->sectionClicked(0);
    } else if (auto *e = qobject_cast<QLineEdit *>(o)) {
        // Focus is given with the mouse reason, then one letter is typed and erased, so the search
        // box sees an edit and keeps its text.
        e->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(e, QStringLiteral("A"));
        QTest::keyClick(e, Qt::Key_Backspace);
        e->clearFocus();
    }
    QApplication::processEvents();
}

bool TstDigitacao::pendente(data::TableDataset *ds, int campo, const fb::Value &v) const
{
    // An inactive dataset holds nothing, so the row counts as not pending.
    if (!ds->isActive())
        return false;
    if (ds->isEditing() && ds->value(campo) == v)
        return true;
    // Any row whose status is not Unchanged (added or modified) and whose visible value equals v
    // keeps the typed row pending.
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->rowStatus(r) != data::TableDataset::RowStatus::Unchanged && ds->visibleValue(r, campo) == v)
            return true;
    return false;
}

bool TstDigitacao::noServidor(data::TableDataset *ds, const QString &campo, const fb::Value &v)
{
    // A read-committed, read-only transaction, so the count sees only what the screen has
    // committed.
    fb::Transaction tra(sessao_->db->attachment(), fb::TransactionOptions::readCommittedReadOnly());
    qint64 n = 0;
    {
        // The table and field names go into the SQL text; the typed value is passed as a
        // parameter.
        fb::Statement st(tra, QStringLiteral("select count(*) from %1 where %2 = ?").arg(ds->tableName(), campo));
        auto rs = st.openCursor({v});
        if (rs->next())
            n = rs->value(0).toInt();
    }
    tra.commit();
    return n > 0;
}

void TstDigitacao::percorrer(QWidget *tela, const QString &modo, const QString &valor)
{
    // The windows a step opens by themselves (searches, filters) are closed as soon as they show.
    QTimer fechaOutras;
    // Every 10 ms, any modal window other than the screen is closed. If it refuses to close, it is
    // hidden.
    fechaOutras.setInterval(10);
    connect(&fechaOutras, &QTimer::timeout, tela, [tela] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w != tela) {
            w->close();
            if (w->isVisible())
                w->hide();
        }
    });
    fechaOutras.start();

    // No controller, or a start action that is disabled or that starts no edit, ends this register
    // with a note.
    records::RecordController *c = controladorCom(tela, modo);
    if (!c) {
        problemas_ << QStringLiteral("nenhum cadastro com \"%1\"").arg(modo);
        return;
    }
    data::TableDataset *ds = c->dataset();
    QAction *inicio = c->action(modo == QLatin1String("Novo") ? records::Button::Novo : records::Button::Editar);
    if (!inicio->isEnabled()) {
        problemas_ << modo + QStringLiteral(" desabilitado");
        return;
    }
    inicio->trigger();
    QApplication::processEvents();
    if (!c->isEditingState()) {
        problemas_ << modo + QStringLiteral(" não começou a edição: ") + respostas_.texts().join(" | ");
        return;
    }

    // The required field, typed as the clerk types it.
    widgets::DataControl *req = c->dataLink()->control(c->declaration().requiredControl);
    QWidget *w = req->widget();
    // A list takes its second item, or its first if it has only one, and activated is emitted as a
    // choice would emit it.
    if (auto *lista = qobject_cast<QComboBox *>(w)) {
        lista->setCurrentIndex(lista->count() > 1 ? 1 : 0);
        emit lista->activated(lista->currentIndex());
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setFocus();
        // A masked box with a given valor gets it as its whole text. Otherwise the text is
        // selected and the value is typed over it.
        if (!valor.isEmpty() && !e->inputMask().isEmpty()) {
            e->setText(valor);
        } else {
            e->selectAll();
            QTest::keyClicks(e, valor.isEmpty() ? QStringLiteral("DIGITADO SEM PERDA") : valor);
        }
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
        m->setFocus();
        QTest::keyClicks(m, QStringLiteral("DIGITADO SEM PERDA"));
    }
    // Pushes the control's contents into the dataset, so value(campo) below reads what was typed.
    c->dataLink()->updateRecord();
    const QString campo = req->fieldName();
    const int idx = ds->fieldIndex(campo);
    // The reference value checked after every step and after Salvar. A null value means nothing
    // reached the row.
    const fb::Value digitado = ds->value(campo);
    if (digitado.isNull()) {
        problemas_ << QStringLiteral("o campo obrigatório ficou vazio");
        return;
    }

    respostas_.shown.clear();
    // Gathered once, before any step. QPointer lets the loop skip controls that an earlier step
    // destroyed.
    const QList<QPointer<QObject>> todas = acoes(tela, c);
    qInfo("%d controles usados com a linha digitada", int(todas.size()));
    for (const QPointer<QObject> &o : todas) {
        if (!o)
            continue;
        const QString nome = nomeDe(o);
        acionar(o);
        // A hidden screen means a step closed it with the row still typed. The walk stops there.
        if (!tela->isVisible()) {
            problemas_ << nome + QStringLiteral(": fechou a tela com a linha digitada (%1, %2 pendentes, %3)")
                                     .arg(data::stateName(ds->state()))
                                     .arg(ds->changeCount())
                                     .arg(respostas_.texts().join(" | "));
            return;
        }
        // The row is kept if it is still on the client or a step already stored it. Only when both
        // fail has it vanished.
        if (!pendente(ds, idx, digitado) && !noServidor(ds, campo, digitado)) {
            problemas_ << nome + QStringLiteral(": a linha digitada sumiu (%1)").arg(respostas_.texts().join(" | "));
            return;
        }
    }

    // "Salvar": stored, and said so only then.
    respostas_.shown.clear();
    // Every step is done, but the screen must still be editing for Salvar to be meaningful.
    if (!c->isEditingState()) {
        problemas_ << QStringLiteral("a tela saiu do estado de edição sem salvar");
        return;
    }
    c->action(records::Button::Gravar)->trigger();
    QApplication::processEvents();
    // msgSalvo must be among the messages asked since the clear above.
    const bool salvo = respostas_.texts().contains(records::Texts::msgSalvo());
    // Two distinct failures: nothing stored, or stored without telling the clerk.
    if (!noServidor(ds, campo, digitado))
        problemas_ << QStringLiteral("\"Salvar\" não gravou: ") + respostas_.texts().join(" | ");
    else if (!salvo)
        problemas_ << QStringLiteral("gravou sem dizer: ") + respostas_.texts().join(" | ");
    // If Gravar left the screen still editing, the row is cancelled so the next register starts
    // clean.
    if (c->isEditingState())
        c->action(records::Button::Cancelar)->trigger();
    // The loop at the end, any early return, and the timer's own destruction all stop closing
    // other windows.
    fechaOutras.stop();
}

QTEST_MAIN(TstDigitacao)
#include "tst_Digitacao.moc"
