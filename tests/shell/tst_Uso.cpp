// Every window of the navigation table, opened the way the program opens it over the demo data,
// logged in at level 10, on a 1366×768 screen, as the clerk sees it before touching anything:
// - it fits the screen, and every control is inside the window (or inside a scrolled area);
// - nothing moves by itself: after the window's timers have run, every control is where it was;
// - every value shown in the browse state is readable: its text against what is painted behind
//   it reaches 4.5:1 (the worst of its pixels), whatever kind of field holds it.
#include "DemoSession.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "rules/UFuncoes.h"
#include "widgets/DBGrid.h"
#include "shell/Navigation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

namespace {

constexpr QSize kTela(1366, 768);

class Respostas : public seams::MessageSeam {
public:
    QStringList textos;
    QMessageBox::StandardButton ask(QWidget *, const seams::MessageRequest &r) override
    {
        textos << r.text;
        if (r.buttons & QMessageBox::Cancel)
            return QMessageBox::Cancel;
        if (r.buttons & QMessageBox::No)
            return QMessageBox::No;
        return QMessageBox::Ok;
    }
};

double luminancia(QColor c)
{
    auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

double contraste(QColor a, QColor b)
{
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in `area` of `imagem`: the background is the colour most of the
// area's pixels have, the text the pixel furthest from it (the core of the strokes).
double contrasteDoTexto(const QImage &imagem, QRect area)
{
    area = area.intersected(imagem.rect());
    QHash<QRgb, int> contagem;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++contagem[imagem.pixel(x, y)];
    QRgb fundo = 0;
    int maior = -1;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        if (it.value() > maior) {
            maior = it.value();
            fundo = it.key();
        }
    double melhor = 1.0;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        melhor = std::max(melhor, contraste(QColor(it.key()), QColor(fundo)));
    return melhor;
}

// Where the value of `w` is drawn (in w's own coordinates), or an empty rect when it shows none.
QRect areaDoValor(QWidget *w)
{
    const QRect dentro = w->rect().adjusted(3, 3, -3, -3);
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->currentText().trimmed().isEmpty())
            return {};
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c)
            .adjusted(1, 1, -1, -1);
    }
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text().trimmed().isEmpty() || e->echoMode() != QLineEdit::Normal ? QRect() : dentro;
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return s->text().trimmed().isEmpty() ? QRect() : dentro.adjusted(0, 0, -16, 0);
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText().trimmed().isEmpty() ? QRect() : dentro;
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText().trimmed().isEmpty() ? QRect() : dentro;
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        auto *b = static_cast<QAbstractButton *>(w);
        if (b->text().isEmpty())
            return {};
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const auto elemento = qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        return b->style()->subElementRect(elemento, &o, b);
    }
    return {};
}

// Controls a clerk uses or reads: their rectangles must be reachable.
bool ehControle(QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (auto *l = qobject_cast<QLabel *>(w))
        return !l->text().trimmed().isEmpty();
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
           qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractItemView *>(w) ||
           qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QTabBar *>(w);
}

bool dentroDeRolagem(QWidget *w, QWidget *janela)
{
    for (QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<QScrollArea *>(p))
            return true;
    return false;
}

// Controls that are parts of another control (a combo's line edit, a spin box's text, a tab
// bar's scroll buttons): the control they belong to is checked instead.
bool parteDeOutro(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QTabBar *>(p) ||
            qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}

QString nome(QWidget *w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            n = b->text();
    if (n.isEmpty())
        if (auto *l = qobject_cast<QLabel *>(w))
            n = l->text().left(30);
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + n;
}

} // namespace

class TstUso : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindow_data();
    void everyWindow();
    void labelsFollowTheCurrentRow_data();
    void labelsFollowTheCurrentRow();

private:
    void cabeNaTela(QWidget *tela);
    void naoSeMexe(QWidget *tela);
    void legivel(QWidget *tela);

    Respostas respostas_;
    std::unique_ptr<DemoSession> sessao_;
    QStringList problemas_;
};

void TstUso::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), kTela);
    sessao_ = std::make_unique<DemoSession>(&respostas_);
}

void TstUso::cleanupTestCase()
{
    sessao_.reset();
}

void TstUso::everyWindow_data()
{
    QTest::addColumn<QString>("classe");
    for (const app::Destino &d : app::Navigation::destinos())
        if (d.abertura != app::Abertura::Previa && d.disponivel())
            QTest::newRow(qPrintable(d.classe)) << d.classe;
}

void TstUso::everyWindow()
{
    QFETCH(QString, classe);
    problemas_.clear();
    respostas_.textos.clear();
    bool mostrada = false;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *tela) {
        if (mostrada)
            return; // a window opened from the one being looked at is not this row's
        mostrada = true;
        tela->show();
        QApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS"); !dir.isEmpty())
            tela->grab().save(dir + QLatin1Char('/') + classe + QStringLiteral(".png"));
        cabeNaTela(tela);
        naoSeMexe(tela);
        legivel(tela);
        // A window that opens maximised is usable at its own size too, once restored.
        if (tela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            tela->showNormal();
            QApplication::processEvents();
            const qsizetype antes = problemas_.size();
            cabeNaTela(tela);
            for (qsizetype i = antes; i < problemas_.size(); ++i)
                problemas_[i].prepend(QStringLiteral("restaurada: "));
        }
        tela->hide();
    });
    app::Navigation::abrir(classe, nullptr);
    QVERIFY2(mostrada, qPrintable(classe));
    for (const QString &p : std::as_const(problemas_))
        qWarning("%s: %s", qPrintable(classe), qPrintable(p));
    QVERIFY2(problemas_.isEmpty(), "above");
}

void TstUso::cabeNaTela(QWidget *tela)
{
    // The window with its frame (a title bar of about 30 px) inside the screen.
    const QSize minimo = tela->minimumSize().expandedTo(tela->layout() ? tela->layout()->minimumSize() : QSize());
    // A maximised window is the screen's by definition; its restored size is looked at apart.
    const bool maximizada = tela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!maximizada && (tela->width() > kTela.width() || tela->height() > kTela.height() - 30))
        problemas_ << QStringLiteral("abre com %1×%2").arg(tela->width()).arg(tela->height());
    if (minimo.width() > kTela.width() || minimo.height() > kTela.height() - 30) {
        problemas_ << QStringLiteral("não encolhe abaixo de %1×%2").arg(minimo.width()).arg(minimo.height());
        // What asks for the height: the window's children and their own minimum heights.
        for (QWidget *w : tela->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                problemas_ << QStringLiteral("  %1 pede %2 de altura").arg(nome(w)).arg(w->minimumSizeHint().height());
    }
    for (QWidget *w : tela->findChildren<QWidget *>()) {
        if (!w->isVisible() || !ehControle(w) || parteDeOutro(w) || w->window() != tela)
            continue;
        // Every ancestor up to the window shows the whole control, unless it scrolls.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<QScrollArea *>(p) || (p->parentWidget() && qobject_cast<QScrollArea *>(p->parentWidget())))
                break;
            const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
            const QRect visivel = p->rect().adjusted(-2, -2, 2, 2);
            if (!visivel.contains(r)) {
                problemas_ << QStringLiteral("%1 fora de %2 (%3,%4 %5×%6 em %7×%8)")
                                  .arg(nome(w), nome(p))
                                  .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                  .arg(p->width()).arg(p->height());
                break;
            }
            if (p == tela)
                break;
        }
        if (!dentroDeRolagem(w, tela) && (w->width() < 4 || w->height() < 4))
            problemas_ << nome(w) + QStringLiteral(" espremido em %1×%2").arg(w->width()).arg(w->height());
    }
}

void TstUso::naoSeMexe(QWidget *tela)
{
    auto retrato = [tela] {
        QMap<QWidget *, QRect> r;
        for (QWidget *w : tela->findChildren<QWidget *>())
            if (w->isVisible() && w->window() == tela)
                r.insert(w, QRect(w->mapTo(tela, QPoint(0, 0)), w->size()));
        return r;
    };
    bool temTimer = false;
    for (QTimer *t : tela->findChildren<QTimer *>())
        temTimer = temTimer || (t->isActive() && t->interval() <= 2000);
    if (!temTimer)
        return;
    const auto antes = retrato();
    // Several turns of the quickest timers, looked at after each.
    for (int i = 0; i < 7; ++i) {
        QTest::qWait(110);
        const auto agora = retrato();
        for (auto it = antes.cbegin(); it != antes.cend(); ++it)
            if (agora.value(it.key()) != it.value()) {
                problemas_ << nome(it.key()) + QStringLiteral(" mexeu-se sozinho");
                return;
            }
    }
}

void TstUso::legivel(QWidget *tela)
{
    for (QWidget *w : tela->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != tela || parteDeOutro(w))
            continue;
        QWidget *alvo = w;
        QRect area = areaDoValor(w);
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model() && v->model()->rowCount() > 1) {
            // A row other than the current one, its first column with a text.
            const int linha = v->currentIndex().row() == 0 ? 1 : 0;
            for (int col = 0; col < v->model()->columnCount() && area.isEmpty(); ++col) {
                const QModelIndex i = v->model()->index(linha, col);
                if (v->visualRect(i).width() > 8 && !i.data().toString().trimmed().isEmpty())
                    area = v->visualRect(i).adjusted(2, 2, -2, -2);
            }
            alvo = v->viewport();
        }
        if (area.width() < 4 || area.height() < 4)
            continue;
        const double c = contrasteDoTexto(alvo->grab().toImage(), area);
        if (c < 4.5)
            problemas_ << QStringLiteral("%1 %2 ilegível: %3:1").arg(nome(w), w->isEnabled() ? QString() : QStringLiteral("(desabilitado)"))
                              .arg(c, 0, 'f', 1);
    }
}

// The labels that describe the current row (name, age) describe it after every way of moving:
// the arrow keys, a click, the last row, a new row given up, a search.
void TstUso::labelsFollowTheCurrentRow_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("nascimento"); // the birth date's field
    QTest::addColumn<QString>("nome");       // the name's field, when a label shows it
    QTest::addColumn<QString>("busca");      // a search box of the screen
    QTest::addColumn<QString>("regra");      // how the screen words an age
    QTest::newRow("encaminhamento") << "TFormCadastroEncaminhamento" << "DATA_NASC" << "NOME_ALUNO" << "EditAluno"
                                    << "anos e meses";
    QTest::newRow("cadastro escolar") << "TFormCadastroAlunoAnual" << "DATA_NASC" << "" << "Editbusca" << "anos e meses";
    QTest::newRow("aluno") << "TFormCadastroAluno" << "DN" << "" << "Editbusca" << "anos";
    QTest::newRow("funcionario") << "TFormCadastroFuncionario" << "DN" << "" << "Editbusca" << "anos";
    QTest::newRow("equipe tecnica") << "TFormCadastroEquipeTecnica" << "DN" << "" << "Editbusca" << "anos";
}

void TstUso::labelsFollowTheCurrentRow()
{
    QFETCH(QString, classe);
    QFETCH(QString, nascimento);
    QFETCH(QString, nome);
    QFETCH(QString, busca);
    QFETCH(QString, regra);
    QStringList erros;
    bool mostrada = false;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *tela) {
        if (mostrada)
            return;
        mostrada = true;
        tela->show();
        QApplication::processEvents();
        auto *grade = tela->findChild<QTableView *>(QStringLiteral("DBGrid1"));
        auto *idade = tela->findChild<QLabel *>(QStringLiteral("lb_idade"));
        auto *rotuloNome = tela->findChild<QLabel *>(QStringLiteral("lb_nome"));
        records::RecordController *c = nullptr;
        for (records::RecordController *k : tela->findChildren<records::RecordController *>())
            if (grade && k->dataset() == static_cast<widgets::DBGrid *>(grade)->dataset())
                c = k;
        if (!grade || !idade || !c || (!nome.isEmpty() && !rotuloNome)) {
            erros << QStringLiteral("controles não encontrados");
            return;
        }
        data::TableDataset *ds = c->dataset();
        auto confere = [&](const QString &passo) {
            QApplication::processEvents();
            const auto d = data::currentDate(*ds, nascimento);
            const QString esperado = !d ? QString()
                                     : regra == QLatin1String("anos e meses") ? rules::fnc_retorna_idade(*d)
                                                                              : rules::fnc_idade_anos(*d);
            if (!ds->isEmpty() && idade->text() != esperado)
                erros << passo + QStringLiteral(": idade \"%1\", a linha dá \"%2\"").arg(idade->text(), esperado);
            if (!nome.isEmpty() && !ds->isEmpty() && rotuloNome->text() != ds->asString(nome))
                erros << passo + QStringLiteral(": nome \"%1\", a linha é de \"%2\"").arg(rotuloNome->text(), ds->asString(nome));
        };
        grade->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(grade, Qt::Key_Down);
            confere(QStringLiteral("seta para baixo %1").arg(i + 1));
        }
        QTest::keyClick(grade, Qt::Key_Up);
        confere(QStringLiteral("seta para cima"));
        const QModelIndex terceira = grade->model()->index(std::min(4, grade->model()->rowCount() - 1), 0);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(terceira).center());
        confere(QStringLiteral("clique"));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(terceira).center());
        confere(QStringLiteral("clique na linha atual"));
        QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
        confere(QStringLiteral("última linha"));
        if (QAction *novo = c->action(records::Button::Novo); novo && novo->isEnabled()) {
            novo->trigger();
            c->action(records::Button::Cancelar)->trigger();
            confere(QStringLiteral("Novo e Cancela"));
        }
        if (auto *caixa = tela->findChild<QLineEdit *>(busca)) {
            QTest::keyClicks(caixa, QStringLiteral("M"));
            confere(QStringLiteral("busca"));
            caixa->clear();
            confere(QStringLiteral("busca limpa"));
        } else {
            erros << QStringLiteral("sem a caixa ") + busca;
        }
        tela->hide();
    });
    app::Navigation::abrir(classe, nullptr);
    QVERIFY(mostrada);
    for (const QString &e : std::as_const(erros))
        qWarning("%s: %s", qPrintable(classe), qPrintable(e));
    QVERIFY2(erros.isEmpty(), "above");
}

// A 1366×768 screen for the offscreen platform, before the application starts.
int main(int argc, char **argv)
{
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/mirabelta-tela-XXXXXX.json"));
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") && config.open()) {
        config.write(QStringLiteral(R"({"screens":[{"name":"tela","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                         .arg(kTela.width())
                         .arg(kTela.height())
                         .toUtf8());
        config.flush();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toUtf8());
    }
    QApplication app(argc, argv);
    TstUso t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Uso.moc"
