#include "ui/reading_order.h"

#include <algorithm>

#include "ui/tab_order.h"

namespace zanfo::ui {

void readRightAfter(const Widget& anchor, const std::vector<Widget>& followers) {
  if (!anchor) return;
  detail::ReadingLink& anchorLink = detail::readingLinkFor(*anchor);
  for (const Widget& follower : followers) {
    // A widget read after itself, or after what holds it or what it holds, would be read twice.
    if (!follower || follower == anchor || follower->isAncestorOf(anchor) ||
        anchor->isAncestorOf(follower)) {
      continue;
    }
    detail::ReadingLink& followerLink = detail::readingLinkFor(*follower);
    if (followerLink.anchor == anchor) continue;
    followerLink.anchor = anchor.data();
    anchorLink.followers.emplace_back(follower.data());
  }
}

}  // namespace zanfo::ui
