// Key labels and standard key descriptions: the short text a key bar shows
// for a key code ("F2", "^F10", "Alt-Z", "Esc") and the description a key
// menu or tooltip shows for a key-list entry without a label of its own.
//
// Labels are Windows-1252 texts that carry a few single bytes of the box and
// arrow set (shown through glyph::fromKeyText): up arrow 24, down arrow 25,
// right arrow 26, left arrow 27, left pointer 17, corner 217.
//
//   keyLabel(-10)  == "\x18" "F1"       (Shift+F1)
//   keyLabel(-31)  == "Alt-F2"
//   keyLabel(300)  == "Alt-Z"
//   keyDescrDefault(-2) == "Cancella riga"
#pragma once

#include <string>

namespace kob::forms {

// Box-set bytes used inside key labels and bars.
namespace keyglyph {
constexpr char kUp = '\x18';
constexpr char kDown = '\x19';
constexpr char kRight = '\x1A';
constexpr char kLeft = '\x1B';
constexpr char kPointerLeft = '\x11';
constexpr char kCorner = '\xD9';
constexpr char kBar = '\xB3';  // the separator of a key bar
}  // namespace keyglyph

// The label of a key code (KEYLABEL); "" for 0 and for codes without one.
std::string keyLabel(int code);

// The standard description of a key code (KEYDESCRDEFAULT); "" for any code
// without one.
std::string keyDescrDefault(int code);

}  // namespace kob::forms
