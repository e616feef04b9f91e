// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TFileTypeFilter;

// The "File Type Filter" dialog. It edits a copy of the accepted extensions in its list box and
// hands the list back on every close; the check box switches filtering at once. It is given the
// filter it edits, which outlives it; while the filter's list is gone (released at the end of the
// run) a close hands nothing back. Types offered (those an add left out) wait above the list
// until its Add takes them; "Add What This System Plays" offers what systemTypes gives, once the
// person has confirmed the list.
class TFileTypeBox : public QDialog {
    Q_OBJECT
public:
    // systemTypes gives the extensions the installed media framework can play; unset, its button
    // is disabled.
    explicit TFileTypeBox(TFileTypeFilter& filter, QWidget* parent = nullptr,
                          std::function<std::vector<std::string>()> systemTypes = {});

    QCheckBox* CheckBox;
    QFrame* Panel1;
    QListWidget* TypeListBox;
    QFrame* Panel2;
    QLabel* CaptionFType;
    QLineEdit* FileTypeEdit;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;
    // The types offered, shown above the list while there are any, and their Add.
    QFrame* OfferPanel;
    QLabel* OfferLabel;
    QPushButton* OfferAdd;
    QPushButton* AddSystemTypes;

    // Makes types (extensions without the dot) ready to add the next time the dialog shows: they
    // join the list, and the filter, only through OfferAdd. Those already in the list are left
    // out; a close drops what was not added.
    void OfferTypes(const std::vector<std::string>& types);
    // The types offered and not yet added.
    const std::vector<std::string>& OfferedTypes() const { return FOffered; }

    void FormShow();
    void FormHide();
    void CheckBoxClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void OfferAddClick();
    void AddSystemTypesClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillWithBuiltIns();
    // Whether the list box holds extension, letter case aside.
    bool Listed(const std::string& extension) const;
    // Adds the types the list does not hold yet and hands the list to the filter at once.
    void AddToList(const std::vector<std::string>& types);
    void ShowOffer();

    TFileTypeFilter& FFilter;
    std::function<std::vector<std::string>()> FSystemTypes;
    std::vector<std::string> FOffered;
};
