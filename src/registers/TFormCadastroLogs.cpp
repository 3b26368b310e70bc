/*
 * Lists the audit log in dm.cds_logs and creates its rows. The Novo step, also reachable from the
 * window's Log menu, is replaced by SaveLogToDatabase, and Editar is replaced by nothing. Each
 * time the controller signals mostrada, guardaIp stores the external address in a hidden label.
 * SaveLogToDatabase copies that address into the new row with the logged-in user, today's date and
 * the current time. A new row is sent to the server at once and is either kept, or undone and
 * reported.
 */
#include "registers/TFormCadastroLogs.h"

#include "app/Session.h"
#include "app/TDM.h"
#include "app/Workstation.h"
#include "data/TableDataset.h"
#include "records/Parts.h"
#include "seams/Clock.h"
#include "seams/Messages.h"

#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

using registers::Button;
using registers::Field;

TFormCadastroLogs::TFormCadastroLogs(TDM &dm, QWidget *parent)
    : RecordScreen(dm,
                   {.title = QStringLiteral("LOGS"),
                    .header = QStringLiteral("CADASTRO DE LOGS"),
                    .dataset = dm.cds_logs,
                    .keyField = QStringLiteral("ID"),
                    .keyGenerator = QStringLiteral("SP_GEN_LOGS_ID"),
                    .requiredControl = QStringLiteral("dbusuario"),
                    .search = QString(),
                    .variants = QStringLiteral("D"),
                    .dataLink = QStringLiteral("dslogs"),
                    .fixedDialog = true},
                   parent),
      dm_(dm)
{
    setObjectName(QStringLiteral("FormCadastroLogs"));
    // Rows are never edited here: the fields only show the current row.
    addField(QStringLiteral("Código"), QStringLiteral("dbid"), QStringLiteral("ID"), Field::Key, 8);
    addField(QStringLiteral("Usúario"), QStringLiteral("dbusuario"), QStringLiteral("USUARIO"), Field::Text, 24);
    newFieldRow();
    addField(QStringLiteral("Data"), QStringLiteral("dbdata"), QStringLiteral("DATA"), Field::Date, 11);
    addField(QStringLiteral("Hora"), QStringLiteral("dbhora"), QStringLiteral("HORA"), Field::Time, 9);
    addField(QStringLiteral("IP Acesso"), QStringLiteral("dbip"), QStringLiteral("IP"), Field::Text, 18);
    setGridColumns({{QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                    {QStringLiteral("IP"), {}},
                    {QStringLiteral("DATA"), {}},
                    {QStringLiteral("HORA"), {}}});

    // Parented to the window but hidden; its text is the stored address, read by ipGuardado and
    // SaveLogToDatabase, and empty until guardaIp first runs.
    ip_ = new QLabel(this);
    ip_->setObjectName(QStringLiteral("lblip"));
    ip_->hide();

    // "Novo" is this screen's own step; "Alterar" does nothing.
    controller()->replaceStep(Button::Novo, [this] { SaveLogToDatabase(); });
    controller()->replaceStep(Button::Editar, {});

    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *log = menu->addMenu(QStringLiteral("Log"));
    log->setObjectName(QStringLiteral("Log1"));
    // The menu's "Novo" is another view of the same step.
    log->addAction(records::actionView(controller()->action(Button::Novo), QStringLiteral("Novo"),
                                       QStringLiteral("Novo1"), log));
    // The menu bar is set on the screen's existing layout, so that layout must already exist here.
    layout()->setMenuBar(menu);
    connect(controller(), &records::RecordController::mostrada, this, [this] { guardaIp(); });
    resize(560, 480);
    controller()->start();
}

void TFormCadastroLogs::guardaIp()
{
    // The window waits for the echo page; GetIPReal gives up after a few seconds.
    ip_->setText(app::GetIPReal());
}

QString TFormCadastroLogs::ipGuardado() const
{
    return ip_->text();
}

void TFormCadastroLogs::SaveLogToDatabase()
{
    data::TableDataset *logs = dataset();
    const QString erro = QStringLiteral("Erro ao salvar o registro de log: ");
    try {
        // The key is drawn before insert(), so a failure here leaves no half-filled row to cancel.
        const qint64 id = dm_.drawKey(QStringLiteral("SP_GEN_LOGS_ID"));
        logs->insert();
        logs->setValue(QStringLiteral("ID"), fb::Value(id));
        logs->setValue(QStringLiteral("USUARIO"), fb::Value(app::usuarioLogado()));
        logs->setValue(QStringLiteral("DATA"), fb::Value(seams::today()));
        logs->setValue(QStringLiteral("HORA"), fb::Value(fb::Time::fromQTime(seams::now().time())));
        // The address is whatever guardaIp last stored, so a row saved before the window was ever
        // shown has an empty IP.
        logs->setValue(QStringLiteral("IP"), fb::Value(ip_->text()));
        logs->post();
        // Sent at once, so an audit row is never lost when the program ends; a row the server
        // refuses is given up and reported, not left pending behind a success message.
        const data::ApplyResult r = logs->applyUpdates(0);
        // On refusal, cancelUpdates drops the posted row and each reason the server gave goes on
        // its own line of the message.
        if (!r.ok()) {
            logs->cancelUpdates();
            seams::showMessage(erro + r.reasons.join(QLatin1Char('\n')), this);
            return;
        }
    } catch (const fb::Error &e) {
        // A row still being edited is cancelled; each of the three handlers does the same cancel
        // and message for a different error type.
        if (logs->isEditing())
            logs->cancel();
        seams::showMessage(erro + e.message(), this);
        return;
    } catch (const data::DataError &e) {
        if (logs->isEditing())
            logs->cancel();
        seams::showMessage(erro + e.message(), this);
        return;
    } catch (const fb::ConversionError &e) {
        if (logs->isEditing())
            logs->cancel();
        seams::showMessage(erro + e.message(), this);
        return;
    }
    // Reached only when no step threw and applyUpdates reported success.
    seams::showMessage(QStringLiteral("Registro de log salvo com sucesso."), this);
}
