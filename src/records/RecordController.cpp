#include "records/RecordController.h"

#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "data/TableDataset.h"
#include "seams/Messages.h"
#include "widgets/Botao.h"
#include "widgets/DataLink.h"
#include "widgets/ReadOnly.h"
#include "widgets/Guarded.h"
#include "widgets/WindowBehaviours.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <stdexcept>

namespace records {

TDM &modulo()
{
    if (!DM)
        throw std::logic_error("o módulo de dados ainda não foi criado");
    return *DM;
}

RecordController::RecordController(TDM &dm, const Declaration &declaration, QWidget *window)
    : QObject(window), dm_(dm), decl_(declaration), variants_(Variants::parse(declaration.variants)),
      ds_(declaration.dataset), window_(window)
{
    if (!ds_)
        throw std::invalid_argument("tela de cadastro sem dataset");
    if (!window_)
        throw std::invalid_argument("controle de cadastro sem janela");
    QString linkName = decl_.dataLink;
    if (linkName.isEmpty())
        linkName = QStringLiteral("ds") +
                   ds_->name().mid(ds_->name().startsWith(QLatin1String("cds_"), Qt::CaseInsensitive) ? 4 : 3);
    link_ = new widgets::DataLink(ds_, linkName, this);
    // Leaving a row being edited (a grid click, a search, a sort) posts it: the required control
    // is checked first, as "Salvar" checks it.
    ds_->addBeforePost(this, [this](bool implicit) { checkBeforeLeavingRow(implicit); });
    ds_->addUnsentGuard(this, [this] { resolvePendentes(); });
    connect(ds_, &data::TableDataset::rowsChanged, this, &RecordController::avisaFiltroDeFora);

    for (Button b : {Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar,
                     Button::Sair}) {
        if (!(decl_.steps & b))
            continue;
        const ButtonText t = buttonText(b);
        auto *a = new QAction(t.caption, this);
        a->setObjectName(t.objectName + QStringLiteral("Action"));
        a->setToolTip(t.hint);
        connect(a, &QAction::triggered, this, [this, b] { run(b); });
        actions_.insert(int(b), a);
    }
}

RecordController::~RecordController() = default;

void RecordController::start()
{
    if (started_)
        return;
    started_ = true;
    // O: the dataset is opened with the window, so the controls resolve their fields at once.
    if (variants_.openOnCreate)
        ativabanco();
    if (variants_.enterMovesOn)
        widgets::EnterMovesFocus::install(window_);
    if (variants_.noCloseCommand)
        closeCommand_ = widgets::IgnoreCloseCommand::install(window_);
    applyState(false);
}

QAction *RecordController::action(Button b) const
{
    return actions_.value(int(b));
}

widgets::DataControl *RecordController::dataControl(const QString &objectName) const
{
    return link_->control(objectName);
}

void RecordController::setCaption(QWidget *control, const QString &caption)
{
    if (auto *bound = dynamic_cast<widgets::DataControl *>(control); bound && !caption.trimmed().isEmpty())
        ds_->setCaption(bound->fieldName(), caption.trimmed());
}

void RecordController::addEditable(QObject *o)
{
    editable_ << o;
    setEditableOf(o, editingState_);
}

void RecordController::addBrowseOnly(QObject *o)
{
    browseOnly_ << o;
    setEnabledOf(o, !editingState_);
}

void RecordController::setSearchBox(QLineEdit *box)
{
    searchBox_ = box;
}

void RecordController::replaceStep(Button b, std::function<void()> step)
{
    replaced_.insert(int(b), std::move(step));
}

void RecordController::setApagarPermitido(bool permitido)
{
    apagarPermitido_ = permitido;
    apagarPorAcesso_ = true;
    if (QAction *a = action(Button::Excluir))
        a->setEnabled(permitido);
}

void RecordController::setEditableOf(QObject *o, bool on)
{
    // Bound controls are read-only by their link outside editing; the others are made so here.
    // Either way the value stays readable.
    if (dynamic_cast<widgets::DataControl *>(o))
        static_cast<QWidget *>(o)->setEnabled(true);
    else if (auto *w = qobject_cast<QWidget *>(o))
        widgets::setReadOnlyView(w, !on);
    else
        setEnabledOf(o, on);
}

void RecordController::setEnabledOf(QObject *o, bool on)
{
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setEnabled(on);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setEnabled(on);
}

void RecordController::run(Button b)
{
    if (replaced_.contains(int(b))) {
        if (const auto &step = replaced_.value(int(b)))
            step();
        return;
    }
    switch (b) {
    case Button::Novo:
        novo();
        break;
    case Button::Gravar:
        salvar();
        break;
    case Button::Excluir:
        apagar();
        break;
    case Button::Cancelar:
        cancela();
        break;
    case Button::Editar:
        alterar();
        break;
    case Button::Sair:
        sair();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// states

void RecordController::applyState(bool editing)
{
    editingState_ = editing;
    auto set = [this](Button b, bool on) {
        if (QAction *a = action(b))
            a->setEnabled(on);
    };
    set(Button::Novo, !editing);
    set(Button::Editar, !editing);
    set(Button::Excluir, apagarPorAcesso_ ? apagarPermitido_ : !editing);
    set(Button::Sair, !editing);
    set(Button::Cancelar, editing);
    set(Button::Gravar, editing);
    for (const QPointer<QObject> &o : std::as_const(editable_))
        if (o)
            setEditableOf(o, editing);
    for (const QPointer<QObject> &o : std::as_const(browseOnly_))
        if (o)
            setEnabledOf(o, !editing);
    emit estadoAplicado(editing);
}

void RecordController::ativabtn()
{
    applyState(false);
}

void RecordController::desativabtn()
{
    applyState(true);
}

void RecordController::ativabanco()
{
    ds_->open();
    link_->verify();
}

void RecordController::desativabanco()
{
    ds_->close();
}

int RecordController::nivelUsuario() const
{
    data::TableDataset *login = dm_.CDSlogin;
    if (!login || !login->isActive() || login->isEmpty())
        return 0;
    return login->isNull(QStringLiteral("NIVEL")) ? 0 : int(login->asInteger(QStringLiteral("NIVEL")));
}

bool RecordController::hasCurrentRow() const
{
    return ds_->isActive() && !ds_->isEmpty() && ds_->recNo() >= 0;
}

bool RecordController::requiredBlank(QWidget **control) const
{
    if (decl_.requiredControl.isEmpty())
        return false;
    widgets::DataControl *req = dataControl(decl_.requiredControl);
    if (!req)
        throw std::logic_error("campo obrigatório sem controle: " + decl_.requiredControl.toStdString());
    if (control)
        *control = req->widget();
    return req->isBlank();
}

void RecordController::focusRequired()
{
    focusControl(decl_.requiredControl);
}

void RecordController::focusControl(const QString &objectName)
{
    QWidget *w = objectName.isEmpty() ? nullptr : window_->findChild<QWidget *>(objectName);
    if (!w)
        for (const QPointer<QObject> &o : std::as_const(editable_))
            if (auto *candidate = qobject_cast<QWidget *>(o.data()); candidate && !w)
                w = candidate;
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

void RecordController::checkBeforeLeavingRow(bool implicit)
{
    if (!implicit || !editingState_)
        return;
    if (ds_->state() != data::TableDataset::State::Insert && !ds_->isModified())
        return;
    if (avisaObrigatorio())
        throw data::Abort();
}

bool RecordController::avisaObrigatorio()
{
    QWidget *req = nullptr;
    if (!requiredBlank(&req))
        return false;
    seams::showMessage(msgObrigatorio(), window_);
    req->setFocus(Qt::OtherFocusReason);
    return true;
}

QString RecordController::msgObrigatorio() const
{
    // A name (of a person, a pupil, a school) keeps the long-known message; any other required
    // field is named by its caption.
    const widgets::DataControl *req = dataControl(decl_.requiredControl);
    const QString campo = req ? req->fieldName().toUpper() : QString();
    if (!req || campo.contains(QLatin1String("NOME")) || campo == QLatin1String("ALUNO") ||
        decl_.requiredControl.contains(QLatin1String("nome"), Qt::CaseInsensitive))
        return Texts::msgCampoObrigatorio();
    return QStringLiteral("O campo %1 é obrigatório").arg(ds_->caption(campo));
}

bool RecordController::reportRefused(const data::ApplyResult &result, const QString &what)
{
    if (result.ok())
        return false;
    QString text = what;
    for (const QString &r : result.reasons)
        text += QLatin1Char('\n') + r;
    seams::messageBox(window_, text, seams::programTitle(), seams::Icon::Warning);
    return true;
}

// ---------------------------------------------------------------------------------------------
// steps

void RecordController::mostrar()
{
    if (!started_)
        throw std::logic_error("tela de cadastro mostrada antes de start()");
    widgets::guarded(window_, [this] {
        if (!variants_.openOnCreate) {
            ativabanco();
            ds_->refresh();
        }
        // Rows another window filtered are not shown as if they were all: a screen that can say so
        // says so, any other shows every row, as its empty boxes promise.
        if (!temIndicadorFiltro_ && filtroDeFora())
            ds_->setFiltered(false);
        ativabtn();
        avisaFiltroDeFora();
        emit mostrada();
    });
}

void RecordController::novo()
{
    widgets::guarded(window_, [this] {
        // The key comes first: when the generator fails, no row is inserted.
        qint64 key = 0;
        if (!decl_.keyGenerator.isEmpty())
            key = dm_.drawKey(decl_.keyGenerator);
        ds_->last();
        ds_->insert();
        if (!decl_.keyGenerator.isEmpty() && !decl_.keyField.isEmpty())
            ds_->setValue(decl_.keyField, fb::Value(key));
        emit registroNovo();
        desativabtn();
        focusRequired();
    });
}

void RecordController::alterar()
{
    // With no current row there is nothing to change: editing an empty list would start a row
    // with no key that could never be saved.
    if (!hasCurrentRow())
        return;
    widgets::guarded(window_, [this] {
        ds_->edit();
        emit edicaoIniciada();
        desativabtn();
        focusControl(decl_.editFocus.isEmpty() ? decl_.requiredControl : decl_.editFocus);
    });
}

void RecordController::cancela()
{
    widgets::guarded(window_, [this] {
        ds_->cancel();
        // A change the server refused (or that a grid click posted) stays pending until here:
        // "Cancela" gives it up and shows the rows as the server holds them.
        if (ds_->changeCount() > 0) {
            ds_->cancelUpdates();
            ds_->refresh();
        }
        ativabtn();
        emit cancelado();
    });
}

void RecordController::salvar()
{
    if (avisaObrigatorio()) {
        return;
    }
    if (validaGravacao && !validaGravacao())
        return;
    widgets::guarded(window_, [this] { grava(); });
}

bool RecordController::grava()
{
    if (!ds_->isEditing() && hasCurrentRow())
        ds_->edit();
    link_->updateRecord();
    ds_->post();
    const data::ApplyResult result = ds_->applyUpdates(0);
    if (reportRefused(result, Texts::msgNaoSalvo())) {
        // The change stays pending; with no "Cancela" to give it up, it is given up here,
        // or the window could never be left.
        if (!action(Button::Cancelar)) {
            ds_->cancelUpdates();
            ds_->refresh();
            ativabtn();
        }
        return false;
    }
    // Success is said only when nothing of this screen's dataset is left unsent.
    if (ds_->hasUnsent()) {
        seams::messageBox(window_,
                          Texts::msgNaoSalvo() + QStringLiteral("\nHá alterações que não chegaram ao servidor."),
                          seams::programTitle(), seams::Icon::Warning);
        return false;
    }
    seams::showMessage(Texts::msgSalvo(), window_);
    ativabtn();
    emit gravado();
    return true;
}

void RecordController::resolvePendentes()
{
    // What the controls hold goes into the row first: only then is it known whether anything
    // would be lost.
    if (ds_->isEditing())
        link_->updateRecord();
    if (!ds_->hasUnsent())
        return;
    const auto resposta = seams::messageBox(window_, Texts::msgSalvarAlteracoes(), seams::programTitle(),
                                            seams::Icon::Question,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Cancel);
    if (resposta == QMessageBox::Yes) {
        // The row being typed passes the same checks as "Salvar"; one posted already passed them.
        if (ds_->isEditing()) {
            if (avisaObrigatorio())
                throw data::Abort();
            if (validaGravacao && !validaGravacao())
                throw data::Abort();
        }
        if (!grava())
            throw data::Abort();
        return;
    }
    if (resposta == QMessageBox::No) {
        ds_->cancel();
        ds_->cancelUpdates();
        ativabtn();
        emit cancelado();
        return;
    }
    throw data::Abort();
}

void RecordController::apagar()
{
    // An empty list has no row to delete: no question, no message.
    if (!hasCurrentRow())
        return;
    if (variants_.restrictedDelete && nivelUsuario() <= 2) {
        seams::messageBox(window_, Texts::msgSemPermissao(), Texts::captionSemPermissao(), seams::Icon::Error);
        return;
    }
    const auto answer = seams::messageBox(window_, Texts::msgExcluir(), Texts::captionExcluir(),
                                          seams::Icon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Where "Apagar" is offered while a row is being typed, it acts on that row: "Não" leaves it
    // being typed (nothing is sent without "Salvar"), "Sim" gives up a new row or deletes the one
    // being changed.
    if (editingState_ && answer != QMessageBox::Yes)
        return;
    widgets::guarded(window_, [this, answer] {
        bool apagaAtual = answer == QMessageBox::Yes;
        if (editingState_) {
            // A new row is only given up: it never reached the server.
            if (ds_->state() == data::TableDataset::State::Insert)
                apagaAtual = false;
            ds_->cancel();
            ativabtn();
        }
        const bool haviaPendentes = ds_->changeCount() > 0;
        if (apagaAtual)
            ds_->remove();
        // Applied whatever the answer: anything left pending goes too.
        const bool recusado = reportRefused(ds_->applyUpdates(0), Texts::msgNaoExcluido());
        if (variants_.noRereadAfterDelete)
            return;
        // A refused delete alone is given up, after its message, to show the row as the server
        // holds it; a refused change the clerk made before stays pending (the close guard offers
        // to give it up), since reading the table again would drop it unasked.
        if (recusado && !haviaPendentes)
            ds_->cancelUpdates();
        if (!ds_->hasUnsent())
            ds_->reload();
        emit excluido();
    });
}

void RecordController::sair()
{
    if (closeCommand_)
        closeCommand_->permitClose();
    window_->close();
}

bool RecordController::pesquisa(const QString &texto)
{
    if (decl_.search.isEmpty())
        return widgets::guarded(window_, [this] { emit pesquisaAplicada(); });
    return filtra(decl_.search + data::quoted(texto + QLatin1Char('%')));
}

bool RecordController::filtra(const QString &filtro)
{
    return widgets::guarded(window_, [this, &filtro] {
        // A new filter could hide what is being typed: it is settled first.
        if (!ds_->filtered() || ds_->filter() != filtro)
            ds_->settleUnsent();
        // A row being edited is left first; when its required field is empty it stays, and so
        // does the filter.
        ds_->checkBrowseMode();
        // Known as this screen's own before the rows are rebuilt, so no strip flashes.
        const QString antes = filtroProprio_;
        filtroProprio_ = filtro;
        try {
            data::replaceFilter(*ds_, filtro);
        } catch (...) {
            filtroProprio_ = antes;
            throw;
        }
        filtroProprio_ = ds_->filter();
        avisaFiltroDeFora();
        emit pesquisaAplicada();
    });
}

void RecordController::adotaFiltro()
{
    filtroProprio_ = ds_->filter();
    avisaFiltroDeFora();
}

bool RecordController::filtroDeFora() const
{
    return ds_->isActive() && ds_->filtered() && !ds_->filter().trimmed().isEmpty() &&
           ds_->filter() != filtroProprio_;
}

void RecordController::avisaFiltroDeFora()
{
    const bool agora = filtroDeFora();
    if (agora != filtroDeForaVisto_) {
        filtroDeForaVisto_ = agora;
        emit filtroDeForaMudou(agora);
    }
}

QWidget *RecordController::indicadorFiltro(QWidget *parent, std::function<void()> limpar)
{
    temIndicadorFiltro_ = true;
    auto *faixa = new QWidget(parent);
    faixa->setObjectName(QStringLiteral("pnlfiltroativo"));
    auto *l = new QHBoxLayout(faixa);
    l->setContentsMargins(0, 0, 0, 0);
    auto *rotulo = new QLabel(QStringLiteral("Filtro ativo"), faixa);
    rotulo->setObjectName(QStringLiteral("lbfiltroativo"));
    QFont f = rotulo->font();
    f.setBold(true);
    rotulo->setFont(f);
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    rotulo->setPalette(p);
    QPushButton *limpa = widgets::botao(QStringLiteral("bntlimparfiltroativo"), QStringLiteral("Limpar filtro"), faixa);
    l->addWidget(rotulo);
    l->addWidget(limpa);
    // The strip keeps its place when hidden: nothing around it moves.
    QSizePolicy sp = faixa->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    faixa->setSizePolicy(sp);
    auto mostra = [this, faixa, rotulo](bool ativo) {
        rotulo->setToolTip(ativo ? ds_->filter() : QString());
        faixa->setVisible(ativo);
    };
    connect(this, &RecordController::filtroDeForaMudou, faixa, mostra);
    connect(limpa, &QPushButton::clicked, this, [this, limpar] {
        widgets::guarded(window_, [&] { limpar(); });
        avisaFiltroDeFora();
    });
    mostra(filtroDeFora());
    return faixa;
}

// ---------------------------------------------------------------------------------------------
// closing

bool RecordController::podeFechar()
{
    if (variants_.noCloseGuard)
        return true;
    if (ds_->isEditing() || (editingState_ && ds_->isActive() && ds_->changeCount() > 0)) {
        seams::showMessage(Texts::msgSalveOuCancele(), window_);
        return false;
    }
    // In the browse state a change the server refused can still be pending (a refused delete
    // under N, a refresh that failed): "Salvar" and "Cancela" are disabled, so the guard offers
    // the way out itself.
    if (ds_->isActive() && ds_->changeCount() > 0) {
        const auto answer =
            seams::messageBox(window_, Texts::msgPendentes(ds_->changeCount()), seams::programTitle(),
                              seams::Icon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        return widgets::guarded(window_, [this] {
            ds_->cancelUpdates();
            ds_->refresh();
            ativabtn();
        });
    }
    return true;
}

void RecordController::fechado()
{
    emit fechando();
    if (!variants_.releaseOnClose)
        return;
    desativabanco();
    // R+: the search step runs on the emptied box and leaves its filter on the closed dataset.
    if (variants_.emptySearchOnClose) {
        if (searchBox_)
            searchBox_->clear();
        else
            pesquisa(QString());
    }
}

} // namespace records
