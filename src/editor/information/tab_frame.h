#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quelda {

class ButtonBar;
class InformationPage;
struct InformationContext;

// The tabs of the Business and Personal sections (Address 1, Address 2, Phone/Fax, E-mail/Web)
// and the page of the current tab: an address page or a phone / e-mail line page.
class TabFrame final : public QWidget {
 public:
  TabFrame(int section, InformationContext& context, QWidget* parent = nullptr);

  // Disposes the page, makes `tab` (1 to 4) the section's tab and builds its page.
  void ShowTab(int tab);
  int Tab() const;
  InformationPage* Page() const { return page_; }
  ButtonBar* Bar() const { return bar_; }

 private:
  void Build();

  int section_;
  InformationContext& context_;
  QVBoxLayout* layout_;
  ButtonBar* bar_ = nullptr;
  InformationPage* page_ = nullptr;
};

}  // namespace quelda
