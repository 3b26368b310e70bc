/*
 * DataLink ties a dataset's signals to the DataControls registered with it; DataControl is each
 * widget's side. When the state changes, the link resolves every field name to an index, throwing
 * DataError for a missing one, and then refreshes every control. A cursor move also forces a
 * refresh, a change to the row list refreshes only outside editing, and a value change refreshes
 * without force, so a dirty control keeps its text. Before every post the typed values go into the
 * row. Controls join through bind and leave in their destructor, and a destroyed link clears their
 * pointers to it.
 */
#include "widgets/DataLink.h"

#include "widgets/Guarded.h"
#include "seams/Messages.h"

namespace widgets {

DataControl::~DataControl()
{
    if (link_)
        link_->remove(this);
}

void DataControl::bind(QWidget *self, DataLink *link, const QString &field)
{
    widget_ = self;
    link_ = link;
    field_ = field;
    // add resolves the field and shows the value at once, so bind can throw.
    link->add(this);
}

const data::FieldDef *DataControl::fieldDef() const
{
    // Null until the field is resolved, and while the dataset is closed.
    if (!link_ || fieldIndex_ < 0 || !link_->dataset()->isActive())
        return nullptr;
    return &link_->dataset()->fields()[size_t(fieldIndex_)];
}

void DataControl::writeToField()
{
    if (!dirty_ || !link_)
        return;
    data::TableDataset *ds = link_->dataset();
    if (!ds->isEditing())
        return;
    ds->setValue(field_, typedValue());
    // Cleared only after setValue returns: if it throws, the control stays dirty and keeps the
    // text for the next attempt.
    dirty_ = false;
}

QString DataControl::caption() const
{
    data::TableDataset *ds = link_ ? link_->dataset() : nullptr;
    return ds ? ds->caption(field_) : field_.toUpper();
}

void DataControl::setNeverTyped()
{
    neverTyped_ = true;
    // refresh recomputes writable_ as editing && !neverTyped_, so it stays false from now on.
    writable_ = false;
    setWritable(false);
}

void DataControl::leaveControl()
{
    guarded(widget_, [this] { writeToField(); });
}

void DataControl::refresh(bool force)
{
    data::TableDataset *ds = link_ ? link_->dataset() : nullptr;
    if (!ds)
        return;
    const bool editing = ds->isEditing();
    writable_ = editing && !neverTyped_;
    setWritable(writable_);
    // Keep what the user is typing when only another field of the row changed.
    if (dirty_ && editing && !force)
        return;
    dirty_ = false;
    // Closed dataset, unresolved field, or an empty dataset outside editing shows null; inserting
    // into an empty dataset shows the new row's value.
    if (!ds->isActive() || fieldIndex_ < 0 || (ds->isEmpty() && !editing))
        showValue(fb::Value());
    else
        showValue(ds->value(fieldIndex_));
}

DataLink::DataLink(data::TableDataset *dataset, const QString &name, QObject *parent)
    : QObject(parent), ds_(dataset)
{
    setObjectName(name);
    connect(ds_, &data::TableDataset::stateChanged, this, [this] {
        // Verify runs before the refresh, so a missing field throws before any control reads the
        // newly opened row.
        if (ds_->isActive())
            verify();
        refreshControls();
    });
    connect(ds_, &data::TableDataset::currentChanged, this, &DataLink::refreshControls);
    connect(ds_, &data::TableDataset::rowsChanged, this, [this] {
        // While editing, a change in the row list does not overwrite what is being typed.
        if (!ds_->isEditing())
            refreshControls();
    });
    connect(ds_, &data::TableDataset::currentValuesChanged, this, &DataLink::valuesChanged);
    // Whoever starts the post (a button, a cursor move, a filter, an apply), the text still
    // typed in a control goes into the row first.
    ds_->addBeforePost(this, [this](bool) { updateRecord(); });
}

DataLink::~DataLink()
{
    // Stops a control destroyed later from calling remove on this link.
    for (DataControl *c : controls_)
        c->link_ = nullptr;
}

DataControl *DataLink::control(const QString &objectName) const
{
    for (DataControl *c : controls_)
        if (c->widget() && c->widget()->objectName() == objectName)
            return c;
    return nullptr;
}

void DataLink::add(DataControl *c)
{
    controls_ << c;
    if (ds_->isActive())
        resolve(c);
    // Forced, so a new control shows the current value even if it was marked dirty earlier.
    c->refresh(true);
}

void DataLink::remove(DataControl *c)
{
    controls_.removeAll(c);
}

void DataLink::resolve(DataControl *c) const
{
    const int i = ds_->fieldIndex(c->field_);
    if (i < 0) {
        // Reset before throwing, so the control shows empty rather than another field's value.
        c->fieldIndex_ = -1;
        const QString who = c->widget() ? c->widget()->objectName() : QString();
        throw data::DataError(QStringLiteral("%1: o controle '%2' pede o campo '%3', que não existe")
                                  .arg(ds_->name(), who, c->field_));
    }
    c->fieldIndex_ = i;
    c->fieldResolved(ds_->fields()[size_t(i)]);
}

void DataLink::verify() const
{
    if (!ds_->isActive())
        return;
    // The first missing field throws, and the controls after it keep their old index.
    for (DataControl *c : controls_)
        resolve(c);
}

void DataLink::updateRecord()
{
    for (DataControl *c : controls_)
        c->writeToField();
}

void DataLink::refreshControls()
{
    for (DataControl *c : controls_)
        c->refresh(true);
}

void DataLink::valuesChanged()
{
    for (DataControl *c : controls_)
        c->refresh(false);
}

int DataControl::textLimit() const
{
    const data::FieldDef *f = fieldDef();
    // A non-text field, or a size of zero or less, means no limit (0).
    if (!f || !f->isText() || f->size <= 0)
        return 0;
    return f->size;
}

bool DataControl::acceptsLength(qsizetype resultingLength) const
{
    const int limit = textLimit();
    // With a limit of 40, a result of 40 is accepted, and 45 shows the message and returns false.
    if (limit <= 0 || resultingLength <= limit)
        return true;
    const data::TableDataset *ds = link_ ? link_->dataset() : nullptr;
    const QString nome = ds ? ds->caption(field_) : field_;
    seams::messageBox(widget_,
                      QStringLiteral("O campo %1 aceita no máximo %2 caracteres; o texto colado ficaria com %3.\n"
                                     "Nada foi colado.")
                          .arg(nome)
                          .arg(limit)
                          .arg(resultingLength),
                      seams::programTitle(), seams::Icon::Warning);
    return false;
}

} // namespace widgets
