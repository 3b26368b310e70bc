/*
 * Runs the annual registration screen over dm.cds_cad_escolar_anual through a RecordController.
 * The constructor builds the bar, menus, banner, fields and list, and replaces the controller's
 * "Novo" step. It stamps new and edited rows, and opens the president's-term and school-calendar
 * datasets after the controller starts, closing them again when the controller closes. Each change
 * of the current row, its values or the dataset's state reruns the duplicate-number check, while
 * the age, grade-for-age and total labels follow the shown row and the filter. Leaving the
 * birth-date field goes through the event filter, which can swallow the focus-out before the date
 * is checked and the age redrawn.
 */
#include "students/TFormCadastroAlunoAnual.h"

#include "app/Session.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/RecordController.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

using records::Button;

namespace {

// The first base year of the register.
constexpr int kPrimeiroAnoBase = 2023;
// Last paper-form number offered; numerosInscricao lists 1 up to this value, so changing it
// changes the length of the inscription picker.
constexpr int kUltimaInscricao = 3356;

// True when the dataset has a row to read: it is open and either editing or holding at least one
// stored row at a valid position; avisoNumeroUsado gives no warning otherwise.
bool temLinhaAtual(data::TableDataset *ds)
{
    return ds->isActive() && (ds->isEditing() || (!ds->isEmpty() && ds->recNo() >= 0));
}

} // namespace

// Empty until start-up assigns it; bntpesquisarClick checks it before each call.
std::function<void(QWidget *)> TFormCadastroAlunoAnual::abrirPesquisa;

// Delegates to the main constructor with records::modulo() as the data module.
TFormCadastroAlunoAnual::TFormCadastroAlunoAnual(QWidget *parent)
    : TFormCadastroAlunoAnual(records::modulo(), parent)
{
}

// c_ is built in the initializer list because every builder called below uses it; its settings
// name the dataset, the key column, "dbnome" as the required control, the NOME_ALUNO like search
// and the control focused on edit.
TFormCadastroAlunoAnual::TFormCadastroAlunoAnual(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cds_cad_escolar_anual,
                                        .keyField = QStringLiteral("CODIGO"),
                                        .keyGenerator = QStringLiteral("SP_GEN_CAD_ESCOLAR_ANUAL_ID"),
                                        .requiredControl = QStringLiteral("dbnome"),
                                        .search = QStringLiteral("NOME_ALUNO like "),
                                        .variants = QStringLiteral("O, R, E, X, D, N"),
                                        .dataLink = QStringLiteral("dscad_escolar_anual"),
                                        .editFocus = QStringLiteral("dbdataatendimento")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroAlunoAnual"));
    setWindowTitle(QStringLiteral("SME - CADASTRO ALUNOS"));
    addController(c_);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(montaBarra());
    // Must follow the creation of root: montaMenus reads layout(), casts it to QBoxLayout and sets
    // its menu bar there.
    montaMenus();
    root->addWidget(montaFaixa());
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addWidget(montaCadastro());
    corpo->addWidget(montaLista(), 1);
    root->addLayout(corpo, 1);

    // "Novo" now runs novoClick, which calls the controller's own novo and then moves the focus to
    // the situation list.
    c_->replaceStep(Button::Novo, [this] { novoClick(); });
    // A new row gets today's DATA_ATENDIMENTO and the logged user; starting an edit only restamps
    // USUARIO.
    connect(c_, &records::RecordController::registroNovo, this, [this] { carimba(true); });
    connect(c_, &records::RecordController::edicaoIniciada, this, [this] { carimba(false); });
    connect(c_, &records::RecordController::mostrada, this, &TFormCadastroAlunoAnual::formShow);
    // Closes the two datasets this screen opens after start().
    connect(c_, &records::RecordController::fechando, this, [this] {
        widgets::guarded(this, [this] {
            dm_.cdspresidente->close();
            dm_.cds_cad_cronograma_escolar->close();
        });
    });
    data::TableDataset *ds = c_->dataset();
    // Row moves, value edits and state changes each redraw the warning line, so it follows the
    // shown row however it changed.
    connect(ds, &data::TableDataset::currentChanged, this, &TFormCadastroAlunoAnual::atualizaNumeroUsado);
    connect(ds, &data::TableDataset::currentValuesChanged, this,
            &TFormCadastroAlunoAnual::atualizaNumeroUsado);
    connect(ds, &data::TableDataset::stateChanged, this, &TFormCadastroAlunoAnual::atualizaNumeroUsado);
    resize(1280, 760);

    // The labels and totals in the block below read c_->dataset(), so they come after start().
    c_->start();
    // The registrations were opened by the controller; the printed records read the president's
    // term and the school calendar, opened with them.
    widgets::guarded(this, [this] {
        dm_.cdspresidente->open();
        dm_.cds_cad_cronograma_escolar->open();
        mostraTotalGeral();
        atualizaIdade();
        atualizaNumeroUsado();
    });
}

TFormCadastroAlunoAnual::~TFormCadastroAlunoAnual() = default;

QStringList TFormCadastroAlunoAnual::anosBase()
{
    QStringList anos;
    // The last year is next year but never below 2025: today in 2024 gives 2023 to 2025, in 2030
    // gives 2023 to 2031.
    const int ultimo = qMax(seams::today().year() + 1, 2025);
    for (int ano = kPrimeiroAnoBase; ano <= ultimo; ++ano)
        anos << QString::number(ano);
    return anos;
}

QStringList TFormCadastroAlunoAnual::numerosInscricao()
{
    QStringList numeros;
    numeros.reserve(kUltimaInscricao);
    for (int n = 1; n <= kUltimaInscricao; ++n)
        numeros << QString::number(n);
    return numeros;
}

QStringList TFormCadastroAlunoAnual::criterios()
{
    return {QStringLiteral("VULNERAVEL"), QStringLiteral("ESPECIAL"), QStringLiteral("ENDERECO PROXIMO"),
            QStringLiteral("OUTROS")};
}

// ---------------------------------------------------------------------------------------------
// steps

void TFormCadastroAlunoAnual::novoClick()
{
    c_->novo();
    // Focus moves only when novo really left the dataset in Insert, and only if a widget named
    // dbsituacao exists.
    if (c_->dataset()->state() == data::TableDataset::State::Insert)
        if (QWidget *w = findChild<QWidget *>(QStringLiteral("dbsituacao")))
            w->setFocus(Qt::OtherFocusReason);
}

void TFormCadastroAlunoAnual::carimba(bool novo)
{
    data::TableDataset *ds = c_->dataset();
    // Only a new row's attendance date is set; an edited row keeps its stored date, while USUARIO
    // is overwritten either way.
    if (novo)
        ds->setValue(QStringLiteral("DATA_ATENDIMENTO"), fb::Value(seams::today()));
    ds->setValue(QStringLiteral("USUARIO"), fb::Value(app::usuarioLogado()));
}

void TFormCadastroAlunoAnual::formShow()
{
    widgets::guarded(this, [this] {
        // Each show resets the name search and the school combo to no choice, then recomputes the
        // vacancy total and the grade-for-age label.
        busca_->clear();
        filtroEscola_->setCurrentIndex(-1);
        mostraTotalVagas();
        faixaetaria();
    });
}

void TFormCadastroAlunoAnual::bntpesquisarClick()
{
    // With no function assigned, the click does nothing.
    if (abrirPesquisa)
        widgets::guarded(this, [this] { abrirPesquisa(this); });
}

void TFormCadastroAlunoAnual::bntfiltroClick()
{
    widgets::guarded(this, [this] {
        data::TableDataset *ds = c_->dataset();
        // Filtering is switched off inside the reload callback, so the dataset comes back with
        // every row; the total is recounted after, and the search and school choice are cleared to
        // match.
        ds->reload([&] { ds->setFiltered(false); });
        mostraTotalGeral();
        busca_->clear();
        filtroEscola_->setCurrentIndex(-1);
    });
}

void TFormCadastroAlunoAnual::bntfiltrarClick()
{
    // Filters on the combo's current text, quoted by data::quoted; with no school chosen that text
    // is empty, and when filtra returns false both totals are left as they were.
    if (!c_->filtra(QStringLiteral("NOME_ESCOLA = ") + data::quoted(filtroEscola_->currentText())))
        return;
    mostraTotalGeral();
    mostraTotalVagas();
}

void TFormCadastroAlunoAnual::bntminimizarClick()
{
    // Minimizes every visible top-level window of the application, not only this screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            w->showMinimized();
}

// ---------------------------------------------------------------------------------------------
// labels

void TFormCadastroAlunoAnual::mostraTotalGeral()
{
    data::TableDataset *ds = c_->dataset();
    // recordCount while the dataset is open, blank while it is closed.
    totalGeral_->setText(ds->isActive() ? QString::number(ds->recordCount()) : QString());
}

void TFormCadastroAlunoAnual::mostraTotalVagas()
{
    data::TableDataset *ds = c_->dataset();
    // Same count as the general total; it differs only in when it is refreshed: on show and after
    // a school filter.
    totalVagas_->setText(ds->isActive() ? QString::number(ds->recordCount()) : QString());
}

void TFormCadastroAlunoAnual::atualizaIdade()
{
    // A row without a birth date has no age to show.
    const auto d = data::currentDate(*c_->dataset(), QStringLiteral("DATA_NASC"));
    idade_->setText(d ? rules::fnc_retorna_idade(*d) : QString());
}

void TFormCadastroAlunoAnual::faixaetaria()
{
    const auto d = data::currentDate(*c_->dataset(), QStringLiteral("DATA_NASC"));
    // Grade-for-age text from the birth date; blank when the row has none.
    faixa_->setText(d ? rules::ValidarIdadeCompleta(*d) : QString());
}

void TFormCadastroAlunoAnual::atualizaRotulos()
{
    atualizaIdade();
    faixaetaria();
}

void TFormCadastroAlunoAnual::saiDataNasc()
{
    // The field's text is validated first; the bare mask is no date and leaves everything
    // unchanged.
    const rules::DataValidada v = rules::fnc_ValidaData(rules::textoDoCampo(dataNasc_));
    if (!v.ehData())
        return; // the bare mask: no age to compute
    // When the validated text differs from what is displayed, it is written back and textEdited is
    // emitted, so listeners of that signal see it as typed text.
    if (v.texto() != dataNasc_->displayText()) {
        dataNasc_->setText(v.texto());
        emit dataNasc_->textEdited(v.texto());
    }
    // The age is redrawn only if the text also parses as a date; otherwise idade_ keeps its text.
    if (const auto d = rules::lerData(v.texto()))
        idade_->setText(rules::fnc_retorna_idade(*d));
}

QString TFormCadastroAlunoAnual::avisoNumeroUsado() const
{
    data::TableDataset *ds = c_->dataset();
    if (!temLinhaAtual(ds))
        return QString();
    const fb::Value numero = ds->value(QStringLiteral("CONTROLE_INTERNO"));
    // A null, blank or whitespace-only number is never flagged.
    if (numero.isNull() || numero.toString().trimmed().isEmpty())
        return QString();
    const fb::Value ano = ds->value(QStringLiteral("ANO_BASE"));
    // A row being inserted is not among the stored rows yet; any other is, and is left out.
    const fb::Value codigo =
        ds->state() == data::TableDataset::State::Insert ? fb::Value() : ds->value(QStringLiteral("CODIGO"));
    const QString anoTexto = ano.isNull() ? QString() : ano.toString();
    // Every row is scanned for these four columns, and number and base year are compared as text,
    // a null year as empty. For example, a row in Insert with number 15 and year 2024 matches the
    // first stored row with CONTROLE_INTERNO "15" and ANO_BASE "2024", and the warning carries
    // that row's name.
    const auto linhas = ds->allRows({QStringLiteral("CODIGO"), QStringLiteral("CONTROLE_INTERNO"),
                                     QStringLiteral("ANO_BASE"), QStringLiteral("NOME_ALUNO")});
    for (const auto &l : linhas) {
        // Codes are compared as integers; in Insert codigo is null, so no row is skipped.
        if (!codigo.isNull() && !l[0].isNull() && l[0].toInt() == codigo.toInt())
            continue; // the row itself, as stored
        if (l[1].isNull() || l[1].toString() != numero.toString())
            continue;
        if ((l[2].isNull() ? QString() : l[2].toString()) != anoTexto)
            continue;
        return QString::fromUtf8("Nº já usado por ") + (l[3].isNull() ? QString() : l[3].toString());
    }
    return QString();
}

void TFormCadastroAlunoAnual::atualizaNumeroUsado()
{
    // Does nothing while the label has not been built.
    if (numeroUsado_)
        numeroUsado_->setText(avisoNumeroUsado());
}

bool TFormCadastroAlunoAnual::eventFilter(QObject *watched, QEvent *event)
{
    // Only the birth-date field's focus-out is handled here; every other event, the grid's
    // included, goes on to RecordWindow.
    if (watched == dataNasc_ && event->type() == QEvent::FocusOut) {
        // A text that is no date ends the check without a word: the field keeps it as typed and
        // is not written into the row, the labels stay as they were.
        if (rules::fnc_ValidaData(rules::textoDoCampo(dataNasc_)).deveParar())
            return true;
        // A date that passes is written back and its age shown; returning false lets the field
        // finish losing focus.
        widgets::guarded(this, [this] { saiDataNasc(); });
        return false;
    }
    return RecordWindow::eventFilter(watched, event);
}
