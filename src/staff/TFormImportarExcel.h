#pragma once
// The payroll as loaded: the lines of FOLHA with a search by the servant's name and one by the job
// title.
#include "records/RecordController.h"
#include "records/RecordWindow.h"

class QKeyEvent;
class QLineEdit;
class TDM;

namespace records {
class RecordController;
}

namespace staff {
// The payroll as both payroll windows hold it: read only (no steps, no close guard), searched by
// the servant's name, and left open when the window closes.
records::RecordController::Declaration folhaSomenteLeitura(TDM &dm);
} // namespace staff

class TFormImportarExcel : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormImportarExcel(QWidget *parent = nullptr);
    TFormImportarExcel(TDM &dm, QWidget *parent = nullptr);
    ~TFormImportarExcel() override;

    records::RecordController *controller() const { return c_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pesquisaCargo(const QString &texto);

    records::RecordController *c_;
    QLineEdit *cargo_;
};
