/*
 * Drives the referral register window: a record controller over the referral dataset, three tab
 * pages, search boxes, a name header, and a vacancy grid over cdsvagas. New and edited referrals
 * are stamped with the user, date and time. The list can be filtered by attendance date range, by
 * a waiting queue (school, series, shift, status), or by typed searches, and in the queue the
 * current row's position is shown. Vacancy corrections are sent on demand, and before the window
 * closes unsent ones are either sent or dropped. The constructor starts the controller before
 * opening the vacancy and president datasets, and formShow applies the date filter each time the
 * window is shown.
 */
#include "referrals/TFormCadastroEncaminhamento.h"

#include "referrals/TFormPesquisaEncaminhamento.h"
#include "referrals/TFormPesquisaEncaminhamentoAvancada.h"

#include "app/Installation.h"
#include "app/Session.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "referrals/TFormWhats.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "seams/Messages.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/EditMask.h"
#include "widgets/Guarded.h"
#include "widgets/WindowBehaviours.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QScrollArea>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

using records::Button;
using records::Field;

namespace {

// The birth date of the current row; none when the row has no date (or there is no row).
std::optional<QDate> nascimento(data::TableDataset *ds)
{
    return data::currentDate(*ds, QStringLiteral("DATA_NASC"));
}

} // namespace

TFormCadastroEncaminhamento::TFormCadastroEncaminhamento(QWidget *parent)
    : TFormCadastroEncaminhamento(records::modulo(), parent)
{
}

// The referral records live in dm.cdsaluno; new keys come from the named generator, and "dbnome"
// is the control the controller requires.
TFormCadastroEncaminhamento::TFormCadastroEncaminhamento(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cdsaluno,
                                        .keyField = QStringLiteral("CODIGO"),
                                        .keyGenerator = QStringLiteral("SP_GEN_ENCAMINHAMENTO_ID"),
                                        .requiredControl = QStringLiteral("dbnome"),
                                        .search = QString(), // the bottom boxes search instead
                                        .variants = QStringLiteral("O, E, X"),
                                        .dataLink = QStringLiteral("dsaluno"),
                                        .editFocus = QStringLiteral("dbdataatendimento")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroEncaminhamento"));
    setWindowTitle(QStringLiteral("SME - CADASTRO DE ENCAMINHAMENTO"));
    addController(c_);

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    // The fixed width keeps the pages from taking room from the lists to their right.
    paginas_->setFixedWidth(430);
    // The pages scroll on a short screen instead of pushing the window past its edge.
    auto rolavel = [this](QWidget *pagina, const QString &nome) {
        auto *rolagem = new QScrollArea(paginas_);
        rolagem->setObjectName(nome);
        rolagem->setWidget(pagina);
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return rolagem;
    };
    paginas_->addTab(rolavel(montaCadastro(), QStringLiteral("ScrollCadastro")), QStringLiteral("CADASTRO"));
    paginas_->addTab(rolavel(montaIdadeSerie(), QStringLiteral("ScrollIdadeSerie")), QStringLiteral("IDADE-SERIE"));
    paginas_->addTab(rolavel(montaVagas(), QStringLiteral("ScrollVagas")), QStringLiteral("VAGAS"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(montaCabecalho());
    // The bar is built before the menus but added to the layout after the header.
    QWidget *barra = montaBarra();
    montaMenus();
    root->addWidget(barra);
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 0);
    corpo->addWidget(paginas_);
    corpo->addWidget(montaListas(), 1);
    root->addLayout(corpo, 1);
    root->addWidget(montaBusca());

    // The student's name in the header blinks every 300 milliseconds; pisca_ is kept so closeEvent
    // can stop it.
    pisca_ = widgets::BlinkingText::install(nome_, 300, QStringLiteral("Timer1"));

    // A new record gets the attendance date as well; an edit only refreshes who changed it and
    // when.
    connect(c_, &records::RecordController::registroNovo, this, [this] { carimba(true); });
    connect(c_, &records::RecordController::edicaoIniciada, this, [this] { carimba(false); });
    connect(c_, &records::RecordController::mostrada, this, &TFormCadastroEncaminhamento::formShow);
    data::TableDataset *ds = c_->dataset();
    // Both current-row moves and row-set changes can change the queue position.
    connect(ds, &data::TableDataset::currentChanged, this, &TFormCadastroEncaminhamento::atualizaPosicao);
    connect(ds, &data::TableDataset::rowsChanged, this, &TFormCadastroEncaminhamento::atualizaPosicao);
    // The labels and the vacancy match describe the current row, and "Total Geral " counts the
    // rows shown, whatever moved or filtered them.
    records::seguirLinha(ds, this, [this] {
        atualizaRotulos();
        mostraTotal();
    });
    resize(1280, 760);

    // vagasPendentes is registered as this window's guard for unsent vacancy changes; its answer
    // can abort whatever triggered it.
    dm_.cdsvagas->addUnsentGuard(this, [this] { vagasPendentes(); });
    // These two flags record whether the datasets were still closed before start and open, that
    // is, whether this window's own opening reads them; filtroAoMostrar uses them once.
    lidosAoAbrir_ = !ds->isActive();
    vagasLidasAoAbrir_ = !dm_.cdsvagas->isActive();
    c_->start();
    // The referral dataset was opened by the controller; the vacancy and president rows with it.
    widgets::guarded(this, [this] {
        dm_.cdsvagas->open();
        dm_.cdspresidente->open();
        const auto d = nascimento(c_->dataset());
        // No birth date, or no current row, leaves the age empty.
        idade_->setText(d ? rules::fnc_idade_anos(*d) : QString());
    });
}

TFormCadastroEncaminhamento::~TFormCadastroEncaminhamento() = default;

// ---------------------------------------------------------------------------------------------
// steps

void TFormCadastroEncaminhamento::carimba(bool novo)
{
    data::TableDataset *ds = c_->dataset();
    const QDateTime agora = seams::now();
    if (novo)
        ds->setValue(QStringLiteral("DATA_ATENDIMENTO"), fb::Value(agora.date()));
    ds->setValue(QStringLiteral("USUARIO"), fb::Value(app::usuarioLogado()));
    ds->setValue(QStringLiteral("DATA_ED"), fb::Value(agora.date()));
    const QTime t = agora.time();
    // The time is rebuilt from hours, minutes and seconds, so milliseconds are dropped:
    // 14:05:09.731 is stored as 14:05:09.
    ds->setValue(QStringLiteral("HORA_ED"), fb::Value(fb::Time::fromHms(t.hour(), t.minute(), t.second())));
}

void TFormCadastroEncaminhamento::formShow()
{
    widgets::guarded(this, [this] {
        atualizaIdade();
        // Filters are cleared here, and bntdataClick then narrows the list to the date range, so
        // each show ends on the date range whatever filter was left from before.
        filtroAoMostrar();
        buscaAluno_->setFocus(Qt::OtherFocusReason);
        mostraTotal();
        bntdataClick();
        atualizaNome();
        atualizaSerie();
    });
}

void TFormCadastroEncaminhamento::mostraTotal()
{
    data::TableDataset *ds = c_->dataset();
    // A closed dataset shows no count rather than zero.
    total_->setText(ds->isActive() ? QString::number(ds->recordCount()) : QString());
}

void TFormCadastroEncaminhamento::bntfiltroClick()
{
    // The clerk's "Filtro" always reads both tables again.
    widgets::guarded(this, [this] { semFiltros(true, true); });
}

void TFormCadastroEncaminhamento::filtroAoMostrar()
{
    // A table this window read a moment ago, as it opened, holds rows nobody has seen yet: reading
    // it again would only double the wait. A table read earlier, by another window, is read again,
    // as "Filtro" does.
    const bool lerEncaminhamentos = !lidosAoAbrir_, lerVagas = !vagasLidasAoAbrir_;
    // The flags are cleared so every later show reloads like "Filtro".
    lidosAoAbrir_ = vagasLidasAoAbrir_ = false;
    semFiltros(lerEncaminhamentos, lerVagas);
}

void TFormCadastroEncaminhamento::semFiltros(bool lerEncaminhamentos, bool lerVagas)
{
    const auto semFiltro = [](data::TableDataset *ds, bool ler) {
        // When reloading, switching the filter off is passed to reload as its step instead of
        // being done beforehand.
        if (ler)
            ds->reload([&] { ds->setFiltered(false); });
        else
            ds->setFiltered(false);
    };
    semFiltro(c_->dataset(), lerEncaminhamentos);
    semFiltro(dm_.cdsvagas, lerVagas);
    mostraTotal();
    // The vacancy grid gets the current referral's school, series and shift filter again after the
    // unfiltered state.
    montaVagasDoEncaminhamento();
    atualizaSerie();
}

void TFormCadastroEncaminhamento::bntdataClick()
{
    widgets::guarded(this, [this] {
        data::TableDataset *ds = c_->dataset();
        // A pending edit is finished before the filter is swapped.
        ds->checkBrowseMode();
        ds->setFiltered(false);
        // Both ends are inclusive: a referral dated on either picked day is shown.
        ds->setFilter(QStringLiteral("data_atendimento>=") + data::quoted(rules::escreverData(data1_->date())) +
                      QStringLiteral(" and ") + QStringLiteral("data_atendimento<=") +
                      data::quoted(rules::escreverData(data2_->date())));
        ds->setFiltered(true);
        // adotaFiltro lets the controller take the new filter as its own.
        c_->adotaFiltro();
        mostraTotal();
    });
}

QString TFormCadastroEncaminhamento::filtroFilaEspera() const
{
    return QStringLiteral("NOME_ESCOLAS = ") + data::quoted(escola_->currentText()) +
           QStringLiteral("and nomes_series =") + data::quoted(serie_->currentText()) +
           QStringLiteral("and nomes_turnos =") + data::quoted(turno_->currentText()) +
           QStringLiteral("and status =") + data::quoted(status_->currentText());
}

void TFormCadastroEncaminhamento::bntfilaesperaClick()
{
    widgets::guarded(this, [this] {
        data::TableDataset *ds = c_->dataset();
        const QString filtro = filtroFilaEspera();
        // The row the clerk asked about stays current in its queue.
        const fb::Value codigo = ds->isEmpty() ? fb::Value() : ds->value(QStringLiteral("CODIGO"));
        ds->setFiltered(false);
        ds->setFilter(filtro);
        ds->setFiltered(true);
        c_->adotaFiltro();
        // filaFiltro_ is what posicaoNaFila compares the live filter with, so a later filter from
        // any other source hides the position.
        filaFiltro_ = filtro;
        mostraTotal();
        // Ordering by code makes the row number the place in the queue.
        ds->setIndexFieldNames(QStringLiteral("codigo"));
        if (!codigo.isNull())
            ds->locate(QStringLiteral("CODIGO"), {codigo});
        atualizaPosicao();
    });
}

QString TFormCadastroEncaminhamento::posicaoNaFila() const
{
    data::TableDataset *ds = c_->dataset();
    // The position is only meaningful while the queue filter is exactly the one stored and the
    // rows are sorted by code; any other state gives an empty label.
    if (filaFiltro_.isEmpty() || !ds->isActive() || !ds->filtered() || ds->filter() != filaFiltro_ ||
        ds->indexFieldNames().compare(QLatin1String("codigo"), Qt::CaseInsensitive) != 0 || ds->isEmpty() ||
        ds->recNo() < 0)
        return QString();
    // recNo counts from zero: recNo 2 of 10 rows shows "Posição na fila: 3 de 10".
    return QString::fromUtf8("Posição na fila: %1 de %2").arg(ds->recNo() + 1).arg(ds->recordCount());
}

void TFormCadastroEncaminhamento::atualizaPosicao()
{
    // posicao_ can still be null when dataset signals arrive during construction.
    if (posicao_)
        posicao_->setText(posicaoNaFila());
}

void TFormCadastroEncaminhamento::bntpesquisarClick()
{
    // The rows, order and row picked there are the list's when it closes; the count stays as it was.
    TFormPesquisaEncaminhamento pesquisa(dm_, this);
    // Modal: the window waits here until the search closes.
    pesquisa.exec();
}

QStringList TFormCadastroEncaminhamento::documentos()
{
    return {QStringLiteral("Declaracao Sem vaga"), QStringLiteral("Lista de Espera"),
            QStringLiteral("Comprovante de Cadastro"), QStringLiteral("Encaminhamento Completo"),
            QStringLiteral("Ficha de Encaminhamento")};
}

void TFormCadastroEncaminhamento::pesquisasAvancadasClick()
{
    TFormPesquisaEncaminhamentoAvancada pesquisa(dm_, this);
    pesquisa.exec();
}

void TFormCadastroEncaminhamento::bntwhatsClick()
{
    data::TableDataset *ds = c_->dataset();
    TFormWhats whats(
        [ds]() -> QString {
            if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0)
                return QString();
            return ds->asString(QStringLiteral("CONTATO_1"));
        },
        this);
    whats.exec();
}

// ---------------------------------------------------------------------------------------------
// searches and labels

QString TFormCadastroEncaminhamento::textoTelefone() const
{
    // What was typed, with the brackets and dash before it, up to the first place not yet typed.
    const QString mostrado = buscaTelefone_->displayText();
    // For example, if the first blank place is at index 5, only the first five shown characters
    // are used.
    const widgets::EditMask mascara(widgets::masks::telephone);
    const int corte = mostrado.indexOf(mascara.blank());
    return corte < 0 ? mostrado : mostrado.left(corte);
}

void TFormCadastroEncaminhamento::pesquisa(const QString &filtro, bool vagas)
{
    // While limpaBuscas clears the four boxes, each clearing would start a search; the flag turns
    // them into no-ops and one unfiltering follows instead.
    if (limpandoBuscas_)
        return;
    // When the controller does not apply the filter, the labels and vacancies are left as they
    // are.
    if (!c_->filtra(filtro))
        return;
    widgets::guarded(this, [&] {
        atualizaNome();
        if (vagas)
            montaVagasDoEncaminhamento();
    });
}

void TFormCadastroEncaminhamento::limpaBuscas()
{
    limpandoBuscas_ = true;
    for (QLineEdit *e : {buscaAluno_, buscaMae_, buscaObs_, buscaTelefone_})
        e->clear();
    limpandoBuscas_ = false;
    bntfiltroClick();
}

void TFormCadastroEncaminhamento::atualizaNome()
{
    data::TableDataset *ds = c_->dataset();
    // Without an active dataset, with no rows, or no current row, the header name is empty.
    nome_->setText(ds->isActive() && !ds->isEmpty() && ds->recNo() >= 0 ? ds->asString(QStringLiteral("NOME_ALUNO"))
                                                                       : QString());
}

void TFormCadastroEncaminhamento::atualizaIdade()
{
    // A row without a birth date has no age to show.
    const auto d = nascimento(c_->dataset());
    idade_->setText(d ? rules::fnc_retorna_idade(*d) : QString());
}

void TFormCadastroEncaminhamento::atualizaSerie()
{
    const auto d = nascimento(c_->dataset());
    serieIdade_->setText(d ? rules::ValidarIdadeCompleta(*d) : QString());
}

void TFormCadastroEncaminhamento::atualizaRotulos()
{
    atualizaIdade();
    montaVagasDoEncaminhamento();
    atualizaSerie();
    atualizaNome();
}

void TFormCadastroEncaminhamento::limpaIdadeESerie()
{
    idade_->clear();
    serieIdade_->clear();
}

void TFormCadastroEncaminhamento::saiDataNasc()
{
    const QString texto = rules::textoDoCampo(dataNasc_);
    // The message is shown and focus returned, but the check goes on with the empty text, which
    // the validation below reads as empty.
    if (texto.isEmpty()) {
        seams::showMessage(QStringLiteral("O campo de data é obrigatório!"), this);
        dataNasc_->setFocus(Qt::OtherFocusReason);
    }
    const rules::DataValidada v = rules::fnc_ValidaData(texto);
    if (v.ehVazia()) {
        dataNasc_->clear();
        limpaIdadeESerie();
        return;
    }
    // The corrected text is written back, and textEdited is emitted by hand because setText does
    // not emit it, so listeners of user edits see the change.
    if (v.ehData() && v.texto() != dataNasc_->displayText()) {
        dataNasc_->setText(v.texto());
        emit dataNasc_->textEdited(v.texto());
    }
    // A text that cannot be read as a date leaves both labels empty.
    const auto d = rules::lerData(v.texto());
    if (!d) {
        limpaIdadeESerie();
        return;
    }
    idade_->setText(rules::fnc_retorna_idade(*d));
    serieIdade_->setText(rules::ValidarIdadeCompleta(*d));
}

bool TFormCadastroEncaminhamento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dataNasc_ && event->type() == QEvent::FocusOut) {
        const rules::DataValidada v = rules::fnc_ValidaData(rules::textoDoCampo(dataNasc_));
        // Returning true consumes the focus-out, so the field never receives it.
        if (v.deveParar()) {
            // A text that is no date: the check ends here without a word, the text stays as
            // typed and the labels have no date to show.
            limpaIdadeESerie();
            return true;
        }
        saiDataNasc();
        return false;
    }
    if (watched == cpf_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cpf_->clear();
        emit cpf_->textEdited(cpf_->text());
        return true;
    }
    return RecordWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// vacancies

void TFormCadastroEncaminhamento::aplicaFiltroVagas(const QString &texto)
{
    data::TableDataset *vagas = dm_.cdsvagas;
    // Filtering a closed vacancy dataset is skipped.
    if (!vagas->isActive())
        return;
    vagas->setFiltered(false);
    vagas->setFilter(texto);
    vagas->setFiltered(true);
}

void TFormCadastroEncaminhamento::montaVagasDoEncaminhamento()
{
    // escola_ is null until the lists are built, while signals can already call this.
    if (!escola_)
        return;
    aplicaFiltroVagas(rules::filtroEscolaSerieTurno(escola_->currentText(), serie_->currentText(), turno_->currentText()));
}

namespace {

// A vacancy correction the server refused: "Registro não foi salvo" with the server's reasons.
// True when nothing was refused.
bool avisaRecusa(QWidget *tela, const data::ApplyResult &r)
{
    if (r.ok())
        return true;
    QString texto = records::Texts::msgNaoSalvo();
    // Each server reason goes on its own line after the standard "not saved" text.
    for (const QString &motivo : r.reasons)
        texto += QLatin1Char('\n') + motivo;
    seams::messageBox(tela, texto, seams::programTitle(), seams::Icon::Warning);
    return false;
}

} // namespace

void TFormCadastroEncaminhamento::gravaVaga()
{
    widgets::guarded(this, [this] {
        data::TableDataset *vagas = dm_.cdsvagas;
        if (!vagas->isActive() || vagas->isEmpty())
            return;
        // Putting the dataset in edit and posting commits a cell still being typed before the
        // changes are sent.
        if (!vagas->isEditing())
            vagas->edit();
        vagas->post();
        const data::ApplyResult r = vagas->applyUpdates(0);
        // Refused: said so, and kept pending until the clerk gives it up on closing.
        avisaRecusa(this, r);
    });
}

void TFormCadastroEncaminhamento::vagasPendentes()
{
    data::TableDataset *vagas = dm_.cdsvagas;
    const auto resposta = seams::messageBox(this, records::Texts::msgSalvarAlteracoes(), seams::programTitle(),
                                            seams::Icon::Question,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Cancel);
    // Cancel throws data::Abort so the step that triggered the guard stops; No drops the changes;
    // Yes sends them and aborts when the server refuses.
    if (resposta == QMessageBox::Cancel)
        throw data::Abort();
    if (resposta == QMessageBox::No) {
        vagas->cancelUpdates();
        return;
    }
    vagas->checkBrowseMode();
    if (!avisaRecusa(this, vagas->applyUpdates(0)))
        throw data::Abort();
}

bool TFormCadastroEncaminhamento::vagasPodemFechar()
{
    data::TableDataset *vagas = dm_.cdsvagas;
    if (!vagas->isActive())
        return true;
    return widgets::guarded(this, [this, vagas] {
        // A cell being typed and never left is sent as if it had been left.
        vagas->checkBrowseMode();
        if (vagas->changeCount() == 0)
            return;
        // A successful send also lets it close; only a refusal asks the clerk.
        if (vagas->applyUpdates(0).ok())
            return;
        const auto resposta = seams::messageBox(this, records::Texts::msgPendentes(vagas->changeCount()),
                                                seams::programTitle(), seams::Icon::Question,
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Answering anything but Yes keeps the changes and throws Abort; closeEvent treats a false
        // result here as "stay open".
        if (resposta != QMessageBox::Yes)
            throw data::Abort();
        vagas->cancelUpdates();
    });
}

void TFormCadastroEncaminhamento::closeEvent(QCloseEvent *event)
{
    data::TableDataset *ds = c_->dataset();
    // The referral being edited is the first reason to stay; the controller says so.
    if (!ds->isEditing() && !vagasPodemFechar()) {
        event->ignore();
        return;
    }
    RecordWindow::closeEvent(event);
    // RecordWindow may have refused the close; then nothing is torn down.
    if (!event->isAccepted())
        return;
    pisca_->stop();
    widgets::guarded(this, [this] {
        dm_.cdsaluno->close();
        dm_.cdsvagas->close();
        dm_.cdspresidente->close();
        // The search box is cleared with its signals blocked, so clearing it starts no search on
        // the datasets just closed.
        const QSignalBlocker bloqueio(buscaAluno_);
        buscaAluno_->clear();
    });
}
