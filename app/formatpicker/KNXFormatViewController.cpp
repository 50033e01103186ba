/*
 * Runs the format picker: a category click, or the remembered choice at start, loads that
 * category's formats and selects a row, and the selection signal then stores the profile and tells
 * the delegate. onSelectionChanged is the one place that calls chooseFormat, so code that wants
 * another format changes the list's selection. The shown category, the view type and the titles
 * are kept here, the profile and its options in FormatSelection. The first choice is made in the
 * constructor, before setDelegate can be called, so an owner has to read that one through the
 * getters.
 */
#include "KNXFormatViewController.h"

#include "ButtonTitle.h"
#include "DialogService.h"
#include "FormatGroupFiles.h"
#include "FormatViewLayout.h"
#include "ImageLookup.h"
#include "KNXCommonMethods.h"
#include "KNXFormatView.h"
#include "Localization.h"
#include "ResourcePath.h"
#include "SettingsPlist.h"
#include "ui_KNXFormatViewController.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTimer>

namespace {

const QColor kTitleBlack = QColor::fromRgbF(0, 0, 0, 1);
const QColor kTitleWhite = QColor::fromRgbF(1, 1, 1, 1);
constexpr int kNarrowFavourites = 100; // below this width the favourites button shows its icon

} // namespace

KNXFormatViewController::KNXFormatViewController(QObject* parent)
    : QObject(parent), m_ui(std::make_unique<Ui::KNXFormatViewController>()),
      m_view(new KNXFormatView), m_profileDir(ResourcePath::profileDir()),
      m_selection(ResourcePath::profileDir(), platform::SettingsPlist::standardPath()) {
    m_ui->setupUi(m_view);
    m_categoryButtons = {m_ui->categoryBtn0, m_ui->categoryBtn1, m_ui->categoryBtn2,
                         m_ui->categoryBtn3, m_ui->categoryBtn4, m_ui->categoryBtn5,
                         m_ui->categoryBtn6, m_ui->categoryBtn7};
    // Groups 6 and 7 get no title and have no place in any layout.
    m_ui->categoryBtn6->hide();
    m_ui->categoryBtn7->hide();
    // The tag is the button's position in m_categoryButtons and also the number of its group, so
    // the order of that array matters.
    for (int tag = 0; tag < static_cast<int>(m_categoryButtons.size()); ++tag)
        connect(m_categoryButtons[static_cast<size_t>(tag)], &QPushButton::clicked, this,
                [this, tag] { selectFormatCategory(tag); });
    connect(m_ui->scrollLeftButton, &QToolButton::clicked, this, [this] { scrollFormat(0); });
    connect(m_ui->scrollRightButton, &QToolButton::clicked, this, [this] { scrollFormat(1); });
    // Large light arrows on the dark panel.
    m_ui->scrollLeftButton->setText(QStringLiteral("\u2039"));
    m_ui->scrollRightButton->setText(QStringLiteral("\u203A"));
    for (QToolButton* button : {m_ui->scrollLeftButton, m_ui->scrollRightButton})
        button->setStyleSheet(QStringLiteral("QToolButton { color: #e6e6e6; font-size: 40px; "
                                             "border: none; background: transparent; }"
                                             "QToolButton:pressed { color: #9ec3f0; }"));
    m_ui->scrollLeftButton->setAccessibleName(platform::localized("Previous formats"));
    m_ui->scrollRightButton->setAccessibleName(platform::localized("Next formats"));

    KNXFormatSelectScrollView* list = m_ui->formatCollectionView;
    QPalette palette = list->palette();
    // Base is the list's own background; taking the panel's constant keeps the two the same grey.
    palette.setColor(QPalette::Base,
                     QColor(KNXFormatView::kGrey, KNXFormatView::kGrey, KNXFormatView::kGrey));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7f, 0xd1));
    list->setPalette(palette);
    list->setModel(&m_formats);
    // Has to follow setModel, which gives the view a new selection model, and precede
    // initFormatSetting, whose first selection must already reach onSelectionChanged.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KNXFormatViewController::onSelectionChanged);
    m_view->installEventFilter(this);

    // Type 0 is in the layout table, so the optional has a value. The buttons need their frames
    // before any title is drawn, because redrawTitle goes by the favourites button's width.
    placeCategoryButtons(*formatViewLayout(0));
    setAllCategoryButtonImageNil();
    initFormatSetting();
}

KNXFormatViewController::~KNXFormatViewController() {
    if (!m_view)
        return;
    // A view that lives on in a window lets go of the model before it goes.
    m_ui->formatCollectionView->selectionModel()->disconnect(this);
    // The disconnect comes first so that detaching the model cannot run onSelectionChanged on a
    // controller that is being destroyed.
    m_ui->formatCollectionView->setModel(nullptr);
    // Still ours when no window took it.
    if (!m_view->parent())
        delete m_view.data();
}

QWidget* KNXFormatViewController::view() {
    return m_view;
}

void KNXFormatViewController::setDelegate(KNXFormatViewControllerDelegate* delegate) {
    m_delegate = delegate;
}

const Profile& KNXFormatViewController::profile() const {
    return m_selection.profile();
}

const ConversionOption& KNXFormatViewController::option() const {
    return m_selection.option();
}

QStringList KNXFormatViewController::arrayQualities() const {
    return m_selection.arrayQualities();
}

void KNXFormatViewController::updateAndSaveQuality(const QString& quality) {
    m_selection.updateAndSaveQuality(quality);
}

QPushButton* KNXFormatViewController::categoryButton(int tag) const {
    if (tag < 0 || tag >= static_cast<int>(m_categoryButtons.size()))
        return nullptr;
    return m_categoryButtons[static_cast<size_t>(tag)];
}

int KNXFormatViewController::currentFormatIndex() const {
    const QModelIndexList selected =
        m_ui->formatCollectionView->selectionModel()->selectedIndexes();
    // The result is -1 when nothing is selected, as with an empty category.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void KNXFormatViewController::initFormatSetting() {
    KNXCommonMethods::isLastestVersionProfile();
    const std::optional<wizard::Groups> groups = readFormatGroups(m_profileDir);
    // Whichever button closes the alert, the picker is left without group titles and with no
    // category chosen.
    if (!groups) {
        platform::dialogService().runAlert(
            {platform::localized("Alert"),
             platform::localized("Group number of profile read error."),
             {platform::localized("OK"), platform::localized("Cancel")}});
        return;
    }
    // The favourites appear with the first profile of the user's own.
    m_ui->categoryBtn0->setVisible(groups->groupNum >= 8);
    for (const wizard::Group& group : groups->groups) {
        // Only groups 0 to 5 have a place in a layout, so later ones get no title.
        if (group.index > 5)
            continue;
        m_titles[static_cast<size_t>(group.index)] = platform::localized(group.name);
        if (group.index == 0)
            m_ui->categoryBtn0->setIcon(
                QIcon(QPixmap::fromImage(platform::imageNamed(group.image))));
        // The constructor drew the buttons while the titles were still empty, so each is drawn
        // again now that its text is known.
        redrawTitle(group.index, kTitleBlack);
    }

    const QString settingsFile = m_selection.settingsFile();
    // Without a settings file there is nothing to restore. The folder and an empty file are
    // created before category 1 is selected, because selecting it stores the choice at once.
    if (!QFileInfo::exists(settingsFile)) {
        QDir().mkpath(QFileInfo(settingsFile).absolutePath());
        platform::SettingsPlist::writeEmpty(settingsFile);
        selectFormatCategory(1);
        return;
    }
    const std::optional<FormatSelection::Remembered> remembered = m_selection.remembered();
    if (!remembered) {
        selectFormatCategory(1);
        return;
    }
    // Marked here and not through selectFormatCategory, which would begin at row 0 and lose the
    // remembered format. A number without a button marks nothing; if it has no group file either,
    // categoryFormatContent falls back to category 1.
    if (QPushButton* button = categoryButton(remembered->categoryIndex)) {
        setCategoryButtonSelected(button, true);
        redrawTitle(remembered->categoryIndex, kTitleWhite);
    }
    categoryFormatContent(remembered->categoryIndex, remembered->formatIndex);
}

void KNXFormatViewController::setAllCategoryButtonImageNil() {
    // Clearing all the buttons spares the callers from knowing which one was selected before.
    for (QPushButton* button : m_categoryButtons)
        setCategoryButtonSelected(button, false);
    // The favourites title too: left white it would vanish on the unselected look.
    for (int tag = 0; tag <= 5; ++tag)
        redrawTitle(tag, kTitleBlack);
}

// The tag must belong to an existing button and title, since neither is checked here.
void KNXFormatViewController::redrawTitle(int tag, const QColor& colour) {
    QPushButton* button = categoryButton(tag);
    const QString& title = m_titles[static_cast<size_t>(tag)];
    // The video conversion layout makes the favourites 158 wide, so the title fits. Video merge
    // leaves 36, below the limit of 100, so only the icon shows and the title moves to the
    // tooltip; the accessible name is the title either way.
    const bool iconOnly = tag == 0 && button->width() < kNarrowFavourites;
    setButtonTitleFor(button, iconOnly ? QString() : title, colour);
    button->setToolTip(iconOnly ? title : QString());
    button->setAccessibleName(title);
}

void KNXFormatViewController::selectFormatCategory(int tag) {
    QPushButton* button = categoryButton(tag);
    if (!button)
        return;
    setAllCategoryButtonImageNil();
    setCategoryButtonSelected(button, true);
    redrawTitle(tag, kTitleWhite);
    // Stored before the content is loaded, because loading may fall back by calling this method
    // again with 1. If group 4 has no file, 4 is written first and then 1, so the settings end
    // with the category that is shown.
    m_selection.rememberCategory(tag);
    // A click starts the category at its first format, even when that category is already shown.
    categoryFormatContent(tag, 0);
}

void KNXFormatViewController::categoryFormatContent(int category, int formatIndex) {
    std::optional<std::vector<KNXFormat>> formats = readFormats(m_profileDir, category);
    if (!formats) {
        // Category 1 is the fallback; when its own file is missing the list stays empty.
        if (category != 1) {
            // Goes through selectFormatCategory so that the marked button and the stored category
            // follow the fallback. The nested call does all the work, hence the return right after
            // it.
            selectFormatCategory(1);
            return;
        }
        formats.emplace();
    }
    // Set only once the fallback is ruled out, so it names the category that is in the list;
    // setFormatViewType relies on that.
    m_currentCategory = category;
    m_formats.setFormats(std::move(*formats), category);
    // An empty category selects nothing, so the previous profile and options stay in force and the
    // delegate is not called.
    if (m_formats.count() == 0)
        return;
    // A remembered index the group no longer has starts the group from its first format, so
    // the profile always matches a shown format.
    const int row = formatIndex >= 0 && formatIndex < m_formats.count() ? formatIndex : 0;
    const QModelIndex index = m_formats.index(row);
    KNXFormatSelectScrollView* list = m_ui->formatCollectionView;
    // The model reset has cleared the selection silently, so even choosing the same row number as
    // before counts as a change. That runs onSelectionChanged, which takes over the profile of the
    // new category.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(index);
}

void KNXFormatViewController::onSelectionChanged() {
    const int row = currentFormatIndex();
    // Clearing the selection also arrives here, with row -1; the last chosen profile is then kept.
    if (row < 0 || row >= m_formats.count())
        return;
    const KNXFormat& format = m_formats.format(row);
    m_selection.chooseFormat(format, row);
    // Comes after chooseFormat, which has just worked out the qualities that are passed on.
    if (m_delegate)
        m_delegate->refreshOutputQualities(m_selection.arrayQualities(), format.formatImage);
}

void KNXFormatViewController::scrollFormat(int tag) {
    m_ui->formatCollectionView->scrollFormat(tag);
}

void KNXFormatViewController::placeCategoryButtons(const FormatViewLayout& layout) {
    const int height = kPickerSize.height(); // the strip keeps its place when the picker grows
    for (int tag = 0; tag <= 5; ++tag)
        categoryButton(tag)->setGeometry(categoryButtonFrame(tag, layout, height));
    // Buttons 1 and 2 show in all layouts, and the favourites button is left alone because its
    // visibility depends on the number of groups read in initFormatSetting.
    for (int tag = 3; tag <= 5; ++tag)
        categoryButton(tag)->setVisible(layout.showsButtons3To5);
}

void KNXFormatViewController::setFormatViewType(int type) {
    const std::optional<FormatViewLayout> layout = formatViewLayout(type);
    if (!layout)
        return;
    placeCategoryButtons(*layout);
    // The new frame may have taken the favourites button across the width limit, so title or icon
    // is decided again. Its present colour is passed back in, since it may be the selected button
    // with a white title.
    redrawTitle(0, buttonTitleColour(m_ui->categoryBtn0));
    // For an unchanged type the group files are not copied again and the list keeps its selection.
    if (type == m_viewType)
        return;
    m_viewType = type;
    // Must come before the reload below, which is meant to list the formats of the newly copied
    // files.
    installGroupFiles(m_profileDir, *layout);
    // Groups 2 and 5 now come from other files; a hidden group gives way to category 1.
    const bool hidden =
        m_currentCategory >= 3 && m_currentCategory <= 5 && !layout->showsButtons3To5;
    // Going from video to audio conversion with category 4 shown selects category 1, as button 4
    // is now hidden. With category 2 shown the list is reloaded at the same row, or at the first
    // if the new group is shorter. Other visible categories keep their files and need no reload.
    if (hidden)
        selectFormatCategory(1);
    else if (m_currentCategory == 2 || m_currentCategory == 5)
        categoryFormatContent(m_currentCategory, currentFormatIndex());
}

bool KNXFormatViewController::eventFilter(QObject* watched, QEvent* event) {
    // On showing, the chosen format scrolls into view once the list has its size.
    if (watched == m_view && event->type() == QEvent::Show) {
        // A zero timer fires from the event loop, after the present show event has been handled.
        // Giving it this as context cancels the call if the controller is destroyed first, and the
        // row is read only when it fires.
        QTimer::singleShot(0, this, [this] {
            const int row = currentFormatIndex();
            if (row >= 0)
                m_ui->formatCollectionView->scrollToItem(m_formats.index(row));
        });
    }
    // The show event is only observed; it still goes on to the view.
    return QObject::eventFilter(watched, event);
}
