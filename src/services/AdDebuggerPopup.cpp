/*
 * Puts the given report into the popup's text when one is referenced.
 */
#include "src/services/AdDebuggerPopup.h"

namespace ink {

void AdDebuggerPopup::SetReport(const std::string& report) {
    if (eng::Text* text = reportText.Get()) text->SetText(report);
}

}  // namespace ink
