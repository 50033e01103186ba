#pragma once
// The picker's four view types (which window shows it) and the frames of its category buttons.
// Frames are designed with the origin at the bottom left of the picker, as the layout table was
// drawn; toTopLeft() turns them into Qt's top-left coordinates in one place.
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

enum class FormatViewType {
    VideoConversion = 0,
    AudioConversion = 1,
    VideoMerge = 2,
    AudioMerge = 3
};

struct FormatViewLayout {
    bool showsButtons3To5 = true; // HD, web and audio groups
    int button1X = 0;             // x of category button 1; button 2 sits kCategoryStep right of it
    QString group2Source;         // copied to "wizard2.ini"
    QString group5Source;         // copied to "wizard5.ini"; empty: "wizard5.ini" is removed
};

// The layout of a view type 0 to 3; nothing for any other value.
std::optional<FormatViewLayout> formatViewLayout(int type);

inline constexpr int kCategoryStep = 163; // from one category button's x to the next
inline constexpr QSize kCategoryButtonSize{160, 32};
// The video conversion layout's natural size.
inline constexpr QSize kPickerSize{1145, 160};
// y of the buttons' lower edge (bottom-left origin): they end 44 pixels below the picker's top.
inline constexpr int kCategoryButtonBottom = kPickerSize.height() - 44;

// A rectangle given with a bottom-left origin inside a parent `parentHeight` high, in Qt's
// top-left coordinates.
QRect toTopLeft(const QRect& bottomLeftFrame, int parentHeight);

// The frame (top-left coordinates, picker of height `pickerHeight`) of category button `tag`
// 0 to 5 in `layout`: buttons 1 to 5 one step apart from button1X, the favourites button 0 one
// step left of button 1, narrowed to the room there is. Buttons 6 and 7 have no place.
QRect categoryButtonFrame(int tag, const FormatViewLayout& layout, int pickerHeight);

// Puts the view type's group files in place in the profile folder: "wizard2.ini" and
// "wizard5.ini" are removed and copied again from their sources. Failures leave the files as
// they ended up (a later call tries again). Does nothing when the folder does not exist.
void installGroupFiles(const QString& profileDir, const FormatViewLayout& layout);
