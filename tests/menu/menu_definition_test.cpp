// The program's load of a menu file: what it cannot work with is refused,
// with the rule or the reason in words, and nothing of it is loaded; what
// it works with loads, although a compile warns of it or refuses it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MenuFixture.h"
#include "defs/MenuList.h"
#include "defs/MenuRules.h"
#include "platform/DosFile.h"

namespace etacs::menu::testing {
namespace {

namespace fs = std::filesystem;

// Three menus that keep every rule; menu 2 holds the exit entry.
std::vector<defs::MenuRecord> GoodMenu() {
    // The cases below pick records by index: 0, 2 and 5 are the titles, 4 is the exit entry and 6
    // is the only item of menu 3. A record added or moved here shifts them.
    return {
        Title(1, 3, "Info", 'I', 0, 23),       Item(1, "About", 'A', 59, 1),
        Title(2, 10, "Telephone", 'T', 0, 20), Item(1, "Read telephone", 'R', 60, 1),
        Item(10, "Quit program", 'Q', 45, 2),  Title(3, 22, "Edit", 'E', 0, 18),
        Item(1, "Customer data", 'C', 63, 1),
    };
}

// Takes the list by value, so the caller's copy stays whole for the next case; `at` must be a
// valid index.
std::vector<defs::MenuRecord> Without(std::vector<defs::MenuRecord> list, std::size_t at) {
    list.erase(list.begin() + static_cast<long>(at));
    return list;
}

std::vector<defs::MenuRecord> Hidden(std::vector<defs::MenuRecord> list, std::size_t at) {
    // Position 0 is what marks an item as hidden; the record itself stays in the file.
    list[at].position = 0;
    return list;
}

class MenuDefinitionTest : public MenuFixture {
protected:
    // The members are initialised before this body runs, so the folder's path is already known.
    MenuDefinitionTest() { fs::create_directories(folder); }
    // Clears whatever a case left behind, a FIFO or a link included; for a link, remove_all
    // deletes the link and not its target.
    ~MenuDefinitionTest() override { fs::remove_all(folder); }

public:
    // What the cases below put in the file's place.

    void WriteBytes(const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a load opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // In file order: the list reversed.
    void WriteList(const std::vector<defs::MenuRecord>& list) {
        // The buffer from WriteMenuFile lives until the end of this full expression, long enough
        // for the string to copy it. The copy's length is the record count times the record size.
        WriteBytes(std::string(reinterpret_cast<const char*>(defs::WriteMenuFile(list).data()),
                               list.size() * defs::kMenuRecordSize));
    }
    // The text of 25 rows by 80 columns, without attributes; a change of colour alone would not
    // show in a comparison.
    std::string Screen() {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += ScreenText(row, 1, 80);
        return all;
    }

    // Must stay declared before `file`, whose initialiser uses it.
    const fs::path folder = support::OwnTestFile("menu_definition", "");
    const std::string file = (folder / "TYPEQ7R2.MNU").string();
};

TEST_F(MenuDefinitionTest, AGoodFileLoadsInTheListOrder) {
    WriteList(GoodMenu());
    // An empty string means the load succeeded; otherwise the text gives the reason.
    ASSERT_EQ(menu->LoadMenuDefinition(file), "");
    ASSERT_EQ(menu->Entries.size(), 7u);
    // The file holds the list reversed and the loader puts each record in front, so the two
    // reversals cancel out and the list's first title is first again.
    EXPECT_EQ(menu->Entries.front().Text, "Info");
    EXPECT_EQ(menu->TitleCount, 3);
}

TEST_F(MenuDefinitionTest, WhatTheProgramCannotWorkWithIsRefusedWithItsRule) {
    const std::vector<defs::MenuRecord> good = GoodMenu();
    // Each case puts something in the file's place and names the exact reason expected. "(and N
    // more)" counts the further broken rules behind the one spelled out.
    const struct {
        const char* what;
        std::function<void(MenuDefinitionTest&)> make;
        std::string reason;
    } cases[] = {
        {"0 bytes", [](auto& t) { t.WriteBytes(""); },
         "there is no menu; the program needs at least one (and 1 more)"},
        {"no exit entry", [&](auto& t) { t.WriteList(Without(good, 4)); },
         "menu 2 (\"Telephone\") has no shown item 10, with which the program would end the "
         "program, the only way out of it"},
        {"a hidden exit entry", [&](auto& t) { t.WriteList(Hidden(good, 4)); },
         "menu 2 (\"Telephone\") has no shown item 10, with which the program would end the "
         "program, the only way out of it"},
        {"no menu 2",
         [&](auto& t) {
             // Menu 1 alone, its title and one item.
             t.WriteList({good[0], good[1]});
         },
         "there is no menu 2; the program has it for the telephone and file operations"},
        {"a menu without a shown item", [&](auto& t) { t.WriteList(Hidden(good, 6)); },
         "menu 3 (\"Edit\") has no shown item; every menu needs at least one"},
        {"no title",
         [&](auto& t) {
             // Two items and no title, so there is no menu they could belong to.
             t.WriteList({good[1], good[3]});
         },
         "there is no menu; the program needs at least one (and 3 more)"},
        {"a title past the screen's edge",
         [&](auto& t) {
             std::vector<defs::MenuRecord> list = good;
             // "Telephone" has 9 letters, so from column 75 it ends at 75 + 9 - 1 = 83.
             list[2].column = 75;
             t.WriteList(list);
         },
         "menu 2 (\"Telephone\") ends at column 83, past the screen's 80 (and 2 more)"},
        {"a record cut short",
         [&](auto& t) {
             t.WriteList(good);
             // Seven records of 38 bytes take up bytes 0 to 265, so the 5 extra bytes begin at
             // byte 266, in the record that counts as 7 when the first is 0.
             std::ofstream(t.file, std::ios::binary | std::ios::app) << "12345";
         },
         "record 7 (byte 266): the file ends 5 bytes into it; a record is 38 bytes"},
        {"records of garbage",
         [](auto& t) { t.WriteBytes(std::string(10 * defs::kMenuRecordSize, '\x07')); },
         "there is no menu; the program needs at least one (and 21 more)"},
        {"no file", [](auto&) {}, "file not found"},
        {"a folder", [](auto& t) { fs::create_directory(t.file); }, "is a folder"},
        {"a FIFO", [](auto& t) { ASSERT_EQ(mkfifo(t.file.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a device", [](auto& t) { fs::create_symlink("/dev/null", t.file); },
         "is not a regular file"},
        {"a file too large",
         [](auto& t) {
             t.WriteBytes("");
             // Grows the empty file to its size without writing the bytes out.
             fs::resize_file(t.file, 70'000);
         },
         "is too large for a definition file (70000 bytes)"},
    };
    for (const auto& c : cases) {
        // remove_all also takes away a folder, FIFO or link from the case before; mkfifo and
        // create_symlink fail if the path still exists.
        fs::remove_all(file);
        c.make(*this);
        // Taken just before the load, so the comparison below shows whether the refused load drew
        // something.
        const std::string desktop = Screen();
        EXPECT_EQ(menu->LoadMenuDefinition(file), c.reason) << c.what;
        // Nothing of it is loaded, and no bar is drawn.
        EXPECT_TRUE(menu->Entries.empty()) << c.what;
        EXPECT_EQ(menu->TitleCount, 0) << c.what;
        EXPECT_EQ(Screen(), desktop) << c.what;
    }
}

// What the menus work with as they always do, though a compile warns of it.
TEST_F(MenuDefinitionTest, WhatIsOddButWorkableLoads) {
    const struct {
        const char* what;
        void (*change)(std::vector<defs::MenuRecord>&);
    } cases[] = {
        {"two items with one hot letter", [](auto& list) { list[4].hot_letter = 'R'; }},
        {"two titles with one hot letter", [](auto& list) { list[5].hot_letter = 'T'; }},
        {"an item without a hot letter", [](auto& list) { list[3].hot_letter = 0; }},
        {"a title without a shortcut", [](auto& list) { list[2].hot_key_scan = 0; }},
        {"a hidden item whose follower keeps its position",
         [](auto& list) {
             // Goes in ahead of "Quit program", which moves from index 4 to 5. The new item is
             // hidden, so the menu shows two items while the last one claims position 3.
             list.insert(list.begin() + 4, Item(2, "Spare", 'S', 0, 0));
             list[5].position = 3;  // "Quit program", at 2 once the menu is drawn
         }},
        {"an item that fills its box", [](auto& list) { list[3].SetText("Read telephone    F2"); }},
    };
    for (const auto& c : cases) {
        std::vector<defs::MenuRecord> list = GoodMenu();
        c.change(list);
        // Confirms that the rules do warn of the case; without a warning, the load below would
        // prove nothing about odd menus.
        const defs::Diagnostics found = defs::CheckMenuRules(list);
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const defs::Diagnostic& d) {
            return d.severity == defs::Severity::Warning;
        })) << c.what;
        // A new bar for each case, because these loads succeed and a bar that already holds
        // entries refuses another file.
        menu = std::make_unique<MenuBar>(driver, display);
        WriteList(list);
        EXPECT_EQ(menu->LoadMenuDefinition(file), "") << c.what;
        EXPECT_EQ(menu->Entries.size(), list.size()) << c.what;
    }
}

TEST_F(MenuDefinitionTest, ErrorsOfStyleTheProgramCopesWithDoNotStopIt) {
    // A hidden item whose length byte says more than a text holds: the
    // program reads 20 characters at most and never shows the item.
    std::vector<defs::MenuRecord> list = GoodMenu();
    defs::MenuRecord spare = Item(2, "Spare", 'S', 0, 0);
    spare.text_length = 25;
    // Index 2 is the end of menu 1, so the spare item follows "About" and the other menus keep
    // their contents.
    list.insert(list.begin() + 2, spare);
    // The rule check finds an error here, not just a warning, and the load below still succeeds.
    ASSERT_TRUE(defs::HasErrors(defs::CheckMenuRules(list)));
    WriteList(list);
    EXPECT_EQ(menu->LoadMenuDefinition(file), "");
    ASSERT_EQ(menu->Entries.size(), 8u);
    // The length byte says 25 but the text stops at 20: the 5 letters and then the 15 zero bytes
    // that fill the field.
    EXPECT_EQ(menu->Entries[2].Text, std::string("Spare") + std::string(15, '\0'));
}

// Whatever stands in a file's place, the open neither waits nor opens what
// is no regular file, and says what it found; a file reads as before.
TEST_F(MenuDefinitionTest, AFileIsOpenedOnlyWhenItIsARegularOne) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        int result;
        // Tells a folder from a device or FIFO, which share the result kAccessDenied.
        platform::NotAFile refused;
    } cases[] = {
        {"a file", [](const std::string& p) { std::ofstream(p) << "abc"; }, platform::io::kOk,
         platform::NotAFile::No},
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         platform::io::kAccessDenied, platform::NotAFile::Folder},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         platform::io::kAccessDenied, platform::NotAFile::Special},
        {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         platform::io::kAccessDenied, platform::NotAFile::Special},
        {"nothing", [](const std::string&) {}, platform::io::kFileNotFound, platform::NotAFile::No},
    };
    const std::string path = (folder / "STATION1.SAV").string();
    for (const auto& c : cases) {
        fs::remove_all(path);
        c.make(path);
        platform::InFile in;
        // A plain blocking open of a FIFO for reading waits until a writer appears, so a change
        // that opens before checking the kind of file would hang here.
        EXPECT_EQ(in.Open(path), c.result) << c.what;
        EXPECT_EQ(in.Refused(), c.refused) << c.what;
        EXPECT_EQ(in.IsOpen(), c.result == platform::io::kOk) << c.what;
        // Just the regular file goes on to be read.
        if (!in.IsOpen()) continue;
        EXPECT_EQ(in.Size(), 3u);
        // Larger than the file's 3 bytes: a read that meets the end early still returns kOk and
        // reports the shorter count.
        std::array<std::uint8_t, 8> buffer{};
        std::size_t got = 0;
        EXPECT_EQ(in.Read(buffer, got), platform::io::kOk);
        EXPECT_EQ(got, 3u);
    }
}

}  // namespace
}  // namespace etacs::menu::testing
