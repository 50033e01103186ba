#pragma once
// The option forms' model: mirrors an option record into the user-defaults keys the controls
// are bound to and writes them back, stores typed field texts by tag, keeps the pad colour and
// computes the default video bit rate. Shared by the options dialog and the settings pane; no
// widgets here.
#include "ConversionOption.h"
#include "UserDefaults.h"

#include <QColor>
#include <QString>

namespace options {

// What the form's combo boxes hold at the moment of a save.
struct FormChoices {
    QString videoCodec; // value of the selected item; empty when nothing valid is selected
    QString audioCodec;
    int channelIndex = -1;   // selected index of the channel box; -1 when none
    QString firstVideoCodec; // value of each box's first item, taken when nothing is selected
    QString firstAudioCodec;
};

enum class StoreResult {
    Ignored,             // no such tag
    Stored,              // the value is under its key
    StoredRecompute,     // stored; the default video bit rate must be computed again
    RefusedNegative,     // a crop or pad value below 0: the key keeps its last valid value
    RefusedOutOfPicture, // a crop that leaves less than 2 pixels of the picture
};

class OptionFormModel {
public:
    // The settings pane shows the macOS hardware H.264 encoder as libx264 and writes it back.
    enum class Flavour { Dialog, Pane };

    explicit OptionFormModel(Flavour flavour,
                             platform::UserDefaults defaults = platform::UserDefaults::standard());

    // Writes every key from the record (advanced bit rate off) and keeps the form's own copies
    // of the codecs, pad colour, quality name and custom-preset flag.
    void load(const ConversionOption& record);
    // Writes the record from the keys and the combo boxes. The three levels only when advanced
    // bit rate is on; the quality name is never changed.
    void save(ConversionOption& record, const FormChoices& choices) const;
    // Stores the typed text of the field with `tag` under its key (a float for the frame rate,
    // the levels and the audio bit rate, an integer otherwise). `working` gives the picture
    // size the crop is checked against.
    StoreResult storeFieldText(int tag, const QString& text, const ConversionOption& working);
    // The colour the user picked: "0x%02x%02x%02x" under the key, 0xRRGGBB as the copy.
    void setPadColor(const QColor& colour);
    // Saves into `record`, then computes the default video bit rate (kbps) from its levels and
    // output size and stores it under its key. Returns the new value.
    int recomputeDefaultBitRate(ConversionOption& record, const FormChoices& choices);

    // The codec the video box shows for the loaded record.
    const QString& videoCodec() const { return m_strVideoCodec; }
    const QString& audioCodec() const { return m_strAudioCodec; }
    int channelIndex() const { return m_channelIndex; }
    int padColor() const { return m_nColor; }
    QColor padQColor() const;
    const QString& profileName() const { return m_strProfileName; }

    platform::UserDefaults& defaults() { return m_defaults; }
    const platform::UserDefaults& defaults() const { return m_defaults; }

    // "0x00%02x%02x%02x" of a colour 0xRRGGBB: the key's text when a form opens.
    static QString openingPadColorText(int rgb);
    // Refusal of a crop value for a picture of width x height with the other three values
    // as stored (0 sizes skip the picture check).
    static StoreResult checkCrop(int left, int right, int top, int bottom, int width, int height);

private:
    Flavour m_flavour;
    platform::UserDefaults m_defaults;
    int m_nColor = 0; // 0xRRGGBB
    QString m_strVideoCodec;
    QString m_strAudioCodec;
    QString m_strProfileName;
    int m_channelIndex = 0;
    bool m_bIsCustomPreset = false;
};

} // namespace options
