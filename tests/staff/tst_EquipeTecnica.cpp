#include <QTest>
class TstEquipeTecnica : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TstEquipeTecnica)
#include "tst_EquipeTecnica.moc"
