/*
 * Ties the controls of the options form to the defaults held by an OptionFormModel. User actions
 * flow outward: check boxes and radio groups store their value directly, text fields go through
 * the model, which may refuse a value, and signals then ask the owner for a recompute or a
 * preview. showModel is the way back, filling the controls without storing anything. The codec and
 * channel boxes are not stored here; the owner collects them with choices(). Call attach before
 * showModel, since the handlers do nothing while there is no model.
 */
#include "OptionsFormWidget.h"

#include "CodecLists.h"
#include "DialogService.h"
#include "Localization.h"
#include "OptionFields.h"
#include "UserDefaultsKeys.h"
#include "ui_OptionsForm.h"

#include <QButtonGroup>
#include <QRegularExpressionValidator>

namespace {

namespace keys = platform::defaults_keys;
using options::StoreResult;

// Numbers the buttons from 0 in list order. These ids are what gets stored and what check() looks
// up, so reordering a list changes the meaning of saved settings.
QButtonGroup* makeGroup(QWidget* owner, std::initializer_list<QAbstractButton*> buttons) {
    auto* group = new QButtonGroup(owner);
    int id = 0;
    for (QAbstractButton* button : buttons)
        group->addButton(button, id++);
    return group;
}

// With the resize ids 0 to 9, a stored 12 finds no button and the current choice is cleared. An
// exclusive group refuses to uncheck its checked button, hence the short switch to non-exclusive.
void check(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false); // an unknown value shows no choice
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace

OptionsFormWidget::OptionsFormWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::OptionsForm>()) {
    // Has to come first: the groups, the connections and findChildren all work on the widgets
    // created here.
    m_ui->setupUi(this);
    auto& ui = *m_ui;
    m_frameRateGroup = makeGroup(this, {ui.m_radioFrameRateOriginal, ui.m_radioFrameRateCustom});
    m_bitRateGroup = makeGroup(this, {ui.m_radioBitRateOriginal, ui.m_radioBitRateCustom});
    m_sampleRateGroup = makeGroup(this, {ui.m_radioSampleRateOriginal, ui.m_radioSampleRateCustom});
    m_audioBitRateGroup =
        makeGroup(this, {ui.m_radioAudioBitRateOriginal, ui.m_radioAudioBitRateCustom});
    m_resizeGroup =
        makeGroup(this, {ui.m_radioResize0, ui.m_radioResize1, ui.m_radioResize2, ui.m_radioResize3,
                         ui.m_radioResize4, ui.m_radioResize5, ui.m_radioResize6, ui.m_radioResize7,
                         ui.m_radioResize8, ui.m_radioResize9});
    m_aspectGroup = makeGroup(
        this, {ui.m_radioAspect0, ui.m_radioAspect1, ui.m_radioAspect2, ui.m_radioAspect3});
    ui.m_labelCropWarning->hide();
    connectChecks();
    connectGroups();
    connectFields();
    connect(ui.m_btSelectColor, &QPushButton::clicked, this, &OptionsFormWidget::pickColour);
    applyTitles();
}

// Defined here because Ui::OptionsForm is only declared in the header, and unique_ptr needs the
// complete type to delete it.
OptionsFormWidget::~OptionsFormWidget() = default;

// Stores the pointers without refreshing the controls; showModel does that. Both objects must
// outlive their use by this widget.
void OptionsFormWidget::attach(options::OptionFormModel* model, const ConversionOption* working) {
    m_model = model;
    m_working = working;
}

void OptionsFormWidget::connectChecks() {
    const std::pair<QCheckBox*, const char*> checks[] = {
        {m_ui->m_checkDisableVideo, keys::kOptDisableVideo},
        {m_ui->m_checkHighQuality, keys::kOptHighQuality},
        {m_ui->m_checkAdvBitRate, keys::kOptAdvBitRate},
        {m_ui->m_checkDisableAudio, keys::kOptDisableAudio},
        {m_ui->m_checkVolume, keys::kOptAudioCustomVolume},
        {m_ui->m_checkCrop, keys::kOptEnableCrop},
        {m_ui->m_checkPad, keys::kOptEnablePad},
    };
    for (const auto& [box, key] : checks) {
        // The init captures copy the pointers out of the local array, which is gone by the time
        // the box is toggled.
        connect(box, &QCheckBox::toggled, this, [this, box = box, key = key](bool on) {
            if (!m_model)
                return;
            m_model->defaults().setOptionFlag(key, on);
            updateEnabling();
            // Crop and pad switches change the picture, so these two also ask for a new preview.
            if (box == m_ui->m_checkCrop || box == m_ui->m_checkPad)
                emit cropPadChanged();
        });
    }
}

void OptionsFormWidget::connectGroups() {
    const std::pair<QButtonGroup*, const char*> groups[] = {
        {m_frameRateGroup, keys::kOptFrameRate},
        {m_bitRateGroup, keys::kOptBitRate},
        {m_sampleRateGroup, keys::kOptOptionSampleRate},
        {m_audioBitRateGroup, keys::kOptOptionBitRate},
        {m_resizeGroup, keys::kOptOptionResize},
        {m_aspectGroup, keys::kOptOptionAspect},
    };
    for (const auto& [group, key] : groups) {
        // idClicked comes from user clicks and not from setChecked, so showModel can select
        // buttons without writing keys. The id itself is stored: 0 or 1 for the two-button groups,
        // 0 to 9 for resize, 0 to 3 for aspect.
        connect(group, &QButtonGroup::idClicked, this, [this, group = group, key = key](int id) {
            if (!m_model)
                return;
            m_model->defaults().setOptionInt(key, id);
            updateEnabling();
            // Among the groups, just the resize choice asks for a new bit rate here; levels and
            // custom size get there through fieldEdited.
            if (group == m_resizeGroup)
                emit bitRateRecomputeNeeded();
        });
    }
}

void OptionsFormWidget::connectFields() {
    // Numbers are typed in the C locale: digits, and a point for the fractional fields.
    static const QRegularExpression integer(QStringLiteral("\\d{0,9}"));
    // Nine digits keep the integer pattern at 999999999 or below, inside a 32-bit int. This one
    // takes up to seven digits before the point and six after, such as 29.97. Both accept an empty
    // field, so a value can be erased and retyped.
    static const QRegularExpression fraction(QStringLiteral("\\d{0,7}(\\.\\d{0,6})?"));
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        const int tag = edit->property("tag").toInt();
        // An edit without a tag property reads as 0 and stays unbound.
        if (tag <= 0)
            continue;
        edit->setValidator(
            new QRegularExpressionValidator(options::isFloatTag(tag) ? fraction : integer, edit));
        // textEdited fires for typing but not for setText, so values filled in by code are not
        // stored again.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, tag] { fieldEdited(edit, tag); });
        // Relies on the crop and pad tags forming one unbroken range from kTagCropLeft to
        // kTagPadBottom. Values are stored at each keystroke, but the preview waits until editing
        // ends.
        if (tag >= options::kTagCropLeft && tag <= options::kTagPadBottom)
            connect(edit, &QLineEdit::editingFinished, this, &OptionsFormWidget::cropPadChanged);
    }
}

void OptionsFormWidget::fieldEdited(QLineEdit* edit, int tag) {
    if (!m_model || !m_working)
        return;
    // The working record is passed along because the model needs its picture size to judge a crop.
    const StoreResult result = m_model->storeFieldText(tag, edit->text(), *m_working);
    const bool refused =
        result == StoreResult::RefusedNegative || result == StoreResult::RefusedOutOfPicture;
    edit->setStyleSheet(refused ? QStringLiteral("color: #c0392b;") : QString());
    // The warning belongs to the crop fields: an accepted crop edit hides it again, while an edit
    // in another field leaves it alone. The red text above applies to whichever field was refused.
    if (tag >= options::kTagCropLeft && tag <= options::kTagCropBottom) {
        m_ui->m_labelCropWarning->setText(
            refused ? platform::localized(QStringLiteral("CropLeavesTooLittle")) : QString());
        m_ui->m_labelCropWarning->setVisible(refused);
    }
    if (result == StoreResult::StoredRecompute)
        emit bitRateRecomputeNeeded();
}

void OptionsFormWidget::showModel() {
    if (!m_model)
        return;
    const platform::UserDefaults& d = m_model->defaults();
    auto& ui = *m_ui;
    // setChecked emits toggled, and the handler would write the value back and signal a preview
    // for each box. The blockers last until the function returns. Radio groups and text fields
    // need none, as their handlers listen to user input signals.
    const QSignalBlocker blocks[] = {
        QSignalBlocker(ui.m_checkDisableVideo), QSignalBlocker(ui.m_checkHighQuality),
        QSignalBlocker(ui.m_checkAdvBitRate),   QSignalBlocker(ui.m_checkDisableAudio),
        QSignalBlocker(ui.m_checkVolume),       QSignalBlocker(ui.m_checkCrop),
        QSignalBlocker(ui.m_checkPad)};
    ui.m_checkDisableVideo->setChecked(d.optionFlag(keys::kOptDisableVideo));
    ui.m_checkHighQuality->setChecked(d.optionFlag(keys::kOptHighQuality));
    ui.m_checkAdvBitRate->setChecked(d.optionFlag(keys::kOptAdvBitRate));
    ui.m_checkDisableAudio->setChecked(d.optionFlag(keys::kOptDisableAudio));
    ui.m_checkVolume->setChecked(d.optionFlag(keys::kOptAudioCustomVolume));
    ui.m_checkCrop->setChecked(d.optionFlag(keys::kOptEnableCrop));
    ui.m_checkPad->setChecked(d.optionFlag(keys::kOptEnablePad));
    // These two-button groups are read as flags, so any value that counts as true selects the
    // custom button; resize and aspect need the exact id.
    check(m_frameRateGroup, d.optionFlag(keys::kOptFrameRate) ? 1 : 0);
    check(m_bitRateGroup, d.optionFlag(keys::kOptBitRate) ? 1 : 0);
    check(m_sampleRateGroup, d.optionFlag(keys::kOptOptionSampleRate) ? 1 : 0);
    check(m_audioBitRateGroup, d.optionFlag(keys::kOptOptionBitRate) ? 1 : 0);
    check(m_resizeGroup, d.optionInt(keys::kOptOptionResize));
    check(m_aspectGroup, d.optionInt(keys::kOptOptionAspect));

    for (const options::OptionField& entry : options::optionFields()) {
        QLineEdit* edit = field(entry.tag);
        // The table may list fields for which this form has no edit.
        if (!edit)
            continue;
        // A TruncatedFloat field has a float tag but is shown through optionInt, without a
        // fractional part. The others show up to seven significant digits: 23.976023 appears as
        // 23.97602.
        const bool fractional =
            options::isFloatTag(entry.tag) && entry.role != options::FieldRole::TruncatedFloat;
        edit->setText(fractional ? QString::number(d.optionFloat(entry.key), 'g', 7)
                                 : QString::number(d.optionInt(entry.key)));
        // Drops the red of an earlier refusal, since the field now shows the stored value.
        edit->setStyleSheet({});
    }
    ui.m_labelCropWarning->hide();
    options::fillCodecBox(*ui.m_cmbVideoCodec, options::videoCodecItems(), m_model->videoCodec());
    options::fillCodecBox(*ui.m_cmbAudioCodec, options::audioCodecItems(), m_model->audioCodec());
    options::fillChannelBox(*ui.m_cmbAudioChannel, m_model->channelIndex());
    showSwatch();
    // Called explicitly and last: the toggled handlers that normally do this are blocked, and it
    // reads the states set above.
    updateEnabling();
}

// Codecs are taken from the item data, not from the visible text. An empty box gives empty
// strings, and a box without a selection gives index -1.
options::FormChoices OptionsFormWidget::choices() const {
    auto& ui = *m_ui;
    options::FormChoices result;
    result.videoCodec = ui.m_cmbVideoCodec->currentData().toString();
    result.audioCodec = ui.m_cmbAudioCodec->currentData().toString();
    result.channelIndex = ui.m_cmbAudioChannel->currentIndex();
    result.firstVideoCodec = ui.m_cmbVideoCodec->itemData(0).toString();
    result.firstAudioCodec = ui.m_cmbAudioCodec->itemData(0).toString();
    return result;
}

// Display only: setText does not emit textEdited, so no key is written.
void OptionsFormWidget::showOriginalBitRate(int kbps) {
    m_ui->m_editOriginalBitRate->setText(QString::number(kbps));
}

QLineEdit* OptionsFormWidget::field(int tag) const {
    // Untagged edits read as tag 0, so searching for 0 would return an unrelated field.
    if (tag <= 0)
        return nullptr;
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (edit->property("tag").toInt() == tag)
            return edit;
    }
    return nullptr;
}

void OptionsFormWidget::pickColour() {
    if (!m_model)
        return;
    const auto chosen = platform::dialogService().runColorPanel(
        {platform::localized(QStringLiteral("Pad colour")), m_model->padQColor()});
    // A cancelled colour panel changes nothing and asks for no preview.
    if (!chosen)
        return;
    // The model comes first, because showSwatch reads the colour back from it.
    m_model->setPadColor(*chosen);
    showSwatch();
    emit cropPadChanged();
}

void OptionsFormWidget::showSwatch() {
    // Black stands in until a model is attached. name() gives the #rrggbb form, which the style
    // sheet accepts directly.
    const QColor colour = m_model ? m_model->padQColor() : QColor(Qt::black);
    m_ui->m_btSelectColor->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
            .arg(colour.name()));
    m_ui->m_btSelectColor->setToolTip(colour.name());
}

// Derives the enabled states from the checked states alone, so it can run after any change and in
// any order with others. It changes no values: a disabled field keeps its text.
void OptionsFormWidget::updateEnabling() {
    auto& ui = *m_ui;
    const bool video = !ui.m_checkDisableVideo->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui.m_cmbVideoCodec), static_cast<QWidget*>(ui.m_checkHighQuality),
          static_cast<QWidget*>(ui.m_boxFrameRate), static_cast<QWidget*>(ui.m_boxVideoBitRate)})
        w->setEnabled(video);
    // These edits follow their own radio button and do not test the video switch; the boxes
    // disabled above do, and Qt keeps the children of a disabled widget disabled.
    ui.m_editFrameRate->setEnabled(ui.m_radioFrameRateCustom->isChecked());
    ui.m_editOriginalBitRate->setEnabled(ui.m_radioBitRateOriginal->isChecked());
    ui.m_editCustomBitRate->setEnabled(ui.m_radioBitRateCustom->isChecked());
    const bool levels = ui.m_checkAdvBitRate->isChecked();
    for (QLineEdit* e : {ui.m_editLevel, ui.m_editLevel2, ui.m_editLevel3})
        e->setEnabled(levels);

    const bool audio = !ui.m_checkDisableAudio->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui.m_cmbAudioCodec), static_cast<QWidget*>(ui.m_cmbAudioChannel),
          static_cast<QWidget*>(ui.m_boxSampleRate), static_cast<QWidget*>(ui.m_boxAudioBitRate),
          static_cast<QWidget*>(ui.m_checkVolume)})
        w->setEnabled(audio);
    ui.m_editSampleRate->setEnabled(ui.m_radioSampleRateCustom->isChecked());
    ui.m_editAudioBitRate->setEnabled(ui.m_radioAudioBitRateCustom->isChecked());
    // Needs both conditions: with audio disabled, a ticked volume box must not leave the field
    // editable.
    ui.m_editVolume->setEnabled(audio && ui.m_checkVolume->isChecked());

    const bool custom = ui.m_radioResize9->isChecked();
    ui.m_editWidth->setEnabled(custom);
    ui.m_editHeight->setEnabled(custom);
    for (QLineEdit* e :
         {ui.m_editCropLeft, ui.m_editCropRight, ui.m_editCropTop, ui.m_editCropBottom})
        e->setEnabled(ui.m_checkCrop->isChecked());
    for (QLineEdit* e : {ui.m_editPadLeft, ui.m_editPadRight, ui.m_editPadTop, ui.m_editPadBottom})
        e->setEnabled(ui.m_checkPad->isChecked());
    ui.m_btSelectColor->setEnabled(ui.m_checkPad->isChecked());
}
