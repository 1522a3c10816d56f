#pragma once

namespace zanfo::app {

// The About screen's product block: logo, name, version, tagline, the maker and website lines
// and the "Settings" heading, styled and kept but placed nowhere yet.
void buildAboutProductBlock();

// Arranges the product block, the usage-statistics switch and a "< Back" button into two cards
// in one column inside the scroll view `aboutScreen`, which starts hidden.
void buildAboutLayout();

// The maker and website lines: the product's own texts.
inline constexpr const char* kAboutMakerText = "Made by the Zanfo project";
inline constexpr const char* kAboutWebsiteText = "zanfo.example";

}  // namespace zanfo::app
