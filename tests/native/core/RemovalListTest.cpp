/*
 * Tests the reading and checking of UnInstall.dat, the list of what the uninstaller removes. A
 * list is a product-name line followed by lines of "<", a kind letter, an argument and ">";
 * ParseRemovalList turns it into entries that carry their line numbers, or throws
 * ERemovalListError. CheckProductPlaces and CheckCleanupList then refuse any entry that lies
 * outside the product's own files, folders, key and shortcuts, and RemovalListLines writes the
 * list in an order that removes a folder only after its contents. The helpers catch the error and
 * return its message, so each case compares a refusal by substring.
 */
#include "core/RemovalList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/common/InstalledRemovalList.h"

namespace {

using K = TRemovalKind;

// The message of the parser's refusal, or "" when it reads the list.
std::string RefusalOfParse(const std::string& text) {
  // Only the refusal matters here: the parsed list is dropped, and an exception of any other type
  // leaves the function and fails the test.
  try {
    ParseRemovalList(text);
  } catch (const ERemovalListError& error) {
    return error.what();
  }
  // An empty message never contains a nonempty expected one, so a list that is wrongly accepted
  // fails the find in the caller.
  return "";
}


// The list as the installation run writes it, with the desktop shortcut.
const std::string kInstalledList =
    "Pelmora P2P\r\n"
    "<PC:\\users\\u\\AppData\\Local\\Pelmora P2P\\*.PCF>\r\n"
    "<PC:\\users\\u\\AppData\\Local\\Pelmora P2P\\*.DAT>\r\n"
    "<EC:\\users\\u\\AppData\\Local\\Pelmora P2P\\>\r\n"
    "<FC:\\Program Files\\PelmoraP2P\\Pelmora.Exe>\r\n"
    "<FC:\\Program Files\\PelmoraP2P\\Uninstall.Dat>\r\n"
    "<EC:\\Program Files\\PelmoraP2P\\>\r\n"
    "<RSoftware\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora P2P>\r\n"
    "<SPelmora P2P>\r\n"
    "<TPelmora P2P.Lnk>\r\n";

TEST(RemovalListTest, ReadsTheInstallersListInOrder) {
  const TRemovalList list = ParseRemovalList(kInstalledList);
  EXPECT_EQ(list.Product, "Pelmora P2P");
  // Kind letters as read: P means files matching a mask, E a folder, F one file, R a registry key,
  // S a start-menu folder and T a desktop shortcut.
  const std::vector<TRemovalEntry> expected = {
      {K::MatchingFiles, "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\*.PCF", 2},
      {K::MatchingFiles, "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\*.DAT", 3},
      {K::EmptyFolder, "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\", 4},
      {K::File, "C:\\Program Files\\PelmoraP2P\\Pelmora.Exe", 5},
      {K::File, "C:\\Program Files\\PelmoraP2P\\Uninstall.Dat", 6},
      {K::EmptyFolder, "C:\\Program Files\\PelmoraP2P\\", 7},
      {K::RegistryKey, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora P2P", 8},
      {K::StartMenuFolder, "Pelmora P2P", 9},
      {K::DesktopShortcut, "Pelmora P2P.Lnk", 10},
  };
  EXPECT_EQ(list.Entries, expected);
}

TEST(RemovalListTest, ReadsTheFoldersThatWereThereBeforeAndThoseTheInstallationMade) {
  // K is read as a kept folder and M as a made one; both take a folder path ending in "\".
  const TRemovalList list = ParseRemovalList("Pelmora P2P\r\n<KC:\\Games\\Pelmora P2P\\>\r\n<MC:\\New\\Deeper\\>\r\n");
  const std::vector<TRemovalEntry> expected = {{K::KeptFolder, "C:\\Games\\Pelmora P2P\\", 2},
                                               {K::MadeFolder, "C:\\New\\Deeper\\", 3}};
  EXPECT_EQ(list.Entries, expected);
  // The folder rules of E lines hold for M and K too: no wildcards and no "." or ".." steps.
  EXPECT_NE(RefusalOfParse("Pelmora P2P\r\n<MC:\\New\\*\\>\r\n").find("line 2: a folder cannot have wildcards"),
            std::string::npos);
  EXPECT_NE(RefusalOfParse("Pelmora P2P\r\n<KC:\\a\\..\\>\r\n").find("line 2: the path must not step through"),
            std::string::npos);
}

TEST(RemovalListTest, AcceptsBareLineFeedsAndBlankLines) {
  // Blank lines are skipped but still counted, so the entry on the third line keeps number 3; a
  // bare "\n" ends a line just as "\r\n" does.
  const TRemovalList list = ParseRemovalList("Pelmora P2P\n\n<FD:\\a b\\c.txt>\n\n");
  ASSERT_EQ(list.Entries.size(), 1u);
  EXPECT_EQ(list.Entries[0], (TRemovalEntry{K::File, "D:\\a b\\c.txt", 3}));
}

TEST(RemovalListTest, RefusesWhatItCannotUseSafely) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"", "UnInstall.dat is empty"},
      {"\r\n\r\n", "UnInstall.dat is empty"},
      {"<FC:\\a\\b.txt>\r\n", "line 1: the first line must be the product name"},
      {"P\r\n<XC:\\a\\b.txt>\r\n", "line 2: unknown kind \"X\""},
      {"P\r\n<fC:\\a\\b.txt>\r\n", "line 2: unknown kind \"f\""},
      {"P\r\n<FC:\\a\\b.txt\r\n", "line 2: the line lacks its closing \">\""},
      {"P\r\nFC:\\a\\b.txt>\r\n", "line 2: a line must start with \"<\""},
      {"P\r\n<F>\r\n", "line 2: a kind letter and its argument are required"},
      {"P\r\n<FC:\\a\\..\\..\\Windows\\win.ini>\r\n", "line 2: the path must not step through \".\" or \"..\""},
      {"P\r\n<PC:\\a\\..\\*.dll>\r\n", "line 2: the path must not step through \".\" or \"..\""},
      {"P\r\n<EC:\\a\\.\\>\r\n", "line 2: the path must not step through \".\" or \"..\""},
      {"P\r\n<P C:\\a\\..>\r\n", "line 2: the path must be a full path"},
      {"P\r\n<PC:\\a\\..>\r\n", "line 2: the path must not step through \".\" or \"..\""},
      {"P\r\n<PC:\\a\\b|c>\r\n", "line 2: the file mask holds a character that no file name may hold"},
      {"P\r\n<FC:\\a/../../b.txt>\r\n", "line 2: the path holds a character that no file name may hold"},
      {"P\r\n<FPelmora\\b.txt>\r\n", "line 2: the path must be a full path"},
      {"P\r\n<F\\\\server\\share\\b.txt>\r\n", "line 2: the path must be a full path"},
      {"P\r\n<FC:\\a\\\\b.txt>\r\n", "line 2: empty folder name in the path"},
      {"P\r\n<FC:\\a\\b.txt:stream>\r\n", "line 2: \":\" inside the path"},
      {"P\r\n<FC:\\a\\*.txt>\r\n", "line 2: a single file cannot have wildcards"},
      {"P\r\n<PC:\\a*\\b.txt>\r\n", "line 2: wildcards are allowed in the file mask only"},
      {"P\r\n<EC:\\a\\*\\>\r\n", "line 2: a folder cannot have wildcards"},
      {"P\r\n<EC:\\a?c\\b\\>\r\n", "line 2: a folder cannot have wildcards"},
      {"P\r\n<PC:\\a\\>\r\n", "line 2: a folder followed by a file mask is required"},
      {"P\r\n<RSoftware\\Microsoft>\r\n", "line 2: only an uninstall entry"},
      {"P\r\n<RSoftware\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\>\r\n", "line 2: only an uninstall entry"},
      {"P\r\n<RSoftware\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\..\\Run>\r\n",
       "line 2: the path must not step through \".\" or \"..\""},
      {"P\r\n<SPrograms\\Startup>\r\n", "line 2: a name without folder, drive or wildcard is required"},
      {"P\r\n<T..>\r\n", "line 2: a name without folder, drive or wildcard is required"},
      {"P\r\n<T*.lnk>\r\n", "line 2: a name without folder, drive or wildcard is required"},
      {"P\r\n<FC:\\ok.txt>\r\n<Q>\r\n", "line 3: "},
  };
  for (const Case& c : cases) {
    // Each case must throw: ADD_FAILURE marks an accepted list without leaving the loop, so the
    // remaining cases still run.
    try {
      ParseRemovalList(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ERemovalListError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << "list: " << c.text << "\nmessage: " << error.what();
    }
  }
}

TEST(RemovalListTest, MasksMatchAsWindowsMasksDo) {
  struct Case {
    const char *name, *mask;
    bool matches;
  };
  // Matching ignores case and covers the whole name. "?" takes exactly one character ("ac" fails
  // "a?c"). A trailing ".*" also matches a name without a dot ("README" by "*.*", "readme" by
  // "readme.*"). An extension must match whole ("setup.exe" fails "*.ex").
  const Case cases[] = {
      {"Pelmora.dat", "*.DAT", true},  {"Pelmora.data", "*.DAT", false}, {"x.DAT", "*.dat", true},
      {"a.pcf", "*.PCF", true},        {"a.pcf.bak", "*.PCF", false},    {".DAT", "*.DAT", true},
      {"abc", "a?c", true},            {"ac", "a?c", false},             {"anything", "*", true},
      {"a.b.c", "*.*", true},          {"aXbXc", "a*b*c", true},         {"aXbX", "a*b*c", false},
      {"README", "*.*", true},         {"readme", "readme.*", true},     {"readm", "readme.*", false},
      {"Pelmora.EXE", "pelmora.exe", true}, {"pelmora.exe.bak", "pelmora.exe", false},
      {"xpelmora.exe", "pelmora.exe", false}, {"Setup.Exe", "*.exe", true}, {"setup.exe", "*.ex", false},
      {"A.c.txt", "a?c.txt", true},    {"abc.txt", "a?c.txt", true},     {"abbc.txt", "a?c.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}


// The installation folder first, then the per-user data folder; most ProductPlaces cases check
// their lists against these.
const TProductPlaces kPlaces = {"C:\\Games\\Pelmora P2P\\", "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\"};

// Ends every line with "\r\n", the last one too, as kInstalledList does.
std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The message of the refusal, or "" when the list passes.
std::string RefusalOf(const std::string& text, const TProductPlaces& places) {
  try {
    // Parse errors and place errors both come back as the message; the string that
    // CheckProductPlaces returns is dropped here and tested further down.
    CheckProductPlaces(ParseRemovalList(text), places);
  } catch (const ERemovalListError& error) {
    return error.what();
  }
  return "";
}

TEST(ProductPlacesTest, TheInstallersListsPass) {
  // RemovalListLines gets the data folder as both its first and its third argument throughout; the
  // desktop flag adds the shortcut line.
  for (const bool desktop : {false, true}) {
    EXPECT_EQ(RefusalOf(ListText(RemovalListLines(kPlaces.UserDataDir, kPlaces.InstallDir, kPlaces.UserDataDir,
                                                  desktop)),
                        kPlaces),
              "");
    // Without a per-user folder the data went to the installation folder.
    EXPECT_EQ(RefusalOf(ListText(RemovalListLines(kPlaces.InstallDir, kPlaces.InstallDir, kPlaces.InstallDir,
                                                  desktop)),
                        {kPlaces.InstallDir, ""}),
              "");
  }
  // Folders compare without regard to case, as the file system does.
  EXPECT_EQ(RefusalOf(ListText(RemovalListLines("c:\\USERS\\u\\appdata\\local\\pelmora p2p\\", "c:\\games\\PELMORA P2P\\",
                                                "c:\\USERS\\u\\appdata\\local\\pelmora p2p\\", false)),
                      kPlaces),
            "");
}

// Every fallback of the installation folder (the proposed one, Program Files\PelmoraP2P\, the
// local application data folder's "Pelmora P2P\", C:\Pelmora\), with the data in the per-user
// folder or fallen back to the installation folder, with and without the desktop shortcut.
struct TFallback {
  const char* Name;
  // Both folders end in "\", as the lists name folders.
  std::string InstallDir, DataDir;
};
// The per-user data folder; in the "local application data" fallback it is the installation folder
// as well.
const std::string kUserData = "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\";
const TFallback kFallbacks[] = {
    {"proposed", "C:\\Program Files\\Pelmora P2P\\", kUserData},
    {"proposed, data in it", "C:\\Program Files\\Pelmora P2P\\", "C:\\Program Files\\Pelmora P2P\\"},
    {"Program Files", "C:\\Program Files\\PelmoraP2P\\", kUserData},
    {"Program Files, data in it", "C:\\Program Files\\PelmoraP2P\\", "C:\\Program Files\\PelmoraP2P\\"},
    {"local application data", kUserData, kUserData},
    {"C:\\Pelmora", "C:\\Pelmora\\", kUserData},
    {"C:\\Pelmora, data in it", "C:\\Pelmora\\", "C:\\Pelmora\\"},
};

TEST(ProductPlacesTest, TheRunWritesTheListOfItsTableForEveryFallback) {
  for (const TFallback& f : kFallbacks)
    for (const bool desktop : {false, true}) {
      SCOPED_TRACE(std::string(f.Name) + (desktop ? ", desktop shortcut" : ""));
      // The writer's text must equal installed_list::Text byte for byte, so the two cannot drift
      // apart.
      EXPECT_EQ(RemovalListText(RemovalListLines(f.DataDir, f.InstallDir, f.DataDir, desktop)),
                installed_list::Text(f.InstallDir, f.DataDir, desktop));
      // 16 entries, or 17 with the desktop shortcut; the product line is not an entry.
      EXPECT_EQ(ParseRemovalList(installed_list::Text(f.InstallDir, f.DataDir, desktop)).Entries.size(), desktop ? 17u : 16u);
    }
}

TEST(ProductPlacesTest, EveryFallbacksListPassesTheUninstallersCheck) {
  for (const TFallback& f : kFallbacks)
    for (const bool desktop : {false, true}) {
      SCOPED_TRACE(std::string(f.Name) + (desktop ? ", desktop shortcut" : ""));
      // "unset" makes the check below fail if the call inside EXPECT_NO_THROW threw before the
      // assignment ran.
      std::string other = "unset";
      // The places always give kUserData as the data folder, even where the list keeps the data in
      // the installation folder, and the list still passes.
      EXPECT_EQ(RefusalOf(installed_list::Text(f.InstallDir, f.DataDir, desktop), {f.InstallDir, kUserData}), "");
      EXPECT_NO_THROW(other = CheckProductPlaces(ParseRemovalList(installed_list::Text(f.InstallDir, f.DataDir, desktop)),
                                                 {f.InstallDir, kUserData}));
      EXPECT_EQ(other, "");
      // Another administrator removes a machine-wide installation: the installing account's
      // data folder is told, to be passed over.
      if (f.DataDir == kUserData && f.InstallDir != kUserData) {
        // The list's data folder differs from the given one, yet nothing is refused: the call
        // returns the list's folder, kUserData, instead of "".
        EXPECT_EQ(CheckProductPlaces(ParseRemovalList(installed_list::Text(f.InstallDir, f.DataDir, desktop)),
                                     {f.InstallDir, "C:\\users\\second\\AppData\\Local\\Pelmora P2P\\"}),
                  kUserData);
      }
    }
}

TEST(ProductPlacesTest, AnotherAccountsDataFolderIsOneFolderNamedAfterTheProduct) {
  const std::string install = "C:\\Program Files\\Pelmora P2P\\";
  const TProductPlaces second = {install, "C:\\users\\second\\AppData\\Local\\Pelmora P2P\\"};
  // A data folder named after the product under another account is accepted as the installing
  // account's.
  EXPECT_EQ(RefusalOf(installed_list::Text(install, "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\", false), second), "");
  // A folder of another name is no data folder of the product's.
  EXPECT_NE(RefusalOf(installed_list::Text(install, "C:\\Windows\\System32\\", false), second).find("line 2: files matching a mask"),
            std::string::npos);
  // Two accounts' folders in one list: the list is not one installation's.
  std::string two = installed_list::Text(install, "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\", false);
  two += "<FC:\\users\\third\\AppData\\Local\\Pelmora P2P\\Pelmora.dat>\r\n";
  EXPECT_NE(RefusalOf(two, second).find("line 18: C:\\users\\third\\AppData\\Local\\Pelmora P2P\\Pelmora.dat is not a file"),
            std::string::npos)
      << RefusalOf(two, second);
  // Masks in two folders, and masks other than the client's in the installation folder.
  std::string masks = installed_list::Text(install, install, false);
  masks += "<P" + second.UserDataDir + "*.DAT>\r\n";
  EXPECT_NE(RefusalOf(masks, second).find("line 18: files matching a mask"), std::string::npos) << RefusalOf(masks, second);
  std::string all = installed_list::Text(install, install, false);
  all.replace(all.find("*.PCF"), 5, "*");
  EXPECT_NE(RefusalOf(all, second).find("line 2: files matching a mask"), std::string::npos) << RefusalOf(all, second);
}

TEST(ProductPlacesTest, AListThatNamesAnythingElseIsRefused) {
  const std::vector<std::string> installed =
      RemovalListLines(kPlaces.UserDataDir, kPlaces.InstallDir, kPlaces.UserDataDir, true);
  struct Case {
    const char* name;
    std::string line, message;
  };
  const std::string& install = kPlaces.InstallDir;
  const std::string& data = kPlaces.UserDataDir;
  // Only the first case pins the line number; the rest match on the kind of refusal.
  const Case cases[] = {
      {"file elsewhere", "<FC:\\victim.txt>", "line 19: C:\\victim.txt is not a file of Pelmora P2P"},
      {"other file in the installation folder", "<F" + install + "thesis.doc>", "is not a file of Pelmora P2P"},
      {"data file elsewhere", "<FC:\\Other\\Pelmora.dat>", "is not a file of Pelmora P2P"},
      {"program file in the data folder", "<F" + data + "Uninstall.Exe>", "is not a file of Pelmora P2P"},
      {"program of a subfolder", "<F" + install + "sub\\Pelmora.Exe>", "is not a file of Pelmora P2P"},
      {"mask elsewhere", "<PC:\\victimdir\\*>", "files matching a mask are removed from the per-user data folder"},
      {"mask in the installation folder", "<P" + install + "*.DAT>", "per-user data folder " + data + " only"},
      {"mask in a folder below the data folder", "<P" + data + "sub\\*.DAT>", "per-user data folder"},
      {"folder elsewhere", "<EC:\\Windows\\>", "C:\\Windows\\ is not a folder of Pelmora P2P"},
      {"parent of the installation folder", "<EC:\\Games\\>", "is not a folder of Pelmora P2P"},
      {"other product's key", "<R" + std::string(kUninstallKeyPrefix) + "Other Product>",
       "is not the uninstall entry of Pelmora P2P"},
      {"subkey of the product's key", "<R" + std::string(kUninstallKey) + "\\Sub>",
       "is not the uninstall entry of Pelmora P2P"},
      {"other start-menu folder", "<SAccessories>", "Accessories is not the start-menu folder of Pelmora P2P"},
      {"other desktop shortcut", "<TOther.Lnk>", "Other.Lnk is not the desktop shortcut of Pelmora P2P"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = installed;
    lines.push_back(c.line);
    EXPECT_NE(RefusalOf(ListText(lines), kPlaces).find(c.message), std::string::npos)
        << c.name << ": " << RefusalOf(ListText(lines), kPlaces);
  }
  // Without a per-user folder no mask passes at all.
  EXPECT_NE(RefusalOf(ListText(installed), {install, ""}).find("(which cannot be found)"), std::string::npos);
}

// "K" lines name the product's own folders, "M" lines folders above them (never a drive's root,
// never one below or beside them).
TEST(ProductPlacesTest, FoldersMadeAboveTheProductsFoldersAndTheOnesKeptPassAndNoOthers) {
  const std::vector<std::string> installed =
      RemovalListLines(kPlaces.UserDataDir, kPlaces.InstallDir, kPlaces.UserDataDir, true);
  const std::string& install = kPlaces.InstallDir;
  const std::string& data = kPlaces.UserDataDir;
  struct Case {
    std::string line;
    bool passes;
  };
  // Upper or lower case and a missing final "\" do not matter ("<Mc:\GAMES>"). A name that only
  // starts like a folder above ("C:\Gam\", "C:\Games\Pelmora") does not count as above it. K fits
  // nothing but the two product folders themselves.
  const Case cases[] = {
      {"<K" + install + ">", true},
      {"<K" + data + ">", true},
      {"<MC:\\Games\\>", true},
      {"<Mc:\\GAMES>", true},
      {"<MC:\\users\\u\\AppData\\Local\\>", true},
      {"<MC:\\users\\>", true},
      {"<KC:\\Games\\>", false},
      {"<KC:\\Windows\\>", false},
      {"<MC:\\>", false},
      {"<MC:\\Windows\\>", false},
      {"<M" + install + ">", false},
      {"<M" + install + "Sub\\>", false},
      {"<MC:\\Games\\Pelmora>", false},
      {"<MC:\\Gam\\>", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = installed;
    lines.push_back(c.line);
    const std::string refusal = RefusalOf(ListText(lines), kPlaces);
    EXPECT_EQ(refusal.empty(), c.passes) << c.line << ": " << refusal;
    if (!c.passes) {
      EXPECT_NE(refusal.find("line 19:"), std::string::npos) << c.line << ": " << refusal;
    }
  }
}

// The run tells from the folders it made which of its folders were there before and which
// folders above them it made; the deepest of these comes first.
TEST(RemovalListTest, TheFolderOriginsComeFromTheFoldersTheRunMade) {
  struct Case {
    const char* Name;
    std::string Install, Data;
    // Made holds the folders the run created; Lines holds the expected lines with the product line
    // taken off.
    std::vector<std::string> Made, Lines;
  };
  const std::string data = "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\";
  const Case cases[] = {
      {"both made", "C:\\Program Files\\Pelmora P2P\\", data, {"C:\\Program Files\\Pelmora P2P\\", data}, {}},
      {"both there before", "C:\\Program Files\\Pelmora P2P\\", data, {},
       {"<KC:\\Program Files\\Pelmora P2P\\>", "<K" + data + ">"}},
      {"data in the installation folder, there before", "D:\\Apps\\", "D:\\Apps\\", {}, {"<KD:\\Apps\\>"}},
      {"data in the installation folder, named in another case", "D:\\Apps\\", "d:\\APPS\\", {}, {"<KD:\\Apps\\>"}},
      {"parents made", "C:\\New\\Deeper\\Pelmora\\", "C:\\users\\u\\Local\\Pelmora P2P\\",
       {"C:\\New\\", "C:\\New\\Deeper\\", "C:\\New\\Deeper\\Pelmora\\", "C:\\users\\u\\Local\\",
        "C:\\users\\u\\Local\\Pelmora P2P\\"},
       {"<MC:\\users\\u\\Local\\>", "<MC:\\New\\Deeper\\>", "<MC:\\New\\>"}},
      {"a folder made in another case", "C:\\New\\Pelmora\\", data, {"c:\\new\\", "c:\\NEW\\pelmora\\"},
       {"<K" + data + ">", "<Mc:\\new\\>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TListedItem> items = listed::FolderOrigins(c.Install, c.Data, c.Made);
    std::vector<std::string> lines = RemovalListLines(std::move(items));
    // Drops the product-name line.
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.Lines);
  }
  // The kept folders come first in the list, the made ones last.
  std::vector<TListedItem> items = listed::InstallFolder("D:\\Apps\\");
  for (const TListedItem& item : listed::FolderOrigins("D:\\Apps\\", "D:\\Apps\\", {"D:\\X\\"})) items.push_back(item);
  for (const TListedItem& item : listed::FolderOrigins("D:\\Apps\\Sub\\", data, {"D:\\Apps\\", data})) items.push_back(item);
  EXPECT_EQ(RemovalListLines(items),
            (std::vector<std::string>{"Pelmora P2P", "<KD:\\Apps\\>", "<KD:\\Apps\\Sub\\>", "<ED:\\Apps\\>", "<MD:\\Apps\\>"}));
}

TEST(ProductPlacesTest, AListThatLacksTheProductsOwnEntriesIsRefused) {
  const std::string& install = kPlaces.InstallDir;
  const std::vector<std::string> installed = RemovalListLines(kPlaces.UserDataDir, install, kPlaces.UserDataDir, false);
  // A list of the product line alone is refused for lacking the program.
  EXPECT_EQ(RefusalOf("Pelmora P2P\r\n", kPlaces), "UnInstall.dat does not name the program " + install + "Pelmora.Exe");
  EXPECT_EQ(RefusalOf("Other Product\r\n<F" + install + "Pelmora.Exe>\r\n", kPlaces),
            "UnInstall.dat, line 1: the list belongs to \"Other Product\", not to Pelmora P2P");
  struct Case {
    const char* left;
    std::string message;
  };
  // Each case removes every line holding the given text and expects the refusal for the entry now
  // missing; "<E" "C:\Games" joins into the prefix of the installation folder's E lines.
  const Case cases[] = {
      {"Pelmora.Exe>", "does not name the program"},
      {"Uninstall.Exe>", "does not name the uninstaller"},
      {"Uninstall.Dat>", "does not name itself"},
      {"<E" "C:\\Games", "does not name the installation folder"},
      {"<R", "does not name the uninstall entry of Pelmora P2P"},
      {"<S", "does not name the start-menu folder of Pelmora P2P"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& line : installed)
      if (line.find(c.left) == std::string::npos) text += line + "\r\n";
    EXPECT_NE(RefusalOf(text, kPlaces).find(c.message), std::string::npos) << c.left << ": " << RefusalOf(text, kPlaces);
  }
}

// The uninstaller removes a folder only when it is empty by then, so a folder's last line must
// come after every line for a file, mask or folder inside it, whichever order the steps of the
// installation put their things in place.
struct TInstalledFolders {
  const char* Name;
  std::string InstallDir, DataDir;
  bool Desktop;
};

// The folder a line's path lies in, with its "\" ("" for keys, start-menu folder and desktop).
std::string FolderOfLine(const std::string& line) {
  // line[1] is the kind letter; only mask, file and folder lines lie in a folder.
  if (line.size() < 3 || std::string("PFE").find(line[1]) == std::string::npos) return "";
  const std::string path = line.substr(2, line.size() - 3);
  // An E path ends in "\", so the search starts before that backslash and yields the parent:
  // "C:\a\b\" gives "C:\a\". A folder's own E line thus lies in its parent, not in itself.
  return line[1] == 'E' ? path.substr(0, path.find_last_of('\\', path.size() - 2) + 1)
                        : path.substr(0, path.find_last_of('\\') + 1);
}

// Lines whose folder is the given folder or lies below it.
bool LiesIn(const std::string& line, const std::string& folder) {
  const std::string own = FolderOfLine(line);
  // A case-insensitive prefix test; since the folder ends in "\", "C:\Ab\x" does not lie in
  // "C:\A\".
  return !own.empty() && own.size() >= folder.size() && std::equal(folder.begin(), folder.end(), own.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Every line that names something inside a folder, given by its number, that comes after the
// folder's last "E" line.
std::vector<std::string> LinesAfterTheirFolder(const std::vector<std::string>& lines) {
  std::vector<std::string> slips;
  for (std::size_t folderLine = 0; folderLine < lines.size(); ++folderLine) {
    if (lines[folderLine].rfind("<E", 0) != 0) continue;
    const std::string folder = lines[folderLine].substr(2, lines[folderLine].size() - 3);
    // Skips an E line that recurs later; the later one is the line that gets checked.
    const bool last = std::none_of(lines.begin() + static_cast<std::ptrdiff_t>(folderLine) + 1, lines.end(),
                                   [&](const std::string& later) { return later == lines[folderLine]; });
    if (!last) continue;
    // Every later line inside the folder is a slip, reported with both lines.
    for (std::size_t later = folderLine + 1; later < lines.size(); ++later)
      if (LiesIn(lines[later], folder)) slips.push_back(lines[later] + " after " + lines[folderLine]);
  }
  return slips;
}

TEST(RemovalListOrderTest, AFoldersLastLineComesAfterEverythingInsideIt) {
  // The last layout puts the installation folder inside the data folder, so the data folder's E
  // line must also wait for the installation folder's E line.
  const TInstalledFolders installations[] = {
      {"own data folder", "C:\\Program Files\\PelmoraP2P\\", "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\", true},
      {"own data folder, no desktop", "D:\\Apps\\Pelmora\\", "C:\\users\\u\\AppData\\Local\\Pelmora P2P\\", false},
      {"data in the installation folder", "D:\\Apps\\Pelmora\\", "D:\\Apps\\Pelmora\\", true},
      {"installation folder inside the data folder", "C:\\Local\\Pelmora P2P\\Program\\", "C:\\Local\\Pelmora P2P\\", true},
  };
  for (const TInstalledFolders& installed : installations) {
    SCOPED_TRACE(installed.Name);
    // The steps' items as the installation run gathers them, and in every rotation of that order:
    // the list must not depend on which step comes first.
    std::vector<std::vector<TListedItem>> steps = {
        listed::InstallFolder(installed.InstallDir),
        listed::DataFolder(installed.DataDir, installed.DataDir),
        listed::ClientProgram(installed.InstallDir),
        listed::Uninstaller(installed.InstallDir),
        listed::UninstallEntry(),
        listed::Shortcuts(installed.Desktop),
        listed::DataFile(installed.DataDir),
        listed::DataFileCopy(installed.InstallDir),
        listed::RemovalList(installed.InstallDir)};
    std::vector<std::string> first;
    // Nine steps give nine rotations, so each step leads once, and every rotation must give the
    // same lines as the first.
    for (std::size_t rotation = 0; rotation < steps.size(); ++rotation) {
      std::vector<TListedItem> items;
      for (const std::vector<TListedItem>& step : steps) items.insert(items.end(), step.begin(), step.end());
      const std::vector<std::string> lines = RemovalListLines(items);
      EXPECT_EQ(LinesAfterTheirFolder(lines), std::vector<std::string>{}) << "rotation " << rotation;
      if (rotation == 0) first = lines;
      EXPECT_EQ(lines, first) << "rotation " << rotation;
      // Rotating after the checks moves the next step to the front for the following pass.
      std::rotate(steps.begin(), steps.begin() + 1, steps.end());
    }
    // The item-based writer and the four-argument overload must agree.
    EXPECT_EQ(first, RemovalListLines(installed.DataDir, installed.InstallDir, installed.DataDir, installed.Desktop));
    // One product line, 16 entries, and the shortcut line when Desktop is set.
    EXPECT_EQ(first.size(), 1u + 16u + (installed.Desktop ? 1u : 0u));
  }
}

TEST(ProductPlacesTest, TheCleanUpListNamesOnlyTheUninstallerItsListAndTheProductsFolders) {
  const std::string& install = kPlaces.InstallDir;
  const std::string& data = kPlaces.UserDataDir;
  // The same pattern as RefusalOf, but for CheckCleanupList, which is given only the data folder.
  const auto refusal = [&](const std::string& text) {
    try {
      CheckCleanupList(ParseRemovalList(text), data);
    } catch (const ERemovalListError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  // A list of the uninstaller, its list and the two product folders passes.
  EXPECT_EQ(refusal("Pelmora P2P\r\n<F" + install + "Uninstall.Exe>\r\n<F" + install + "UnInstall.dat>\r\n<E" + install +
                    ">\r\n<E" + data + ">\r\n"),
            "");
  // The folders above them that the installation made, and that only the uninstaller kept.
  EXPECT_EQ(refusal("Pelmora P2P\r\n<F" + install + "Uninstall.Exe>\r\n<E" + install + ">\r\n<EC:\\Games\\>\r\n<E" +
                    data + ">\r\n<EC:\\users\\u\\AppData\\>\r\n"),
            "");
  // Refused: files other than the uninstaller and its list in the installation folder; folders
  // that are neither the product's nor above them (a root, a subfolder, an unrelated one); every
  // mask and key line; and another product's list.
  const std::string cases[][2] = {
      {"Pelmora P2P\r\n<FC:\\victim.txt>\r\n", "line 2: C:\\victim.txt is not the uninstaller or its list"},
      {"Pelmora P2P\r\n<F" + install + "Uninstall.Exe>\r\n<FC:\\Other\\Uninstall.Dat>\r\n", "line 3:"},
      {"Pelmora P2P\r\n<EC:\\Other\\>\r\n", "line 2: C:\\Other\\ is not a folder of Pelmora P2P"},
      {"Pelmora P2P\r\n<F" + install + "Uninstall.Exe>\r\n<EC:\\Other\\>\r\n", "line 3:"},
      {"Pelmora P2P\r\n<F" + install + "Uninstall.Exe>\r\n<E" + install + "Sub\\>\r\n", "line 3:"},
      {"Pelmora P2P\r\n<F" + install + "Uninstall.Exe>\r\n<EC:\\>\r\n", "line 3:"},
      {"Pelmora P2P\r\n<P" + data + "*.DAT>\r\n", "line 2: the clean-up removes files and folders only"},
      {"Pelmora P2P\r\n<R" + std::string(kUninstallKey) + ">\r\n", "line 2: the clean-up removes files"},
      {"Other\r\n", "line 1: the list belongs to \"Other\""},
  };
  for (const auto& c : cases) EXPECT_NE(refusal(c[0]).find(c[1]), std::string::npos) << c[0] << ": " << refusal(c[0]);
}

}  // namespace
