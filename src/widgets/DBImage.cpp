/*
 * A picture bound to a field: it keeps the stored bytes, draws them scaled to the label, and lets
 * the user replace or clear them while the row is writable. Loading reads a file, refuses anything
 * QImage cannot decode, redraws, marks the control dirty and then writes the bytes into the field
 * under guarded, so a data error becomes a message. A resize redraws from the kept bytes.
 */
#include "widgets/DBImage.h"

#include "seams/Messages.h"
#include "seams/Shell.h"
#include "widgets/Guarded.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace widgets {

DBImage::DBImage(DataLink *link, const QString &field, QWidget *parent) : QLabel(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(90, 110);
    bind(this, link, field);
}

// True only when a file was read, decoded and written into the field; false when read-only,
// cancelled, not an image, or the write failed.
bool DBImage::loadFromFile()
{
    if (!writable_)
        return false;
    const QString path = seams::chooseOpenFile(
        this, seams::FileKind::Foto, QStringLiteral("Abrir imagem"),
        QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp);;Todos os arquivos (*.*)"));
    if (path.isEmpty())
        return false;
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // A file that cannot be opened, an empty file and undecodable bytes all get this message, and
    // bytes_ is left alone, so the old picture stays.
    if (bytes.isEmpty() || QImage::fromData(bytes).isNull()) {
        seams::showMessage(QStringLiteral("O arquivo não é uma imagem: %1").arg(path), this);
        return false;
    }
    bytes_ = bytes;
    render();
    // Must come before writeToField, which writes nothing unless the control is dirty.
    markDirty();
    return guarded(this, [this] { writeToField(); });
}

void DBImage::clearPicture()
{
    if (!writable_)
        return;
    bytes_.clear();
    render();
    markDirty();
    guarded(this, [this] { writeToField(); });
}

void DBImage::showValue(const fb::Value &value)
{
    bytes_ = value.holds<QByteArray>() ? value.get<QByteArray>() : QByteArray();
    render();
}

fb::Value DBImage::typedValue() const
{
    // No picture is stored as null, not as an empty blob.
    return bytes_.isEmpty() ? fb::Value() : fb::Value(bytes_);
}

void DBImage::render()
{
    QPixmap pm;
    if (!bytes_.isEmpty())
        pm.loadFromData(bytes_);
    // Bytes that fail to decode show no picture rather than the previous one.
    if (pm.isNull())
        setPixmap(QPixmap());
    else
        setPixmap(pm.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void DBImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    loadFromFile();
}

void DBImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    render();
}

} // namespace widgets
