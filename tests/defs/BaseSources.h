#pragma once
// Small sources that keep every rule, in pieces the definition tests put
// together, and the edit by which a test breaks one line of them. A menu
// source needs menu 2 and its exit entry, item 10; an editor source needs
// page 1 with a shown field.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace etacs::defs::test {

// Menu 1, "Info", with its one item.
inline constexpr std::string_view kInfoMenu = R"([[menu]]
title = "Info"
column = 3
hot_letter = "I"
shortcut = "Alt+I"

  [[menu.item]]
  number = 1
  text = "About"
  hot_letter = "A"
  shortcut = "F1"

)";

// Menu 2's title, and its exit entry, which a menu file cannot do without.
inline constexpr std::string_view kTelephoneTitle = R"([[menu]]
title = "Telephone"
column = 10
hot_letter = "T"
shortcut = "Alt+T"

)";
inline constexpr std::string_view kQuitItem = R"(  [[menu.item]]
  number = 10
  text = "Quit program"
  hot_letter = "Q"
  shortcut = "Alt+X"
)";

// Page 1 with its first field, and a second field for it.
inline constexpr std::string_view kCustomerPage = R"([[page]]
number = 1
title = "Customer data"
area = "customer"

  [[page.field]]
  label = "Lock code"
  kind = "Decimal"
  address = 0x2E52
  length = 4
  column = 2
  row = 1

)";
inline constexpr std::string_view kKeyBeepField = R"(  [[page.field]]
  label = "Key beep"
  kind = "NoYes"
  address = 0x2E5E
  column = 2
  row = 2

)";

// source with its first `from` replaced by `to`; a source without `from`
// fails the test.
inline std::string Edited(std::string source, const std::string& from, const std::string& to) {
    const std::size_t at = source.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) source.replace(at, from.size(), to);
    return source;
}

// A base source broken by one edit, and what the compile must say of it.
struct Broken {
    const char* from;
    const char* to;
    const char* where;  // the entry the message names
    const char* what;
    bool rule;  // a rule an unchecked compile skips, rather than a value that cannot be stored
};

}  // namespace etacs::defs::test
