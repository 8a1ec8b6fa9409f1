/*
 * Builds the shared-mime-info XML that declares the program's two file types: the card type,
 * matched by the *.ac and *.ad globs, and the template type, matched by *.at. Each type gets a
 * comment made from the product name. The type strings come from install_names, and the text is
 * returned whole, ending in a newline.
 */
#include "install/mime_package.h"

#include "install/install_names.h"

namespace quelda {

std::string MimePackageText() {
  const std::string product = install_names::kProductName;
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") +
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n" +
         "  <mime-type type=\"" + install_names::kCardType + "\">\n" +                         //
         "    <comment>" + product + " card</comment>\n" + "    <glob pattern=\"*.ac\"/>\n" +  //
         "    <glob pattern=\"*.ad\"/>\n" +                                                    //
         "  </mime-type>\n" +                                                                  //
         "  <mime-type type=\"" + install_names::kTemplateType + "\">\n" + "    <comment>" +
         product + " template</comment>\n" + "    <glob pattern=\"*.at\"/>\n" +  //
         "  </mime-type>\n" +                                                    //
         "</mime-info>\n";
}

}  // namespace quelda
