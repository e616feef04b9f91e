#pragma once

#include <QString>

class QDialog;
class QWidget;

enum class TMsgIcon { None, Stop, Question, Warning, Information };
enum class TMsgButtons { Ok, OkCancel, YesNo };
enum class TMsgResult { Ok, Cancel, Yes, No };

// Everything that waits for a person goes through this one interface, so that tests can answer
// it and the program shows the real dialogs. All methods run on the GUI thread only; each runs a
// nested event loop while it waits, so timer ticks and player notices go on behind it.
class TDialogs {
public:
    virtual ~TDialogs() = default;

    // Shows a modal message box over owner (may be null) and returns the button chosen; a box
    // closed without a choice answers Cancel, or No for Yes/No, or Ok for a lone Ok button.
    virtual TMsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                  TMsgIcon icon, TMsgButtons buttons) = 0;

    // Shows one of the program's own dialogs modally and returns its QDialog result code.
    virtual int ShowModal(QDialog& dialog) = 0;
};

// The real dialogs of the desktop.
class TQtDialogs : public TDialogs {
public:
    TMsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text,
                          TMsgIcon icon, TMsgButtons buttons) override;
    int ShowModal(QDialog& dialog) override;
};
