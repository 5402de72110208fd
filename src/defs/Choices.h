#pragma once
// The menus and items the program acts on, by the numbers the menu file
// gives them: the main loop dispatches on them, and the rules check a file
// against them.

#include <cstdint>

namespace etacs::defs::choice {

inline constexpr std::uint16_t kAboutMenu = 1;  // whatever the item
inline constexpr std::uint16_t kTelephoneMenu = 2;
inline constexpr std::uint16_t kEditMenu = 3;  // its items are the editor's pages
inline constexpr std::uint16_t kShortNumbersMenu = 4;
inline constexpr std::uint16_t kPortTestMenu = 5;
inline constexpr int kMenus = 5;

namespace telephone {
inline constexpr std::uint16_t kRead = 1;
inline constexpr std::uint16_t kProgram = 2;
inline constexpr std::uint16_t kProgramRadio = 3;
inline constexpr std::uint16_t kCompare = 4;
inline constexpr std::uint16_t kEsn = 5;
inline constexpr std::uint16_t kReadRadio = 6;
inline constexpr std::uint16_t kSaveFile = 7;
inline constexpr std::uint16_t kLoadFile = 8;
inline constexpr std::uint16_t kSaveRadioFile = 9;
inline constexpr std::uint16_t kQuit = 10;  // the only way out of the program
}  // namespace telephone

namespace short_numbers {
inline constexpr std::uint16_t kSave = 1;
inline constexpr std::uint16_t kWrite = 2;
inline constexpr std::uint16_t kClear = 3;
}  // namespace short_numbers

namespace port_test {
inline constexpr std::uint16_t kSelectPort = 1;
inline constexpr std::uint16_t kHandset = 2;
}  // namespace port_test

}  // namespace etacs::defs::choice
