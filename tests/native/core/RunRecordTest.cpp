#include "core/RunRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Text.h"

namespace {

const TRunPlaces kPlaces{"C:\\Users\\u\\AppData\\Local\\Pelmora P2P\\", "C:\\Users\\u\\Start Menu\\Programs\\Pelmora P2P\\",
                         "C:\\Users\\u\\Desktop\\Pelmora P2P.Lnk"};
const char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora P2P";

TRunRecord Sample() {
  TRunRecord record;
  record.Set(TRunEntryKind::Kind, "installation");
  record.Set(TRunEntryKind::Step, "Client program");
  record.Set(TRunEntryKind::InstallDir, "C:\\Apps\\Pelmora P2P\\");
  record.Add({TRunEntryKind::MadeFolder, "C:\\Apps\\", {}, {}});
  record.Add({TRunEntryKind::MadeFolder, "C:\\Apps\\Pelmora P2P\\", {}, {}});
  record.Add({TRunEntryKind::NewFile, "C:\\Apps\\Pelmora P2P\\Pelmora.Exe", {}, {}});
  record.Add({TRunEntryKind::MovedAside, "C:\\Apps\\Pelmora P2P\\pelmora.dat", "C:\\Apps\\Pelmora P2P\\~pelmora.dat.1-2.old", {}});
  record.Add({TRunEntryKind::ReplacedValue, kKey, "DisplayName", "Pelmora|P2P <100%>\r\nnext"});
  record.Add({TRunEntryKind::ReplacedValue, kKey, "UninstallString", "C:\\Apps\\Pelmora P2P\\Uninstall.Exe"});
  record.Add({TRunEntryKind::AddedValue, kKey, "DisplayName", {}});
  record.Add({TRunEntryKind::ReplacedNumber, kKey, "EstimatedSize", "4294967295"});
  record.Add({TRunEntryKind::NewFile, kPlaces.StartMenuDir + "Pelmora P2P.Lnk", {}, {}});
  record.Add({TRunEntryKind::NewFile, kPlaces.DesktopShortcut, {}, {}});
  record.Add({TRunEntryKind::MadeFolder, kPlaces.UserDataDir, {}, {}});
  return record;
}

TEST(RunRecordTest, ItsTextReadsBackToTheSameRecordWhateverTheValuesHold) {
  const TRunRecord record = Sample();
  const std::string text = RunRecordText(record);
  const std::size_t titleEnd = text.find("\r\n");
  EXPECT_EQ(text.substr(0, titleEnd), "Pelmora P2P run " + TextChecksum(text.substr(titleEnd + 2)));
  EXPECT_NE(text.find("<VSoftware\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora P2P|DisplayName|"
                      "Pelmora%7CP2P %3C100%25%3E%0D%0Anext>\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<DSoftware\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmora P2P|EstimatedSize|4294967295>\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(ParseRunRecord(text).Entries, record.Entries);
  EXPECT_EQ(ParseRunRecord(text).Kind(), "installation");
  EXPECT_EQ(ParseRunRecord(text).Step(), "Client program");
  EXPECT_EQ(ParseRunRecord(text).InstallDir(), "C:\\Apps\\Pelmora P2P\\");
}

TEST(RunRecordTest, EveryByteValueOfEveryFieldReadsBack) {
  std::string everyByte;
  for (int value = 0; value < 256; ++value) everyByte += static_cast<char>(value);
  TRunRecord record;
  record.Add({TRunEntryKind::ReplacedValue, "K" + everyByte, "N" + everyByte, everyByte});
  EXPECT_EQ(ParseRunRecord(RunRecordText(record)).Entries, record.Entries);
  // Escapes are read in either case of their hexadecimal digits.
  EXPECT_EQ(ParseRunRecord("Pelmora P2P run\r\n<NC:\\A%7c%7C%fF%Af>\r\n").Entries.front().Target,
            "C:\\A||\xFF\xAF");
}

TEST(RunRecordTest, SettingAKindOfWhichThereIsOneReplacesIt) {
  TRunRecord record = Sample();
  record.Set(TRunEntryKind::Step, "Uninstaller");
  EXPECT_EQ(record.Step(), "Uninstaller");
  EXPECT_EQ(record.Entries.size(), Sample().Entries.size());
}

TEST(RunRecordTest, TheChangesAreUndoneNewestFirst) {
  const std::vector<TRunEntry> changes = Sample().ChangesNewestFirst();
  ASSERT_EQ(changes.size(), 11u);
  EXPECT_EQ(changes.front().Target, kPlaces.UserDataDir);
  EXPECT_EQ(changes.back().Target, "C:\\Apps\\");
}

TEST(RunRecordTest, TextThatIsNoRecordIsRefused) {
  const char* const texts[] = {
      "",
      "Pelmora P2P\r\n<MC:\\A\\>\r\n",
      "Pelmora P2P run\r\nMC:\\A\\\r\n",
      "Pelmora P2P run\r\n<MC:\\A\\\r\n",
      "Pelmora P2P run\r\n<XC:\\A\\>\r\n",
      "Pelmora P2P run\r\n<OC:\\A\\x>\r\n",
      "Pelmora P2P run\r\n<NC:\\A\\x|y>\r\n",
      "Pelmora P2P run\r\n<NC:\\A\\%4>\r\n",
      "Pelmora P2P run\r\n<N>\r\n",
  };
  for (const char* text : texts) EXPECT_THROW(ParseRunRecord(text), ERunRecordError) << text;
}

// A record carries the checksum of its entries: a copy damaged anywhere after its first line,
// or in the checksum itself, is refused as a whole, and says that it is damaged.
TEST(RunRecordTest, ADamagedCopyFailsItsChecksum) {
  const std::string text = RunRecordText(Sample());
  ASSERT_NO_THROW(ParseRunRecord(text));
  const std::size_t titleEnd = text.find("\r\n");
  std::vector<std::string> damaged;
  for (const std::size_t at : {titleEnd - 1, titleEnd + 3, text.size() / 2, text.size() - 3}) {
    std::string copy = text;
    copy[at] = copy[at] == 'E' ? 'F' : 'E';
    damaged.push_back(copy);
  }
  damaged.push_back(text.substr(0, text.size() - 20));                  // cut short
  damaged.push_back(text + "<NC:\\Apps\\Pelmora P2P\\Uninstall.Exe>\r\n");  // a line added
  damaged.push_back(text.substr(0, titleEnd) + "\r\n");                 // the entries lost
  for (const std::string& copy : damaged) {
    try {
      ParseRunRecord(copy);
      ADD_FAILURE() << "read: " << copy;
    } catch (const ERunRecordError& failure) {
      EXPECT_NE(std::string(failure.what()).find("damaged"), std::string::npos) << failure.what();
    }
  }
  // A checksum that is no checksum: not a record.
  for (const std::string& title : {std::string("Pelmora P2P run 1234567"), std::string("Pelmora P2P run  1234567X"),
                                   std::string("Pelmora P2P runs")})
    EXPECT_THROW(ParseRunRecord(title + "\r\n<Ainstallation>\r\n"), ERunRecordError) << title;
}

// Earlier installers wrote the title alone, without the checksum; their records are read as
// they stand.
TEST(RunRecordTest, ARecordOfAnEarlierInstallerWithoutChecksumIsRead) {
  const std::string text = RunRecordText(Sample());
  const std::string old = "Pelmora P2P run" + text.substr(text.find("\r\n"));
  EXPECT_EQ(ParseRunRecord(old).Entries, Sample().Entries);
  EXPECT_EQ(ParseRunRecord("Pelmora P2P run\n<Aupgrade>\n<IC:\\P\\>\n").InstallDir(), "C:\\P\\");
}

// What a damaged record still tells: the installation folder on a line of its own.
TEST(RunRecordTest, ADamagedRecordStillNamesItsFolderWhenThatLineReads) {
  const std::string text = RunRecordText(Sample());
  std::string damaged = text;
  damaged[damaged.size() - 3] = 'X';
  EXPECT_EQ(DamagedRecordInstallDir(damaged), "C:\\Apps\\Pelmora P2P\\");
  EXPECT_EQ(DamagedRecordInstallDir("Pelmora P2P run 00000000\r\n<IC:\\A%20B\\>\r\n<N"), "C:\\A B\\");
  for (const char* text : {"Pelmora P2P run 00000000\r\n<IC:\\A\\..\\Windows\\>\r\n",
                           "Pelmora P2P run 00000000\r\n<IPelmora\\>\r\n", "Pelmora P2P run 00000000\r\n<IC:\\A%4\\>\r\n",
                           "Pelmora P2P run 00000000\r\n<IC:\\A\r\n", "garbage"})
    EXPECT_EQ(DamagedRecordInstallDir(text), "") << text;
}

// Each line that names something not the product's own is taken out with its line number and
// why; the other lines stay, in their order, to be undone.
TEST(RunRecordTest, LinesThatNameWhatIsNotTheProductsOwnAreRefusedOneByOne) {
  {
    TRunRecord record = Sample();
    EXPECT_EQ(RefuseForeignEntries(record, kPlaces), std::vector<std::string>{});
    EXPECT_EQ(record.Entries, Sample().Entries);
  }
  const std::string dir = "C:\\Apps\\Pelmora P2P\\";
  struct Case {
    TRunEntry Entry;
    const char* Why;
  };
  const Case refused[] = {
      {{TRunEntryKind::NewFile, "C:\\Windows\\win.ini", {}, {}}, "a file outside the product's folders"},
      {{TRunEntryKind::NewFile, dir + "win.ini", {}, {}}, "a name the product gives no file"},
      {{TRunEntryKind::NewFile, dir + "notes.txt", {}, {}}, "a user's file in the installation folder"},
      {{TRunEntryKind::NewFile, kPlaces.UserDataDir + "Pelmora.Exe", {}, {}}, "the program's name in the data folder"},
      {{TRunEntryKind::NewFile, kPlaces.StartMenuDir + "notes.txt", {}, {}}, "no shortcut in the start menu's folder"},
      {{TRunEntryKind::NewFile, "C:\\Users\\u\\Desktop\\Other.Lnk", {}, {}}, "another desktop shortcut"},
      {{TRunEntryKind::NewFile, dir + "sub\\Pelmora.Exe", {}, {}}, "a file below the installation folder"},
      {{TRunEntryKind::NewFile, dir + "..\\Pelmora.Exe", {}, {}}, "a step up"},
      {{TRunEntryKind::NewFile, "Pelmora.Exe", {}, {}}, "no full path"},
      {{TRunEntryKind::MadeFolder, "C:\\Windows\\", {}, {}}, "a folder off the installation's path"},
      {{TRunEntryKind::MadeFolder, "C:\\", {}, {}}, "a drive's root"},
      {{TRunEntryKind::MovedAside, dir + "Pelmora.Exe", "C:\\Windows\\x.old", {}}, "kept elsewhere"},
      {{TRunEntryKind::MovedAside, dir + "Pelmora.Exe", dir + "notes.txt", {}}, "kept under a name that is no kept name"},
      {{TRunEntryKind::MovedAside, dir + "Pelmora.Exe", dir + "~Uninstall.Exe.1.old", {}}, "kept as another file"},
      {{TRunEntryKind::MovedAside, dir + "win.ini", dir + "~win.ini.1.old", {}}, "a file the product does not write"},
      {{TRunEntryKind::MadeKey, "Software\\Microsoft\\Windows", {}, {}}, "another key"},
      {{TRunEntryKind::AddedValue, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other", "DisplayName", {}},
       "another program's entry"},
      {{TRunEntryKind::AddedValue, kKey, "Run", {}}, "a value the product does not write"},
      {{TRunEntryKind::ReplacedValue, kKey, "UninstallString", "C:\\Windows\\System32\\cmd.exe"}, "another program"},
      {{TRunEntryKind::ReplacedValue, kKey, "UninstallString", "\"C:\\Other\\Uninstall.Exe\""}, "another folder's uninstaller"},
      {{TRunEntryKind::ReplacedValue, kKey, "QuietUninstallString", "\"C:\\Other\\Uninstall.Exe\" /quiet"},
       "another folder's quiet uninstaller"},
      {{TRunEntryKind::ReplacedValue, kKey, "DisplayIcon", "C:\\Other\\Pelmora.Exe,0"}, "another folder's icon"},
      {{TRunEntryKind::ReplacedValue, kKey, "InstallLocation", "C:\\Other\\"}, "another folder"},
      {{TRunEntryKind::ReplacedValue, kKey, "NoModify", "1"}, "a number as text"},
      {{TRunEntryKind::ReplacedNumber, kKey, "DisplayName", "1"}, "a text as number"},
      {{TRunEntryKind::ReplacedNumber, "Software\\Microsoft\\Windows", "NoModify", "1"}, "another key's number"},
      {{TRunEntryKind::ReplacedNumber, kKey, "NoModify", "one"}, "a number that is none"},
      {{TRunEntryKind::ReplacedNumber, kKey, "NoModify", ""}, "no number"},
      {{TRunEntryKind::ReplacedNumber, kKey, "NoModify", "4294967296"}, "a number beyond 32 bits"},
      {{TRunEntryKind::Kind, "removal", {}, {}}, "an unknown run"},
  };
  for (const Case& c : refused) {
    TRunRecord record = Sample();
    if (c.Entry.Kind == TRunEntryKind::Kind)
      record.Set(TRunEntryKind::Kind, c.Entry.Target);
    else
      record.Add(c.Entry);
    const std::size_t line = c.Entry.Kind == TRunEntryKind::Kind ? 2 : record.Entries.size() + 1;
    const std::vector<std::string> refusals = RefuseForeignEntries(record, kPlaces);
    ASSERT_EQ(refusals.size(), 1u) << c.Why;
    EXPECT_EQ(refusals.front().rfind("line " + std::to_string(line) + " <", 0), 0u) << refusals.front();
    EXPECT_EQ(record.ChangesNewestFirst(), Sample().ChangesNewestFirst()) << c.Why;
  }
  // The values as this installer and earlier ones wrote them for the record's folder.
  for (const auto& [name, old] : std::vector<std::pair<std::string, std::string>>{
           {"UninstallString", "\"" + dir + "Uninstall.Exe\""},
           {"UninstallString", "c:\\apps\\pelmora p2p\\uninstall.exe"},
           {"QuietUninstallString", "\"" + dir + "Uninstall.Exe\" /quiet"},
           {"DisplayIcon", dir + "Pelmora.Exe,0"},
           {"InstallLocation", dir},
           {"InstallLocation", "C:\\Apps\\Pelmora P2P"},
           {"Publisher", "anyone"}}) {
    TRunRecord record = Sample();
    record.Add({TRunEntryKind::ReplacedValue, kKey, name, old});
    EXPECT_EQ(RefuseForeignEntries(record, kPlaces), std::vector<std::string>{}) << name << " " << old;
  }
  // A record that names its own installation folder anywhere gets nothing outside the
  // product's files there: the Windows folder's own files stay.
  TRunRecord planted;
  planted.Set(TRunEntryKind::Kind, "installation");
  planted.Set(TRunEntryKind::InstallDir, "C:\\Windows\\");
  planted.Add({TRunEntryKind::NewFile, "C:\\Windows\\win.ini", {}, {}});
  planted.Add({TRunEntryKind::MovedAside, "C:\\Windows\\system.ini", "C:\\Windows\\~system.ini.1.old", {}});
  planted.Add({TRunEntryKind::ReplacedValue, kKey, "UninstallString", "C:\\Windows\\notepad.exe"});
  planted.Add({TRunEntryKind::NewFile, "C:\\Windows\\Pelmora.Exe", {}, {}});
  EXPECT_EQ(RefuseForeignEntries(planted, kPlaces).size(), 3u);
  EXPECT_EQ(planted.ChangesNewestFirst(),
            (std::vector<TRunEntry>{{TRunEntryKind::NewFile, "C:\\Windows\\Pelmora.Exe", {}, {}}}));
  // A folder that is no full folder path is refused, and with it what it would allow.
  TRunRecord crooked = Sample();
  crooked.Set(TRunEntryKind::InstallDir, "C:\\Apps\\..\\Windows\\");
  EXPECT_EQ(RefuseForeignEntries(crooked, kPlaces).size(), 6u);
  // Without its installation folder settled, a record may name the user's places only.
  TRunRecord early;
  early.Set(TRunEntryKind::Kind, "installation");
  early.Add({TRunEntryKind::MadeFolder, kPlaces.UserDataDir, {}, {}});
  EXPECT_EQ(RefuseForeignEntries(early, kPlaces), std::vector<std::string>{});
  early.Add({TRunEntryKind::NewFile, dir + "Pelmora.Exe", {}, {}});
  EXPECT_EQ(RefuseForeignEntries(early, kPlaces).size(), 1u);
}

TEST(RunRecordTest, UndoingKeepsWhatCouldNotBeUndoneAndSaysWhy) {
  TRunRecord record = Sample();
  std::vector<std::string> undone;
  const std::vector<std::string> failures = UndoChanges(record, [&](const TRunEntry& change) {
    if (change.Kind == TRunEntryKind::NewFile && change.Target.find("Pelmora.Exe") != std::string::npos)
      throw Exception("Access denied.");
    undone.push_back(change.Target);
  });
  EXPECT_EQ(failures, std::vector<std::string>{"C:\\Apps\\Pelmora P2P\\Pelmora.Exe: Access denied."});
  EXPECT_EQ(undone.size(), 10u);
  EXPECT_EQ(record.ChangesNewestFirst(),
            (std::vector<TRunEntry>{{TRunEntryKind::NewFile, "C:\\Apps\\Pelmora P2P\\Pelmora.Exe", {}, {}}}));
  EXPECT_EQ(record.Kind(), "installation");
}

TEST(RunRecordTest, WhatCouldNotBeUndoneKeepsItsOrderForTheNextUndo) {
  TRunRecord record = Sample();
  UndoChanges(record, [](const TRunEntry& change) {
    if (change.Target.rfind("C:\\Apps\\", 0) == 0 && change.Kind != TRunEntryKind::MovedAside)
      throw Exception("Access denied.");
  });
  // The file inside a folder comes before the folder, as it did when the run made them.
  EXPECT_EQ(record.ChangesNewestFirst(),
            (std::vector<TRunEntry>{{TRunEntryKind::NewFile, "C:\\Apps\\Pelmora P2P\\Pelmora.Exe", {}, {}},
                                    {TRunEntryKind::MadeFolder, "C:\\Apps\\Pelmora P2P\\", {}, {}},
                                    {TRunEntryKind::MadeFolder, "C:\\Apps\\", {}, {}}}));
  EXPECT_EQ(record.Kind(), "installation");
  EXPECT_EQ(record.InstallDir(), "C:\\Apps\\Pelmora P2P\\");
}

// The starts that tried to undo a cut-off run are counted in its record, so that a change that
// can never be undone is given up after kUndoAttemptsBound starts instead of locking every
// later start out.
TEST(RunRecordTest, TheUndoAttemptsAreCountedInTheRecordAndAreNoChange) {
  TRunRecord record = Sample();
  EXPECT_EQ(record.UndoAttempts(), 0);
  record.Set(TRunEntryKind::UndoAttempts, "2");
  const TRunRecord read = ParseRunRecord(RunRecordText(record));
  EXPECT_EQ(read.UndoAttempts(), 2);
  EXPECT_NE(RunRecordText(record).find("\r\n<U2>\r\n"), std::string::npos);
  EXPECT_EQ(read.ChangesNewestFirst(), Sample().ChangesNewestFirst());
  TRunRecord checked = read;
  EXPECT_EQ(RefuseForeignEntries(checked, kPlaces), std::vector<std::string>{});
  record.Set(TRunEntryKind::UndoAttempts, "3");
  EXPECT_EQ(record.UndoAttempts(), 3);
  EXPECT_EQ(record.Entries.size(), Sample().Entries.size() + 1);
  // Undoing keeps the count with what could not be undone.
  UndoChanges(record, [](const TRunEntry& change) {
    if (change.Kind == TRunEntryKind::NewFile) throw Exception("Sharing violation.");
  });
  EXPECT_EQ(record.UndoAttempts(), 3);
  for (const char* count : {"x", "-1", "", "1234567890"}) {
    TRunRecord damaged = Sample();
    damaged.Set(TRunEntryKind::UndoAttempts, count);
    EXPECT_EQ(damaged.UndoAttempts(), 0) << count;
    EXPECT_EQ(RefuseForeignEntries(damaged, kPlaces).size(), 1u) << count;
    EXPECT_EQ(damaged.ChangesNewestFirst(), Sample().ChangesNewestFirst()) << count;
  }
  EXPECT_GE(kUndoAttemptsBound, 2) << "a change held for a moment gets a second start";
}

TEST(RunRecordTest, TemporaryAndKeptFilesAreNamedAfterTheirFileBesideIt) {
  EXPECT_EQ(TemporaryName("C:\\P\\Uninstall.Exe", "1F-2A"), "C:\\P\\~Uninstall.Exe.1F-2A.tmp");
  EXPECT_EQ(KeptName("C:\\P\\Uninstall.Exe", "1F-2A"), "C:\\P\\~Uninstall.Exe.1F-2A.old");
  EXPECT_EQ(TemporaryMask("C:\\P\\UnInstall.dat"), "C:\\P\\~UnInstall.dat.*.tmp");
}

}  // namespace
