/*
 * Hosts one section's tab bar and the page of its current tab. The tab number lives in the
 * preferences' navigation, so Tab reads it fresh each time. ShowTab writes the new tab, rebuilds
 * the bar and the page, and refreshes the navigation panel.
 */
#include "editor/information/tab_frame.h"

#include <QVBoxLayout>

#include "document/card_document.h"
#include "editor/information/address_page.h"
#include "editor/information/button_bar.h"
#include "editor/information/information_context.h"
#include "editor/information/information_navigation.h"
#include "editor/information/line_page.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kFirstTabText = 112;

}  // namespace

TabFrame::TabFrame(int section, InformationContext& context, QWidget* parent)
    : QWidget(parent), section_(section), context_(context), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  PaintBackground(*this, context.Preferences().windowColours.Get(colour_slot::kPane));
  Build();
}

int TabFrame::Tab() const {
  const PageNavigation& navigation = context_.Preferences().navigation;
  return section_ == kPersonalSection ? navigation.personalTab : navigation.businessTab;
}

void TabFrame::ShowTab(int tab) {
  PageNavigation& navigation = context_.Preferences().navigation;
  navigation.section = section_;
  SetTab(navigation, tab);
  Build();
  context_.pages.RefreshNavigation();
}

void TabFrame::Build() {
  // A tab's click is still running in the old bar: it goes once the click is over.
  if (bar_) {
    bar_->hide();
    bar_->deleteLater();
  }
  // The old page is deleted at once; on the first build page_ is null, and deleting it does
  // nothing.
  delete page_;
  std::vector<QString> captions;
  for (int i = 0; i < kTabCount; ++i)
    captions.push_back(ShownText(context_.Text(kFirstTabText + i)));
  const int tab = Tab();
  // The bar's index counts from 0 while tabs count from 1, hence tab - 1 here and index + 1 in the
  // click handler.
  bar_ = new ButtonBar(captions, tab - 1, context_.Preferences().windowColours, this);
  bar_->onClick = [this](int index) { ShowTab(index + 1); };
  // Tabs 1 and 2 are address pages, tab 3 holds the phone lines, and any other tab holds the
  // e-mail lines.
  if (tab <= 2)
    page_ = new AddressPage(section_, tab, context_, this);
  else
    page_ = new LinePage(tab == 3 ? LinePageKind::kPhone : LinePageKind::kEmail, section_, context_,
                         this);
  layout_->addWidget(bar_);
  layout_->addWidget(page_, 1);
}

}  // namespace quelda
