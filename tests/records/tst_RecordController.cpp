// The record controller apart from the standard dialog: a screen laid out by hand from the view
// parts, with a master and a detail each on its own controller, views of the same step in a bar
// and a menu, and a step the screen replaces.
#include "RegistersFixture.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "records/RecordWindow.h"
#include "widgets/Guarded.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

using records::Button;
using records::Field;
using records::RecordController;

namespace {

// An attendance sheet as a large screen would build it: the header on one page, its lines on
// another, one controller each.
class TelaFolha : public records::RecordWindow {
public:
    // The header controller draws keys from SP_GEN_RH_FREQ_CABECA_ID; the line controller gets no
    // key settings and only Gravar, Cancelar and Editar, so its standard bar lacks Novo and
    // Excluir. Each requiredControl names a field made below.
    explicit TelaFolha(TDM &dm)
        : cabeca(new RecordController(dm,
                                      {.dataset = dm.cds_rh_freq_cabeca,
                                       .keyField = QStringLiteral("ID"),
                                       .keyGenerator = QStringLiteral("SP_GEN_RH_FREQ_CABECA_ID"),
                                       .requiredControl = QStringLiteral("dbmes")},
                                      this)),
          linhas(new RecordController(dm,
                                      {.dataset = dm.cds_rh_freq_corpo,
                                       .requiredControl = QStringLiteral("dbsituacao"),
                                       .steps = Button::Gravar | Button::Cancelar | Button::Editar},
                                      this))
    {
        auto *raiz = new QVBoxLayout(this);
        auto *paginas = new QTabWidget(this);
        raiz->addWidget(paginas);

        auto *pagina1 = new QWidget;
        auto *l1 = new QVBoxLayout(pagina1);
        // addSteps lays the buttons out in the order given, which viewsFollowTheirStep checks by x
        // position.
        barraCabeca = new records::ButtonBar(*cabeca, pagina1);
        barraCabeca->addSteps({Button::Sair, Button::Editar, Button::Novo, Button::Gravar, Button::Cancelar});
        l1->addWidget(barraCabeca);
        l1->addWidget(records::makeField(*cabeca, QStringLiteral("dbmes"), QStringLiteral("MES"), Field::UpperCase,
                                         pagina1));
        paginas->addTab(pagina1, QStringLiteral("CADASTRO"));

        auto *pagina2 = new QWidget;
        auto *l2 = new QVBoxLayout(pagina2);
        barraLinhas = new records::ButtonBar(*linhas, pagina2);
        // The standard steps, narrowed to those this controller allows.
        barraLinhas->addStandardSteps();
        l2->addWidget(barraLinhas);
        l2->addWidget(records::makeField(*linhas, QStringLiteral("dbsituacao"), QStringLiteral("SITUACAO"),
                                         Field::UpperCase, pagina2));
        paginas->addTab(pagina2, QStringLiteral("FREQUENCIA"));

        // A context menu's entry is another view of the header's "Alterar".
        menu = new QMenu(this);
        // A second view of the header's Editar action, named Editar1: it is enabled and disabled
        // with the step, and triggering it runs the step.
        menu->addAction(records::actionView(cabeca->action(Button::Editar), QStringLiteral("Editar"),
                                            QStringLiteral("Editar1"), menu));
        // With both controllers registered, the window refuses to close while either is editing.
        addController(cabeca);
        addController(linhas);
        // Starting opens each dataset; the test finds both active right after the screen is built.
        cabeca->start();
        linhas->start();
    }
    // Initialised in declaration order, cabeca before linhas; both are children of the window.
    RecordController *cabeca, *linhas;
    records::ButtonBar *barraCabeca = nullptr, *barraLinhas = nullptr;
    QMenu *menu = nullptr;
};

} // namespace

class TstRecordController : public QObject {
    Q_OBJECT
private slots:
    void masterAndDetailEachGuardTheClose_data();
    void masterAndDetailEachGuardTheClose();
    void viewsFollowTheirStep();
    void replacedSteps();
    void unsentWorkIsAskedForFirst_data();
    void unsentWorkIsAskedForFirst();
};

void TstRecordController::masterAndDetailEachGuardTheClose_data()
{
    QTest::addColumn<bool>("detalhe"); // which one is being edited
    QTest::newRow("header being edited") << false;
    QTest::newRow("line being edited") << true;
}

void TstRecordController::masterAndDetailEachGuardTheClose()
{
    QFETCH(bool, detalhe);
    RegistersFixture f;
    // One header and one line, so Editar has a row on each controller.
    f.exec(QStringLiteral("insert into RH_FREQ_CABECA (ID, MES, ANO) values (1, 'JANEIRO', '2026')"));
    f.exec(QStringLiteral("insert into RH_FREQ_CORPO (ID, SITUACAO) values (1, 'ATIVO')"));
    TelaFolha tela(*f.dm);
    tela.show();
    QVERIFY(f.dm->cds_rh_freq_cabeca->isActive());
    QVERIFY(f.dm->cds_rh_freq_corpo->isActive());
    QCOMPARE(f.dm->cds_rh_freq_corpo->recordCount(), 1);
    // Only the detail's bar has no "Novo" and no "Apagar".
    QVERIFY(!tela.barraLinhas->button(Button::Novo));
    QVERIFY(!tela.barraLinhas->button(Button::Excluir));

    // Only the chosen controller enters editing; the other stays browsing, and either one alone
    // blocks the close.
    RecordController *editado = detalhe ? tela.linhas : tela.cabeca;
    RecordController *outro = detalhe ? tela.cabeca : tela.linhas;
    records::ButtonBar *barra = detalhe ? tela.barraLinhas : tela.barraCabeca;
    barra->button(Button::Editar)->click();
    QVERIFY(editado->isEditingState());
    QVERIFY(!outro->isEditingState());
    QVERIFY(editado->dataset()->isEditing());
    // close() returns false, the window stays up and exactly one message asks to save or cancel.
    QVERIFY(!tela.close());
    QVERIFY(tela.isVisible());
    QCOMPARE(f.messages.texts(), QStringList{records::Texts::msgSalveOuCancele()});
    // Once cancelled, nothing is being edited and the next close goes through.
    barra->button(Button::Cancelar)->click();
    QVERIFY(!editado->isEditingState());
    QVERIFY(tela.close());
}

void TstRecordController::viewsFollowTheirStep()
{
    RegistersFixture f;
    f.exec(QStringLiteral("insert into RH_FREQ_CABECA (ID, MES, ANO) values (1, 'JANEIRO', '2026')"));
    TelaFolha tela(*f.dm);
    tela.show();
    QPushButton *alterar = tela.barraCabeca->button(Button::Editar);
    QPushButton *salvar = tela.barraCabeca->button(Button::Gravar);
    QAction *menuEditar = tela.menu->actions().value(0);
    QVERIFY(menuEditar);
    QCOMPARE(menuEditar->objectName(), QStringLiteral("Editar1"));
    // The bar keeps the order it was given.
    QVERIFY(tela.barraCabeca->button(Button::Sair)->x() < alterar->x());
    QVERIFY(alterar->x() < tela.barraCabeca->button(Button::Novo)->x());
    // The Editar step is captioned "Alterar", with its hint held in the "hint" property.
    QCOMPARE(alterar->text(), QStringLiteral("Alterar"));
    QCOMPARE(alterar->property("hint").toString(), QStringLiteral("Altera Registro"));

    // Browsing: Alterar and its menu view enabled, Salvar disabled, the field read-only; editing
    // swaps all three.
    QVERIFY(alterar->isEnabled() && menuEditar->isEnabled() && !salvar->isEnabled());
    QVERIFY(!editavel(tela.findChild<QWidget *>(QStringLiteral("dbmes"))));
    menuEditar->trigger();
    QCOMPARE(f.dm->cds_rh_freq_cabeca->state(), data::TableDataset::State::Edit);
    QVERIFY(!alterar->isEnabled() && !menuEditar->isEnabled() && salvar->isEnabled());
    QVERIFY(editavel(tela.findChild<QWidget *>(QStringLiteral("dbmes"))));
    // A disabled view does nothing.
    menuEditar->trigger();
    QCOMPARE(f.dm->cds_rh_freq_cabeca->state(), data::TableDataset::State::Edit);
    type(&tela, "dbmes", QStringLiteral("fevereiro"));
    salvar->click();
    // The field is UpperCase, so the typed "fevereiro" is stored as FEVEREIRO.
    QCOMPARE(f.texts(QStringLiteral("select MES from RH_FREQ_CABECA")), QStringList{"FEVEREIRO"});
    QVERIFY(alterar->isEnabled() && menuEditar->isEnabled() && !salvar->isEnabled());
}

void TstRecordController::replacedSteps()
{
    RegistersFixture f;
    TelaFolha tela(*f.dm);
    int novos = 0;
    // A replacement runs instead of the step: the counter rises once, no row is begun, the dataset
    // stays in Browse and the generator stays at 0.
    tela.cabeca->replaceStep(Button::Novo, [&] { ++novos; });
    // An empty replacement makes the step do nothing: Alterar leaves the controller browsing, and
    // the window closes.
    tela.cabeca->replaceStep(Button::Editar, {});
    tela.show();
    tela.barraCabeca->button(Button::Novo)->click();
    QCOMPARE(novos, 1);
    QCOMPARE(f.dm->cds_rh_freq_cabeca->state(), data::TableDataset::State::Browse);
    QVERIFY(!tela.cabeca->isEditingState());
    QCOMPARE(f.sequence(QStringLiteral("GEN_RH_FREQ_CABECA_ID")), 0); // no key drawn
    tela.barraCabeca->button(Button::Editar)->click();
    QVERIFY(!tela.cabeca->isEditingState());
    QVERIFY(tela.close());
}

// A step that would take what is being typed out of sight asks first: "Cancelar" stops the step
// with everything kept, "Não" gives the row up and the step goes on, "Sim" stores it (and says
// so) and the step goes on. The header's row is typed for a new filter or a reading of the table;
// a sheet's line is typed when another sheet is picked.
void TstRecordController::unsentWorkIsAskedForFirst_data()
{
    QTest::addColumn<QString>("passo");
    QTest::addColumn<QMessageBox::StandardButton>("resposta");
    // Three steps times three answers make nine data rows.
    for (const char *passo : {"filtro", "recarga", "outra folha"}) {
        QTest::addRow("%s, Cancelar", passo) << passo << QMessageBox::Cancel;
        QTest::addRow("%s, Não", passo) << passo << QMessageBox::No;
        QTest::addRow("%s, Sim", passo) << passo << QMessageBox::Yes;
    }
}

void TstRecordController::unsentWorkIsAskedForFirst()
{
    QFETCH(QString, passo);
    QFETCH(QMessageBox::StandardButton, resposta);
    RegistersFixture f;
    // Keys above the generator's: "Novo" draws 1.
    f.exec(QStringLiteral("insert into RH_FREQ_CABECA (ID, MES, ANO) values (101, 'JANEIRO', '2026')"));
    // Two sheets, so next() has a second one to move to.
    f.exec(QStringLiteral("insert into RH_FREQ_CABECA (ID, MES, ANO) values (102, 'FEVEREIRO', '2026')"));
    f.exec(QStringLiteral("insert into RH_FREQ_CORPO (ID, SITUACAO) values (101, 'ATIVO')"));
    TelaFolha tela(*f.dm);
    tela.show();
    data::TableDataset *folhas = f.dm->cds_rh_freq_cabeca;
    const bool linha = passo == QLatin1String("outra folha");
    // For "outra folha" a line is edited and the master then moved; otherwise a new header row is
    // begun and the header refiltered or reloaded.
    RecordController *c = linha ? tela.linhas : tela.cabeca;
    if (linha) {
        (linha ? tela.barraLinhas : tela.barraCabeca)->button(Button::Editar)->click();
        type(&tela, "dbsituacao", QStringLiteral("licenca"));
    } else {
        tela.barraCabeca->button(Button::Novo)->click();
        type(&tela, "dbmes", QStringLiteral("marco"));
    }
    const QString digitado = linha ? QStringLiteral("LICENCA") : QStringLiteral("MARCO");
    const QString campo = linha ? QStringLiteral("SITUACAO") : QStringLiteral("MES");
    const QString consulta = linha ? QStringLiteral("select SITUACAO from RH_FREQ_CORPO")
                                   : QStringLiteral("select MES from RH_FREQ_CABECA order by ID");
    // The answer is queued before the step, so the recorded message box gives it to the save
    // question the step raises.
    f.messages.answers << resposta;
    bool feito = false;
    if (passo == QLatin1String("filtro")) {
        // filtra itself reports whether it went ahead.
        feito = tela.cabeca->filtra(QStringLiteral("MES = 'JANEIRO'"));
    } else {
        // The dataset moves run through widgets::guarded, whose result tells whether the step went
        // through.
        feito = widgets::guarded(&tela, [&] {
            if (linha)
                folhas->next();
            else
                folhas->reload();
        });
    }
    // Whatever the answer, the first message is the question to save changes.
    QCOMPARE(f.messages.texts().value(0), records::Texts::msgSalvarAlteracoes());
    QCOMPARE(feito, resposta != QMessageBox::Cancel);
    switch (resposta) {
    case QMessageBox::Cancel:
        QVERIFY(c->isEditingState());
        QVERIFY(c->dataset()->isEditing());
        // Cancel keeps the typed text, upper-cased, in the row still being edited, and the
        // database has none of it.
        QCOMPARE(c->dataset()->asString(campo), digitado);
        if (linha)
            QCOMPARE(folhas->recNo(), 0); // the sheet the line was begun under
        QVERIFY(!f.texts(consulta).contains(digitado));
        // Nothing was lost: "Salvar" still stores it.
        (linha ? tela.barraLinhas : tela.barraCabeca)->button(Button::Gravar)->click();
        QVERIFY(f.texts(consulta).contains(digitado));
        break;
    case QMessageBox::No:
        QVERIFY(!c->isEditingState());
        // No gives the row up: nothing is left unsent and the database never gets the text.
        QVERIFY(!c->dataset()->hasUnsent());
        QVERIFY(!f.texts(consulta).contains(digitado));
        break;
    default:
        QVERIFY(!c->isEditingState());
        QVERIFY(f.texts(consulta).contains(digitado));
        // Sim stores the row and a second message says it was saved.
        QCOMPARE(f.messages.texts().value(1), records::Texts::msgSalvo());
        break;
    }
    // Only when the step went on: next() reached the second sheet, and the filter holds the text
    // given.
    if (feito && linha)
        QCOMPARE(folhas->recNo(), 1);
    if (feito && passo == QLatin1String("filtro"))
        QCOMPARE(folhas->filter(), QStringLiteral("MES = 'JANEIRO'"));
}

QTEST_MAIN(TstRecordController)
#include "tst_RecordController.moc"
