// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/ToolbarButton97.h"

class TAMAdvLed;

// A toolbar button that turns a mode on and off, its state shown by a lamp on its face rather
// than by a pressed look. Assistive technology is told it is a toggle button, checked while the
// lamp is lit, and hears of every change; its toggle action is a click, as a person's would be.
// GUI thread only.
class TToggleButton97 : public TToolbarButton97 {
    Q_OBJECT
public:
    explicit TToggleButton97(const QString& caption, QWidget* parent = nullptr);

    // The lamp whose lit state is the button's (one of its children); null: never checked.
    void SetLamp(TAMAdvLed* lamp);
    // Whether the mode is on, as the lamp shows it.
    bool On() const;

private:
    TAMAdvLed* FLamp = nullptr;
};
