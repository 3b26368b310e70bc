#pragma once
// The payroll import: "IMPORTAR" reads a workbook's first worksheet into the preview grid as it
// stands, "Carregar Dados" stores its lines in FOLHA (all of them or none), and the grid below
// shows the table with the servant's name search.
#include "records/RecordWindow.h"

class QTableView;
class TDM;

namespace records {
class RecordController;
}

namespace staff {
class ModeloPlanilha;
}

class TFormImportar : public records::RecordWindow {
    Q_OBJECT
public:
    explicit TFormImportar(QWidget *parent = nullptr);
    TFormImportar(TDM &dm, QWidget *parent = nullptr);
    ~TFormImportar() override;

    records::RecordController *controller() const { return c_; }
    staff::ModeloPlanilha *previa() const { return previa_; }

    // "IMPORTAR": asks for the file and reads it into the preview; false when cancelled or unread.
    bool importar();
    // "Carregar Dados": stores the preview's lines; true when they were stored.
    bool carregarDados();

private:
    records::RecordController *c_;
    staff::ModeloPlanilha *previa_;
    QTableView *grade_;
};
