// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/FileTypeBox.h"

#include "core/rules/FileTypeFilter.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each line of the list shows its entry as text and keeps the entry's bytes, so an entry that is
// not valid UTF-8 goes back to the filter exactly as it came unless the user replaced it.
void AddEntry(QListWidget& list, const std::string& entry) {
    // The list passed as parent appends the item and owns it from here on. fromUtf8 puts a
    // replacement character where bytes are not valid UTF-8, so the shown text cannot always be
    // turned back into the entry; the bytes under Qt::UserRole are what FormHide and AddToList
    // read.
    auto* item = new QListWidgetItem(
        QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())), &list);
    item->setData(Qt::UserRole, QByteArray::fromStdString(entry));
}

} // namespace

// Builds the widgets and wires them, but leaves the list box empty: FormShow loads it from the
// filter at each show. The filter is held by reference, so later changes made to it elsewhere are
// picked up at the next show.
TFileTypeBox::TFileTypeBox(TFileTypeFilter& filter, QWidget* parent,
                           std::function<std::vector<std::string>()> systemTypes)
    : QDialog(parent), FFilter(filter), FSystemTypes(std::move(systemTypes)) {
    setWindowTitle(tr("File Type Filter"));
    setFixedSize(245, 349);
    setModal(true);

    CheckBox = new QCheckBox(tr("Enable File Type Filtering"), this);
    CheckBox->setChecked(true);

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    TypeListBox = new QListWidget(Panel1);
    TypeListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* listLayout = new QVBoxLayout(Panel1);
    listLayout->setContentsMargins(4, 4, 4, 4);
    listLayout->addWidget(TypeListBox);

    Panel2 = new QFrame(this);
    Panel2->setFrameShape(QFrame::StyledPanel);
    CaptionFType = new QLabel(tr("New Extension"), Panel2);
    FileTypeEdit = new QLineEdit(Panel2);
    Button3 = new QPushButton(tr("Default"), Panel2);
    Button3->setToolTip(tr("Load default formats supported"));
    Button1 = new QPushButton(tr("Add New"), Panel2);
    Button2 = new QPushButton(tr("Remove Selected"), Panel2);
    AddSystemTypes = new QPushButton(tr("Add What This System Plays"), Panel2);
    AddSystemTypes->setToolTip(tr("Add every audio and video type the installed GStreamer can "
                                  "decode, after you have seen the list"));
    // An empty std::function converts to false, which greys the button out.
    AddSystemTypes->setEnabled(static_cast<bool>(FSystemTypes));

    OfferPanel = new QFrame(this);
    OfferPanel->setFrameShape(QFrame::StyledPanel);
    OfferLabel = new QLabel(OfferPanel);
    OfferLabel->setWordWrap(true);
    OfferAdd = new QPushButton(tr("Add"), OfferPanel);
    auto* offerLayout = new QHBoxLayout(OfferPanel);
    offerLayout->setContentsMargins(6, 4, 6, 4);
    offerLayout->addWidget(OfferLabel, 1);
    offerLayout->addWidget(OfferAdd);
    // An explicit hide keeps the panel out of sight when the dialog itself is shown, until
    // ShowOffer finds something to offer.
    OfferPanel->hide();
    // Push buttons in a QDialog are auto-default, so Enter in the edit box would also press one of
    // them, on top of the add that returnPressed already runs.
    for (QPushButton* button : {Button1, Button2, Button3, AddSystemTypes, OfferAdd})
        button->setAutoDefault(false);
    auto* editLayout = new QGridLayout(Panel2);
    editLayout->setContentsMargins(6, 6, 6, 6);
    editLayout->addWidget(CaptionFType, 0, 0);
    editLayout->addWidget(FileTypeEdit, 0, 1);
    editLayout->addWidget(Button3, 1, 0);
    editLayout->addWidget(Button1, 1, 1);
    editLayout->addWidget(Button2, 2, 0, 1, 2);
    editLayout->addWidget(AddSystemTypes, 3, 0, 1, 2);

    auto* column = new QVBoxLayout(this);
    column->addWidget(CheckBox);
    column->addWidget(OfferPanel);
    column->addWidget(Panel1, 1);
    column->addWidget(Panel2);

    // Listens to clicked, which setChecked does not emit, so loading the state in FormShow does
    // not run the handler.
    connect(CheckBox, &QCheckBox::clicked, this, [this] { Guarded([this] { CheckBoxClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Guarded([this] { Button3Click(); }); });
    connect(OfferAdd, &QPushButton::clicked, this,
            [this] { Guarded([this] { OfferAddClick(); }); });
    connect(AddSystemTypes, &QPushButton::clicked, this,
            [this] { Guarded([this] { AddSystemTypesClick(); }); });
    // Enter in the box adds, as "Add New" does.
    connect(FileTypeEdit, &QLineEdit::returnPressed, this,
            [this] { Guarded([this] { Button1Click(); }); });
}

void TFileTypeBox::showEvent(QShowEvent* event) {
    Guarded([this] { FormShow(); });
    QDialog::showEvent(event);
}

void TFileTypeBox::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    Guarded([this] { FormHide(); });
}

// Reloads the dialog from the filter. A missing list and an empty one both bring up the built-in
// entries, so a list the user emptied comes back filled at the next show. ShowOffer has to come
// last, because it compares the offered types with the rows just loaded.
void TFileTypeBox::FormShow() {
    TypeListBox->clear();
    CheckBox->setChecked(FFilter.On);
    Panel1->setEnabled(FFilter.On);
    Panel2->setEnabled(FFilter.On);
    if (!FFilter.List || FFilter.List->empty())
        FillWithBuiltIns();
    else
        for (const std::string& entry : *FFilter.List)
            AddEntry(*TypeListBox, entry);
    ShowOffer();
}

// Runs however the dialog is closed, so there is no way to cancel edits. The offer is dropped
// first, even when there is no list to write to. The rows then replace the filter's whole list, in
// their order.
void TFileTypeBox::FormHide() {
    FOffered.clear();
    OfferPanel->hide();
    if (!FFilter.List)
        return;
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(TypeListBox->count()));
    for (int i = 0; i < TypeListBox->count(); ++i)
        entries.push_back(TypeListBox->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    *FFilter.List = std::move(entries);
}

// Switches the filter itself at once, while edits to the rows wait for FormHide or AddToList.
void TFileTypeBox::CheckBoxClick() {
    FFilter.On = CheckBox->isChecked();
    Panel1->setEnabled(FFilter.On);
    Panel2->setEnabled(FFilter.On);
}

void TFileTypeBox::Button1Click() {
    QString extension = FileTypeEdit->text();
    // The filter compares what follows the last dot, so ".flac" typed with its dot would never
    // match anything.
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    AddEntry(*TypeListBox, extension.toStdString());
    FileTypeEdit->clear();
}

void TFileTypeBox::Button2Click() {
    const QList<QListWidgetItem*> selected = TypeListBox->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting an item also takes it out of its list widget. Single selection means the first
    // selected item is the only one.
    delete selected.first();
    // Nothing stays selected, so a second click cannot remove an entry nobody chose.
    TypeListBox->selectionModel()->clear();
}

void TFileTypeBox::Button3Click() {
    FillWithBuiltIns();
}

// Replaces the rows rather than merging, so entries added by hand go too; the filter keeps its old
// list until the rows are next handed back.
void TFileTypeBox::FillWithBuiltIns() {
    TypeListBox->clear();
    for (const std::string& entry : BuiltInFilterList())
        AddEntry(*TypeListBox, entry);
}

bool TFileTypeBox::Listed(const std::string& extension) const {
    const QString wanted =
        QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    for (int i = 0; i < TypeListBox->count(); ++i)
        if (TypeListBox->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Each type is checked against the rows as they grow, so given "ogg" and "OGG" only "ogg" is
// added. The write-back covers all rows, so edits made by hand since the dialog opened reach the
// filter here as well.
void TFileTypeBox::AddToList(const std::vector<std::string>& types) {
    for (const std::string& type : types)
        if (!type.empty() && !Listed(type))
            AddEntry(*TypeListBox, type);
    if (!FFilter.List)
        return;
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(TypeListBox->count()));
    for (int i = 0; i < TypeListBox->count(); ++i)
        entries.push_back(TypeListBox->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    *FFilter.List = std::move(entries);
}

// A new offer replaces the earlier one. While the dialog is hidden its rows may be out of date, so
// narrowing the offer is left to FormShow.
void TFileTypeBox::OfferTypes(const std::vector<std::string>& types) {
    FOffered = types;
    if (isVisible())
        ShowOffer();
}

// Narrows FOffered itself, not just the label: with "MP3" listed, an offer of "mp3" and "opus"
// becomes "opus" alone. A type dropped here does not return if its row is removed later.
void TFileTypeBox::ShowOffer() {
    std::vector<std::string> waiting;
    for (const std::string& type : FOffered)
        if (!type.empty() && !Listed(type))
            waiting.push_back(type);
    FOffered = std::move(waiting);
    if (FOffered.empty()) {
        OfferPanel->hide();
        return;
    }
    QStringList names;
    for (const std::string& type : FOffered)
        names << QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
    OfferLabel->setText(tr("Ready to add: %1").arg(names.join(QStringLiteral(", "))));
    OfferPanel->show();
}

void TFileTypeBox::OfferAddClick() {
    // The offer is emptied before the add, so OfferedTypes no longer reports these types once they
    // go to the list.
    const std::vector<std::string> types = std::move(FOffered);
    FOffered.clear();
    OfferPanel->hide();
    AddToList(types);
}

void TFileTypeBox::AddSystemTypesClick() {
    if (!FSystemTypes)
        return;
    std::vector<std::string> missing;
    for (const std::string& type : FSystemTypes())
        if (!type.empty() && !Listed(type))
            missing.push_back(type);
    // Without dialogs nobody can confirm, so nothing is added.
    TDialogs* dialogs = TApplication::Instance()->Dialogs();
    if (!dialogs)
        return;
    if (missing.empty()) {
        dialogs->MessageBox(this, windowTitle(),
                            tr("The list already holds every type this system plays."),
                            TMsgIcon::Information, TMsgButtons::Ok);
        return;
    }
    QStringList names;
    for (const std::string& type : missing)
        names << QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // in a type's name is not taken for a place marker. For "opus" and "flac" the count reads 2
    // and the names "opus, flac".
    const QString question =
        tr("This system can play %1 types the list does not hold yet:\n\n%2\n\nAdd them?")
            .arg(QString::number(missing.size()), names.join(QStringLiteral(", ")));
    // No is the default button, and any answer but Yes leaves both the rows and the filter as they
    // were.
    if (dialogs->MessageBox(this, windowTitle(), question, TMsgIcon::Question,
                            TMsgButtons::YesNoDefaultNo) == TMsgResult::Yes)
        AddToList(missing);
}
