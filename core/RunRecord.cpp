/*
 * Writes and reads the run record's text, and checks its entries against the product's own places
 * before any of them is undone. RunRecordText turns each entry into one escaped line under a title
 * that carries a checksum of those lines. ParseRunRecord checks that title and checksum, then
 * reads each later line back through ParseEntry. RefuseForeignEntries builds a TProductLines from
 * the record's installation folder and the given TRunPlaces, and drops every entry whose Refusal
 * is not empty. UndoChanges hands the remaining changes, newest first, to the caller's undo, and
 * keeps only the failures and the lines that describe the run.
 */
#include "core/RunRecord.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "core/ProductNames.h"
#include "core/RemovalList.h"
#include "core/Text.h"

namespace {

[[noreturn]] void Fail(int line, const std::string& problem) {
  throw ERunRecordError("run record, line " + std::to_string(line) + ": " + problem);
}

bool NeedsEscape(char c) {
  // Bytes below 0x20 include CR and LF, so an escaped field can never split one entry across
  // lines. '|', '<' and '>' would otherwise read as field separators or entry bounds, and '%' as
  // the start of an escape.
  return static_cast<unsigned char>(c) < 0x20 || c == '%' || c == '|' || c == '<' || c == '>';
}

// Each escaped byte becomes '%' and two hexadecimal digits from HexByte, and Unescaped reverses
// this. Bytes from 0x80 up pass through unchanged.
std::string Escaped(std::string_view field) {
  std::string text;
  for (const char c : field) {
    if (NeedsEscape(c))
      text += '%' + HexByte(static_cast<unsigned char>(c));
    else
      text += c;
  }
  return text;
}

// Both letter cases are accepted, so an escape reads back whichever case it was written in. -1
// marks a character that is not a hexadecimal digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescaped(int line, std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      text += field[i];
      continue;
    }
    // Both digits must lie inside the field. A '%' at the end or one before it gives -1, as in
    // "%4": there i + 2 is 2, which is not below the size 2.
    const int high = i + 2 < field.size() ? HexDigit(field[i + 1]) : -1;
    const int low = i + 2 < field.size() ? HexDigit(field[i + 2]) : -1;
    if (high < 0 || low < 0) Fail(line, "\"%\" without two hexadecimal digits");
    // i += 2 then steps past the two digits just consumed.
    text += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return text;
}

// Splits on every '|' and keeps empty fields: "" gives one empty field and "a||" gives three, so
// ParseEntry's field count check catches stray separators. When find returns npos, the count npos
// - start makes substr take the rest.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

// How many fields each kind has.
int FieldCount(TRunEntryKind kind) {
  // Every kind not listed, including the four that describe the run, has only the Target field.
  switch (kind) {
    case TRunEntryKind::MovedAside:
    case TRunEntryKind::AddedValue: return 2;
    case TRunEntryKind::ReplacedValue:
    case TRunEntryKind::ReplacedNumber: return 3;
    default: return 1;
  }
}

// The four kinds excluded here describe the run itself; every other kind is a change that the undo
// reverses.
bool IsChange(TRunEntryKind kind) {
  return kind != TRunEntryKind::Kind && kind != TRunEntryKind::InstallDir && kind != TRunEntryKind::Step &&
         kind != TRunEntryKind::UndoAttempts;
}

bool IsDecimal(std::string_view text) {
  // At most nine digits keeps std::stoi in UndoAttempts inside int range, since 999999999 fits a
  // 32-bit int.
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Case-insensitive comparison done by lowering both sides; every prefix, suffix and list match
// below goes through it.
bool SameText(std::string_view a, std::string_view b) { return LowerCase(std::string(a)) == LowerCase(std::string(b)); }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameText(text.substr(0, start.size()), start);
}

// Keeps the trailing backslash, so "C:\A\b" gives "C:\A\". The result is empty when the path has
// no backslash.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A full path such as "C:\Folder\File" that steps through no "." or "..".
bool IsPlainFullPath(std::string_view path) {
  // "C:\A\" passes: it has a drive letter, a colon and a backslash, no wildcard or second colon,
  // and one step, "A". The loop stops when start reaches the size, so nothing after the final
  // backslash is checked. "C:\A\\B" fails on its empty step and "C:\A\..\B" on its ".." step.
  if (path.size() < 4 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\')
    return false;
  // '/' is refused too, so backslashes are the only separators the step check below has to
  // consider.
  if (path.find_first_of("*?\"/<>|", 0) != std::string_view::npos) return false;
  // A colon anywhere past the drive, as in "C:\A:x", is refused.
  if (path.substr(2).find(':') != std::string_view::npos) return false;
  // Steps between backslashes: none empty but after a final backslash, none "." or "..".
  std::size_t start = 3;
  while (start < path.size()) {
    // The last step has no backslash after it, and std::min turns npos into the path's end.
    const std::size_t end = std::min(path.find('\\', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string EntryLine(const TRunEntry& entry) {
  // A MovedAside entry becomes "<O", the escaped Target, "|", the escaped Other and ">". The kind
  // letter follows '<' with no separator, and Old is written only for the three-field kinds.
  std::string line = "<";
  line += static_cast<char>(entry.Kind);
  line += Escaped(entry.Target);
  const int fields = FieldCount(entry.Kind);
  if (fields >= 2) line.append(1, '|').append(Escaped(entry.Other));
  if (fields >= 3) line.append(1, '|').append(Escaped(entry.Old));
  return line + ">";
}

TRunEntry ParseEntry(std::string_view line, int lineNumber) {
  // Three characters ("<", a letter, ">") is the shortest possible line, and even that fails below
  // as an empty entry.
  if (line.size() < 3 || line.front() != '<' || line.back() != '>') Fail(lineNumber, "an entry is \"<\" kind fields \">\"");
  const char letter = line[1];
  // The letters are exactly the values of TRunEntryKind, so the cast below always yields a named
  // kind.
  if (std::string_view("AISMNORVWDU").find(letter) == std::string_view::npos)
    Fail(lineNumber, std::string("unknown kind \"") + letter + "\"");
  const auto kind = static_cast<TRunEntryKind>(letter);
  // The fields lie between the kind letter and the closing '>'. They are split before unescaping,
  // so an escaped '|' stays inside its field.
  const std::vector<std::string_view> fields = Fields(line.substr(2, line.size() - 3));
  if (static_cast<int>(fields.size()) != FieldCount(kind)) Fail(lineNumber, "wrong number of fields");
  TRunEntry entry{kind, Unescaped(lineNumber, fields[0]), {}, {}};
  if (fields.size() >= 2) entry.Other = Unescaped(lineNumber, fields[1]);
  if (fields.size() >= 3) entry.Old = Unescaped(lineNumber, fields[2]);
  // Every kind needs a non-empty Target, including the lines that describe the run.
  if (entry.Target.empty()) Fail(lineNumber, "an empty entry");
  return entry;
}

std::string NameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameText(text.substr(text.size() - end.size()), end);
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [text](std::string_view name) { return SameText(text, name); });
}

// The values the product writes into its uninstall entry, and what their earlier texts may be:
// any text for those that only describe, a number for the numbers, and for those that name a
// program or folder, that one of the record's installation folder, as this installer or an
// earlier one (which wrote the uninstaller's path unquoted) wrote it.
enum class TValueKind { Text, Number, InstallFolder, Uninstaller, QuietUninstaller, Icon };

struct TEntryValueRule {
  std::string_view Name;
  TValueKind Kind;
};

// EntryValueRule matches these names without regard to case. A value name outside this table fails
// IsOwnValue and is refused.
constexpr TEntryValueRule kEntryValues[] = {
    {"DisplayName", TValueKind::Text},
    {"DisplayVersion", TValueKind::Text},
    {"Publisher", TValueKind::Text},
    {"InstallDate", TValueKind::Text},
    {"DisplayIcon", TValueKind::Icon},
    {"InstallLocation", TValueKind::InstallFolder},
    {"UninstallString", TValueKind::Uninstaller},
    {"QuietUninstallString", TValueKind::QuietUninstaller},
    {"NoModify", TValueKind::Number},
    {"NoRepair", TValueKind::Number},
    {"EstimatedSize", TValueKind::Number},
};

// Linear search; returns nullptr for any name outside kEntryValues.
const TEntryValueRule* EntryValueRule(std::string_view name) {
  for (const TEntryValueRule& rule : kEntryValues)
    if (SameText(rule.Name, name)) return &rule;
  return nullptr;
}

// The input must be digits only, at most ten of them, so std::stoull cannot overflow before the
// comparison with the largest 32-bit value. "4294967296" has ten digits and fails only that
// comparison.
bool IsDwordNumber(const std::string& text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos &&
         std::stoull(text) <= 0xFFFFFFFFull;
}

// What the product's own places are, for the lines of one record.
class TProductLines {
 public:
  // Keeps places by reference, so a TProductLines must not outlive the TRunPlaces it was given;
  // RefuseForeignEntries uses one only inside its call. An empty installDir makes every check that
  // depends on the installation folder fail.
  TProductLines(std::string installDir, const TRunPlaces& places) : FInstallDir(std::move(installDir)), FPlaces(places) {}

  // Why the entry is not the product's own; empty when it is.
  std::string Refusal(const TRunEntry& entry) const {
    // Each case returns "" to keep the entry, or the reason that RefuseForeignEntries appends to
    // that entry's line.
    const std::string& target = entry.Target;
    switch (entry.Kind) {
      case TRunEntryKind::Kind:
        return target == "installation" || target == "upgrade" ? "" : "an unknown run";
      case TRunEntryKind::InstallDir:
        // The InstallDir line is judged through FInstallDir. RefuseForeignEntries has already
        // cleared that field unless the record's folder is a plain full path ending in a
        // backslash.
        return FInstallDir.empty() ? "not a full folder path" : "";
      case TRunEntryKind::Step:
        // A step is free text that only says where the run stood, so every step line is kept.
        return "";
      case TRunEntryKind::UndoAttempts:
        return IsDecimal(target) ? "" : "the count of undo attempts is no number";
      case TRunEntryKind::MadeFolder:
        // A made folder must end in a backslash, so that IsProductFolder's prefix test matches
        // whole steps of the installation folder.
        return IsPlainFullPath(target) && target.back() == '\\' && IsProductFolder(target)
                   ? ""
                   : "not a folder of " + std::string(kProductName);
      case TRunEntryKind::NewFile:
        return IsProductFile(target) ? "" : "not a file of " + std::string(kProductName);
      case TRunEntryKind::MovedAside:
        return IsProductFile(target) && IsKeptBeside(entry.Other, target)
                   ? ""
                   : "not a file of " + std::string(kProductName) + " kept beside it";
      case TRunEntryKind::MadeKey:
        return IsEntryKey(target) ? "" : "not the uninstall entry of " + std::string(kProductName);
      case TRunEntryKind::AddedValue:
      case TRunEntryKind::ReplacedValue:
      case TRunEntryKind::ReplacedNumber:
        // For values, the key must be the uninstall entry, and the value's name and earlier text
        // must pass IsOwnValue.
        return IsEntryKey(target) && IsOwnValue(entry)
                   ? ""
                   : "not a value of the uninstall entry of " + std::string(kProductName) + " as it wrote it";
    }
    // Reached only for a TRunEntryKind value outside the named enumerators.
    return "an unknown entry";
  }

 private:
  // True only for a path directly in the folder. With folder "C:\A\", "C:\A\x" is inside, but
  // "C:\A\B\x" and the folder itself are not. An empty folder never matches, so nothing is
  // accepted in a place the system could not tell.
  static bool Inside(std::string_view path, std::string_view folder) {
    return !folder.empty() && path.size() > folder.size() && StartsWith(path, folder) &&
           path.find('\\', folder.size()) == std::string_view::npos;
  }

  // The files the runs write or keep aside, each in its place.
  bool IsProductFile(const std::string& path) const {
    // Names are compared without regard to case, so a ".lnk" shortcut matches ".Lnk".
    if (!IsPlainFullPath(path)) return false;
    const std::string name = NameOf(path);
    if (Inside(path, FInstallDir) &&
        IsOneOf(name, {kClientProgramFile, kUninstallerFile, kDataFileCopyFile, kRemovalListFile, kDataFile, kDataFileBackup}))
      return true;
    // Only the data file may lie in the per-user data folder.
    if (Inside(path, FPlaces.UserDataDir) && IsOneOf(name, {kDataFile})) return true;
    if (Inside(path, FPlaces.StartMenuDir) && (EndsWith(name, ".Lnk") || EndsWith(name, ".url"))) return true;
    // The desktop shortcut must be exactly that path.
    return !FPlaces.DesktopShortcut.empty() && SameText(path, FPlaces.DesktopShortcut);
  }

  // With FInstallDir "C:\Apps\Tool\", both "C:\Apps\" and "C:\Apps\Tool\" pass. "C:\" fails the
  // size test, so a drive root is refused. "C:\Ap\" fails because it is no prefix of the folder.
  bool IsProductFolder(const std::string& folder) const {
    // The folders on the installation folder's path are made by the run when they are missing.
    return (!FInstallDir.empty() && StartsWith(FInstallDir, folder) && folder.size() > 3) ||
           (!FPlaces.UserDataDir.empty() && SameText(folder, FPlaces.UserDataDir)) ||
           (!FPlaces.StartMenuDir.empty() && SameText(folder, FPlaces.StartMenuDir));
  }

  // "~" + name + "." + a unique part + ".old" beside the file (KeptName).
  static bool IsKeptBeside(const std::string& kept, const std::string& path) {
    // The kept file must sit in the same folder as the file it stands for.
    if (!IsPlainFullPath(kept) || !SameText(FolderOf(kept), FolderOf(path))) return false;
    const std::string name = NameOf(kept);
    const std::string start = "~" + NameOf(path) + ".";
    // The + 4 demands at least one character of unique part before ".old". For path "C:\A\x.exe",
    // start is "~x.exe." (7 characters), so "~x.exe..old" (11) fails and "~x.exe.1.old" (12)
    // passes.
    return name.size() > start.size() + 4 && StartsWith(name, start) && EndsWith(name, ".old");
  }

  static bool IsEntryKey(const std::string& key) { return SameText(key, kUninstallKey); }

  bool IsOwnValue(const TRunEntry& entry) const {
    // For the three value kinds, Other holds the value's name.
    const TEntryValueRule* rule = EntryValueRule(entry.Other);
    if (rule == nullptr) return false;
    const bool number = rule->Kind == TValueKind::Number;
    switch (entry.Kind) {
      // An added value has no earlier text to check; a name from kEntryValues is enough.
      case TRunEntryKind::AddedValue: return true;
      // Number values may only be restored by ReplacedNumber holding a 32-bit decimal, and text
      // values only by ReplacedValue.
      case TRunEntryKind::ReplacedNumber: return number && IsDwordNumber(entry.Old);
      case TRunEntryKind::ReplacedValue: return !number && NamesOwnPlace(rule->Kind, entry.Old);
      default: return false;
    }
  }

  // Descriptive values may have held any text. Values naming a place must have named this record's
  // folder, and none is accepted while the folder is unknown.
  bool NamesOwnPlace(TValueKind kind, const std::string& old) const {
    if (kind == TValueKind::Text) return true;
    if (FInstallDir.empty()) return false;
    const std::string uninstaller = FInstallDir + kUninstallerFile;
    const std::string program = FInstallDir + kClientProgramFile;
    switch (kind) {
      case TValueKind::InstallFolder:
        // FInstallDir ends in a backslash, so this accepts the folder with or without it.
        return IsOneOf(old, {FInstallDir, FInstallDir.substr(0, FInstallDir.size() - 1)});
      case TValueKind::Uninstaller:
        // Both the quoted path and the unquoted one are accepted.
        return IsOneOf(old, {uninstaller, "\"" + uninstaller + "\""});
      case TValueKind::QuietUninstaller:
        return IsOneOf(old, {uninstaller + " /quiet", "\"" + uninstaller + "\" /quiet"});
      case TValueKind::Icon:
        // The icon may carry the ",0" index or none.
        return IsOneOf(old, {program, program + ",0"});
      default:
        return false;
    }
  }

  std::string FInstallDir;
  const TRunPlaces& FPlaces;
};

}  // namespace

// Like InstallDir and Step, returns the Target of the first entry of its kind, or an empty string
// when the record has none.
std::string TRunRecord::Kind() const {
  for (const TRunEntry& entry : Entries)
    if (entry.Kind == TRunEntryKind::Kind) return entry.Target;
  return {};
}

std::string TRunRecord::InstallDir() const {
  for (const TRunEntry& entry : Entries)
    if (entry.Kind == TRunEntryKind::InstallDir) return entry.Target;
  return {};
}

std::string TRunRecord::Step() const {
  for (const TRunEntry& entry : Entries)
    if (entry.Kind == TRunEntryKind::Step) return entry.Target;
  return {};
}

// Returns 0 both when there is no such entry and when its text is not a decimal.
int TRunRecord::UndoAttempts() const {
  for (const TRunEntry& entry : Entries)
    if (entry.Kind == TRunEntryKind::UndoAttempts && IsDecimal(entry.Target)) return std::stoi(entry.Target);
  return 0;
}

// Changes only the first entry of that kind. A new entry goes at the end, after any changes
// already recorded.
void TRunRecord::Set(TRunEntryKind kind, const std::string& value) {
  for (TRunEntry& entry : Entries)
    if (entry.Kind == kind) {
      entry.Target = value;
      return;
    }
  Entries.push_back({kind, value, {}, {}});
}

// Entries are appended as the run goes, so walking them backwards yields the newest change first.
std::vector<TRunEntry> TRunRecord::ChangesNewestFirst() const {
  std::vector<TRunEntry> changes;
  for (auto entry = Entries.rbegin(); entry != Entries.rend(); ++entry)
    if (IsChange(entry->Kind)) changes.push_back(*entry);
  return changes;
}

std::string RunRecordText(const TRunRecord& record) {
  std::string entries;
  for (const TRunEntry& entry : record.Entries) entries += EntryLine(entry) + "\r\n";
  // The checksum covers exactly the entry lines after the title, CR LF included, which is the text
  // ParseRunRecord passes to TextChecksum.
  return std::string(kRunRecordTitle) + " " + TextChecksum(entries) + "\r\n" + entries;
}

TRunRecord ParseRunRecord(std::string_view text) {
  const std::size_t firstEnd = text.find('\n');
  std::string_view title = text.substr(0, firstEnd);
  // Also accepts a title line ended by LF alone.
  if (!title.empty() && title.back() == '\r') title.remove_suffix(1);
  // Records of earlier installers carry no checksum.
  if (title != kRunRecordTitle) {
    // A title with a checksum is the bare title, a space and eight characters; any other title is
    // not a run record.
    if (title.size() != kRunRecordTitle.size() + 9 || title.substr(0, kRunRecordTitle.size() + 1) != std::string(kRunRecordTitle) + " ")
      Fail(1, "not a run record of " + std::string(kProductName));
    // The checksum is taken over everything after the first LF. A record with no LF has empty
    // entries.
    const std::string_view entries = firstEnd == std::string_view::npos ? std::string_view() : text.substr(firstEnd + 1);
    if (title.substr(kRunRecordTitle.size() + 1) != TextChecksum(entries))
      throw ERunRecordError("the run record is damaged: its checksum does not match its text");
  }
  TRunRecord record;
  const int lines = ForEachLine(text, [&record](std::string_view line, int lineNumber) {
    if (lineNumber > 1) record.Entries.push_back(ParseEntry(line, lineNumber));
  });
  if (lines == 0) throw ERunRecordError("the run record is empty");
  return record;
}

// Looks at neither the title nor the checksum, so it can still find a folder in text that
// ParseRunRecord refused.
std::string DamagedRecordInstallDir(std::string_view text) {
  std::string folder;
  ForEachLine(text, [&folder](std::string_view line, int lineNumber) {
    // Once a folder is found, the remaining lines are skipped, so the first usable "<I" line wins.
    // A line with bad escapes is passed over instead of ending the search.
    if (!folder.empty() || line.size() < 3 || line.substr(0, 2) != "<I" || line.back() != '>') return;
    try {
      // Everything between "<I" and ">" is taken as the one field.
      const std::string named = Unescaped(lineNumber, line.substr(2, line.size() - 3));
      if (IsPlainFullPath(named) && named.back() == '\\') folder = named;
    } catch (const ERunRecordError&) {
    }
  });
  return folder;
}

std::vector<std::string> RefuseForeignEntries(TRunRecord& record, const TRunPlaces& places) {
  std::string installDir = record.InstallDir();
  // A folder that is not a plain full path ending in a backslash counts as unknown. Its InstallDir
  // line and every change tied to the folder are then refused.
  if (!IsPlainFullPath(installDir) || installDir.back() != '\\') installDir.clear();
  const TProductLines product{installDir, places};
  std::vector<std::string> refused;
  std::vector<TRunEntry> kept;
  int line = 1;
  for (const TRunEntry& entry : record.Entries) {
    ++line;
    const std::string why = product.Refusal(entry);
    if (why.empty())
      kept.push_back(entry);
    else
      refused.push_back("line " + std::to_string(line) + " " + EntryLine(entry) + ": " + why);
  }
  // Refused entries leave the record; kept ones keep their order.
  record.Entries = std::move(kept);
  return refused;
}

std::vector<std::string> UndoChanges(TRunRecord& record, const std::function<void(const TRunEntry&)>& undo) {
  std::vector<std::string> failures;
  std::vector<TRunEntry> kept;
  // Walks newest first. A failed undo is recorded and the walk goes on to the older changes.
  for (auto entry = record.Entries.rbegin(); entry != record.Entries.rend(); ++entry) {
    if (!IsChange(entry->Kind)) {
      kept.push_back(*entry);
      continue;
    }
    try {
      undo(*entry);
    } catch (const Exception& failure) {
      failures.push_back(entry->Target + ": " + failure.what());
      kept.push_back(*entry);
    }
  }
  // kept was filled newest first, so assigning it reversed restores the record's original order.
  record.Entries.assign(kept.rbegin(), kept.rend());
  return failures;
}

namespace {

// "C:\A\b.exe" with middle "u1" and ".old" gives "C:\A\~b.exe.u1.old". Searching for ':' as well
// splits "C:b.exe" after the drive.
std::string BesideWith(const std::string& path, const std::string& middle, const char* extension) {
  const std::size_t slash = path.find_last_of("\\:");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "~" + path.substr(nameStart) + "." + middle + extension;
}

}  // namespace

std::string TemporaryName(const std::string& path, const std::string& unique) { return BesideWith(path, unique, ".tmp"); }

std::string KeptName(const std::string& path, const std::string& unique) { return BesideWith(path, unique, ".old"); }

// "C:\A\b.exe" gives "C:\A\~b.exe.*.tmp".
std::string TemporaryMask(const std::string& path) { return BesideWith(path, "*", ".tmp"); }
