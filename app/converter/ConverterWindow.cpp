/*
 * Builds the main converter window and connects its widgets to the hub, which carries out the
 * commands. The list view uses the hub's own task model and selection, so window and hub always
 * look at the same rows. When the hub emits itemStateChanged, the window switches between drop
 * area and list and works out again which controls are enabled. An event filter cuts the
 * destination path to fit on resize and lets the hub refuse a close.
 */
#include "ConverterWindow.h"

#include "ConvertController.h"
#include "ConvertTaskListModel.h"
#include "DestinationFolder.h"
#include "EncodingTask.h"
#include "FormatSheet.h"
#include "KNXFormatViewController.h"
#include "Localization.h"
#include "RunControl.h"
#include "TaskSettings.h"
#include "shell/ItemEnabling.h"
#include "ui_ConverterWindow.h"
#include "window/QRKNExtensionWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

using platform::localized;

ConverterWindow::ConverterWindow(ConvertController& hub, QObject* parent)
    : QObject(parent), m_hub(hub), m_ui(std::make_unique<Ui::ConverterWindow>()),
      m_widget(std::make_unique<QRKNExtensionWindow>()) {
    m_ui->setupUi(m_widget.get());
    m_widget->installEventFilter(this);
    m_ui->destinationField->installEventFilter(this);
    m_ui->destinationLabel->setText(localized(QStringLiteral("Destination:")));
    m_ui->browseButton->setText(localized(QStringLiteral("Browser")));
    m_ui->openButton->setText(localized(QStringLiteral("Open")));
    m_ui->convertButton->setText(localized(QStringLiteral("Convert")));
    m_ui->dropArea->setText(localized(QStringLiteral("Drag files here or click Add Files")));
    m_ui->optionsButton->setToolTip(localized(QStringLiteral("Output settings")));
    m_ui->editButton->setText(localized(QStringLiteral("EditBtn")));

    if (QWidget* picker = hub.formatPicker().view()) {
        // The picker is as tall as its categories and one row of icons (its icon list alone
        // would ask for more); the list takes the rest of the window.
        m_ui->formatHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The picker belongs to the hub and is only placed in this layout.
        m_ui->formatHostLayout->addWidget(picker);
        m_ui->formatHost->setFixedHeight(
            qMax(picker->minimumSize().height(), picker->minimumSizeHint().height()));
    }

    m_ui->taskList->setModel(&hub.taskList());
    // Has to follow setModel(), which gives the view a new selection model of its own and would
    // undo this.
    m_ui->taskList->setSelectionModel(hub.taskList().selectionModel());
    m_ui->dropArea->setBusyTest([this] { return m_hub.isRunning(); });
    // The context menu must exist before validateButton() below, which walks through its actions.
    buildContextMenu();
    buildProfileChoice();
    connectButtons();
    // folderChanged reports later changes only, so the folder already set is shown by hand.
    showDestination(hub.destination().folder());
    updateEmptyState();
    validateButton();
}

ConverterWindow::~ConverterWindow() {
    // The list view must not outlive the model's selection it was given.
    m_ui->taskList->setModel(nullptr);
}

void ConverterWindow::connectButtons() {
    ConvertController* hub = &m_hub;
    connect(m_ui->addButton, &QPushButton::clicked, hub, &ConvertController::AddInputVideo);
    connect(m_ui->removeButton, &QPushButton::clicked, hub, &ConvertController::DeleteInputVideos);
    connect(m_ui->clearButton, &QPushButton::clicked, hub, &ConvertController::ClearAllInputVideos);
    // A lambda, because the signal's bool cannot serve as the parent widget that SelectDestination
    // expects.
    connect(m_ui->browseButton, &QPushButton::clicked, hub,
            [this] { m_hub.SelectDestination(m_widget.get()); });
    connect(m_ui->openButton, &QPushButton::clicked, hub, &ConvertController::OpenDestination);
    connect(m_ui->optionsButton, &QPushButton::clicked, hub, &ConvertController::OptionsSettings);
    connect(m_ui->editButton, &QPushButton::clicked, hub,
            &ConvertController::showVideoEditorWindow);
    connect(m_ui->convertButton, &QPushButton::clicked, hub, &ConvertController::StartConvert);
    // The outer box uses addFiles, which answers a drop during a run with a message. The drop area
    // and list below filter by format and ignore such drops silently.
    connect(m_ui->dropBox, &MyBox::filesDropped, hub, &ConvertController::addFiles);
    connect(m_ui->dropArea, &MyImageView::filesDropped, hub,
            &ConvertController::addFilesWithoutFilter);
    connect(m_ui->taskList, &MyCollectionView::filesDropped, hub,
            &ConvertController::addFilesWithoutFilter);
    connect(m_ui->taskList, &MyCollectionView::playRequested, hub,
            &ConvertController::playSelectedFile);
    connect(m_ui->taskList, &MyCollectionView::deleteRequested, hub,
            &ConvertController::DeleteInputVideos);
    connect(m_ui->taskList, &MyCollectionView::contextMenuRequested, this, [this](QPoint global) {
        // The actions are brought up to date just before the menu appears.
        validateButton();
        m_contextMenu->popup(global);
    });
    connect(m_ui->taskList, &MyCollectionView::rowPartClicked, this,
            &ConverterWindow::showRowPopup);
    connect(hub, &ConvertController::itemStateChanged, this, [this] {
        updateEmptyState();
        validateButton();
    });
    connect(&m_hub.destination(), &DestinationFolder::folderChanged, this,
            &ConverterWindow::showDestination);
}

// Centres the window on the primary screen the first time only; later calls leave it where the
// user put it and bring it to the front.
void ConverterWindow::show() {
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = m_widget->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_widget->move(frame.topLeft());
        }
    }
    m_widget->show();
    m_widget->raise();
    m_widget->activateWindow();
}

void ConverterWindow::showDestination(const QString& folder) {
    // A vanished folder leaves the field as it was.
    if (folder.isEmpty())
        return;
    // The whole path is kept apart from the field's text, so each resize cuts from the original
    // and not from an already shortened one.
    m_destinationFolder = folder;
    m_ui->destinationField->setToolTip(folder);
    elideDestination();
}

void ConverterWindow::elideDestination() {
    // Cut in the middle of the parent folders, so that the start of the path and the folder's
    // own name stay in view; the tool tip holds it whole.
    QLineEdit* field = m_ui->destinationField;
    const QFontMetrics metrics = field->fontMetrics();
    const QMargins margins = field->textMargins();
    // The width left for text: a contents width of 300 with margins of 2 on either side gives 300
    // - 2 - 2 - 8 = 288.
    const int room = field->contentsRect().width() - margins.left() - margins.right() - 8;
    const QString& folder = m_destinationFolder;
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    // For "/Users/me/Movies" the last slash is at 9, so the name is "/Movies" and the parent part
    // "/Users/me". A path with no slash, or just the leading one, has no separate name and is cut
    // as a whole.
    const QString name = slash > 0 ? folder.mid(slash) : QString();
    QString shown = folder;
    if (metrics.horizontalAdvance(folder) > room) {
        // With room for 200 and a name 60 wide, the parents get 140. If the name leaves too little
        // for even a slash, one letter and the ellipsis, or is wider than the room itself, the
        // whole path is cut in the middle instead.
        const int parentRoom = room - metrics.horizontalAdvance(name);
        shown = name.isEmpty() || parentRoom < metrics.horizontalAdvance(QStringLiteral("/x\u2026"))
                    ? metrics.elidedText(folder, Qt::ElideMiddle, room)
                    : metrics.elidedText(folder.left(slash), Qt::ElideMiddle, parentRoom) + name;
    }
    field->setText(shown);
    // Setting the text puts the cursor at its end, which could scroll the start of the path out of
    // view.
    field->setCursorPosition(0);
}

void ConverterWindow::updateEmptyState() {
    const bool empty = m_hub.taskList().isEmpty();
    m_ui->listStack->setCurrentWidget(empty ? static_cast<QWidget*>(m_ui->dropArea)
                                            : static_cast<QWidget*>(m_ui->taskList));
}

// Derives the state of all controls from one snapshot of the hub's state, so they cannot
// contradict each other. It may be called at any time after construction and does not depend on
// what changed.
void ConverterWindow::validateButton() {
    const ItemState state = m_hub.itemState();
    const bool idle = !state.running;
    // A paused run still counts as running, so Stop needs both tests: running and not paused gives
    // Stop, paused gives Resume, neither gives Convert.
    m_ui->convertButton->setText(state.running && !state.paused ? localized(QStringLiteral("Stop"))
                                 : state.paused ? localized(QStringLiteral("Resume"))
                                                : localized(QStringLiteral("Convert")));
    // Stays enabled throughout a run, as the same button stops and resumes it.
    m_ui->convertButton->setEnabled(state.running || state.taskCount > 0);
    m_ui->addButton->setEnabled(isItemEnabled(ItemTagAddFiles, state));
    m_ui->removeButton->setEnabled(isItemEnabled(ItemTagRemoveSelected, state));
    m_ui->clearButton->setEnabled(isItemEnabled(ItemTagClearAll, state));
    m_ui->browseButton->setEnabled(isItemEnabled(ItemTagChooseDestination, state));
    m_ui->optionsButton->setEnabled(isItemEnabled(ItemTagOptions, state));
    QStringList selected;
    for (const int row : m_hub.taskList().selectedRows())
        selected.append(m_hub.taskList().taskAt(row)->fullName());
    // The button's present state is passed in as well, so the result can depend on it; the &&
    // tests before it rule out a run and a missing editor.
    m_ui->editButton->setEnabled(
        idle && m_hub.hasVideoEditor() &&
        converter::editButtonEnabled(selected, m_ui->editButton->isEnabled()));
    m_ui->taskList->setAcceptsFileDrops(idle);
    if (QWidget* picker = m_hub.formatPicker().view())
        picker->setEnabled(idle);
    for (QAction* action : m_contextMenu->actions())
        action->setEnabled(isItemEnabled(action->data().toInt(), state));
}

bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    // Does not consume the resize: the event goes on to the field after the text has been cut.
    if (watched == m_ui->destinationField && event->type() == QEvent::Resize)
        elideDestination();
    if (watched == m_widget.get() && event->type() == QEvent::Close) {
        // The hub may refuse now and close the window itself once the run has ended. That close
        // comes through here again and is then let through.
        if (!m_hub.windowShouldClose()) {
            // Ignoring the event tells Qt to keep the window open; returning true alone would just
            // keep the event from the widget.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
