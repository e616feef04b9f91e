// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AboutBox.h"

#include "platform/app/TApplication.h"
#include "platform/widgets/Glyphs.h"
#include "platform/widgets/TImage.h"
#include "shell/AboutPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The dialog cannot be resized, and the pictures and the caption under the second one are laid out
// from these two numbers.
constexpr int ClientWidth = 303;
constexpr int ClientHeight = 170;

// The designed faces where they are installed, else installed ones of a similar character.
QFont Face(std::initializer_list<const char*> families, int pixels, bool bold = false) {
    // Qt tries the families in the order given, so the preferred face must come first. The size is
    // in pixels because the labels have fixed places in pixels.
    QStringList names;
    for (const char* family : families)
        names.append(QString::fromLatin1(family));
    QFont font;
    font.setFamilies(names);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The dialog's small texts keep the original's 8-point sans face.
QFont SmallText() {
    return Face({"Arial", "Liberation Sans", "DejaVu Sans"}, 11);
}

// A label at its designed place; it is drawn at least as wide as its text needs, while the
// animation reckons with the designed width.
template <typename TLabel = QLabel>
TLabel* Text(const QString& caption, const QRect& place, QWidget* parent, const QFont& font) {
    auto* label = new TLabel(caption, parent);
    label->setFont(font);
    // The size hint depends on the font, so the font is set first. A place 78 wide whose text
    // needs 90 gives a label 90 wide; the position is kept as given.
    label->setGeometry(place.x(), place.y(), std::max(place.width(), label->sizeHint().width()),
                       std::max(place.height(), label->sizeHint().height()));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

// The program's own documentation, opened as a file where an install put it beside the binary;
// empty when it is not there.
QString Documentation(const char* relative) {
    const QString path =
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" KESTROVA_DATA_FROM_BIN "/") + QLatin1String(relative));
    return QFile::exists(path) ? path : QString();
}

} // namespace

// Builds all the widgets, hidden ones included, connects them and places them once. The animation
// does not start here but when the dialog is shown.
TAboutBox::TAboutBox(TDialogs& dialogs, QWidget* parent, bool stayOnTop)
    : QDialog(parent), FDialogs(dialogs) {
    setWindowTitle(tr("About"));
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(ClientWidth, ClientHeight);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0, 128, 192));
    setPalette(background);
    // Without this the widget would not fill itself with the palette's window colour.
    setAutoFillBackground(true);

    // Made first, so it lies beneath the siblings created after it and serves as the backdrop.
    Image1 = new TImage(this);
    Image1->setGeometry(rect());
    Image1->SetPicture(AboutBackground(size()));

    Panel1 = new QWidget(this);
    Panel1->setAutoFillBackground(true);
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, QColor(128, 128, 255));
    Panel1->setPalette(panel);
    auto* title = new QHBoxLayout(Panel1);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(0);
    Image2 = new QLabel(Panel1);
    Image2->setFixedWidth(56);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(KestrovaIcon().pixmap(24, 24));
    TitleLabel = new QLabel(QStringLiteral("Kestrova v1.1"), Panel1);
    TitleLabel->setAlignment(Qt::AlignCenter);
    TitleLabel->setFont(
        Face({"Matisse ITC", "URW Bookman", "Liberation Serif", "DejaVu Serif"}, 25));
    TitleLabel->setStyleSheet(QStringLiteral("color: aqua;"));
    TitleLabel->setCursor(Qt::PointingHandCursor);
    // A plain QLabel has no click signal; eventFilter turns a mouse release on it into
    // TitleLabelClick.
    TitleLabel->installEventFilter(this);
    title->addWidget(Image2);
    title->addWidget(TitleLabel, 1);

    // Several of these places lie outside the 303 by 170 client area, such as a left edge of 360
    // or a top of -616. ApplyLayout replaces the coordinate that the animation moves, so only the
    // other one, like the 59 here, stays in force.
    Build = Text(tr("Release 1.1.2.0"), {360, 59, 75, 14}, this, SmallText());
    Label1 = Text(tr("FreeWare"), {-362, 39, 78, 19}, this,
                  Face({"Algerian", "Liberation Serif", "DejaVu Serif"}, 15, true));
    Label2 = Text(tr("Report Bugs/Suggestions to"), {-488, 78, 134, 14}, this, SmallText());
    QFont link = SmallText();
    link.setUnderline(true);
    MMLabel2 = Text<TMMLabel>(tr("the developers"), {713, 78, 100, 14}, this, link);
    MMLabel2->setStyleSheet(QStringLiteral("color: #ffff80; background: transparent;"));
    QFont credit = Face(
        {"Desdemona", "DejaVu Sans Condensed", "Liberation Sans Narrow", "Liberation Sans"}, 16);
    credit.setItalic(true);
    MMLabel1 = Text<TMMLabel>(tr("by the Kestrova team"), {72, -616, 166, 20}, this, credit);
    MMLabel1->setAlignment(Qt::AlignCenter);

    BitBtn1 = new QPushButton(tr("OK"), this);
    BitBtn1->setGeometry(115, 138, 86, 25);
    BitBtn1->setDefault(true);
    // The clicked signal carries no keyboard modifiers, so the press itself is watched to tell
    // whether Ctrl is held.
    BitBtn1->installEventFilter(this);

    Image3 = new TImage(this);
    Image3->setGeometry(rect());
    Image3->SetPicture(KestrelAtDusk(size()));
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setToolTip(tr("A kestrel hovering at dusk"));
    Image3->installEventFilter(this);
    // The second picture and its caption stay hidden until BitBtn1MouseDown brings them up.
    Image3->hide();
    Label3 =
        Text(tr("Drawn for Kestrova by its developers"), {0, ClientHeight - 20, ClientWidth, 20},
             this, Face({"DejaVu Sans", "Liberation Sans"}, 14));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    Label3->hide();

    // Only addresses that exist for this program: it has no web page or mail address of its
    // own, so those links are empty; its documentation comes with it.
    URL1.Type = TURLType::Web;
    URL2.Type = TURLType::Mail;
    URL3.Type = TURLType::File;
    // Documentation gives an empty address when the file is not installed, as it does for URL4.
    URL3.Address = Documentation("README.md");
    URL4.Type = TURLType::File;
    URL4.Address = Documentation("docs/about-picture.png");

    Timer1 = new QTimer(this);
    Timer1->setInterval(TickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
    connect(MMLabel1, &TMMLabel::OnClick, this, [this] { Guarded([this] { MMLabel1Click(); }); });
    connect(MMLabel2, &TMMLabel::OnClick, this, [this] { Guarded([this] { MMLabel2Click(); }); });
    // Puts the moving parts where FLayout has them, so the first showing does not use the places
    // given above.
    ApplyLayout();
}

void TAboutBox::showEvent(QShowEvent* event) {
    // Centred on the first showing only; after that the dialog reappears where the user left it.
    // The available geometry leaves out space reserved by panels and taskbars.
    if (!FCentred) {
        if (const QScreen* screen = this->screen()) {
            QRect place = frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            move(place.topLeft());
        }
        FCentred = true;
    }
    QDialog::showEvent(event);
    // Starts the timer on each showing; hideEvent stops it, so nothing is animated while the
    // dialog is out of sight.
    Guarded([this] { FormShow(); });
}

void TAboutBox::hideEvent(QHideEvent* event) {
    Guarded([this] { FormClose(); });
    QDialog::hideEvent(event);
}

void TAboutBox::FormShow() {
    Timer1->start();
}

void TAboutBox::FormClose() {
    Timer1->stop();
}

// Each tick advances the numbers in FLayout and then moves the widgets to match. FLayout is not
// reset on closing, so a dialog shown again goes on from where it stopped.
void TAboutBox::Timer1Timer() {
    AboutAnimationStep(FLayout, frameGeometry().width());
    ApplyLayout();
}

// The one place where FLayout reaches the widgets. The labels at the sides move only horizontally
// and MMLabel1 only vertically; the other coordinate is read back from the widget and kept.
void TAboutBox::ApplyLayout() {
    Panel1->setGeometry(FLayout.PanelLeft, 0, FLayout.PanelWidth, 33);
    Build->move(FLayout.BuildLeft, Build->y());
    Label1->move(FLayout.Label1Left, Label1->y());
    Label2->move(FLayout.Label2Left, Label2->y());
    MMLabel2->move(FLayout.MMLabel2Left, MMLabel2->y());
    MMLabel1->move(MMLabel1->x(), FLayout.MMLabel1Top);
}

// OK closes the dialog only while the second picture is not showing.
void TAboutBox::BitBtn1Click() {
    if (!Image3->isVisible())
        accept();
}

// Pressing OK with Ctrl held swaps the dialog's face for the second picture. Nothing here swaps it
// back, so the picture stays for the life of this dialog object.
void TAboutBox::BitBtn1MouseDown(Qt::KeyboardModifiers modifiers) {
    if (!(modifiers & Qt::ControlModifier))
        return;
    BitBtn1->hide();
    Panel1->hide();
    Image3->show();
    // The picture covers the whole client area, so it is raised above the other labels first and
    // the caption then above it; the reverse order would hide the caption.
    Image3->raise();
    Label3->show();
    Label3->raise();
}

void TAboutBox::MMLabel1Click() {
    URL1.Open(FDialogs);
}

void TAboutBox::MMLabel2Click() {
    URL2.Open(FDialogs);
}

void TAboutBox::TitleLabelClick() {
    URL3.Open(FDialogs);
}

void TAboutBox::Image3Click() {
    URL4.Open(FDialogs);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // QDialog would close on Escape, so a plain Escape is accepted here and goes no further. Other
    // keys, and Escape with a modifier, get the usual handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees the events of the OK button, the title and the second picture before those widgets do.
// Apart from the press that removes the button, each event goes on to its widget.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BitBtn1 && event->type() == QEvent::MouseButtonPress) {
        // The modifiers are copied out of the event, so the guarded call works with a plain value.
        const auto modifiers = static_cast<QMouseEvent*>(event)->modifiers();
        Guarded([this, modifiers] { BitBtn1MouseDown(modifiers); });
        // Once the button is gone, the press that removed it must not also click it.
        if (!BitBtn1->isVisible())
            return true;
    }
    // Links open on release of the left button only; the other buttons do nothing here.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == TitleLabel)
            Guarded([this] { TitleLabelClick(); });
        else if (watched == Image3)
            Guarded([this] { Image3Click(); });
    }
    return QDialog::eventFilter(watched, event);
}
