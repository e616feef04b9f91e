// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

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
// run) a close hands nothing back.
class TFileTypeBox : public QDialog {
    Q_OBJECT
public:
    explicit TFileTypeBox(TFileTypeFilter& filter, QWidget* parent = nullptr);

    QCheckBox* CheckBox;
    QFrame* Panel1;
    QListWidget* TypeListBox;
    QFrame* Panel2;
    QLabel* CaptionFType;
    QLineEdit* FileTypeEdit;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;

    void FormShow();
    void FormHide();
    void CheckBoxClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillWithBuiltIns();

    TFileTypeFilter& FFilter;
};
