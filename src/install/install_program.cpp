/*
 * Installs, uninstalls and detects the program through the desktop's file conventions.
 * InstallProgram first puts the executable in place and stops if that fails. It then writes the
 * icons, desktop entries, optional shortcut and MIME package, sets the default handlers, and
 * writes the registry record; each later step runs only while the shared report has no failures.
 * UninstallProgram undoes the same steps in reverse dependence order and then lists what is left
 * as failures. DesktopTools runs the helper commands with XDG variables pointing at the same
 * places, so the helpers and the file checks see the same folders.
 */
#include "install/install_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>
#include <system_error>

#include "install/desktop_entries.h"
#include "install/executable_placement.h"
#include "install/install_names.h"
#include "install/mime_apps_list.h"
#include "install/mime_package.h"
#include "install/program_registration.h"
#include "platform/file_io.h"
#include "platform/program_runner.h"

namespace quelda {

namespace {

namespace fs = std::filesystem;

// The shortcut must be executable for desktops to start it from the desktop folder.
constexpr mode_t kShortcutMode = 0755;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Returns nothing when the file cannot be read, so callers can tell a missing file from an empty
// one or pass value_or("").
std::optional<std::string> ReadText(const fs::path& file) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(file.string(), bytes)) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

// A failure to create the parent folders is not reported here; it shows up as a failed
// WriteFileReplacing.
bool WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  return WriteFileReplacing(file.string(), bytes);
}

// symlink_status counts a dangling link as present. An error while checking counts as absent.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// Removes a file; true when it is gone afterwards (also when it never was there).
bool RemoveFile(const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  return !Exists(file);
}

// Removes `folder` and its parents while they are empty, stopping below `stop`.
void RemoveEmptyFolders(fs::path folder, const fs::path& stop) {
  std::error_code error;
  while (!folder.empty() && folder != stop && folder != folder.root_path() &&
         fs::is_directory(folder, error) && fs::is_empty(folder, error)) {
    if (!fs::remove(folder, error)) return;
    folder = folder.parent_path();
  }
}

// Strips the trailing newline a command prints, so output such as the entry id plus "\n" compares
// equal to the bare id.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

// Runs the desktop's helper commands on the install's own folders.
class DesktopTools {
 public:
  // Helper commands receive these variables so they work on the same data and config folders as
  // the file steps, including temporary ones.
  DesktopTools(const InstallPlaces& places, ProgramRunner& runner, InstallReport& report)
      : runner_(runner), report_(report) {
    environment_["XDG_DATA_HOME"] = places.dataHome.string();
    environment_["XDG_CONFIG_HOME"] = places.configHome.string();
    // The system-wide folders too, so that xdg-mime sees the entries of a packaged install in
    // the same places as the program's own check does.
    std::string dataDirs;
    for (const fs::path& folder : places.dataDirs)
      dataDirs += (dataDirs.empty() ? "" : ":") + folder.string();
    if (!dataDirs.empty()) environment_["XDG_DATA_DIRS"] = dataDirs;
  }

  bool Available(const std::string& program) { return runner_.Available(program); }

  // Runs the command when the program is there; a missing program is noted and counts as done.
  bool Run(const std::vector<std::string>& argv) {
    // Only argv.front() is checked for availability. A missing program is recorded as a note and
    // the step counts as done.
    if (!runner_.Available(argv.front())) {
      report_.notes.push_back({InstallIssue::kCommandMissing, argv.front(), {}});
      return true;
    }
    const std::optional<ProgramRun> run = runner_.Run(argv, environment_);
    // A run that could not start, or that ends with a non-zero exit code, is recorded as a failure
    // under the whole command line joined by spaces.
    if (run && run->exitCode == 0) return true;
    std::string command;
    for (const std::string& arg : argv) command += (command.empty() ? "" : " ") + arg;
    report_.failures.push_back({InstallIssue::kCommandFailed, command, {}});
    return false;
  }

  // Neither checks availability nor writes to the report. Any failure yields nothing, and callers
  // decide what it means.
  std::optional<std::string> Output(const std::vector<std::string>& argv) {
    const std::optional<ProgramRun> run = runner_.Run(argv, environment_);
    if (!run || run->exitCode != 0) return std::nullopt;
    return Trimmed(run->output);
  }

 private:
  ProgramRunner& runner_;
  InstallReport& report_;
  ProgramRunner::Environment environment_;
};

// ---- Install steps ----

// How far up empty folders above the install folder go: within the data folder, where the
// private C tree lives, every empty folder up to it; elsewhere the program-files folder stays.
fs::path InstallFolderStop(const InstallPlaces& places) {
  // Example: with dataHome /d and installFolder /d/x/y/z, the relative path starts with "x", so
  // folders are removed up to /d. An installFolder outside /d gives a relative path starting with
  // "..", so the stop is two levels up: the folder above the company folder.
  const fs::path relative = places.installFolder.lexically_relative(places.dataHome);
  if (!relative.empty() && *relative.begin() != "..") return places.dataHome;
  return places.installFolder.parent_path().parent_path();
}

bool PutExecutableInPlace(const InstallPlaces& places, const InstallOptions& options,
                          InstallReport& report) {
  std::error_code error;
  // The error from create_directories is not checked; whether the folder exists afterwards
  // decides.
  fs::create_directories(places.installFolder, error);
  if (!fs::is_directory(places.installFolder, error)) {
    report.failures.push_back(
        {InstallIssue::kCannotCreateFolder, places.installFolder.string(), error.message()});
    return false;
  }
  const ExecutablePlacement placed =
      PlaceExecutable(options.runningExecutable, places.Executable());
  if (placed) return true;
  report.failures.push_back(placed.error);
  // Undoes the folders this step created, so a failed install leaves no empty install folder
  // behind.
  RemoveEmptyFolders(places.installFolder, InstallFolderStop(places));
  return false;
}

void WriteIcons(const InstallPlaces& places, const InstallOptions& options, InstallReport& report) {
  // The largest size goes beside the executable; e.g. sizes 16, 48 and 256 put the 256 image
  // there. With no icons at all, nothing is written and the step fails.
  const auto largest =
      std::max_element(options.icons.begin(), options.icons.end(),
                       [](const IconImage& a, const IconImage& b) { return a.size < b.size; });
  if (largest == options.icons.end()) {
    report.failures.push_back({InstallIssue::kNoIcon, {}, {}});
    return;
  }
  if (!WriteFile(places.IconBesideExecutable(), largest->png))
    report.failures.push_back(
        {InstallIssue::kCannotWrite, places.IconBesideExecutable().string(), {}});
  // Each icon goes into its own size folder. A failed write is recorded and the remaining icons
  // are still written.
  for (const IconImage& icon : options.icons)
    if (!WriteFile(places.ThemeIcon(icon.size), icon.png))
      report.failures.push_back(
          {InstallIssue::kCannotWrite, places.ThemeIcon(icon.size).string(), {}});
}

void WriteEntries(const InstallPlaces& places, const InstallOptions& options,
                  InstallReport& report) {
  const std::string executable = places.Executable().string();
  const fs::path cards = places.Applications() / install_names::kCardsEntryId;
  const fs::path templates = places.Applications() / install_names::kTemplatesEntryId;
  // Only the card entry depends on startMenu; the templates entry is always hidden.
  if (!WriteFile(cards, Bytes(CardsEntry(executable, install_names::kIconName, options.startMenu))))
    report.failures.push_back({InstallIssue::kCannotWrite, cards.string(), {}});
  if (!WriteFile(templates, Bytes(TemplatesEntry(executable, install_names::kIconName))))
    report.failures.push_back({InstallIssue::kCannotWrite, templates.string(), {}});
}

void WriteDesktopShortcut(const InstallPlaces& places, DesktopTools& tools, InstallReport& report) {
  const fs::path shortcut = places.DesktopShortcut();
  // The desktop copy is always the visible card entry, whatever startMenu says.
  const std::string entry =
      CardsEntry(places.Executable().string(), install_names::kIconName, true);
  // Either a failed write or a failed chmod counts as one write failure, and the trust step is
  // then skipped.
  if (!WriteFile(shortcut, Bytes(entry)) || ::chmod(shortcut.c_str(), kShortcutMode) != 0) {
    report.failures.push_back({InstallIssue::kCannotWrite, shortcut.string(), {}});
    return;
  }
  // Desktops that ask before starting a launcher from the desktop take it as trusted; where
  // the metadata service is not running, the person is asked once instead.
  if (!tools.Available("gio")) return;
  // Output is used rather than Run, so an untrusted shortcut is only a note and never fails the
  // install.
  if (!tools.Output({"gio", "set", shortcut.string(), "metadata::trusted", "true"}))
    report.notes.push_back({InstallIssue::kShortcutNotTrusted, shortcut.string(), {}});
}

void RegisterFileTypes(const InstallPlaces& places, DesktopTools& tools, InstallReport& report) {
  // The database helpers run only when the package was written. Their failures reach the report
  // through DesktopTools.
  if (!WriteFile(places.MimePackage(), Bytes(MimePackageText()))) {
    report.failures.push_back({InstallIssue::kCannotWrite, places.MimePackage().string(), {}});
    return;
  }
  tools.Run({"update-mime-database", places.MimeFolder().string()});
  tools.Run({"update-desktop-database", places.Applications().string()});
}

// Our two entries as the default handlers of the two types: through xdg-mime where it is
// installed, else written into mimeapps.list as it would.
void SetDefaultHandlers(const InstallPlaces& places, DesktopTools& tools, InstallReport& report) {
  // Each MIME type paired with the entry id that handles it.
  const std::pair<const char*, const char*> defaults[] = {
      {install_names::kCardType, install_names::kCardsEntryId},
      {install_names::kTemplateType, install_names::kTemplatesEntryId}};
  if (tools.Available("xdg-mime")) {
    for (const auto& [type, entry] : defaults) tools.Run({"xdg-mime", "default", entry, type});
    return;
  }
  // A missing mimeapps.list is treated as empty text, and WithDefaultHandler then adds the
  // defaults group itself.
  std::string text = ReadText(places.MimeAppsList()).value_or("");
  for (const auto& [type, entry] : defaults) text = WithDefaultHandler(text, type, entry);
  if (!WriteFile(places.MimeAppsList(), Bytes(text)))
    report.failures.push_back({InstallIssue::kCannotWrite, places.MimeAppsList().string(), {}});
}

std::set<std::string> OurEntryIds() {
  return {install_names::kCardsEntryId, install_names::kTemplatesEntryId};
}

// Takes our entries out of mimeapps.list; a file left without any handler goes.
bool RemoveDefaultHandlers(const InstallPlaces& places) {
  // An unreadable file counts as success only when it does not exist. Text without our ids is left
  // untouched, a file left without any key is deleted, and anything else is rewritten.
  const std::optional<std::string> text = ReadText(places.MimeAppsList());
  if (!text) return !Exists(places.MimeAppsList());
  const std::string rest = WithoutEntryIds(*text, OurEntryIds());
  if (rest == *text) return true;
  if (!HasAnyKey(rest)) return RemoveFile(places.MimeAppsList());
  return WriteFileReplacing(places.MimeAppsList().string(), Bytes(rest));
}

// ---- Uninstall steps ----

std::vector<fs::path> ThemeIconsPresent(const InstallPlaces& places) {
  // Scans every size folder of the theme rather than fixed sizes, because uninstall does not know
  // which icon sizes were written. A missing theme folder gives an empty list.
  std::vector<fs::path> icons;
  std::error_code error;
  const fs::path theme = places.dataHome / "icons" / "hicolor";
  for (fs::directory_iterator it(theme, error), end; !error && it != end; it.increment(error)) {
    const fs::path icon = it->path() / "apps" / install_names::kIconFileName;
    if (Exists(icon)) icons.push_back(icon);
  }
  return icons;
}

// Any entry counts, ours or another program's.
bool HasDesktopEntries(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".desktop") return true;
  return false;
}

void RemoveEntries(const InstallPlaces& places, DesktopTools& tools) {
  // The shortcut is removed only under the same check that decided whether install wrote it.
  if (places.DesktopUsable()) RemoveFile(places.DesktopShortcut());
  RemoveFile(places.Applications() / install_names::kCardsEntryId);
  RemoveFile(places.Applications() / install_names::kTemplatesEntryId);
  std::error_code error;
  if (!fs::is_directory(places.Applications(), error)) return;
  // Other entries remain, so the cache is rebuilt rather than removed.
  if (HasDesktopEntries(places.Applications())) {
    tools.Run({"update-desktop-database", places.Applications().string()});
    return;
  }
  // The handler cache is made from the entries of its folder alone; without any entry it is
  // stale, whatever it still lists, and goes with the folder when nothing else is left.
  RemoveFile(places.Applications() / "mimeinfo.cache");
  RemoveEmptyFolders(places.Applications(), places.dataHome);
}

void RemoveFileTypes(const InstallPlaces& places, DesktopTools& tools) {
  // The packages folder goes only when empty, and MimeFolder itself is kept at this point.
  RemoveFile(places.MimePackage());
  const fs::path packages = places.MimePackage().parent_path();
  RemoveEmptyFolders(packages, places.MimeFolder());
  std::error_code error;
  if (!fs::is_directory(places.MimeFolder(), error)) return;
  // Other packages still exist, so the database is regenerated from them.
  if (Exists(packages)) {
    tools.Run({"update-mime-database", places.MimeFolder().string()});
    return;
  }
  // Without any package, the rest of the folder is the database generated from ours.
  fs::remove_all(places.MimeFolder(), error);
}

void RemoveInstalledFiles(const InstallPlaces& places) {
  // Each removed icon also takes its emptied apps and size folders, up to dataHome.
  for (const fs::path& icon : ThemeIconsPresent(places)) {
    RemoveFile(icon);
    RemoveEmptyFolders(icon.parent_path(), places.dataHome);
  }
  RemoveFile(places.Executable());
  RemoveFile(places.IconBesideExecutable());
  RemoveEmptyFolders(places.installFolder, InstallFolderStop(places));
}

// What is still there of the install.
std::vector<std::string> Leftovers(const InstallPlaces& places) {
  // Also checks the theme icons found by scanning, the shortcut when the desktop is usable, and
  // mimeapps.list when it still names one of our ids.
  std::vector<fs::path> files = {places.Executable(), places.IconBesideExecutable(),
                                 places.Applications() / install_names::kCardsEntryId,
                                 places.Applications() / install_names::kTemplatesEntryId,
                                 places.MimePackage()};
  if (places.DesktopUsable()) files.push_back(places.DesktopShortcut());
  for (const fs::path& icon : ThemeIconsPresent(places)) files.push_back(icon);
  std::vector<std::string> left;
  for (const fs::path& file : files)
    if (Exists(file)) left.push_back(file.string());
  const std::string list = ReadText(places.MimeAppsList()).value_or("");
  if (WithoutEntryIds(list, OurEntryIds()) != list) left.push_back(places.MimeAppsList().string());
  return left;
}

std::optional<std::string> HandlerFromFiles(const InstallPlaces& places) {
  // A default in mimeapps.list wins. Otherwise the first mimeinfo.cache listing the type decides,
  // searched in dataHome and then in each dataDirs folder in order.
  if (auto chosen = DefaultHandler(ReadText(places.MimeAppsList()).value_or(""),
                                   install_names::kTemplateType))
    return chosen;
  std::vector<fs::path> folders = {places.dataHome};
  folders.insert(folders.end(), places.dataDirs.begin(), places.dataDirs.end());
  for (const fs::path& folder : folders) {
    const std::string cache = ReadText(folder / "applications" / "mimeinfo.cache").value_or("");
    if (auto listed = CachedHandler(cache, install_names::kTemplateType)) return listed;
  }
  return std::nullopt;
}

std::optional<fs::path> FindEntry(const InstallPlaces& places, const std::string& id) {
  // Same search order as HandlerFromFiles, so a person's own entry shadows a system-wide one with
  // the same id.
  std::vector<fs::path> folders = {places.dataHome};
  folders.insert(folders.end(), places.dataDirs.begin(), places.dataDirs.end());
  for (const fs::path& folder : folders)
    if (Exists(folder / "applications" / id)) return folder / "applications" / id;
  return std::nullopt;
}

bool IsExecutableFile(const fs::path& file) {
  std::error_code error;
  // Requires a regular file that this process may execute; a directory or a missing path gives
  // false.
  return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

InstallReport InstallProgram(const InstallPlaces& places, Registry& registry, ProgramRunner& runner,
                             const InstallOptions& options) {
  InstallReport report;
  // Without the executable nothing else is written, and report.ok stays false.
  if (!PutExecutableInPlace(places, options, report)) return report;
  DesktopTools tools(places, runner, report);
  WriteIcons(places, options, report);
  // The shortcut of an earlier install goes, also when none is wanted now.
  if (places.DesktopUsable()) RemoveFile(places.DesktopShortcut());
  WriteEntries(places, options, report);
  if (options.desktopIcon && places.DesktopUsable()) WriteDesktopShortcut(places, tools, report);
  RegisterFileTypes(places, tools, report);
  // Handlers and the registry record are set only when every earlier step succeeded. A failed
  // registry write then takes our ids back out of mimeapps.list, so IsInstalled, which keys on the
  // templates handler, reports not installed.
  if (report.failures.empty()) SetDefaultHandlers(places, tools, report);
  if (report.failures.empty()) {
    RegistrationValues values;
    values.executable = places.Executable().string();
    values.icon = places.IconBesideExecutable().string();
    values.units = options.units;
    values.serviceDomain = options.serviceDomain;
    if (!WriteProgramRegistration(registry, values)) {
      report.failures.push_back({InstallIssue::kRegistryNotWritten, {}, {}});
      RemoveDefaultHandlers(places);
    }
  }
  // ok holds only when no step added a failure; notes do not count against it.
  report.ok = report.failures.empty();
  return report;
}

InstallReport UninstallProgram(const InstallPlaces& places, Registry& registry,
                               ProgramRunner& runner, const std::string& serviceDomain) {
  InstallReport report;
  DesktopTools tools(places, runner, report);
  // Handlers go first, so nothing keeps pointing at entries removed next. A failed removal is
  // recorded but does not stop the remaining steps.
  if (!RemoveDefaultHandlers(places))
    report.failures.push_back({InstallIssue::kCannotRewrite, places.MimeAppsList().string(), {}});
  RemoveEntries(places, tools);
  RemoveFileTypes(places, tools);
  RemoveInstalledFiles(places);
  if (!DeleteProgramRegistration(registry, serviceDomain))
    report.failures.push_back({InstallIssue::kRegistryStillThere, {}, {}});
  // Every file of the install that still exists, checked after all removal steps, becomes one
  // failure.
  for (const std::string& left : Leftovers(places))
    report.failures.push_back({InstallIssue::kStillThere, left, {}});
  report.ok = report.failures.empty();
  return report;
}

bool IsInstalled(const InstallPlaces& places, ProgramRunner& runner) {
  std::optional<std::string> handler;
  // The query runs with the install's XDG variables. The report is discarded because Output never
  // writes to it.
  if (runner.Available("xdg-mime")) {
    InstallReport ignored;
    DesktopTools tools(places, runner, ignored);
    handler = tools.Output({"xdg-mime", "query", "default", install_names::kTemplateType});
  } else {
    handler = HandlerFromFiles(places);
  }
  // The handler must be exactly the templates entry id; any other handler means not installed.
  if (!handler || *handler != install_names::kTemplatesEntryId) return false;
  const std::optional<fs::path> entry = FindEntry(places, *handler);
  if (!entry) return false;
  // An entry without an Exec line, or whose program is missing or not executable, counts as not
  // installed.
  const std::optional<std::string> executable = ExecutableOfEntry(ReadText(*entry).value_or(""));
  return executable && IsExecutableFile(*executable);
}

}  // namespace quelda
