/*
 * Drives the install wizard's two folder pages, one for the installation folder and one for the
 * download folder, through the form fixture, checking what each page proposes, shows and accepts.
 * Each test opens a page with ShowPanel, reads or sets the page's edit box and tree, then clicks
 * Next and compares the message shown, the chosen folder variables and the header that follows.
 * ScratchFolders makes real folders and files on the test drives for a test and removes them when
 * it goes out of scope, and FUnique keeps their names apart between processes.
 */
#include <gtest/gtest.h>

#include <shlobj.h>

#include <filesystem>
#include <fstream>

#include "core/RemovalList.h"
#include "pages/PNL_InstallChooseDir.h"
#include "pages/PNL_InstallChooseDownloadDir.h"
#include "platform/ShellFolders.h"
#include "tests/common/UninstallEntryWriter.h"
#include "tests/windows/app/WizardFixture.h"

namespace {

const char kInvalidFolder[] =
    "Invalid folder.\rThe foldername you choose contains invalid characters or is a root folder.";

// Folders made for one test on the test prefix's drives, removed afterwards.
class ScratchFolders {
 public:
  // Goes newest first and clears the attributes first, so hidden or read-only items do not block
  // removal; the error_code overload keeps a failed removal from throwing out of the destructor.
  ~ScratchFolders() {
    for (auto it = FMade.rbegin(); it != FMade.rend(); ++it) {
      SetFileAttributesA(it->c_str(), FILE_ATTRIBUTE_NORMAL);
      std::error_code ignored;
      std::filesystem::remove_all(*it, ignored);
    }
  }
  // The creation result is not checked; the path is recorded either way, so the destructor removes
  // it even if it already existed.
  std::string Make(const std::string& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    CreateDirectoryA(path.c_str(), nullptr);
    if (attributes != FILE_ATTRIBUTE_NORMAL) SetFileAttributesA(path.c_str(), attributes);
    FMade.push_back(path);
    return path;
  }
  // CREATE_ALWAYS leaves an empty file, truncating any file already there.
  void File(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
    FMade.push_back(path);
  }

 private:
  // Paths in the order they were made, folders and files alike.
  std::vector<std::string> FMade;
};

// Each test starts from the fixture's wizard form; Page and Tree are only valid after ShowPanel
// has opened a folder page.
class FolderPagesTest : public WizardFixture {
 protected:
  void SetUp() override {
    WizardFixture::SetUp();
    // Points the application's main window at the wizard form for this test; TearDown clears it
    // before the base fixture tears the form down.
    TApplication::Instance().MainWindow = Form().Handle();
    // The process id makes scratch names such as C:\visible-<pid> distinct between runs on the
    // same drives.
    FUnique = std::to_string(GetCurrentProcessId());
  }
  void TearDown() override {
    TApplication::Instance().MainWindow = nullptr;
    WizardFixture::TearDown();
  }

  TFolderPage& Page() { return static_cast<TFolderPage&>(*Form().ActivePanel()); }
  TFolderTree& Tree() { return *Page().FolderTree(); }
  std::string EditText() {
    // MAX_PATH bytes, so longer text comes back truncated.
    char text[MAX_PATH] = "";
    SendMessageA(EditWindow(), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The first child window of class "Edit" on the page.
  HWND EditWindow() { return FindWindowExA(Page().Handle(), nullptr, "Edit", nullptr); }
  void Type(const std::string& text) {
    // Sets the text directly, without keystrokes, so no typing handlers run.
    SendMessageA(EditWindow(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void PressEnter() {
    SetFocus(EditWindow());
    // The lParam of 1 is a repeat count of one; the 100 ms pump gives the page time to handle the
    // key before the test checks.
    PostMessageA(EditWindow(), WM_KEYDOWN, VK_RETURN, 1);
    Pump(100);
  }
  std::string Next() {
    // The text of any message shown while Next is clicked, or "" when none is shown and the wizard
    // moves on.
    return MessageShownBy([&] { Click("&Next"); });
  }

  std::string FUnique;
};

TEST_F(FolderPagesTest, TreeShowsTheFixedDrivesAndTheirVisibleFoldersOnly) {
  ScratchFolders scratch;
  std::string visible = scratch.Make("C:\\visible-" + FUnique);
  scratch.Make("C:\\hidden-" + FUnique, FILE_ATTRIBUTE_HIDDEN);
  scratch.File("C:\\file-" + FUnique + ".txt");
  Form().ShowPanel("PnlInstallChooseDir", false);

  // A null parent gives the tree's top level, the drives.
  std::vector<std::string> drives = Tree().ChildPaths(nullptr);
  for (const char* fixed : {"C:\\", "D:\\", "E:\\", "F:\\"})
    EXPECT_NE(std::find(drives.begin(), drives.end(), fixed), drives.end()) << fixed;
  for (const char* other : {"R:\\", "N:\\"})
    EXPECT_EQ(std::find(drives.begin(), drives.end(), other), drives.end()) << other << " is not fixed";

  Tree().SelectPath("C:\\");
  std::vector<std::string> folders = Tree().ChildPaths(Tree().Selected());
  auto has = [&](const std::string& path) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& f) { return _stricmp(f.c_str(), path.c_str()) == 0; });
  };
  EXPECT_TRUE(has(visible));
  EXPECT_TRUE(has("C:\\Program Files"));
  EXPECT_FALSE(has("C:\\hidden-" + FUnique));
  EXPECT_FALSE(has("C:\\file-" + FUnique + ".txt"));
  // The tree's indent must be 19 pixels.
  EXPECT_EQ(TreeView_GetIndent(Tree().Handle()), 19u);
}

TEST_F(FolderPagesTest, ProposesProgramFilesAndSelectsTheParentOfTheNewFolder) {
  Form().ShowPanel("PnlInstallChooseDir", false);
  EXPECT_EQ(InstallDir, "C:\\Program Files\\Pelmora P2P");
  EXPECT_EQ(EditText(), "C:\\Program Files\\Pelmora P2P");
  EXPECT_EQ(Tree().SelectedPath(), "C:\\Program Files");
}

TEST_F(FolderPagesTest, SelectingInTheTreeFillsTheBox) {
  Form().ShowPanel("PnlInstallChooseDir", false);
  // Program Files and a root get the product's folder name appended, while Common Files is shown
  // as selected.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Program Files", "C:\\Program Files\\Pelmora P2P"},
      {"C:\\", "C:\\Pelmora P2P"},
      {"C:\\Program Files\\Common Files", "C:\\Program Files\\Common Files"},
  };
  for (auto [selected, shown] : cases) {
    Tree().SelectPath(selected);
    EXPECT_EQ(EditText(), shown) << selected;
  }

  Form().ShowPanel("PNLInstallChooseDownloadDir", false);
  Tree().SelectPath("D:\\");
  // On the download page a drive's proposal is its Downloads folder.
  EXPECT_EQ(EditText(), "D:\\Downloads");
}

TEST_F(FolderPagesTest, RefusesInvalidFoldersWithTheMessageAndStays) {
  Form().ShowPanel("PnlInstallChooseDir", false);
  // A root, a bare drive, a UNC share, a doubled separator, characters the system forbids and a
  // relative name.
  for (const char* typed : {"C:\\", "C:", "\\\\server\\share", "C:\\Games\\\\Old", "C:\\What?",
                            "C:\\a:b", "C:\\a<b", "Games"}) {
    Type(typed);
    EXPECT_EQ(Next(), kInvalidFolder) << typed;
    EXPECT_EQ(Header(), "Choose installation folder") << typed;
  }
}

// A folder is taken under the one name the system gives it, so that the uninstaller finds it
// under the name it was made with: ".." and "." steps and short names of existing folders are
// resolved, and a name the system would silently make another one is refused.
TEST_F(FolderPagesTest, TakesAFolderInItsOneFormOrRefusesANameTheSystemWouldRewrite) {
  Form().ShowPanel("PnlInstallChooseDir", false);
  // Trailing dots or spaces in a step, ".." above the root, and a "..." step, all of which the
  // system would rewrite.
  for (const char* typed : {"C:\\Apps.\\Pelmora", "C:\\Apps\\Pelmora. . .", "C:\\Apps \\Pelmora", "C:\\..\\Apps",
                            "C:\\Apps\\..", "C:\\Apps\\...\\Pelmora"}) {
    Type(typed);
    EXPECT_EQ(Next(), kInvalidFolder) << typed;
    EXPECT_EQ(Header(), "Choose installation folder") << typed;
  }

  ScratchFolders scratch;
  const std::string longName = scratch.Make("C:\\A folder with a long name " + FUnique);
  char shortName[MAX_PATH] = "";
  // GetShortPathNameA returns 0 on failure; the test stops if the system gives no short name,
  // since the second case needs one.
  ASSERT_GT(GetShortPathNameA(longName.c_str(), shortName, MAX_PATH), 0u);
  ASSERT_NE(std::string(shortName), longName) << "the system gives the folder no short name";
  // Accepted folders come back resolved and ending in "\", and set both InstallDir and
  // ClientDataDir.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Program Files\\..\\Apps\\.\\Pelmora", "C:\\Apps\\Pelmora\\"},
      {std::string(shortName) + "\\Pelmora", longName + "\\Pelmora\\"},
  };
  for (const auto& [typed, taken] : cases) {
    Form().ShowPanel("PnlInstallChooseDir", false);
    Type(typed);
    EXPECT_EQ(Next(), "") << typed;
    EXPECT_EQ(InstallDir, taken) << typed;
    EXPECT_EQ(ClientDataDir, taken) << typed;
    EXPECT_EQ(Header(), "Choose download folder") << typed;
  }
  // The loop left the wizard on the download page; ".." is resolved there too.
  Type("D:\\Music\\..\\Downloads");
  EXPECT_EQ(Next(), "");
  EXPECT_EQ(DownloadDir, "D:\\Downloads\\");
}

// Each folder must leave room for the longest name written into it within the system's 260
// characters: 36 for the installation folder (the removal list's temporary name), 1 for the
// download folder.
TEST_F(FolderPagesTest, RefusesAFolderTooLongForWhatGoesIntoIt) {
  struct Case {
    const char* page;
    std::size_t length;  // typed, without a final "\"
    bool accepted;
  };
  for (const Case c : {Case{"PnlInstallChooseDir", 222, true}, Case{"PnlInstallChooseDir", 223, false},
                       Case{"PNLInstallChooseDownloadDir", 257, true}, Case{"PNLInstallChooseDownloadDir", 258, false}}) {
    Form().ShowPanel(c.page, false);
    const std::string header = Header();
    // "C:\" plus length - 3 letters, so the typed text is exactly length characters; for 222 that
    // is 222 + "\" + 36 = 259 and the terminating null makes 260.
    const std::string typed = "C:\\" + std::string(c.length - 3, 'a');
    Type(typed);
    const std::string shown = Next();
    if (c.accepted) {
      EXPECT_EQ(shown, "") << c.page << " " << c.length;
      EXPECT_NE(Header(), header) << c.page << " " << c.length;
    } else {
      // The limit quoted is one less than the refused length, 222 for the 223-character case.
      EXPECT_EQ(shown, "Invalid folder.\rThe foldername you choose is too long; it can have at most " +
                           std::to_string(c.length - 1) + " characters.")
          << c.page << " " << c.length;
      EXPECT_EQ(Header(), header) << c.page << " " << c.length;
    }
  }
}

TEST_F(FolderPagesTest, TrimsTheTypedFolderAndMovesOn) {
  Form().ShowPanel("PnlInstallChooseDir", false);
  // Leading and trailing spaces are dropped and a final "\" added.
  Type("   C:\\Games\\Pelmora  ");
  EXPECT_EQ(Next(), "");
  EXPECT_EQ(InstallDir, "C:\\Games\\Pelmora\\");
  EXPECT_EQ(ClientDataDir, "C:\\Games\\Pelmora\\");
  EXPECT_EQ(Header(), "Choose download folder");
  // With no Downloads folder made, the download proposal follows the installation drive C.
  EXPECT_EQ(EditText(), "C:\\Downloads");
}

TEST_F(FolderPagesTest, RefusesAFolderWithAnInstalledClientWhateverTheCase) {
  ScratchFolders scratch;
  std::string folder = scratch.Make("C:\\installed-" + FUnique);
  // Upper case name; the page finds the client whatever its case.
  scratch.File(folder + "\\PELMORA.EXE");
  Form().ShowPanel("PnlInstallChooseDir", false);
  Type(folder);
  // The folder is quoted with its final "\" added.
  EXPECT_EQ(Next(), "Cannot install Pelmora P2P in " + folder +
                        "\\\rbecause it already exists in this folder.\r"
                        "In case you want to overwrite a previous installation delete or unistall it first,\r"
                        "otherwise choose another folder.");
  EXPECT_EQ(Header(), "Choose installation folder");
}

// A copy installed elsewhere (its uninstall entry names its folder, which holds its client and
// its removal list) gets no second installation beside it, in any folder but its own; once it
// is gone, the same folder is taken.
TEST_F(FolderPagesTest, RefusesASecondInstallationBesideTheInstalledCopy) {
  ScratchFolders scratch;
  const std::string installed = scratch.Make("C:\\installed-" + FUnique) + "\\";
  const std::string dataDir = ShellFolder(CSIDL_LOCAL_APPDATA) + "\\Pelmora P2P\\";
  scratch.File(installed + "Pelmora.Exe");
  // The removal list is written before the uninstall entry that names the folder.
  std::ofstream(installed + "UnInstall.dat", std::ios::binary)
      << RemovalListText(RemovalListLines(dataDir, installed, dataDir, true));
  ASSERT_TRUE(system_state::WriteUninstallEntry(installed));
  const std::string other = "C:\\second-" + FUnique + "\\";

  Form().ShowPanel("PnlInstallChooseDir", false);
  Type(other);
  EXPECT_EQ(Next(), "Cannot install Pelmora P2P in " + other + "\rbecause it is installed in " + installed +
                        " already.\rGo back and choose to upgrade that installation,\r"
                        "or uninstall it first to install it in another folder.");
  EXPECT_EQ(Header(), "Choose installation folder");

  // Once the machine's uninstall entry is gone, the same folder passes.
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, system_state::kUninstallKey);
  Type(other);
  EXPECT_EQ(Next(), "");
  EXPECT_EQ(Header(), "Choose download folder");
}

TEST_F(FolderPagesTest, EnterOnAMissingFolderSelectsItsParentAndKeepsTheText) {
  Form().ShowPanel("PnlInstallChooseDir", false);
  // Starts from the root so the parent's selection is a change the test can see.
  Tree().SelectPath("C:\\");
  std::string typed = "C:\\Program Files\\NotThere-" + FUnique;
  Type(typed);
  PressEnter();
  EXPECT_EQ(Tree().SelectedPath(), "C:\\Program Files");
  EXPECT_EQ(EditText(), typed);

  // Q: is not a fixed drive in the tree, so Enter must leave the selection alone.
  Type("Q:\\Nowhere\\At All");
  PressEnter();
  EXPECT_EQ(Tree().SelectedPath(), "C:\\Program Files") << "a folder the tree lacks changes nothing";
}

TEST_F(FolderPagesTest, HiddenCodeShowsTheReleaseCode) {
  // After the code is typed, leaving the box replaces its text with ReleaseCode.
  ReleaseCode = "01";
  Form().ShowPanel("PnlInstallChooseDir", false);
  SetFocus(EditWindow());
  Type(" #~~+71-42KKw ");
  SetFocus(Tree().Handle());
  // Lets the focus change be handled before the text is read.
  Pump(50);
  EXPECT_EQ(EditText(), "01");
}

TEST_F(FolderPagesTest, DownloadProposalPrefersAnExistingDownloadsFolderOnAFixedDisk) {
  ScratchFolders scratch;
  // R is not a fixed drive, and D comes before E, so D's folder wins.
  scratch.Make("D:\\Downloads");
  scratch.Make("E:\\Downloads");
  scratch.Make("R:\\Downloads");
  InstallDir = "C:\\Program Files\\Pelmora P2P\\";
  Form().ShowPanel("PNLInstallChooseDownloadDir", false);
  EXPECT_EQ(DownloadDir, "D:\\Downloads");
  EXPECT_EQ(Tree().SelectedPath(), "D:\\Downloads");
}

TEST_F(FolderPagesTest, DownloadProposalFallsBackToTheInstallationDrive) {
  // No Downloads folder is made, so the proposal is on InstallDir's drive.
  InstallDir = "F:\\Apps\\Pelmora P2P\\";
  Form().ShowPanel("PNLInstallChooseDownloadDir", false);
  EXPECT_EQ(DownloadDir, "F:\\Downloads");
  EXPECT_EQ(EditText(), "F:\\Downloads");
}

TEST_F(FolderPagesTest, GoingBackProposesTheDownloadFolderAfresh) {
  InstallDir = "F:\\Apps\\Pelmora P2P\\";
  Form().ShowPanel("PNLInstallChooseDownloadDir", false);
  Type("F:\\Elsewhere");
  EXPECT_EQ(Next(), "");
  EXPECT_EQ(DownloadDir, "F:\\Elsewhere\\");
  // Opening the page again, as coming back from the next page does, keeps the folder already
  // taken.
  Form().ShowPanel("PNLInstallChooseDownloadDir", false);
  EXPECT_EQ(EditText(), "F:\\Elsewhere\\") << "coming back from the next page keeps it";

  // Going back clears DownloadDir so the next visit proposes afresh; a second step back clears
  // InstallDir the same way.
  Click("&Previous");
  EXPECT_EQ(DownloadDir, "");
  EXPECT_EQ(Header(), "Choose installation folder");
  EXPECT_EQ(InstallDir, "F:\\Apps\\Pelmora P2P\\");
  Click("&Previous");
  EXPECT_EQ(InstallDir, "");
}

}  // namespace
