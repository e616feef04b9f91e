// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TToggleButton97.h"

#include "platform/widgets/TAMAdvLed.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The mode button as assistive technology sees it: a button that can be checked, checked while
// its lamp is lit. The button itself stays uncheckable, so its face is drawn as it always was.
class TToggleButtonAccessible : public QAccessibleWidget {
public:
    explicit TToggleButtonAccessible(TToggleButton97* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->On();
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        // A name found by the base class wins; without one the button's caption is read.
        if (kind == QAccessible::Name && text.isEmpty())
            text = Button()->text();
        return text;
    }
    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
    void doAction(const QString& action) override {
        // Both actions click the button rather than set a state, so the checked state changes only
        // if the lamp does. A disabled button ignores them.
        if ((action == toggleAction() || action == pressAction()) && Button()->isEnabled())
            Button()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because ToggleButtonFactory builds this interface for that class name alone.
    TToggleButton97* Button() const { return static_cast<TToggleButton97*>(widget()); }
};

QAccessibleInterface* ToggleButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TToggleButton97") && object && object->isWidgetType())
        return new TToggleButtonAccessible(static_cast<TToggleButton97*>(object));
    return nullptr;
}

} // namespace

TToggleButton97::TToggleButton97(const QString& caption, QWidget* parent)
    : TToolbarButton97(caption, QIcon(), parent) {
    // A static local runs its initializer once, so the factory is installed by the first button
    // and not again by later ones.
    static const bool installed = [] {
        QAccessible::installFactory(ToggleButtonFactory);
        return true;
    }();
    (void)installed;
}

void TToggleButton97::SetLamp(TAMAdvLed* lamp) {
    FLamp = lamp;
    if (!lamp)
        return;
    connect(lamp, &TAMAdvLed::OnStateChanged, this, [this] {
        QAccessible::State changed;
        // In this event the flag says which state changed, not its new value, so it is true for a
        // lamp going out as well; a listener reads state() for the value.
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    });
}

// A button without a lamp counts as off.
bool TToggleButton97::On() const {
    return FLamp && FLamp->Lit();
}
