// The general student register: saving, the clean-up of names, deleting by level, the photograph
// read when shown, the search boxes and the rows other workstations save.
#include "StudentsFixture.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "seams/Clock.h"
#include "seams/Shell.h"
#include "students/TFormCadastroAluno.h"
#include "widgets/DBImage.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Path of a real PNG in the source tree. It is the file the recording shell hands back to the
// photo button, and its bytes are the expected content of FOTO.
const QString kFoto = QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/brasao.png");

// One ALUNOS_GERAL row as the tests insert it. Only the key and the name must be given; mother,
// telephone and birth date default to empty values that the fixture's text() and date() helpers
// convert.
struct Aluno {
    int id;
    QString nome;
    QString mae = {};
    QString telefone = {};
    QDate dn = {};
};

// Adds a recording shell to the common fixture, so open-file dialogs return queued answers.
// shellGuard is declared after shell, so it is built after it and destroyed before it; swapping
// the two members would leave the guard pointing at a destroyed shell.
struct AlunoFixture : Fixture {
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard{&shell};

    // Writes straight to the server over the attachment, bypassing any screen. Rows written before
    // a screen opens are in its first read; a row written afterwards stands for one saved by
    // another workstation.
    void aluno(const Aluno &a)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into ALUNOS_GERAL (ID, NOME, MAE, TELEFONE_ALUNO, DN) values (?, ?, ?, ?, ?)"),
            {fb::Value(qint64(a.id)), text(a.nome), text(a.mae), text(a.telefone), date(a.dn)});
    }
};

QLineEdit *edit(QWidget *screen, const char *name)
{
    // Children are looked up by object name, so the name must match the screen's widget name
    // exactly.
    return child<QLineEdit>(screen, QString::fromLatin1(name));
}

// Types into a field key by key (accented letters too) and leaves it, so its exit rules run.
void typeAndLeave(QWidget *screen, const char *name, const QString &text, const char *next = "dbcodigo")
{
    // Unlike the annual screen's helper, this one does not clear the field. It appends, which lets
    // photoReadWhenShown turn "BRUNO" into "BRUNO SILVA".
    QLineEdit *e = edit(screen, name);
    e->setFocus();
    // Moves the cursor to the end without selecting, so the typed text goes after what the field
    // already holds.
    e->end(false);
    for (const QChar c : text) {
        // Each character is sent as a press and release that carry only its text (key code 0), so
        // accented letters reach the editor as typed characters.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
        QApplication::sendEvent(e, &release);
    }
    // Taking the focus away is what triggers the field's exit rules. processEvents lets the
    // focus-out handling finish before the caller asserts.
    edit(screen, next)->setFocus();
    QApplication::processEvents();
}

void showActive(QWidget *screen)
{
    screen->show();
    screen->activateWindow();
    // focusWidget() checks and focus-out rules only behave as in use when the window is really
    // active. The wait fails the check if activation never comes.
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// Picks the grid row of the pupil `id` with a click.
void clickPupil(widgets::DBGrid *grid, int id)
{
    // The row index is taken from the dataset's ID column and assumed to match the grid's row
    // order; indexOf gives -1 when the pupil is not listed.
    const int row = int(coluna(grid->dataset(), QStringLiteral("ID")).indexOf(QString::number(id)));
    QVERIFY2(row >= 0, "row not listed");
    // Clicks the centre of the row's first cell, the same way a clerk picks a pupil, so the grid's
    // own selection handling moves the dataset.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

class TstCadastroAluno : public QObject {
    Q_OBJECT
private slots:
    void layoutAndLists();
    void salvarCleansTheName_data();
    void salvarCleansTheName();
    void apagar_data();
    void apagar();
    void photoReadWhenShown();
    void notAPictureIsRefused();
    void searchBoxes_data();
    void searchBoxes();
    void ageLabel_data();
    void ageLabel();
    void anotherWorkstationsPupilAtNextOpening();
};

void TstCadastroAluno::layoutAndLists()
{
    AlunoFixture f;
    // One row, so the screen has a current record when it opens.
    f.aluno({1, "ANA"});
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    QCOMPARE(screen.windowTitle(), QStringLiteral("CADASTRO GERAL DE ALUNOS"));
    auto *paginas = child<QTabWidget>(&screen, "PageControl1");
    QStringList titulos;
    for (int i = 0; i < paginas->count(); ++i)
        titulos << paginas->tabText(i);
    QCOMPARE(titulos, (QStringList{"DADOS PESSOAIS - 1", "DADOS PESSOAIS - 2", "DADOS PESSOAIS - 3",
                                   "DADOS PESSOAIS - 4"}));
    // A single static list fills all four state combos. The checks pin its length (27), its first
    // entry and the order at positions 19 to 21.
    const QStringList estados = TFormCadastroAluno::estados();
    QCOMPARE(estados.size(), 27);
    QCOMPARE(estados.first(), QStringLiteral("AC"));
    QCOMPARE(estados.mid(19, 3), (QStringList{"RN", "RS", "RO"}));
    for (const char *uf : {"dbuf", "dbnaturalidadeuf", "dbcertidaouf", "dbmaerguf"})
        QCOMPARE(itens(child<QComboBox>(&screen, QString::fromLatin1(uf))), estados);
    QCOMPARE(itens(child<QComboBox>(&screen, "dbsituacao")), (QStringList{"ATIVO", "INATIVO"}));
    QCOMPARE(itens(child<QComboBox>(&screen, "dbraca")),
             (QStringList{"BRANCA", "INDIGENA", "NEGRA", "PARDA", "OUTROS"}));
    QVERIFY(child<QComboBox>(&screen, "dbraca")->isEditable());
    QVERIFY(!child<QComboBox>(&screen, "dbsexo")->isEditable());
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    // The grid shows only one column, even though the dataset holds the whole register.
    QCOMPARE(grid->model()->columnCount(), 1);
    // Browsing: the fields and the photo button are off, the focus is in the name search.
    QVERIFY(!child<QPushButton>(&screen, "bntfoto")->isEnabled());
    QVERIFY(!editavel(child<QWidget>(&screen, "dbnome")));
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "Editbusca"));
    // Editing enables the photo button and moves the focus to the name field. Cancelling
    // afterwards leaves the dataset in browse before the screen is destroyed.
    click(&screen, "bnteditar");
    QVERIFY(child<QPushButton>(&screen, "bntfoto")->isEnabled());
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbnome"));
    click(&screen, "bntcancelar");
    // The screenshot is taken only when MIRABELTA_SHOTS names a folder, so ordinary runs write no
    // file.
    if (const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS"); !dir.isEmpty())
        screen.grab().save(dir + QStringLiteral("/cadastro_aluno.png"));
}

void TstCadastroAluno::salvarCleansTheName_data()
{
    QTest::addColumn<QString>("typed");
    // In an expected value, an empty string means the save must be refused with a message, not
    // that an empty name is stored.
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("blanks only") << QStringLiteral("   ") << QString();
    // Worked case: "  JOÃO  " loses the blanks around it and the accent, and is stored as "JOAO".
    QTest::newRow("accent and blanks around") << QString::fromUtf8("  JOÃO  ") << QStringLiteral("JOAO");
    // Lower-case input is raised: "maria josé" is stored as "MARIA JOSE".
    QTest::newRow("lower case typed") << QString::fromUtf8("maria josé") << QStringLiteral("MARIA JOSE");
}

void TstCadastroAluno::salvarCleansTheName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    AlunoFixture f;
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    click(&screen, "bntnovo");
    QCOMPARE(f.dm->cds_aluno_geral->state(), data::TableDataset::State::Insert);
    typeAndLeave(&screen, "dbnome", typed);
    click(&screen, "bntgravar");
    // Refusal path: one message, the focus back in the name field, no row on the server. The
    // insert is then cancelled so the screen closes from browse.
    if (stored.isEmpty()) {
        QCOMPARE(f.messages.texts(), QStringList{QString::fromUtf8("O campo nome é obrigatório")});
        QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbnome"));
        QCOMPARE(f.servidor("select count(*) from ALUNOS_GERAL"), QStringLiteral("0"));
        click(&screen, "bntcancelar");
        return;
    }
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
    QCOMPARE(f.servidor("select NOME from ALUNOS_GERAL"), stored);
    // The key came from the generator; nothing else was preset.
    QVERIFY(f.servidor("select ID from ALUNOS_GERAL").toInt() > 0);
    // Concatenating the two coalesced columns gives an empty text only if neither SITUACAO nor
    // USUARIO was filled on save.
    QCOMPARE(f.servidor("select coalesce(SITUACAO, '') || coalesce(USUARIO, '') from ALUNOS_GERAL"),
             QString());
}

void TstCadastroAluno::apagar_data()
{
    QTest::addColumn<int>("nivel");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QString>("ficam");
    // The confirmation question. It appears only in the rows where the user's level allows
    // deleting.
    const QString pergunta = QStringLiteral("Deseja Excluir o cadastro?");
    // Level 2 is refused before any question. The queued Yes is never used, which shows the answer
    // plays no part.
    QTest::newRow("level 2 refused") << 2 << int(QMessageBox::Yes)
                                     << QStringList{QString::fromUtf8("Voce Nao tem Permissão\nChame o Administrador ")}
                                     << QStringLiteral("2");
    // Level 3 may delete, but answering No keeps both rows (count "2"). With level 10 and Yes, one
    // row is left.
    QTest::newRow("level 3, no") << 3 << int(QMessageBox::No) << QStringList{pergunta} << QStringLiteral("2");
    QTest::newRow("level 10, yes") << 10 << int(QMessageBox::Yes) << QStringList{pergunta} << QStringLiteral("1");
}

void TstCadastroAluno::apagar()
{
    QFETCH(int, nivel);
    QFETCH(int, resposta);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, ficam);
    AlunoFixture f;
    // The level is set before the screen opens. The delete button checks it when clicked, and
    // levels up to 2 are refused.
    f.login(nivel);
    f.aluno({1, "ANA"});
    f.aluno({2, "BRUNO"});
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    data::TableDataset *ds = f.dm->cds_aluno_geral;
    // A change left pending in the cache (as a refused save would leave it).
    ds->first();
    ds->edit();
    ds->setValue(QStringLiteral("MAE"), fb::Value(QStringLiteral("CLARA")));
    ds->post();
    // BRUNO (ID 2) is the row offered for deletion; ANA's pending change sits on another row.
    clickPupil(child<widgets::DBGrid>(&screen, "DBGrid1"), 2);
    // Queued answer for the confirmation dialog, consumed only if the question is asked.
    f.messages.answers << QMessageBox::StandardButton(resposta);
    click(&screen, "bntexcluir");
    QCOMPARE(f.messages.texts(), mensagens);
    // The caption tells which path ran: "Sem Permissão" for a refusal, "Excluir Cadastro" for the
    // question.
    QCOMPARE(f.messages.shown[0].caption,
             nivel <= 2 ? QString::fromUtf8("Sem Permissão") : QStringLiteral("Excluir Cadastro"));
    QCOMPARE(f.servidor("select count(*) from ALUNOS_GERAL"), ficam);
    // When refused, the pending MAE change must still be only in the cache: the server shows "-"
    // for a null MAE and changeCount stays 1.
    if (nivel <= 2) {
        // Refused: nothing sent, the change still pending.
        QCOMPARE(f.servidor("select coalesce(MAE, '-') from ALUNOS_GERAL where ID = 1"), QStringLiteral("-"));
        QCOMPARE(ds->changeCount(), 1);
        return;
    }
    // Yes or No, the cache was applied and read again: the grid is back on its first row.
    QCOMPARE(f.servidor("select MAE from ALUNOS_GERAL where ID = 1"), QStringLiteral("CLARA"));
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(ds->recNo(), 0);
    QCOMPARE(ds->asString(QStringLiteral("NOME")), QStringLiteral("ANA"));
}

void TstCadastroAluno::photoReadWhenShown()
{
    AlunoFixture f;
    f.aluno({1, "ANA"});
    f.aluno({2, "BRUNO"});
    // The photo's bytes are read once and used as the reference for every size and content check
    // below.
    const QByteArray picture = bytesOf(kFoto);
    {
        // The inner scope destroys the first screen before the second opens, so the second
        // screen's photo comes from a fresh read, not from what the first screen held.
        TFormCadastroAluno screen(*f.dm);
        showActive(&screen);
        clickPupil(child<widgets::DBGrid>(&screen, "DBGrid1"), 2);
        // Cache size before the photo is loaded, the base for the check after saving.
        const size_t before = f.dm->cds_aluno_geral->cacheBytes();
        // The shell answers the photo button's open dialog with kFoto.
        f.shell.openAnswers << kFoto;
        click(&screen, "bnteditar");
        click(&screen, "bntfoto");
        QVERIFY(!child<widgets::DBImage>(&screen, "dbfoto")->pixmap().isNull());
        click(&screen, "bntgravar");
        QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
        // The stored length equals the file's size, so the bytes are kept unchanged on the server.
        QCOMPARE(f.servidor("select octet_length(FOTO) from ALUNOS_GERAL where ID = 2"),
                 QString::number(picture.size()));
        // Applied: the row no longer keeps the bytes, the server has them.
        QVERIFY(f.dm->cds_aluno_geral->cacheBytes() < before + size_t(picture.size()) / 2);
        // A change of another column leaves the photo as it is.
        click(&screen, "bnteditar");
        // Appends " SILVA" to the existing "BRUNO", so only NOME changes; FOTO must keep its
        // length.
        typeAndLeave(&screen, "dbnome", QStringLiteral(" SILVA"));
        click(&screen, "bntgravar");
        QCOMPARE(f.servidor("select NOME from ALUNOS_GERAL where ID = 2"), QStringLiteral("BRUNO SILVA"));
        QCOMPARE(f.servidor("select octet_length(FOTO) from ALUNOS_GERAL where ID = 2"),
                 QString::number(picture.size()));
        // "Sair" closes the dataset, which the isActive() check below relies on.
        click(&screen, "bntsair");
    }
    QVERIFY(!f.dm->cds_aluno_geral->isActive());
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    data::TableDataset *ds = f.dm->cds_aluno_geral;
    auto *foto = child<widgets::DBImage>(&screen, "dbfoto");
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    // On the new screen the photo is read when BRUNO's row is shown. Both the image widget and the
    // FOTO field hold the original bytes.
    clickPupil(grid, 2);
    QCOMPARE(foto->pictureBytes(), picture);
    QVERIFY(!foto->pixmap().isNull());
    QCOMPARE(ds->value(QStringLiteral("FOTO")).get<QByteArray>(), picture);
    // Moving to ANA, who has no photo, blanks the image and leaves FOTO null.
    clickPupil(grid, 1);
    QVERIFY(foto->isBlank());
    QVERIFY(ds->isNull(QStringLiteral("FOTO")));
}

void TstCadastroAluno::notAPictureIsRefused()
{
    AlunoFixture f;
    f.aluno({1, "ANA"});
    // ANA starts with a stored photo, so a refused file can be shown to leave the existing picture
    // untouched.
    f.db.attachment().executeOnce(QStringLiteral("update ALUNOS_GERAL set FOTO = ? where ID = 1"),
                                  {fb::Value(bytesOf(kFoto))});
    QTemporaryDir dir;
    // The file name ends in .jpg but the content is plain text, so the refusal has to come from
    // the content, not the extension.
    const QString texto = dir.filePath(QStringLiteral("foto.jpg"));
    {
        // The scope closes the file before the photo button opens it.
        QFile file(texto);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("NOME;MAE\nANA;CLARA\n");
    }
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    f.shell.openAnswers << texto;
    click(&screen, "bnteditar");
    click(&screen, "bntfoto");
    // The message carries the full path of the refused file.
    QCOMPARE(f.messages.texts(), QStringList{QString::fromUtf8("O arquivo não é uma imagem: %1").arg(texto)});
    // The image still holds the old picture; the save below writes its length back unchanged.
    QCOMPARE(child<widgets::DBImage>(&screen, "dbfoto")->pictureBytes(), bytesOf(kFoto));
    click(&screen, "bntgravar");
    QCOMPARE(f.servidor("select octet_length(FOTO) from ALUNOS_GERAL where ID = 1"),
             QString::number(bytesOf(kFoto).size()));
}

void TstCadastroAluno::searchBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("ids");
    // "B" matches BIA (3) and BRUNO (2). They come in name order, BIA first, not by ID.
    QTest::newRow("pupil") << "Editbusca" << "B" << "NOME like 'B%'" << QStringList{"3", "2"};
    // The mother box filters on column "mae". A quote typed in it is doubled inside the filter's
    // literal.
    QTest::newRow("mother, quote doubled") << "Editbuscamae" << "D'A" << "mae like 'D''A%'" << QStringList{"3"};
    // Worked case: "6299" typed from the start of the masked field gives "(62)99   -    ". The
    // mask's blanks stay in the pattern, so neither stored telephone matches.
    QTest::newRow("telephone in part") << "Editbuscatelefone" << "6299"
                                       << "TELEFONE_ALUNO like '(62)99   -    %'" << QStringList{};
    // A full eleven-digit entry fills the mask as "(62)99123-4567", which matches only BRUNO.
    QTest::newRow("telephone in full") << "Editbuscatelefone" << "62991234567"
                                       << "TELEFONE_ALUNO like '(62)99123-4567%'" << QStringList{"2"};
}

void TstCadastroAluno::searchBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, ids);
    AlunoFixture f;
    f.aluno({1, "ANA", "CLARA", "(62)98888-0000"});
    f.aluno({2, "BRUNO", "MARIA", "(62)99123-4567"});
    f.aluno({3, "BIA", "D'AVILA"});
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    QLineEdit *e = edit(&screen, qPrintable(box));
    e->setFocus();
    // The cursor is put at the start so masked input fills from the first slot.
    e->setCursorPosition(0);
    QTest::keyClicks(e, typed);
    data::TableDataset *ds = f.dm->cds_aluno_geral;
    QCOMPARE(ds->filter(), filter);
    QCOMPARE(coluna(ds, QStringLiteral("ID")), ids);
    // "OBS" filters nothing.
    QTest::keyClicks(edit(&screen, "Editbuscaobs"), "X");
    QCOMPARE(ds->filter(), filter);
    QVERIFY(f.messages.shown.isEmpty());
}

void TstCadastroAluno::ageLabel_data()
{
    QTest::addColumn<QDate>("dn");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("labelTyped");
    // BRUNO, born 2016-03-01, is 10 on 2026-12-12. A blanked date leaves the label empty.
    QTest::newRow("birth date, blanked") << QDate(2016, 3, 1) << QStringLiteral("10 Anos ") << QString() << QString();
    // A row without a birth date shows no age until "01032016" is typed and the field is left.
    QTest::newRow("blank, typed") << QDate() << QString() << QStringLiteral("01032016") << QStringLiteral("10 Anos ");
    // 31/02/2015 is not a real date, so the label is emptied and no message is shown (checked
    // below).
    QTest::newRow("birth date, impossible typed") << QDate(2016, 3, 1) << QStringLiteral("10 Anos ")
                                                  << QStringLiteral("31022015") << QString();
}

void TstCadastroAluno::ageLabel()
{
    QFETCH(QDate, dn);
    QFETCH(QString, label);
    QFETCH(QString, typed);
    QFETCH(QString, labelTyped);
    AlunoFixture f;
    // All ages are counted to 2026-12-12. ANA, born 2020-01-01, is 6, so the first row's label is
    // "6 Anos " (with the trailing blank).
    seams::FixedClock clock(QDate(2026, 12, 12));
    f.aluno({1, "ANA", {}, {}, QDate(2020, 1, 1)});
    f.aluno({2, "BRUNO", {}, {}, dn});
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    QCOMPARE(::label(&screen, "lb_idade"), QStringLiteral("6 Anos "));
    clickPupil(child<widgets::DBGrid>(&screen, "DBGrid1"), 2);
    QCOMPARE(::label(&screen, "lb_idade"), label);
    // Leaving "DN": the age of what it holds now.
    click(&screen, "bnteditar");
    // The field is emptied, the cursor goes to the start, and the digits fill the mask from its
    // first slot.
    QLineEdit *data = edit(&screen, "dbdn");
    data->setFocus();
    data->selectAll();
    QTest::keyClick(data, Qt::Key_Delete);
    data->setCursorPosition(0);
    QTest::keyClicks(data, typed);
    // Leaving for dbcodigo triggers the date field's exit rule, which sets the label from the
    // field's current text.
    edit(&screen, "dbcodigo")->setFocus();
    QApplication::processEvents();
    QCOMPARE(::label(&screen, "lb_idade"), labelTyped);
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    click(&screen, "bntcancelar");
}

void TstCadastroAluno::anotherWorkstationsPupilAtNextOpening()
{
    AlunoFixture f;
    f.aluno({1, "ANA"});
    {
        TFormCadastroAluno screen(*f.dm);
        showActive(&screen);
        // The first opening lists only ANA. "Sair" closes the dataset, so the next opening has to
        // read the server again.
        QCOMPARE(coluna(f.dm->cds_aluno_geral, QStringLiteral("NOME")), QStringList{"ANA"});
        click(&screen, "bntsair");
    }
    // Another workstation saves a pupil meanwhile.
    f.aluno({7, "CARLOS"});
    TFormCadastroAluno screen(*f.dm);
    showActive(&screen);
    // The reopened screen's fresh read includes CARLOS.
    QCOMPARE(coluna(f.dm->cds_aluno_geral, QStringLiteral("NOME")), (QStringList{"ANA", "CARLOS"}));
    QVERIFY(!QFile::exists(QStringLiteral("NOME")));
}

QTEST_MAIN(TstCadastroAluno)
#include "tst_CadastroAluno.moc"
