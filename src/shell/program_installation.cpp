/*
 * Installs, uninstalls and detects the per-user installation by handing the install library the
 * places taken from the environment and a system program runner. For an install it also fills
 * options: the icon drawn at each size and encoded as PNG bytes, the saved units setting, the
 * service domain from the product's saved settings and the running executable.
 */
#include "shell/program_installation.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "install/install_names.h"
#include "install/program_registration.h"
#include "platform/processes.h"
#include "platform/program_runner.h"
#include "platform/registry.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

// The icon sizes written into the hicolor theme; the largest also goes beside the executable.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The program's icon: a business card with a title band and three lines of text.
std::vector<std::uint8_t> DrawIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The drawing is laid out on a 16-unit grid scaled to the size: at 32 pixels one unit is 2, so
  // the card is 28 by 20 pixels with its corner at (2, 6).
  const qreal unit = size / 16.0;
  const QRectF card(unit, 3 * unit, 14 * unit, 10 * unit);
  painter.setPen(QPen(QColor(0x30, 0x40, 0x60), unit * 0.5));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(card, unit, unit);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1f, 0x5f, 0xbf));
  painter.drawRect(QRectF(card.left() + unit, card.top() + unit, 12 * unit, 2.5 * unit));
  painter.setBrush(QColor(0x70, 0x78, 0x88));
  // The first text line is 9 units wide and the other two are 6; each sits 1.5 units below the one
  // before.
  for (int line = 0; line < 3; ++line)
    painter.drawRect(QRectF(card.left() + unit, card.top() + (5 + 1.5 * line) * unit,
                            (line == 0 ? 9 : 6) * unit, 0.7 * unit));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The PNG bytes are copied into a plain byte vector for the install options.
  return {bytes.begin(), bytes.end()};
}

std::string ServiceDomain(Registry& registry) {
  return ServiceDomainOf(
      SettingsStore(registry, install_names::kProductName).ReadServiceAddresses().serverRoot);
}

}  // namespace

InstallReport InstallForThisPerson(Registry& registry, bool desktopIcon, bool startMenu) {
  InstallOptions options;
  options.desktopIcon = desktopIcon;
  options.startMenu = startMenu;
  // Without a saved units value, 1 is used.
  options.units =
      registry.OpenKey(Hive::kCurrentUser, ProductSettingsKey()).ReadInteger("units").value_or(1);
  options.serviceDomain = ServiceDomain(registry);
  options.runningExecutable = RunningExecutable();
  for (const int size : kIconSizes) options.icons.push_back({size, DrawIcon(size)});
  SystemProgramRunner runner;
  return InstallProgram(InstallPlaces::FromEnvironment(registry), registry, runner, options);
}

InstallReport UninstallForThisPerson(Registry& registry) {
  SystemProgramRunner runner;
  return UninstallProgram(InstallPlaces::FromEnvironment(registry), registry, runner,
                          ServiceDomain(registry));
}

bool InstalledForThisPerson(Registry& registry) {
  SystemProgramRunner runner;
  return IsInstalled(InstallPlaces::FromEnvironment(registry), runner);
}

}  // namespace quelda
