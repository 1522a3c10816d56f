#pragma once

#include <optional>
#include <string>

namespace zanfo::app {

// The launch setting that gives the web build the address its page was served from (such as
// "http://127.0.0.1:8080/"); the link to the companion server derives its address from it.
inline constexpr char kPageAddressSetting[] = "ZANFO_PAGE_URL";

// The setting's text as the environment holds it; absent when it is not set.
std::optional<std::string> pageAddressSetting();

// Sets the link to the companion server up for this run: in the web build it leads to the page
// location that `pageAddress` gives, elsewhere to nothing. Answers what the status line must say
// when the web build has no usable page address, and then the link stays closed; else empty.
std::string initServerLinkForPage(bool isWeb, const std::optional<std::string>& pageAddress);

}  // namespace zanfo::app
