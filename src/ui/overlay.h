#pragma once

#include "ui/widget.h"

namespace zanfo::ui {

// Lays `overlay` over the room above the content of the stack `host`, instead of giving it room
// of its own in a stack: it starts at the left edge of `host`'s content (inside its insets),
// takes the width its content needs up to that content's width, and stands with its bottom edge
// `gap` points above the content's top edge, over `host`'s top inset. A label with a room of
// least lines (setLeastRoomLines) never reaches above `host`: `host`'s top inset holds that
// room, from the start, with the gap below and above it, so that a message that fits in it
// moves nothing when it comes, goes or changes; a longer one takes the inset it needs and gives
// it back after, never while a mouse button is held down. It follows `host` wherever the layout
// moves it. Where a scroll view holds `host` and its own place is scrolled out of sight, wholly
// or in part, it stands at the nearest edge of what the view shows, over what lies there, until
// that place shows again: a message is seen without anything scrolling for it. Asked once
// `host` is placed; `host`'s parent becomes the overlay's.
void layOverTopInset(const Widget& host, const Widget& overlay, double gap);

}  // namespace zanfo::ui
