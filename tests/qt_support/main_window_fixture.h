#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/card_document.h"
#include "online/popup_host.h"
#include "platform/registry.h"
#include "platform/scripted_dialogs.h"
#include "platform/shell.h"
#include "shell/document_commands.h"
#include "shell/hand_over_receiver.h"
#include "shell/main_menu_bar.h"
#include "shell/main_window.h"
#include "shell/menu_commands.h"
#include "shell/startup_sequence.h"
#include "shell/window_services.h"

namespace quelda {

// A main window and pop-up host window on scripted dialogs, an in-memory registry and a sandbox
// folder (QUELDA_ROOT) for files.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("quelda-shell-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "home" / "Documents");
    ::setenv("QUELDA_ROOT", root_.c_str(), 1);
  }

  void TearDown() override {
    popup_.reset();
    form_.reset();
    std::filesystem::remove_all(root_);
  }

  void Start(std::vector<std::string> arguments = {}, std::string title = "Zindral",
             QSize screen = QSize(1024, 768)) {
    popup_.reset();
    form_.reset();
    MainWindowEnvironment environment;
    environment.dialogs = &dialogs_;
    environment.shell = &shell_;
    environment.registry = &registry_;
    environment.arguments = std::move(arguments);
    environment.applicationTitle = std::move(title);
    environment.screenSize = screen;
    environment.terminate = [this] { ++terminations_; };
    environment.browser = browser_;
    environment.timers = timers_;
    environment.viewCountsBrowser = viewCountsBrowser_;
    environment.uninstall = uninstall_;
    environment.install = install_;
    environment.installed = installed_;
    form_ = std::make_unique<MainWindow>(std::move(environment));
    MainWindowServices& services = form_->Services();
    popup_ = std::make_unique<PopupHost>(PopupHostServices{services, services, services, services});
    form_->AttachPopupHost(*popup_);
  }

  // A card file with one information line, written by the document holder.
  std::string MakeCard(const std::string& name, const std::string& line = "Jo Smith") {
    CardDocument card;
    card.ApplyDefaultLabels();
    card.BuildDefaultLayout();
    card.SetObject(1, line);
    const std::string path = (root_ / name).string();
    EXPECT_TRUE(card.SaveDocumentFile(path, false));
    return path;
  }

  std::string Title() const { return form_->windowTitle().toStdString(); }

  std::filesystem::path root_;
  Registry registry_{":memory:", Registry::Seeding::kNone};
  ScriptedDialogs dialogs_;
  RecordingShell shell_;
  int terminations_ = 0;
  // The request engine's browser and timers; null gives the real ones.
  WebBrowser* browser_ = nullptr;
  TimerSource* timers_ = nullptr;
  // The deployed-card page's view counts browser; null gives a real one only with a real
  // `browser_`.
  WebBrowser* viewCountsBrowser_ = nullptr;
  // The uninstall procedure of a "-uninstall" start; unset: nothing to uninstall.
  std::function<std::string()> uninstall_;
  // The install procedure of the install window; unset: nothing to install from.
  std::function<InstallReport(bool desktopIcon, bool startMenu)> install_;
  // Whether the desktop counts the program as installed; unset: the registry store decides.
  std::function<bool()> installed_;
  std::unique_ptr<MainWindow> form_;
  std::unique_ptr<PopupHost> popup_;
};

}  // namespace quelda
