/*
 * Runs the launch window: it finds the form's tiles and buttons, files them by tag, and sends
 * their clicks and drops to the tool table under that tag. The same tag selects texts, pictures,
 * the enabled state and the status line shown on hover. Setup has a fixed order: the drag filter
 * must exist before the widgets are collected, and the widget maps must be filled before texts and
 * enabling walk through them. While it lives, the controller also supplies the extension windows'
 * tile lookup through a static hook set, and it withdraws that lookup on destruction.
 */
#include "LaunchWindowController.h"

#include "LaunchCategoryPages.h"
#include "LaunchTileInput.h"
#include "QRKMainWindow.h"
#include "QRKMainWindowTitleView.h"
#include "ToolDispatch.h"
#include "ui_LaunchWindow.h"

#include "ImageLookup.h"
#include "Localization.h"
#include "Paths.h"
#include "droptargets/QRKDropButton.h"
#include "droptargets/QRKDropCustomView.h"
#include "shell/GlobalControllers.h"
#include "shell/HubInterface.h"
#include "window/QRKNExtensionWindow.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

namespace {

// The launch window's look: grey 61 behind lighter tiles, white titles, grey when disabled.
constexpr char kStyle[] = R"(
QWidget#contentView { background: rgb(61, 61, 61); }
QRKDropCustomView[launchTile="true"] { background: rgb(78, 78, 82); border: 1px solid rgb(92, 92, 97);
                            border-radius: 10px; }
QRKDropCustomView[launchTile="true"]:hover { background: rgb(96, 96, 102); border-color: rgb(232, 118, 36); }
QRKDropCustomView[launchTile="true"]:disabled { background: rgb(68, 68, 70); border-color: rgb(72, 72, 75); }
QLabel { color: rgb(236, 236, 238); background: transparent; border: none; }
QLabel:disabled { color: rgb(122, 122, 126); }
QLabel[titleLabel="true"] { font-size: 14px; font-weight: 600; }
QLabel[descriptionLabel="true"] { font-size: 12px; color: rgb(196, 196, 200); }
QLabel[descriptionLabel="true"]:disabled { color: rgb(118, 118, 122); }
QLabel#statusTextField { color: rgb(200, 200, 204); font-size: 12px; }
QPushButton[launchButton="true"] { background: rgb(84, 84, 88); border: 1px solid rgb(100, 100, 105);
                                   border-radius: 5px; padding: 6px 10px; color: rgb(220, 220, 224);
                                   font-size: 13px; }
QPushButton[launchButton="true"]:hover { background: rgb(104, 104, 110); }
QPushButton[launchButton="true"]:disabled { background: rgb(70, 70, 72); color: rgb(124, 124, 128);
                                            border-color: rgb(78, 78, 80); }
QToolButton#videoToolsBtn, QToolButton#audeoToolsBtn { border: none; }
QMenuBar { background: rgb(54, 54, 57); color: rgb(226, 226, 230); }
QMenuBar::item:selected { background: rgb(84, 84, 88); }
)";

// The buttons whose titles start white.
constexpr int kWhiteButtonTags[] = {101, 102, 109, 104, 108, 110, 111, 112, 103, 106, 107};

} // namespace

// The sentence is itself the lookup key given to localized(), so its exact characters have to
// match the translation entries.
const char* const LaunchWindowController::kDefaultStatusKey =
    "Click on the function button or dray & drop files to the button to launch the specific tool.";

LaunchWindowController::LaunchWindowController(ToolDispatch& table, QObject* parent)
    : QObject(parent), m_table(table), m_window(std::make_unique<QRKMainWindow>()),
      m_ui(std::make_unique<Ui::LaunchWindow>()) {
    // setupUi() creates the form's widgets as descendants of m_window. The window owns them, and
    // m_ui merely points at them.
    m_ui->setupUi(m_window.get());
    m_window->setTitleView(m_ui->titleView);
    m_window->setStyleSheet(QString::fromLatin1(kStyle));
    m_window->setWindowTitle(platform::applicationName());
    m_ui->titleView->setTitle(platform::applicationName());
    // With the system frame the desktop draws a title bar already, so the form's own one would be
    // a second.
    if (!QRKMainWindow::usesOwnFrame())
        m_ui->titleView->hide();

    // The filter's constructor makes this controller its parent, which deletes it.
    // collectTilesAndButtons() uses it at once.
    m_input = new LaunchTileInput(*this);
    collectTilesAndButtons();
    setUpTexts();
    m_pages =
        new LaunchCategoryPages(m_ui->categoryPages, m_ui->videoToolsView, m_ui->audioToolsView,
                                m_ui->videoToolsBtn, m_ui->audeoToolsBtn, this);
    // Audio merging runs through its own callback instead of the tool table, so the button starts
    // disabled until setAudioMergeAction() supplies one.
    m_ui->launchAudioCombineBtn->setEnabled(false);
    connect(m_ui->launchAudioCombineBtn, &QAbstractButton::clicked, this, [this] {
        if (m_audioMergeAction)
            m_audioMergeAction(m_ui->launchAudioCombineBtn);
    });
    connect(&m_table, &ToolDispatch::registrationChanged, this,
            &LaunchWindowController::refreshEnabling);
    // The signal reports only later changes; tools registered before the connection was made are
    // picked up by this first call.
    refreshEnabling();

    // Only the tile lookup is the launch window's; the player's hooks stay as installed.
    ExtensionWindowHooks hooks = QRKNExtensionWindow::hooks();
    // The lambda captures this, so the hook must not outlive the controller; the destructor clears
    // it.
    hooks.tileForFunctionType = [this](int type) { return tileForFunctionType(type); };
    QRKNExtensionWindow::setHooks(std::move(hooks));
}

LaunchWindowController::~LaunchWindowController() {
    // The set is read, changed in one field and written back, so that the other hooks survive this
    // controller.
    ExtensionWindowHooks hooks = QRKNExtensionWindow::hooks();
    hooks.tileForFunctionType = nullptr;
    QRKNExtensionWindow::setHooks(std::move(hooks));
}

QRKMainWindow* LaunchWindowController::launchWindow() const {
    return m_window.get();
}

// Tags come from dynamic properties of the form, and a missing property reads as 0. Each map holds
// one widget per tag: with a duplicate, the later one replaces the earlier in lookups, texts and
// enabling, although both stay connected.
void LaunchWindowController::collectTilesAndButtons() {
    for (QRKDropCustomView* tileView : m_window->findChildren<QRKDropCustomView*>()) {
        const int tag = tileView->property("customTag").toInt();
        // The handlers below ask the sender for customTag(), so the property's value has to be
        // copied into the tile first.
        tileView->setCustomTag(tag);
        // The stylesheet paints the tile's background and its hover look.
        tileView->setAttribute(Qt::WA_StyledBackground);
        tileView->setAttribute(Qt::WA_Hover);
        tileView->setCursor(Qt::PointingHandCursor);
        m_tiles[tag] = tileView;
        m_input->watch(tileView, tag);
        connect(tileView, &QRKDropCustomView::clicked, this,
                [this](QRKDropCustomView* sender) { clickEvent(sender->customTag(), sender); });
        connect(tileView, &QRKDropCustomView::mouseEntered, this,
                [this](QRKDropCustomView* sender) { mouseEnteredEvent(sender->customTag()); });
        connect(tileView, &QRKDropCustomView::mouseExited, this,
                [this](QRKDropCustomView*) { mouseExitedEvent(); });
        connect(tileView, &QRKDropCustomView::filesDropped, this,
                [this](const QStringList& paths, QRKDropCustomView* sender) {
                    dropFiles(sender->customTag(), paths, sender);
                });
    }
    for (QRKDropButton* buttonView : m_window->findChildren<QRKDropButton*>()) {
        // Buttons keep their tag under a different property name from tiles, and the lambdas
        // capture the number instead of asking the sender for it.
        const int tag = buttonView->property("tag").toInt();
        m_buttons[tag] = buttonView;
        m_input->watch(buttonView, tag);
        connect(buttonView, &QAbstractButton::clicked, this,
                [this, tag, buttonView] { clickEvent(tag, buttonView); });
        connect(buttonView, &QRKDropButton::filesDropped, this,
                [this, tag](const QStringList& paths, QRKDropButton* sender) {
                    dropFiles(tag, paths, sender);
                });
    }
}

// Each tag found in the form must have a ToolInfo, because its keys are read directly here.
void LaunchWindowController::setUpTexts() {
    for (auto& [tag, tileWidget] : m_tiles) {
        const ToolInfo* info = ToolDispatch::info(tag);
        const bool big = tag == 101 || tag == 113;
        // Two dynamic properties tell the labels apart: one marks the title, one the description,
        // and a label with neither receives the picture. An extra unmarked label in a tile would
        // show the picture too.
        for (QLabel* label : tileWidget->findChildren<QLabel*>()) {
            if (label->property("titleLabel").toBool())
                label->setText(platform::localized(QString::fromUtf8(info->titleKey)));
            else if (label->property("descriptionLabel").toBool())
                label->setText(platform::localized(QString::fromUtf8(info->hoverKey)));
            else {
                // The side is a bounding square, since the aspect ratio is kept: a 200 x 100
                // picture becomes 96 x 48 on tiles 101 and 113, and 56 x 28 on the others.
                const int side = big ? 96 : 56;
                label->setPixmap(
                    QPixmap::fromImage(
                        platform::imageNamed(QStringLiteral("launch_tile_%1").arg(tag)))
                        .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            }
        }
    }
    for (auto& [tag, buttonWidget] : m_buttons)
        buttonWidget->setText(
            platform::localized(QString::fromUtf8(ToolDispatch::info(tag)->titleKey)));
    m_ui->launchAudioCombineBtn->setText(platform::localized("audio merging"));
    // A tag in this list needs no button in the form: button() then returns null and
    // setButtonColor() skips it.
    for (int tag : kWhiteButtonTags)
        setButtonColor(button(tag), Qt::white);
    setButtonColor(m_ui->launchAudioCombineBtn, Qt::white);
    m_ui->videoToolsBtn->setAccessibleName(platform::localized("Video tools"));
    m_ui->audeoToolsBtn->setAccessibleName(platform::localized("Audio tools"));
    // Leaving a tile and starting up share the same default status text, so this call fills the
    // line for the first time.
    mouseExitedEvent();
}

// Walks the full tag list instead of the maps, because a tag may have a tile, a button, both or
// neither. Disabling a widget also makes the drag filter refuse files over it.
void LaunchWindowController::refreshEnabling() {
    for (int tag : ToolDispatch::kTags) {
        const bool registered = m_table.isRegistered(tag);
        if (QWidget* t = tile(tag))
            t->setEnabled(registered);
        if (QAbstractButton* b = button(tag))
            b->setEnabled(registered);
    }
}

QWidget* LaunchWindowController::tile(int tag) const {
    const auto it = m_tiles.find(tag);
    return it == m_tiles.end() ? nullptr : it->second.data();
}

QAbstractButton* LaunchWindowController::button(int tag) const {
    const auto it = m_buttons.find(tag);
    return it == m_buttons.end() ? nullptr : it->second.data();
}

// Types 1 to 12 map to tags by adding 100, so 5 gives tile 105. The ends are special: 0 gives 113
// and 13 gives 114. Any other type, such as -1 or 14, gives null, as does a tag whose tile is not
// in the form.
QWidget* LaunchWindowController::tileForFunctionType(int functionType) const {
    if (functionType == 0)
        return tile(113);
    if (functionType == 13)
        return tile(114);
    if (functionType >= 1 && functionType <= 12)
        return tile(100 + functionType);
    return nullptr;
}

QString LaunchWindowController::statusText() const {
    return m_ui->statusTextField->text();
}

bool LaunchWindowController::isShowAudioCategory() const {
    return m_pages->isShowAudioCategory();
}

// Index 1 places the bar right after the layout's first item.
void LaunchWindowController::setMenuBar(QMenuBar* menuBar) {
    m_ui->windowLayout->insertWidget(1, menuBar);
}

// Passing an empty function takes the action away and disables the button again.
void LaunchWindowController::setAudioMergeAction(std::function<void(QWidget*)> action) {
    m_audioMergeAction = std::move(action);
    m_ui->launchAudioCombineBtn->setEnabled(bool(m_audioMergeAction));
}

// The hub's type is reset and returnedHome emitted before the window is shown, so directly
// connected listeners have reacted by the time it appears. Later calls keep the position the user
// has moved the window to.
void LaunchWindowController::showLaunchWindow() {
    if (HubInterface* hub = shell::gConvertController())
        hub->setCurrentFunctionType(0);
    emit returnedHome();
    if (!m_placed) {
        // The first show: centred in the available area of its screen.
        QScreen* screen =
            m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
        // Set even when no screen was found, so centring is attempted on the first call only.
        m_placed = true;
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// The window stays as it is; only the hub and the listeners of returnedHome learn that no tool is
// current.
void LaunchWindowController::closeLaunchWindow() {
    if (HubInterface* hub = shell::gConvertController())
        hub->setCurrentFunctionType(0);
    emit returnedHome();
}

// sender may be any widget inside the tool window, since window() climbs to its top level. close()
// sends a close event, which that window can still refuse.
void LaunchWindowController::backHome(QWidget* sender) {
    if (sender)
        sender->window()->close();
}

// The rule covers the enabled state only, so the window stylesheet's grey still applies to a
// disabled button. It replaces whatever stylesheet the button had before.
void LaunchWindowController::setButtonColor(QAbstractButton* button, const QColor& colour) {
    if (!button)
        return;
    // An invalid colour, such as a default-constructed QColor, comes out red.
    const QColor used = colour.isValid() ? colour : QColor(Qt::red);
    button->setStyleSheet(
        QStringLiteral("QPushButton:enabled { color: %1; font-size: 13px; }").arg(used.name()));
}

void LaunchWindowController::selectLaunchCategoryView(QObject* sender) {
    m_pages->select(sender);
}

void LaunchWindowController::clickEvent(int tag, QWidget* sender) {
    m_table.show(tag, sender);
}

// A tag without a ToolInfo falls back to the default text.
void LaunchWindowController::mouseEnteredEvent(int tag) {
    const ToolInfo* info = ToolDispatch::info(tag);
    m_ui->statusTextField->setText(info ? platform::localized(QString::fromUtf8(info->hoverKey))
                                        : platform::localized(kDefaultStatusKey));
}

void LaunchWindowController::mouseExitedEvent() {
    m_ui->statusTextField->setText(platform::localized(kDefaultStatusKey));
}

void LaunchWindowController::dropFiles(int tag, const QStringList& paths, QWidget* sender) {
    m_table.drop(tag, paths, sender);
}

// The drag filter asks this for each drag event over an enabled widget, so the answer follows the
// table's present state.
bool LaunchWindowController::takesDrops(int tag) const {
    return m_table.acceptsDrops(tag);
}
